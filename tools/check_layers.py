#!/usr/bin/env python3
"""Fails when a source file includes a file of a higher layer.

Arrows point down: a file may include from its own layer or from a layer below it. Where a
lower layer must reach up, the upper layer installs a hook. Folders not named here (tests,
benchmarks, tools) sit on top and may include anything.

    tools/check_layers.py [repository root]

Prints each offending include as file:line and exits with status 1 when there is one.
"""
import os
import re
import sys

# Bottom first, one folder a layer. (A layer of several folders, which then may include
# each other, would be one list.)
LAYERS = [
    ["common"],
    ["platform"],
    ["engine"],
    ["model"],
    ["schema"],
    ["services"],
    ["game2d"],
    ["scene3d"],
    ["components"],
    ["script"],
    ["screens"],
    ["app"],
]

LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
SOURCE_SUFFIXES = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(relative_path):
    """The level of a path relative to the root, or None for a folder above all layers."""
    return LEVEL.get(relative_path.replace(os.sep, "/").split("/", 1)[0])


def resolve(root, including_file, target):
    """The root-relative path an include names: beside the including file, else from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), target))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    return os.path.normpath(target)


def offences(root):
    for folder in sorted(LEVEL):
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                level = layer_of(path)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = resolve(root, path, match.group(1))
                        target_level = layer_of(target)
                        if target_level is not None and target_level > level:
                            yield f"{path}:{number}: includes {match.group(1)} from a higher layer"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(offences(os.path.abspath(root)))
    for offence in found:
        print(offence, file=sys.stderr)
    if found:
        order = " < ".join("/".join(folders) for folders in LAYERS)
        print(f"check_layers: {len(found)} include(s) point up; layers from the bottom: {order}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
