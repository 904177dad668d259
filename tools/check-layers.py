#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lists the #include edges between the folders of each half (korvax/*,
scrivet/*) and fails on an edge that runs down-to-up.

    tools/check-layers.py [--half korvax|scrivet] [SOURCE_DIR]

Each half's layers, bottom first, are fixed below; a file may include its
own layer and the layers beneath it. The parser calling back into the
strategy is the one upward edge allowed. Exit status 0 when no half checked
has a backward edge, 1 otherwise, 2 for a usage error.
"""
import argparse
import collections
import pathlib
import re
import sys

LAYERS = {
    "korvax": ["base", "lexical", "symbols", "model", "parser", "strategy", "service", "project"],
    "scrivet": ["res", "widgets", "editor", "analyzer", "app"],
}
ALLOWED = {("korvax", "parser", "strategy")}
INCLUDE = re.compile(r'^\s*#\s*include\s+"(korvax|scrivet)/([^/"]+)/', re.M)
SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".y", ".l", ".re"}


def edges(root, half):
    """(from layer, to layer) -> the files making that edge."""
    found = collections.defaultdict(list)
    base = root / half
    for path in sorted(base.rglob("*")):
        if path.suffix not in SUFFIXES or not path.is_file():
            continue
        parts = path.relative_to(base).parts
        if len(parts) < 2:
            continue
        source = parts[0]
        text = path.read_text(encoding="utf-8", errors="replace")
        for included_half, target in INCLUDE.findall(text):
            if included_half == half and target != source:
                found[(source, target)].append(path.relative_to(root).as_posix())
    return found


def check(root, half):
    order = {name: i for i, name in enumerate(LAYERS[half])}
    backward = 0
    print(f"{half}:")
    for (source, target), files in sorted(edges(root, half).items()):
        if source not in order or target not in order:
            verdict = "UNKNOWN LAYER"
            backward += 1
        elif order[target] < order[source]:
            verdict = "ok"
        elif (half, source, target) in ALLOWED:
            verdict = "ok (the parser calls back into the strategy)"
        else:
            verdict = "BACKWARD"
            backward += 1
        print(f"  {source} -> {target}: {len(files)} file(s), {verdict}")
        if verdict != "ok" and not verdict.startswith("ok "):
            for name in files:
                print(f"      {name}")
    print(f"  {backward} backward edge(s)")
    return backward == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--half", choices=sorted(LAYERS), action="append",
                        help="check only this half (repeatable; default both)")
    parser.add_argument("source", nargs="?",
                        default=pathlib.Path(__file__).resolve().parent.parent)
    args = parser.parse_args()
    root = pathlib.Path(args.source)
    halves = args.half or sorted(LAYERS)
    results = [check(root, half) for half in halves]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
