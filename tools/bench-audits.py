#!/usr/bin/env python3
"""The laziness audits as figures: the large library audit over 120 and 2,000
descriptor-only instances and the large content audit, 3 runs each (ROUNDS=n),
through the self-check driver's cases. Prints medians only:

  bench audits large_library_ratio=<elapsed 2000 / 120> census_p95_ms=<n> content_ms=<n>

elapsed is the audit's own clock at its last census; census_p95_ms is the 95th
percentile of the census walks of the 2,000-instance runs."""
import importlib.util
import json
import os
import shutil
import statistics
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SELFCHECKS = os.path.join(TOP, "tests", "selfchecks")
_spec = importlib.util.spec_from_file_location("run_check", os.path.join(SELFCHECKS, "run_check.py"))
run_check = importlib.util.module_from_spec(_spec)
sys.path.insert(0, SELFCHECKS)
_spec.loader.exec_module(run_check)


def case(name, **changes):
    with open(os.path.join(SELFCHECKS, "cases", name + ".json"), encoding="utf-8") as handle:
        found = json.load(handle)
    found.update(changes)
    return found


def run(folder, name, body, report, build):
    """The rows of one passed run's report; exits on a failed run."""
    path = os.path.join(folder, "cases", name + ".json")
    with open(path, "w", encoding="utf-8") as handle:
        json.dump(body, handle)
    result = run_check.run_case(path, os.path.join(build, "bin", "vyn-launcher"),
                                os.path.join(build, "selfcheck-artifacts"), keep=True)
    try:
        if not result.passed:
            sys.exit(f"bench audits: {name}: {result.message}")
        with open(os.path.join(result.run_dir, "profile", report), encoding="utf-8") as handle:
            return json.load(handle)["rows"]
    finally:
        if result.passed:
            shutil.rmtree(result.run_dir, ignore_errors=True)


def percentile95(values):
    ordered = sorted(values)
    return ordered[min(95 * len(ordered) // 100, len(ordered) - 1)] if ordered else 0


def main(build):
    rounds = int(os.environ.get("ROUNDS", "3"))
    folder = tempfile.mkdtemp(prefix="bench-audits-")
    try:
        os.makedirs(os.path.join(folder, "cases"))
        os.symlink(os.path.join(SELFCHECKS, "profiles"), os.path.join(folder, "profiles"))
        small = case("large-library", args=["--audit-large-library"], screenshots=[])
        large = case("large-library", args=["--audit-large-library"], screenshots=[], timeout=120,
                     library={"count": 2000, "name": "Library fixture {n}", "named": 120})
        content = case("large-content")
        elapsed = {120: [], 2000: []}
        census, content_ms = [], []
        for _ in range(rounds):
            elapsed[120].append(run(folder, "library-120", small, "large-library.json", build)[-1]["elapsedMs"])
            rows = run(folder, "library-2000", large, "large-library.json", build)
            elapsed[2000].append(rows[-1]["elapsedMs"])
            census.extend(row["censusMs"] for row in rows)
            content_ms.append(run(folder, "content-500", content, "large-content.json", build)[-1]["elapsedMs"])
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    ratio = statistics.median(elapsed[2000]) / max(statistics.median(elapsed[120]), 1)
    print(f"bench audits large_library_ratio={ratio:.2f} census_p95_ms={percentile95(census):.2f} "
          f"content_ms={statistics.median(content_ms):.0f}")
    print(f"  library elapsed ms: 120 {elapsed[120]}, 2000 {elapsed[2000]}; content {content_ms}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
