#!/usr/bin/env bash
# Installs what is missing, builds, and then runs the IDE ("run"), every test
# ("test"), the benchmarks ("bench") or the whole suite again and again on a
# loaded machine ("stress"), or writes the Debian package with the PDF manual
# ("package"). Safe to run again: packages are only installed when missing and
# the build is incremental.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="$root/build"
jobs=$(nproc 2>/dev/null || echo 2)
# A clean clone in another folder still hits the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

# What the build and the test suite use: compilers and build tools, Qt and the
# libraries linked, gputils for the assembler front end, GoogleTest, clang with
# its fuzzer runtime, clang-format for the layout check, the manual's and
# man page's tools, and what the package test runs (dpkg-dev, file,
# desktop-file-utils).
packages=(
    g++ cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
    libqscintilla2-qt6-dev libgl-dev libftdi1-dev libicu-dev libx11-dev
    qt6-svg-dev
    gputils
    libgtest-dev
    clang libclang-rt-14-dev clang-format
    python3-markdown help2man desktop-file-utils file dpkg-dev
)
# Running the IDE: a virtual display where there is none, and a font with
# Chinese glyphs for the Chinese interface.
[ "$mode" = run ] && packages+=(xvfb xauth fonts-wqy-microhei)
# The benchmarks compare with gpsim and with a Qt Charts plot, and time the
# IDE's start on a virtual display.
[ "$mode" = bench ] && packages+=(gpsim qt6-charts-dev libqt6opengl6-dev xvfb)
# weasyprint writes the PDF manual; the manual's pictures are taken under a
# virtual display, and pngquant keeps them small.
[ "$mode" = package ] && packages+=(weasyprint pngquant xvfb xauth fonts-wqy-microhei)
cmake_options=()
[ "$mode" = package ] && cmake_options+=(-DZELT_MANUAL_PDF=ON)
# The test command builds every test: options cached by an earlier
# configure (a build without the GUI, say) must not leave tests out.
[ "$mode" = test ] || [ "$mode" = stress ] &&
    cmake_options+=(-DZELT_WARNINGS_AS_ERRORS=ON -DZELT_BUILD_TESTS=ON -DZELT_BUILD_GUI=ON)

install_missing_packages() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The run command builds only what the installation folder holds (the
# programs, libraries, chip files and manual: target zelt_ide), not the tests.
build_all() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_options[@]}" >/dev/null
    if [ "$mode" = run ]; then
        cmake --build "$build" -j "$jobs" --target zelt_ide
    else
        cmake --build "$build" -j "$jobs"
    fi
}

# Runs a stage and prints how long it took, so that a slow set-up shows where
# its time goes. Never call it in a condition (&&, ||, if): set -e would no
# longer stop the stage at its first failing command.
stage() {
    local name=$1 started=$SECONDS
    shift
    "$@"
    echo "stage $name: $((SECONDS - started)) s"
}

