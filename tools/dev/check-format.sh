#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree differs from the
# layout of the root .clang-format. `--fix` rewrites those files instead.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
formatter=${CLANG_FORMAT:-clang-format}

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
# One formatter run over the whole list names each place that differs.
mapfile -t unformatted < <("$formatter" --style=file --dry-run "${files[@]}" 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' | sort -u)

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
