#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""korvax-check --format json against docs/korvax-check.schema.json: the
documents of a correct strategy, of one with every kind of diagnostic (a
suggestion, a loaded file's error with its load, a file that cannot be
opened, a load through '\\'), and of several FILEs validate; documents with a
fault the schema exists to catch do not.
Usage: json_schema_test.py KORVAX_CHECK SOURCE_DIR"""
import copy
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

checker, source = os.path.abspath(sys.argv[1]), sys.argv[2]
schema = json.load(open(os.path.join(source, "docs", "korvax-check.schema.json")))
validator = jsonschema.Draft7Validator(schema)
jsonschema.Draft7Validator.check_schema(schema)
failures = []

with tempfile.TemporaryDirectory() as work:
    def write(name, text):
        path = os.path.join(work, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text)

    write("good.per", b"(defconst one 1)\n(defrule (true) => (do-nothing))\n")
    write("bad.per", b'(defrule (Food-amount > 5) => (do-nothing))\n(load "sub\\\\part")\n'
                     b'(load "gone")\n')
    write("sub/part.per", b"(defrule (true) => (trian 1))\n")

    def run(*files):
        r = subprocess.run([checker, "--format", "json", *files], cwd=work,
                           capture_output=True)
        return json.loads(r.stdout)

    documents = {"correct": run("good.per"), "errors": run("bad.per"),
                 "several": run("good.per", "bad.per"),
                 "in characters": run("--column-unit", "chars", "bad.per")}
    for name, document in documents.items():
        errors = [e.message for e in validator.iter_errors(document)]
        if errors:
            failures.append(f"{name}: {errors}")

    bad = documents["errors"]
    diagnostics = bad["files"][0]["diagnostics"]
    if [d["code"] for d in diagnostics] != ["K007", "K007", "K015"]:
        failures.append(f"the diagnostics are {[d['code'] for d in diagnostics]}")
    elif diagnostics[1]["file"] != "sub/part.per":
        failures.append(f"a load through '\\' is reported as {diagnostics[1]['file']!r}")

    # Faults the schema must catch.
    def broken(change):
        document = copy.deepcopy(bad)
        change(document)
        return document
    faults = {
        "no tool": broken(lambda d: d.pop("tool")),
        "another version": broken(lambda d: d.update(version=2)),
        "a backslash in a name": broken(
            lambda d: d["files"][0]["diagnostics"][1].update(file="sub\\part.per")),
        "a column from 0": broken(
            lambda d: d["files"][0]["diagnostics"][0]["range"].update(column=0)),
        "an unknown severity": broken(
            lambda d: d["files"][0]["diagnostics"][0].update(severity="fatal")),
        "an unknown column unit": broken(lambda d: d.update(columnUnit="bytes")),
    }
    for name, document in faults.items():
        if validator.is_valid(document):
            failures.append(f"the schema accepts a document with {name}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
