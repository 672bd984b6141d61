#!/usr/bin/env bash
# Disassembly of a full 64 KiB program memory: a code file of 32768 words, a
# scrambled half of all words (so that two-word instructions take assorted
# second words), listed by pemsim-run
# --disassemble with the extended instructions. The figure is the time the
# disassembly itself took (pemsim-run prints it), best of the rounds; the
# listing goes to /dev/null.
#
#   bench/disassemble.sh <build dir>          (BENCH_ROUNDS=5 for more rounds)
set -euo pipefail

build=${1:?usage: bench/disassemble.sh <build dir>}
build=$(cd "$build" && pwd)
runner="$build/dist/IDE/pemsim-run"
rounds=${BENCH_ROUNDS:-5}
[ -x "$runner" ] || { echo "bench: $runner is missing; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Word i of the 32768 words is (i * 40503) mod 65536: half of all words, scrambled.
python3 - "$work/all_words.hex" <<'PY'
import sys
lines = [":020000040000FA"]
for record in range(0, 32768, 8):
    data = bytearray()
    for i in range(record, record + 8):
        word = (i * 40503) % 65536
        data += bytes((word & 0xFF, word >> 8))
    address = (record * 2) & 0xFFFF
    if record and address == 0:
        upper = (record * 2) >> 16
        body = bytes((2, 0, 0, 4, upper >> 8, upper & 0xFF))
        lines.append(":" + body.hex().upper() + "%02X" % (-sum(body) & 0xFF))
    body = bytes((len(data), address >> 8, address & 0xFF, 0)) + data
    lines.append(":" + body.hex().upper() + "%02X" % (-sum(body) & 0xFF))
lines.append(":00000001FF")
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY

best=""
for _ in $(seq "$rounds"); do
    line=$("$runner" --extended --disassemble "$work/all_words.hex" | tail -n 1)
    ms=$(sed -n 's/.* disassembled in \([0-9.]*\) ms.*/\1/p' <<<"$line")
    [ -n "$ms" ] || { echo "bench: no figure from pemsim-run: $line" >&2; exit 1; }
    if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then
        best=$ms
    fi
done
printf 'disassembly of 64 KiB program memory: %s, best of %d rounds: %s ms\n' \
    "$(sed 's/^; //; s/ disassembled.*//' <<<"$line")" "$rounds" "$best"
