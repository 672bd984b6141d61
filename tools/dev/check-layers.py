#!/usr/bin/env python3
"""Fails on an include that reaches up the component order.

The components of the top CMakeLists.txt (ZELT_COMPONENTS) are listed from
the bottom up: a source file of one component may include the headers of its
own component and of those listed before it, never of one listed after it (a
component that may depend on it). Tests, benchmarks and tools outside the list
are not checked. Prints each upward include and exits 1; exits 2 when the
list cannot be read, so that a broken check never passes.
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
    match = re.search(r"set\(ZELT_COMPONENTS\s+(.*?)\)", f.read(), re.S)
if not match:
    print("check-layers: no ZELT_COMPONENTS list in CMakeLists.txt", file=sys.stderr)
    sys.exit(2)
components = [c for c in match.group(1).split() if not c.startswith("#")]
rank = {c: i for i, c in enumerate(components)}


def component_of(path):
    """The longest listed component that holds `path`, or None."""
    best = None
    for c in components:
        if (path == c or path.startswith(c + "/")) and (best is None or len(c) > len(best)):
            best = c
    return best


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
problems = []
checked = 0
for c in components:
    for folder, dirs, files in os.walk(os.path.join(root, c)):
        for name in files:
            if not name.endswith((".h", ".cpp", ".inc")):
                continue
            path = os.path.relpath(os.path.join(folder, name), root)
            own = component_of(path)
            if own != c:
                continue  # a sub-component checks its own files
            checked += 1
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    target = component_of(m.group(1))
                    if target and rank[target] > rank[own]:
                        problems.append(f"{path}:{number}: {own} includes {m.group(1)} of {target}, listed above it")
if checked == 0:
    print("check-layers: no source file found", file=sys.stderr)
    sys.exit(2)
for p in problems:
    print(p)
print(f"layers: {checked} files, {len(problems)} upward includes")
sys.exit(1 if problems else 0)
