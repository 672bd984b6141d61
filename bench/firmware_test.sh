#!/usr/bin/env bash
# What pemsim-run's firmware-test options cost: the same number of steps of
# bench/programs/tight_loop.hex run plainly (--steps) and with expectations,
# an ADC stimulus and a trace of four cells, each alone and all together.
#
#   bench/firmware_test.sh <build dir>          (BENCH_ROUNDS=5 for more rounds)
#
# Time is the processor time of the running thread as pemsim-run prints it
# (the run itself, trace writing included); the best of the rounds counts,
# since noise only ever slows a run down. Two traces of four cells: a light
# one (the three iteration counter bytes and a still byte: a change every 518
# instructions) and a heavy one (the counter bytes and the inner loop
# counter, which changes every second instruction: 20 MB of trace).
set -euo pipefail

build=${1:?usage: bench/firmware_test.sh <build dir>}
build=$(cd "$build" && pwd)
bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runner="$build/dist/IDE/pemsim-run"
rounds=${BENCH_ROUNDS:-3}
steps=${BENCH_STEPS:-2000000}
[ -x "$runner" ] || { echo "bench: $runner is missing; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program="$bench/programs/tight_loop.hex"

# A ramp of 10000 codes at 10 kHz: a new sample every 100 cycles at 4 MHz.
seq 0 9999 | awk '{ printf "%d\n", ($1 * 1677) % 16777216 }' >"$work/ramp.txt"

expect=(--expect 0x000:3=0 --expect 0x010=0 --expect W=2 --expect 0x020=0)
adc=(--chip QX101 --adc "$work/ramp.txt" --adc-rate 10000)
trace=(--trace "$work/trace.vcd" --trace-cells 0x000,0x001,0x002,0x003)
heavy=(--trace "$work/heavy.vcd" --trace-cells 0x000,0x001,0x002,0x010)

# Prints the best processor time in milliseconds of the run with the given options.
best_ms() {
    local best="" ms
    for _ in $(seq "$rounds"); do
        ms=$("$runner" --steps "$steps" "$@" "$program" | sed -n 's/.*processor time \([0-9.]*\) ms.*/\1/p')
        [ -n "$ms" ] || { echo "bench: no figure from pemsim-run $*" >&2; exit 1; }
        if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$ms
        fi
    done
    echo "$best"
}

plain=$(best_ms)
printf 'firmware test options, %d steps of tight_loop.hex, best of %d rounds:\n' "$steps" "$rounds"
printf '  %-34s %9.1f ms\n' "plain run" "$plain"
report() { # label ms
    printf '  %-34s %9.1f ms  %+6.1f %%\n' "$1" "$2" "$(awk -v a="$2" -v b="$plain" 'BEGIN { print (a - b) * 100 / b }')"
}
report "4 expectations" "$(best_ms "${expect[@]}" || true)"
report "ADC stimulus (10 kHz)" "$(best_ms "${adc[@]}" || true)"
report "trace of 4 cells, light" "$(best_ms "${trace[@]}")"
report "trace of 4 cells, heavy" "$(best_ms "${heavy[@]}")"
report "all three (light trace)" "$(best_ms "${expect[@]}" "${adc[@]}" "${trace[@]}" || true)"
printf '  trace files: light %s bytes, heavy %s bytes\n' "$(stat -c %s "$work/trace.vcd")" \
    "$(stat -c %s "$work/heavy.vcd")"
