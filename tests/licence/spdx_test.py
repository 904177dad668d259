#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every source file in git names its licence in an SPDX-License-Identifier
line near its top: GPL-3.0-or-later for the editor (scrivet/), MIT for all
the rest (LICENSE says which is which).  Usage: spdx_test.py SOURCE_DIR"""
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".re", ".y", ".l", ".py", ".sh", ".bash", ".lua", ".vim",
                   ".js", ".cmake", ".in", ".xml", ".qrc", ".desktop", ".yaml", ".map",
                   ".supp", ".1", ".5")
SOURCE_NAMES = ("CMakeLists.txt",)
SCRIPTS = (".ci/run", "tools/pre-commit-korvax-check", "tools/pre-commit-korvax-format")
# Data the programs read as it is, byte for byte: no room for a comment.
DATA = re.compile(r"^(fuzz/corpus/|tests/.*/golden/)")


def is_source(path):
    name = os.path.basename(path)
    return not DATA.match(path) and (
        path in SCRIPTS or name in SOURCE_NAMES or name.endswith(SOURCE_SUFFIXES))


def expected_licence(path):
    return "GPL-3.0-or-later" if path.startswith("scrivet/") else "MIT"


source = sys.argv[1]
files = subprocess.run(["git", "-C", source, "ls-files"], capture_output=True, text=True,
                       check=True).stdout.split("\n")
failures = []
checked = 0
for path in filter(None, files):
    if not is_source(path) or not os.path.exists(os.path.join(source, path)):
        continue
    checked += 1
    with open(os.path.join(source, path), encoding="utf-8", errors="replace") as f:
        head = [next(f, "") for _ in range(3)]
    found = [m.group(1) for line in head
             for m in [re.search(r"SPDX-License-Identifier: ([A-Za-z0-9.+-]+)", line)] if m]
    if found != [expected_licence(path)]:
        failures.append(f"{path}: {found or 'no SPDX-License-Identifier line'}, "
                        f"expected {expected_licence(path)}")
if checked < 100:
    failures.append(f"only {checked} source files found in git: is {source} a checkout?")
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
