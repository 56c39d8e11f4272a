#!/usr/bin/env python3
"""Checks that the folders of src/ include each other only downwards.

    scripts/check_layers.py [SRC_DIR]

Every top-level folder of src/ (SRC_DIR, src/ of this repository by default)
stands on one layer of LAYERS, bottom to top, the order README.md states. A
file may include, with `#include "folder/..."`, headers of its own folder and
of folders on lower layers only. Two folders on the same layer are
independent: neither includes the other. Includes whose first path part is
not a folder of src/ (the standard library, third-party headers, the protocol
compiler's generated headers) are not checked.

Exits non-zero, listing each offending include as "file:line: include (folder
-> folder)", when a file includes a header of a folder above its own or
beside it, or when a folder of src/ is missing from LAYERS (a new folder
takes its place in the list, and in the README, before it holds code).
"""

import os
import re
import sys

# Bottom to top; the folders of one inner list share a layer.
LAYERS = [
    ["platform"],
    ["core"],
    ["tables", "options"],
    # protocol/ holds the user protocol and, beside ui, the lobby protocol; it
    # includes only the platform, so it stands with the simulation.
    ["simulation", "protocol"],
    ["ui"],
    ["net"],
    ["wallet"],
    ["characters"],
    ["services"],
    ["match"],
    ["windowscore"],
    ["rewards"],
    # promo/ includes only the platform, core and ui; the shop window of
    # windows/ hosts its shop, so it stands below the windows.
    ["promo"],
    ["windows"],
    ["monetization"],
    ["commerce"],
    ["accounts"],
    ["analytics"],
    ["tutorial", "devtools"],
    ["app"],
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/([^"]*)"')


def layer_of():
    rank = {}
    for index, layer in enumerate(LAYERS):
        for folder in layer:
            if folder in rank:
                raise SystemExit(f"check_layers: {folder} is listed twice in LAYERS")
            rank[folder] = index
    return rank


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    rank = layer_of()
    problems = []

    folders = sorted(entry for entry in os.listdir(src) if os.path.isdir(os.path.join(src, entry)))
    for folder in folders:
        if folder not in rank:
            problems.append(f"{folder}/: a folder of src/ that LAYERS does not place")
    for folder in sorted(set(rank) - set(folders)):
        problems.append(f"{folder}/: listed in LAYERS but not a folder of src/")

    for folder in folders:
        if folder not in rank:
            continue
        for directory, subdirectories, files in os.walk(os.path.join(src, folder)):
            subdirectories.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, src)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        if target == folder or target not in rank:
                            continue
                        included = f"{target}/{match.group(2)}"
                        if rank[target] < rank[folder]:
                            continue
                        where = "above" if rank[target] > rank[folder] else "beside"
                        problems.append(f"src/{relative}:{number}: {included} ({folder} -> {target}, {where})")

    if problems:
        print("check_layers: includes against the layer order (bottom to top: "
              + " -> ".join(", ".join(layer) for layer in LAYERS) + "):", file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        print(f"check_layers: {len(problems)} problem(s)", file=sys.stderr)
        return 1
    print(f"check_layers: {len(folders)} folders of src/ in layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
