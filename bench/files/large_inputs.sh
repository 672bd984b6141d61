#!/usr/bin/env bash
# Time and memory of the IDE on large inputs it must take in stride: a copy
# of the installation folder is started offscreen with the IDE's own
# start-up probe (start to window shown, resident memory when idle, then it
# closes itself), and the peak memory and processor time of the whole run are
# printed beside it, for
#   - an empty start (the reference),
#   - a Setting.ini of 1 MB holding BENCH_KEYS distinct keys (120000 unless set),
#   - a project of BENCH_FILES source files (20000 unless set) in 50 folders.
#
#   bench/files/large_inputs.sh <build dir>
set -euo pipefail

build=${1:?usage: bench/files/large_inputs.sh <build dir>}
build=$(cd "$build" && pwd)
files=${BENCH_FILES:-20000}
keys=${BENCH_KEYS:-120000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/dist" "$work/dist"
ide="$work/dist/IDE/ZELTM16"

probe() {
    QT_QPA_PLATFORM=offscreen ZELTM16_NO_UPDATE_CHECK=1 ZELTM16_STARTUP_PROBE=1 \
        /usr/bin/time -f 'whole run: peak resident memory %M KiB, processor time %U s user + %S s system, %e s' \
        "$ide" "$@" 2>&1 | grep -E 'ZELTM16 start-up|resident|whole run' | sed 's/^/    /'
}

echo "empty start:"
probe

echo "Setting.ini with $keys keys:"
awk -v n="$keys" 'BEGIN { printf "[AdcSetting]\r\n"; for (i = 0; i < n; ++i) printf "%x=1\r\n", i }' \
    >"$work/dist/IDE/Setting.ini"
echo "    $(du -k "$work/dist/IDE/Setting.ini" | cut -f1) KiB"
probe
rm -f "$work/dist/IDE/Setting.ini"*

echo "project of $files files:"
mkdir -p "$work/Large/src"
awk -v n="$files" 'BEGIN {
    printf "; ZELTM16 Project File\r\n\r\n[Settings]\r\nProcessorDesc=QX107\r\n\r\n"
    for (i = 0; i < n; ++i)
        printf "[.\\src\\f%05d.asm]\r\nFileSequence=.\\Folder %d\r\nOpened=0\r\nScrollLine=0\r\nIsMainEntrance=%d\r\n\r\n", i, i % 50, i == 0
}' >"$work/Large/Large.zpj"
(cd "$work/Large/src" && for ((i = 0; i < files; i++)); do printf '\tnop\r\n' >"$(printf 'f%05d.asm' "$i")"; done)
echo "    $(du -k "$work/Large/Large.zpj" | cut -f1) KiB project file"
probe "$work/Large/Large.zpj"
