#!/usr/bin/env bash
# Installs what is missing, builds, and then runs the IDE ("run"), every test
# ("test") or the benchmarks ("bench"). Safe to run again: packages are only
# installed when missing and the build is incremental.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="$root/build"
jobs=$(nproc 2>/dev/null || echo 2)
# A clean clone in another folder still hits the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

packages=(
    g++ cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-charts-dev
    libqscintilla2-qt6-dev libgl-dev libftdi1-dev
    gputils
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xauth xvfb fonts-wqy-microhei libicu-dev
    libx11-dev
)
[ "$mode" = bench ] && packages+=(gpsim)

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

build_all() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j "$jobs"
}

# The file readers, built with clang under ASan/UBSan and fuzzed briefly.
fuzz_readers() {
    local fuzz_build="$root/build-fuzz" seconds=${ZELT_FUZZ_SECONDS:-10}
    CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DZELT_FUZZ=ON >/dev/null
    cmake --build "$fuzz_build" -j "$jobs" --target zelt_fuzzers
    local failed=0 passed=0
    for fuzzer in "$fuzz_build"/fuzz/*; do
        [ -x "$fuzzer" ] || continue
        local name corpus seeds
        name=$(basename "$fuzzer")
        corpus=$(mktemp -d)
        seeds=$(find "$root/tests" -type d -path "*/fuzz/$name" | head -n 1)
        [ -n "$seeds" ] && cp -r "$seeds"/. "$corpus"/
        # A fixed seed makes the short CI run repeat a run checked at length before.
        if "$fuzzer" "$corpus" -seed="${ZELT_FUZZ_SEED:-1}" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=5 \
            -artifact_prefix="$fuzz_build/" >"$fuzz_build/$name.log" 2>&1; then
            echo "fuzz $name: ok"
            passed=$((passed + 1))
        else
            echo "fuzz $name: FAILED (see $fuzz_build/$name.log)"
            tail -n 30 "$fuzz_build/$name.log"
            failed=$((failed + 1))
        fi
        rm -rf "$corpus"
    done
    echo "fuzzers: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

run_main_job() {
    local ide="$build/dist/IDE/ZELTM16" runner="$build/dist/IDE/pemsim-run"
    if [ -x "$ide" ]; then
        exec "$ide" "$root/examples/Timer/Timer.zpj"
    fi
    exec "$runner" --steps 1000000 --show 0x000,0x001 "$root/bench/programs/tight_loop.hex"
}

install_missing_packages
build_all
case "$mode" in
    run) run_main_job ;;
    test)
        (cd "$build" && ctest -j "$jobs" --output-on-failure)
        fuzz_readers
        ;;
    bench) "$root/bench/run.sh" "$build" ;;
    *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac
