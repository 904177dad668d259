#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The vocabulary file schema in docs/ agrees with the reader: the documented
example is valid, and files the reader refuses for their form are invalid.

    vocabulary_schema_test.py SOURCE-DIR
"""
import json
import sys

import jsonschema

root = sys.argv[1]
with open(f"{root}/docs/vocabulary.schema.json", encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

failures = []
with open(f"{root}/docs/vocabulary/later-game.json", encoding="utf-8") as f:
    example = json.load(f)
failures += [f"example: {e.message}" for e in validator.iter_errors(example)]

valid = [
    {},
    {"defines": ["A", {"name": "B", "description": "b"}]},
    {"ranges": [{"type": "AI_ptGoalId", "low": 1}]},
    {"facts": [{"name": "f"}]},
    {"options": {}},
    {"options": {"typedOperands": [{"word": "g", "type": "AI_ptGoalId"}], "stringConstants": True,
                 "numbersForSymbols": [{"type": "AI_ptUnit", "low": 0, "high": 1999}],
                 "defconstReuses": ["parameters", "facts"], "loadsInPlace": False,
                 "directiveSymbols": ["UP-EXTENSION"], "backslashLoadNames": True,
                 "caseInsensitiveLoads": True}},
]
invalid = [
    [],
    {"colour": 1},
    {"facts": 5},
    {"facts": [{"params": []}]},
    {"facts": [{"name": "x", "arity": 2}]},
    {"facts": [{"name": ""}]},
    {"types": [{"name": "T", "low": 1}]},
    {"types": [{"name": "T", "low": 1, "high": 2, "symbols": ["s"]}]},
    {"types": [{"name": "T", "symbols": []}]},
    {"types": [{"name": "T"}]},
    {"parameters": [{"name": "p"}]},
    {"parameters": [{"name": "p", "type": "AI_ptUnit", "value": 1.5}]},
    {"parameters": [{"name": "p", "type": "AI_ptUnit", "value": 2147483648}]},
    {"ranges": [{"high": 3}]},
    {"defines": [3]},
    {"options": {"stringConstant": True}},
    {"options": {"loadsInPlace": 1}},
    {"options": {"typedOperands": [{"word": "g"}]}},
    {"options": {"numbersForSymbols": [{"type": "AI_ptUnit", "low": 0}]}},
    {"options": {"defconstReuses": ["actions"]}},
    {"options": {"directiveSymbols": [""]}},
]
for doc in valid:
    failures += [f"{json.dumps(doc)}: {e.message}" for e in validator.iter_errors(doc)]
for doc in invalid:
    if validator.is_valid(doc):
        failures.append(f"{json.dumps(doc)}: accepted")

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
