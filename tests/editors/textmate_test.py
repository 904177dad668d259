#!/usr/bin/env python3
"""Applies the TextMate grammar's patterns to the fixture, as a TextMate
engine does (at each point the earliest match wins, the first pattern on a
tie; a begin/end rule runs to its end), and checks the scope of chosen
tokens.  Usage: textmate_test.py SOURCE_DIR"""
import json
import re
import sys

src = sys.argv[1]
grammar = json.load(open(f"{src}/editors/vscode/syntaxes/per.tmLanguage.json"))


def resolve(pattern):
    if "include" in pattern:
        return grammar["repository"][pattern["include"][1:]]
    return pattern


def scan(line):
    """(text, scope) of every token of one line."""
    tokens, pos = [], 0
    rules = [resolve(p) for p in grammar["patterns"]]
    while pos < len(line):
        best = None
        for rule in rules:
            m = re.compile(rule.get("match") or rule["begin"]).search(line, pos)
            if m and m.end() > m.start() and (best is None or m.start() < best[1].start()):
                best = (rule, m)
        if best is None:
            break
        rule, m = best
        if "begin" in rule:
            end = re.compile(rule["end"])
            inner = [re.compile(p["match"]) for p in rule.get("patterns", [])]
            at = m.end()
            while True:
                e = end.search(line, at)
                skips = [i.search(line, at) for i in inner]
                skips = [s for s in skips if s and (e is None or s.start() < e.start())]
                if skips:
                    at = min(skips, key=lambda s: s.start()).end()
                    continue
                stop = e.end() if e else len(line)
                tokens.append((line[m.start():stop], rule["name"]))
                pos = stop
                break
        elif "captures" in rule:
            for group, capture in rule["captures"].items():
                tokens.append((m.group(int(group)), capture["name"]))
            pos = m.end()
        else:
            tokens.append((m.group(0), rule["name"]))
            pos = m.end()
    return tokens


expected = [
    (1, "; a fixture for the editor grammars", "comment.line.semicolon.per"),
    (2, "defconst", "keyword.control.command.per"),
    (2, "attack-size", "variable.other.symbol.per"),
    (2, "12", "constant.numeric.integer.per"),
    (4, ">", "keyword.operator.comparison.per"),
    (4, "-5", "constant.numeric.integer.per"),
    (5, "not", "keyword.operator.logical.per"),
    (5, "==", "keyword.operator.comparison.per"),
    (6, "=>", "keyword.operator.arrow.per"),
    (7, '"say \\"hi\\"\\tnow"', "string.quoted.double.per"),
    (9, "#", "keyword.control.directive.per"),
    (9, "load-if-defined", "keyword.control.directive.per"),
    (9, "DEATH-MATCH", "constant.language.define.per"),
    (10, "load", "keyword.control.command.per"),
    (12, "load-random", "keyword.control.command.per"),
    (14, "; trailing note", "comment.line.semicolon.per"),
    (15, "$", "invalid.illegal.character.per"),
    (15, "-5x", "variable.other.symbol.per"),
    (15, "5-3", "variable.other.symbol.per"),
]
lines = open(f"{src}/tests/editors/fixture.per", encoding="utf-8").read().split("\n")
failures = 0
for number, text, scope in expected:
    got = dict(scan(lines[number - 1]))
    if got.get(text) != scope:
        print(f"line {number}: {text!r} is {got.get(text)!r}, expected {scope!r}")
        failures += 1
sys.exit(1 if failures else 0)
