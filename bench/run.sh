#!/usr/bin/env bash
# Simulated instructions per second of TargetRun (through pemsim-run) on the
# three benchmark programs, next to gpsim running the same hex files; then what
# the firmware-test options cost (bench/firmware_test.sh), the disassembly of
# 64 KiB (bench/disassemble.sh) and the IDE's start against a bare Qt window
# (bench/startup.sh).
#
#   bench/run.sh <build dir>            (tools/dev/setup.sh bench calls it)
#   BENCH_ROUNDS=9 bench/run.sh build   more rounds (5 by default)
#
# How the figures are made fair:
# - Both simulators run the same hex file from reset to the same `done`
#   address (pemsim-run: --break; gpsim: "break e"). Every program counts its
#   own loop iterations (and interrupts) in data memory, and its source states
#   how many instructions one iteration executes, so the instruction count of
#   each run is exact and computed from the counters each simulator leaves in
#   its own data memory (the timer program takes a different number of
#   interrupts in each, since gpsim counts timer 0 like the silicon does).
# - Time is processor time, not wall-clock time: on a shared machine the wall
#   clock mostly measures the other processes. For Pemsim it is the thread
#   processor time of the TargetRun call alone (pemsim-run prints it). For
#   gpsim it is the user + system time of the gpsim process, minus that of a
#   gpsim process that loads the same program and quits without running it,
#   measured in the same round (start-up and loading taken out).
# - The two run interleaved, round after round, so a busy machine slows both
#   alike. Each figure is the median of the rounds with their spread (lowest-
#   highest); the ratio is taken in each round, between the two runs made
#   side by side, and its median and spread are printed.
# gpsim starts the p18f452 with its watchdog enabled whatever the hex file's
# configuration says; the script clears WDTEN (CONFIG2H = 0x0E) before running.
set -euo pipefail

build=${1:?usage: bench/run.sh <build dir>}
build=$(cd "$build" && pwd)
bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runner="$build/dist/IDE/pemsim-run"
rounds=${BENCH_ROUNDS:-5}
[ -x "$runner" ] || { echo "bench: $runner is missing; build first" >&2; exit 1; }
have_gpsim=1
command -v gpsim >/dev/null || { have_gpsim=0; echo "bench: gpsim is not installed; Pemsim figures only" >&2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, address of `done`
programs=("tight_loop 0x100" "mix 0x200" "timer_interrupt 0x100")

# Instructions executed up to `done`, from the six counter bytes 0x000-0x005.
instructions() { # program c0 c1 c2 i0 i1 i2
    local n=$(($2 + 256 * $3 + 65536 * $4)) irq=$(($5 + 256 * $6 + 65536 * $7))
    case "$1" in
        tight_loop) echo $((518 * n + 5)) ;;
        mix) echo $((40 * n + 5)) ;;
        timer_interrupt) echo $((518 * n + 13 + 6 * irq)) ;;
    esac
}

# Prints "instructions milliseconds" for one Pemsim run.
run_pemsim() { # program done
    local out
    out=$("$runner" --extended --break "$2" --show 0,1,2,3,4,5 "$bench/programs/$1.hex")
    grep -q '^stopped: breakpoint' <<<"$out" || { echo "bench: $1 did not reach $2 on Pemsim" >&2; exit 1; }
    local bytes="" value
    for value in $(awk '/^\[0x00[0-5]\]/ { print $3 }' <<<"$out"); do
        bytes+="$((value)) "
    done
    # shellcheck disable=SC2086
    echo "$(instructions "$1" $bytes) $(sed -n 's/.*processor time \([0-9.]*\) ms.*/\1/p' <<<"$out")"
}

# Processor seconds (user + system) of one gpsim process with a script.
gpsim_seconds() { # script hex output
    local TIMEFORMAT='%U %S'
    { time gpsim -i -p p18f452 -c "$1" "$2" >"$3" 2>&1; } 2>"$work/time"
    awk '{ printf "%.3f", ($1 + $2) * 1000 }' "$work/time"
}

# Prints "instructions milliseconds" for one gpsim run.
run_gpsim() { # program done
    local hex="$bench/programs/$1.hex"
    printf 'CONFIG2H = 0x0e\nquit\n' >"$work/load.stc"
    printf 'CONFIG2H = 0x0e\nbreak e %s\nrun\ndump r\nquit\n' "$2" >"$work/run.stc"
    local base full
    base=$(gpsim_seconds "$work/load.stc" "$hex" "$work/load.out")
    full=$(gpsim_seconds "$work/run.stc" "$hex" "$work/run.out")
    grep -q 'Hit a Breakpoint' "$work/run.out" || { echo "bench: $1 did not reach $2 on gpsim" >&2; exit 1; }
    local bytes="" value
    for value in $(awk '/^0000:/ { for (i = 2; i <= 7; i++) print $i; exit }' "$work/run.out"); do
        bytes+="$((16#$value)) "
    done
    # shellcheck disable=SC2086
    echo "$(instructions "$1" $bytes) $(awk -v f="$full" -v b="$base" 'BEGIN { printf "%.3f", f - b }')"
}

rate() { awk -v n="$1" -v ms="$2" 'BEGIN { printf "%.1f", (ms > 0) ? n / ms / 1000 : 0 }'; }

# "median lowest-highest" of the numbers on standard input.
spread() {
    sort -g | awk -v digits="$1" '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%." digits "f %." digits "f-%." digits "f\n", m, v[1], v[NR] }'
}

printf '%-16s %11s %22s %22s %20s\n' program instructions "Pemsim Minstr/s" "gpsim Minstr/s" "ratio"
for entry in "${programs[@]}"; do
    read -r name done_address <<<"$entry"
    : >"$work/pemsim" >"$work/gpsim" >"$work/ratio"
    count=0
    for ((round = 1; round <= rounds; round++)); do
        read -r count ms < <(run_pemsim "$name" "$done_address")
        p=$(rate "$count" "$ms")
        echo "$p" >>"$work/pemsim"
        if [ "$have_gpsim" = 1 ]; then
            read -r gcount gms < <(run_gpsim "$name" "$done_address")
            g=$(rate "$gcount" "$gms")
            echo "$g" >>"$work/gpsim"
            awk -v a="$p" -v b="$g" 'BEGIN { if (b > 0) print a / b }' >>"$work/ratio"
        fi
    done
    read -r pemsim_median pemsim_range < <(spread 1 <"$work/pemsim")
    gpsim_figure="-" ratio_figure="-"
    if [ -s "$work/ratio" ]; then
        read -r gpsim_median gpsim_range < <(spread 1 <"$work/gpsim")
        read -r ratio_median ratio_range < <(spread 2 <"$work/ratio")
        gpsim_figure="$gpsim_median ($gpsim_range)"
        ratio_figure="${ratio_median}x ($ratio_range)"
    fi
    printf '%-16s %11s %22s %22s %20s\n' "$name" "$count" "$pemsim_median ($pemsim_range)" \
        "$gpsim_figure" "$ratio_figure"
done
printf 'medians of %d interleaved rounds (lowest-highest); the ratio is taken within each round\n\n' "$rounds"

echo
"$bench/firmware_test.sh" "$build"
echo
"$bench/disassemble.sh" "$build"
echo

# The IDE's start against a bare Qt window, when both are built.
if [ -x "$build/dist/IDE/ZELTM16" ] && [ -x "$build/bench/startup/bench_bare_window" ]; then
    "$bench/startup.sh" "$build"
else
    echo "bench: the IDE or bench_bare_window is not built; no start-up figures" >&2
fi
