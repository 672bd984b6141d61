#!/usr/bin/env bash
# Assembles the benchmark programs into programs/*.hex with gpasm (gputils).
# The hex files are checked in, so running the benchmark needs no assembler;
# run this after changing a source.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for source in tight_loop mix timer_interrupt; do
    gpasm -o "$work/$source.hex" "$source.asm"
    cp "$work/$source.hex" "programs/$source.hex"
done