# The file readers, built with clang under ASan/UBSan and fuzzed briefly.
# Each fuzzer starts from its kept corpus (tests/**/fuzz/<name>/) and runs
# with a new seed every time, printed so that a failure replays with
# ZELT_FUZZ_SEED=<seed>. ZELT_FUZZ_KEEP=1 merges what a run found back into
# the kept corpus, minimised (the inputs that add coverage, smallest first).
fuzz_readers() {
    local fuzz_build="$clang_build" seconds=${ZELT_FUZZ_SECONDS:-10}
    local seed=${ZELT_FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
    configure_clang_build
    cmake --build "$fuzz_build" -j "$jobs" --target zelt_fuzzers
    echo "fuzz seed: $seed (replay with ZELT_FUZZ_SEED=$seed)"
    # One fuzzer per core: each runs for its time whatever the others do, so
    # the stage takes the fuzzing time divided by the cores.
    local failed=0 passed=0 running=0
    for fuzzer in "$fuzz_build"/fuzz/*; do
        [ -x "$fuzzer" ] || continue
        fuzz_one "$fuzzer" "$seed" "$seconds" &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            if wait -n; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
            running=$((running - 1))
        fi
    done
    while [ "$running" -gt 0 ]; do
        if wait -n; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
        running=$((running - 1))
    done
    echo "fuzzers: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# Runs one fuzzer for $3 seconds with seed $2 on a copy of its kept corpus and
# prints how it ended; fails when it found a fault or has no kept corpus.
fuzz_one() {
    local fuzzer=$1 seed=$2 seconds=$3 fuzz_build="$clang_build"
    local name corpus kept status=0
    name=$(basename "$fuzzer")
    kept=$(find "$root/tests" -type d -path "*/fuzz/$name" | head -n 1)
    if [ -z "$kept" ]; then
        echo "fuzz $name: FAILED (no kept corpus tests/**/fuzz/$name/)"
        return 1
    fi
    corpus=$(mktemp -d)
    cp -r "$kept"/. "$corpus"/
    # Inputs grow up to 64 KiB (tests/fuzz/LargeInputMutator.cpp), each with 5 s:
    # a linear reader takes a fraction of a second on them under the sanitizers, a
    # quadratic one times out.
    if "$fuzzer" "$corpus" -seed="$seed" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=5 -max_len=65536 \
        -artifact_prefix="$fuzz_build/$name-" >"$fuzz_build/$name.log" 2>&1; then
        echo "fuzz $name: ok"
        if [ "${ZELT_FUZZ_KEEP:-0}" = 1 ]; then
            local merged
            merged=$(mktemp -d)
            "$fuzzer" -merge=1 "$merged" "$kept" "$corpus" >>"$fuzz_build/$name.log" 2>&1 &&
                rm -f "$kept"/* && cp "$merged"/* "$kept"/
            rm -rf "$merged"
        fi
    else
        # One block, so that a fuzzer running beside it does not split it.
        echo "fuzz $name: FAILED with seed $seed (see $fuzz_build/$name.log)
$(tail -n 30 "$fuzz_build/$name.log")"
        status=1
    fi
    rm -rf "$corpus"
    return $status
}

# The test programs without widgets, run under ASan and UBSan from the clang
# build the fuzzers use (one build, its objects shared), and the threaded
# parts (the driver, the simulator's run control, the board, the socket
# library) under ThreadSanitizer. Every report fails the stage, also one from
# a program a test starts (the virtual board): the sanitizers write their
# reports to files in a reports folder, and any file there is a failure.
asan_tests=(
    common_tests formats_tests simulator_tests simulator_decode_tests simulator_disassembler_tests
    pipexec_tests wireline_tests runner_tests asm_tests vboard_tests dist_tests
    driver_reader_tests driver_window_message_tests driver_state_tests driver_link_tests
    driver_session_tests driver_open_files_tests driver_halt_tests driver_hardware_tests
    driver_emulator_tests driver_wire_tests
    settings_tests project_model_tests build_runner_tests build_runner_hostile_tests
    lcd_model_tests adc_model_tests debugger_files_tests
)
tsan_tests=(
    simulator_tests driver_window_message_tests driver_link_tests driver_state_tests
    driver_session_tests driver_halt_tests driver_hardware_tests driver_emulator_tests
    vboard_tests wireline_tests
)
clang_build="$root/build-fuzz"
tsan_build="$root/build-tsan"

# -O1: the sanitizers' own advice; at -O0 the simulator's tests under ASan
# outlast their time limit and the fuzzers try fewer inputs.
configure_clang_build() {
    CC=clang CXX=clang++ cmake -S "$root" -B "$clang_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DZELT_FUZZ=ON -DZELT_BUILD_TESTS=ON -DZELT_BUILD_GUI=ON >/dev/null
}

# ctest on exactly the named programs; a name that matches no test fails.
run_named_tests() {
    local folder=$1
    shift
    local pattern
    pattern="^($(IFS='|'; echo "$*"))\$"
    (cd "$folder" && ctest -j "$jobs" --no-tests=error --output-on-failure -R "$pattern")
}

# A fresh, empty folder for the reports of one sanitizer run.
new_report_folder() {
    rm -rf "$1"
    mkdir -p "$1"
}

# Fails, listing them, when the sanitizers wrote any report into folder $1.
no_sanitizer_reports() {
    local folder=$1 reports
    reports=$(find "$folder" -type f | sort)
    [ -z "$reports" ] && return 0
    for report in $reports; do
        echo "--- $report"
        cat "$report"
    done
    echo "sanitizer reports: $(echo "$reports" | wc -l) (above)"
    return 1
}

asan_tests() {
    configure_clang_build
    cmake --build "$clang_build" -j "$jobs" --target "${asan_tests[@]}"
    local reports="$clang_build/sanitizer-reports" status=0
    new_report_folder "$reports"
    echo "ASan and UBSan: ${#asan_tests[@]} test programs"
    ASAN_OPTIONS="detect_leaks=1:log_path=$reports/asan" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan" \
        run_named_tests "$clang_build" "${asan_tests[@]}" || status=1
    no_sanitizer_reports "$reports" || status=1
    return $status
}

# Qt's own locks are invisible to ThreadSanitizer (the distribution's Qt is
# not built with it); tools/dev/tsan.supp says what that leaves to suppress.
# A report does not stop the program (halt_on_error=0), so one run lists them
# all and the test still ends, with its board processes.
tsan_tests() {
    CC=clang CXX=clang++ cmake -S "$root" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZELT_SANITIZE_THREAD=ON -DZELT_BUILD_TESTS=ON -DZELT_BUILD_GUI=ON >/dev/null
    cmake --build "$tsan_build" -j "$jobs" --target "${tsan_tests[@]}"
    local reports="$tsan_build/sanitizer-reports" status=0
    new_report_folder "$reports"
    echo "TSan: ${#tsan_tests[@]} test programs"
    TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:suppressions=$root/tools/dev/tsan.supp:log_path=$reports/tsan" \
        run_named_tests "$tsan_build" "${tsan_tests[@]}" || status=1
    no_sanitizer_reports "$reports" || status=1
    return $status
}

# Runs the whole suite ZELT_STRESS_ROUNDS times (20 by default), its programs
# in parallel, while one busy process per core competes for the machine, as
# on a new, shared CI machine. Every test that ever failed is listed with the
# number of rounds it failed in; each round's output stays in build/stress/.
stress_suite() {
    local rounds=${ZELT_STRESS_ROUNDS:-20} logs="$build/stress" loaders=()
    rm -rf "$logs"
    mkdir -p "$logs"
    for ((core = 0; core < jobs; ++core)); do
        (while :; do :; done) &
        loaders+=($!)
    done
    # shellcheck disable=SC2064 # the ids are known now
    trap "kill ${loaders[*]} 2>/dev/null" EXIT
    declare -A failures=()
    local round failed=0
    for ((round = 1; round <= rounds; ++round)); do
        local log="$logs/round-$round.log"
        if (cd "$build" && ctest -j "$jobs" --no-tests=error --output-on-failure) >"$log" 2>&1; then
            echo "round $round/$rounds: passed"
            continue
        fi
        failed=$((failed + 1))
        local names
        # The programs that failed, then the test cases inside them.
        names=$(sed -n 's/^[0-9]*:\(.*\)$/\1/p' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null
                sed -n 's/^\[  FAILED  \] \([A-Za-z_][^ ,(]*\.[^ ,(]*\).*/\1/p' "$log" | sort -u)
        echo "round $round/$rounds: FAILED:" $names
        for name in $names; do
            failures[$name]=$((${failures[$name]:-0} + 1))
        done
    done
    kill "${loaders[@]}" 2>/dev/null || true
    trap - EXIT
    echo "stress: $rounds rounds on $jobs loaded cores, $failed with failures"
    for name in "${!failures[@]}"; do
        echo "  $name failed in ${failures[$name]} of $rounds rounds"
    done | sort
    [ "$failed" -eq 0 ]
}

run_main_job() {
    local ide="$build/dist/IDE/ZELTM16" runner="$build/dist/IDE/pemsim-run"
    if [ -x "$ide" ]; then
        # Without a display (a server, a container) the IDE runs on a virtual one.
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
            exec xvfb-run -a "$ide" "$root/examples/Timer/Timer.zpj"
        fi
        exec "$ide" "$root/examples/Timer/Timer.zpj"
    fi
    exec "$runner" --steps 1000000 --show 0x000,0x001 "$root/bench/programs/tight_loop.hex"
}

# A run that found no tests, or a test whose program was not built, fails.
run_suite() {
    (cd "$build" && ctest -j "$jobs" --no-tests=error --output-on-failure)
}

stage packages install_missing_packages
# The layout check takes seconds, so a badly laid out change fails before the build.
if [ "$mode" = test ]; then
    stage format "$root/tools/dev/check-format.sh"
fi
if [ "$mode" != sanitize ]; then
    stage build build_all
fi
case "$mode" in
    run) run_main_job ;;
    test)
        stage tests run_suite
        stage fuzz fuzz_readers
        stage asan asan_tests
        stage tsan tsan_tests
        ;;
    sanitize)
        stage asan asan_tests
        stage tsan tsan_tests
        ;;
    bench) "$root/bench/run.sh" "$build" ;;
    stress) stress_suite ;;
    package)
        (cd "$build" && cpack -G DEB)
        ls "$build"/*.deb
        ;;
    *) echo "usage: $0 run|test|sanitize|bench|stress|package" >&2; exit 2 ;;
esac
