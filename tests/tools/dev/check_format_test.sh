#!/usr/bin/env bash
# The layout check on a small tree of its own: it passes a laid-out tree,
# names a file that differs, and fails whenever the formatter did not run
# (missing, exiting non-zero, doing nothing) or refused .clang-format.
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A copy of the check in a git tree holding one laid-out file.
make_tree() {
    local tree=$1
    mkdir -p "$tree/tools/dev"
    cp "$source_dir/tools/dev/check-format.sh" "$tree/tools/dev/"
    cp "$source_dir/.clang-format" "$tree/"
    printf 'int main() {\n    return 0;\n}\n' >"$tree/main.cpp"
    git -C "$tree" init -q
    git -C "$tree" add -A
}

# expect <0|fail> <name> <tree> [env assignments...]
expect() {
    local want=$1 name=$2 tree=$3
    shift 3
    local output status=0
    output=$(env "$@" "$tree/tools/dev/check-format.sh" 2>&1) || status=$?
    if { [ "$want" = 0 ] && [ "$status" -ne 0 ]; } || { [ "$want" = fail ] && [ "$status" -eq 0 ]; }; then
        echo "FAILED: $name: exit $status, expected $want"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok: $name: $output" | head -n 1
    fi
}

make_tree "$work/good"
expect 0 "a laid-out tree passes" "$work/good"

make_tree "$work/differs"
printf 'int  main( ) {return 0;}\n' >"$work/differs/main.cpp"
expect fail "a file that differs fails" "$work/differs"
output=$("$work/differs/tools/dev/check-format.sh" 2>&1)
if ! grep -q 'main.cpp' <<<"$output"; then
    echo "FAILED: the differing file is not named: $output"
    failures=$((failures + 1))
fi

expect fail "a missing formatter fails" "$work/good" CLANG_FORMAT="$work/no-such-formatter"
expect fail "a formatter exiting non-zero fails" "$work/good" CLANG_FORMAT=/bin/false
expect fail "a formatter doing nothing fails" "$work/good" CLANG_FORMAT=/bin/true
# Passes the layout probe but cannot read the files.
printf '#!/bin/sh\n[ "$1" = --dry-run ] || [ "$2" = --dry-run ] && exit 3\nexec clang-format "$@"\n' >"$work/half-formatter"
chmod +x "$work/half-formatter"
expect fail "a formatter failing on the files fails" "$work/good" CLANG_FORMAT="$work/half-formatter"

make_tree "$work/unknown-key"
printf 'NoSuchLayoutKey: true\n' >>"$work/unknown-key/.clang-format"
expect fail "an unknown key in .clang-format fails" "$work/unknown-key"

echo "check_format_test: $failures failed"
[ "$failures" -eq 0 ]
