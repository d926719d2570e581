#!/usr/bin/env python3
"""qmllint over the built QML modules, the way their *_qmllint targets run it.

  count  per area and category: warnings (the compiler's category included:
         what qmlcachegen cannot compile), and files stating the bound pragma
  check  every warning must match a line of the baseline, else exit 1

Runs inside the build environment (tools/qmllint-check, tools/qmllint-count).
The baseline (qt/qml/VynLauncher/qmllint-baseline.txt) has one line per
exception:  <file glob under qml/> <category or *> [message fragment] -- <reason>
"""
import argparse
import collections
import fnmatch
import json
import os
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
QML_ROOT = os.path.join(TOP, "qt", "qml", "VynLauncher", "qml")
BASELINE = os.path.join(TOP, "qt", "qml", "VynLauncher", "qmllint-baseline.txt")
# Response files that qt_add_qml_module writes for each module's lint target.
MODULES = [
    ("vyn_ui", "qt/qml/VynLauncher/.rcc/qmllint/vyn_ui.rsp"),
    ("vyn_native", "native/.rcc/qmllint/vyn_native.rsp"),
]
PRAGMA = "pragma ComponentBehavior: Bound"


def run_lint(build, only=None, extra=()):
    """Every warning of every module as (path under qml/, entry); `only` lints
    just those files of the interface module; `extra` adds qmllint options."""
    found = []
    for name, rsp in MODULES:
        if only and name != "vyn_ui":
            continue
        rsp = os.path.join(build, rsp)
        if not os.path.exists(rsp):
            if name == "vyn_ui":
                sys.exit(f"{rsp} is missing: configure the build first")
            continue
        with open(rsp) as f:
            args = [line.rstrip("\n") for line in f if line.strip()]
        if only:
            args = [a for a in args if not a.endswith((".qml", ".js"))] + [os.path.abspath(p) for p in only]
        if not any(a.endswith((".qml", ".js")) for a in args):
            continue  # a module of C++ types only: the importers' lint checks its type information
        # The plain lint target's arguments, with a JSON report instead of text.
        with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
            report = out.name
        try:
            subprocess.run(["qmllint", *args, *extra, "--json", report], cwd=os.path.dirname(rsp),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            with open(report) as f:
                data = json.load(f)
        finally:
            os.unlink(report)
        for entry in data.get("files", []):
            path = os.path.relpath(entry["filename"], QML_ROOT)
            for warning in entry.get("warnings", []):
                found.append((path, warning))
    return found


def area_of(path):
    return path.split(os.sep)[0] if os.sep in path else "(module)"


def read_baseline():
    rules = []
    with open(BASELINE) as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            rule, sep, reason = text.partition(" -- ")
            fields = rule.split(None, 2)
            if not sep or not reason.strip() or len(fields) < 2:
                sys.exit(f"{BASELINE}:{number}: expected '<glob> <category> [fragment] -- <reason>'")
            rules.append({"line": number, "glob": fields[0], "category": fields[1],
                          "fragment": fields[2] if len(fields) > 2 else "", "hits": 0})
    return rules


def matches(rule, path, warning):
    return (fnmatch.fnmatchcase(path, rule["glob"])
            and rule["category"] in ("*", warning.get("id", ""))
            and rule["fragment"] in warning.get("message", ""))


def bound_files():
    total = bound = 0
    missing = []
    for folder, _, files in os.walk(QML_ROOT):
        for name in files:
            if not name.endswith(".qml"):
                continue
            total += 1
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                if any(line.strip() == PRAGMA for line in f):
                    bound += 1
                else:
                    missing.append(os.path.relpath(path, QML_ROOT))
    return total, bound, sorted(missing)


def count(found):
    table = collections.defaultdict(collections.Counter)
    for path, warning in found:
        table[area_of(path)][warning.get("id", "?")] += 1
    categories = sorted({c for row in table.values() for c in row})
    print(f"{'area':<14}{'all':>6}{'no-import':>10}  by category")
    totals = collections.Counter()
    for area in sorted(table):
        row = table[area]
        totals.update(row)
        rest = sum(n for c, n in row.items() if c != "import")
        detail = ", ".join(f"{c} {row[c]}" for c in categories if row[c])
        print(f"{area:<14}{sum(row.values()):>6}{rest:>10}  {detail}")
    rest = sum(n for c, n in totals.items() if c != "import")
    detail = ", ".join(f"{c} {totals[c]}" for c in categories)
    print(f"{'total':<14}{sum(totals.values()):>6}{rest:>10}  {detail}")
    total, bound, _ = bound_files()
    print(f"files with '{PRAGMA}': {bound} of {total}")


def check(found):
    rules = read_baseline()
    unexpected = []
    for path, warning in found:
        rule = next((r for r in rules if matches(r, path, warning)), None)
        if rule:
            rule["hits"] += 1
        else:
            unexpected.append((path, warning))
    for path, w in unexpected:
        print(f"{path}:{w.get('line', 0)}:{w.get('column', 0)}: {w.get('message', '')} [{w.get('id', '?')}]")
    for rule in rules:
        if rule["hits"] == 0:
            print(f"note: baseline line {rule['line']} matches nothing any more; remove it")
    if unexpected:
        print(f"qmllint: {len(unexpected)} warning(s) outside {os.path.relpath(BASELINE, TOP)}")
        return 1
    print(f"qmllint: clean ({len(found)} warning(s), all in the baseline)")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["count", "check"])
    parser.add_argument("--build", default=os.environ.get("VYN_BUILD", os.path.join(TOP, "build")))
    parser.add_argument("--list", action="store_true", help="count: print every warning too")
    parser.add_argument("files", nargs="*", help="lint only these files of the interface module")
    args = parser.parse_args()
    # The compiler's category is off by default; it is counted, not gated.
    extra = ("--compiler", "warning") if args.mode == "count" else ()
    found = run_lint(os.path.abspath(args.build), args.files, extra)
    if args.list:
        for path, w in found:
            if w.get("id") != "import":
                print(f"{path}:{w.get('line', 0)}:{w.get('column', 0)}: {w.get('message', '')} [{w.get('id', '?')}]")
    if args.mode == "count":
        count(found)
        return 0
    return check(found)


if __name__ == "__main__":
    sys.exit(main())
