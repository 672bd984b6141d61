#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree differs from the
# layout of the root .clang-format. `--fix` rewrites those files instead.
# Fails too when the formatter does not run or refuses the configuration:
# a check that never looked must not report the tree as laid out.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
formatter=${CLANG_FORMAT:-clang-format}

fail() {
    echo "format: $*" >&2
    exit 1
}

command -v "$formatter" >/dev/null || fail "no formatter at '$formatter'"
# A line laid out wrongly on purpose must come back changed: a formatter that
# exits 0 without formatting (a stand-in, a wrong program) is caught here.
canary=$("$formatter" --style=file --assume-filename="$root/canary.cpp" <<<'int  canary ;' 2>&1) ||
    fail "'$formatter' failed on .clang-format: $canary"
[ "$canary" = 'int canary;' ] || fail "'$formatter' did not lay out a test line (it gave: $canary)"

# Tracked files and new ones not yet added (a new file is checked before its
# first commit), as they are in the working tree.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
    sort -u | while IFS= read -r file; do [ -f "$file" ] && printf '%s\n' "$file"; done)
# One formatter run over the whole list names each place that differs; it
# exits non-zero only when it could not read a file or the configuration.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
"$formatter" --style=file --dry-run "${files[@]}" >"$report" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    head -n 20 "$report" >&2
    fail "'$formatter' exited with $status"
fi
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' "$report" | sort -u)

if [ ${#unformatted[@]} -eq 0 ]; then
    echo "format: ${#files[@]} files follow .clang-format"
    exit 0
fi
if [ "${1:-}" = --fix ]; then
    "$formatter" --style=file -i "${unformatted[@]}"
    echo "format: rewrote ${#unformatted[@]} files"
    exit 0
fi
echo "format: ${#unformatted[@]} files differ from .clang-format (tools/dev/check-format.sh --fix rewrites them):"
printf '  %s\n' "${unformatted[@]}"
exit 1
