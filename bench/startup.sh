#!/usr/bin/env bash
# The IDE's start with the example project against a bare Qt window (a main
# window with a menu, a dock and a text editor: bench/startup/BareWindow.cpp),
# both started the same way and timed from launch until the process ends
# right after its first frame is painted (ZELTM16_STARTUP_PROBE=exit).
#
#   bench/startup.sh <build dir>              (bench/run.sh calls it)
#   STARTUP_ROUNDS=15 bench/startup.sh build  more rounds
#
# The two run interleaved, round after round, so a busy machine slows both
# alike; the medians and the spread of the rounds (lowest - highest) are
# printed with the ratio of the medians, and the ratio taken within each
# round with its median and spread.
#
# Measured on an X display, as a user starts the IDE (the session's own, or a
# virtual one started here when Xvfb is installed), and on the offscreen
# platform, where no display server shares the work and the program's own
# cost shows most.
set -euo pipefail

build=${1:?usage: bench/startup.sh <build dir>}
build=$(cd "$build" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ide="$build/dist/IDE/ZELTM16"
bare="$build/bench/startup/bench_bare_window"
rounds=${STARTUP_ROUNDS:-9}
for program in "$ide" "$bare"; do
    [ -x "$program" ] || { echo "bench: $program is missing; build first" >&2; exit 1; }
done
project="$root/examples/Timer/Timer.zpj"
source="$root/examples/Timer/Timer.asm"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The IDE keeps its profile under the home folder: a fresh one per run keeps
# the user's own out of the figures and the figures out of the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" ZELTM16_NO_UPDATE_CHECK=1
mkdir -p "$HOME"

# Milliseconds from launch to exit of one run; the run must reach its window.
milliseconds() { # program argument expected-output
    local start end out
    start=$(date +%s%N)
    out=$(ZELTM16_STARTUP_PROBE=exit "$1" "$2" 2>/dev/null) || true
    end=$(date +%s%N)
    grep -q "$3" <<<"$out" || { echo "bench: $1 did not show its window" >&2; exit 1; }
    echo $(((end - start) / 1000))
}

# Prints the figures of `rounds` interleaved runs on the platform in use.
measure() { # label
    # Warm the file cache once for each, as a user's second start would find it.
    milliseconds "$ide" "$project" "window shown" >/dev/null
    milliseconds "$bare" "$source" "window shown" >/dev/null
    : >"$work/ide" >"$work/bare" >"$work/ratio"
    local round ide_time bare_time
    for ((round = 1; round <= rounds; round++)); do
        ide_time=$(milliseconds "$ide" "$project" "window shown")
        bare_time=$(milliseconds "$bare" "$source" "window shown")
        echo "$ide_time" >>"$work/ide"
        echo "$bare_time" >>"$work/bare"
        awk -v a="$ide_time" -v b="$bare_time" 'BEGIN { if (b > 0) print a / b }' >>"$work/ratio"
    done
    local ide_median ide_low ide_high bare_median bare_low bare_high
    read -r ide_median ide_low ide_high < <(summary "$work/ide")
    read -r bare_median bare_low bare_high < <(summary "$work/bare")
    printf '\n%-34s %9s %15s\n' "start to first frame, $1 ($rounds rounds)" "median" "lowest-highest"
    printf '%-34s %6s ms %9s ms\n' "ZELTM16 with examples/Timer" "$ide_median" "$ide_low-$ide_high"
    printf '%-34s %6s ms %9s ms\n' "bare Qt window" "$bare_median" "$bare_low-$bare_high"
    awk -v a="$ide_median" -v b="$bare_median" \
        'BEGIN { if (b > 0) printf "%-34s %8.2fx\n", "IDE / bare window (medians)", a / b }'
    sort -g "$work/ratio" | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%-34s %8.2fx %6.2f-%.2fx\n", "IDE / bare window (each round)", m, v[1], v[NR] }'
}

# Prints "median lowest highest" in milliseconds of a file of microseconds.
summary() {
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.0f %.0f %.0f\n", m / 1000, v[1] / 1000, v[NR] / 1000 }'
}

# An X display: the session's, else a virtual one for the time of the runs.
xvfb_pid=
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    for number in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
        Xvfb ":$number" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$number"
        break
    done
    trap 'rm -rf "$work"; [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null' EXIT
    # The server is up once its socket is there.
    for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
        sleep 0.05
    done
fi
if [ -n "${DISPLAY:-}" ]; then
    QT_QPA_PLATFORM=xcb measure "X display"
else
    echo "bench: no X display and no Xvfb; only the offscreen figures follow" >&2
fi
QT_QPA_PLATFORM=offscreen measure "offscreen"
