#!/usr/bin/env python3
"""The two self-checks judged mid-transition, re-run through the self-check
driver (ROUNDS=n times each, 10 by default), one run at a time. Prints how many
runs of each case passed and their median wall time:

  bench selfcheck-presence <case> passed=<n>/<rounds> wall_median_s=<s>

A case whose file is not in the cases folder is skipped with a message."""
import importlib.util
import os
import statistics
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SELFCHECKS = os.path.join(TOP, "tests", "selfchecks")
CASES = ("check_assistant_keyboard", "check_result_presence")
_spec = importlib.util.spec_from_file_location("run_check", os.path.join(SELFCHECKS, "run_check.py"))
run_check = importlib.util.module_from_spec(_spec)
sys.path.insert(0, SELFCHECKS)
_spec.loader.exec_module(run_check)


def main(build):
    rounds = int(os.environ.get("ROUNDS", "10"))
    launcher = os.path.join(build, "bin", "vyn-launcher")
    artifacts = os.path.join(build, "selfcheck-artifacts")
    for name in CASES:
        path = os.path.join(SELFCHECKS, "cases", name + ".json")
        if not os.path.exists(path):
            print(f"bench selfcheck-presence {name}: skipped, no case file {os.path.relpath(path, TOP)}")
            continue
        passed, walls, failures = 0, [], []
        for _ in range(rounds):
            result = run_check.run_case(path, launcher, artifacts)
            walls.append(result.wall)
            if result.passed:
                passed += 1
            else:
                failures.append(result.message.splitlines()[0])
        print(f"bench selfcheck-presence {name} passed={passed}/{rounds} "
              f"wall_median_s={statistics.median(walls):.2f}")
        print(f"  wall s: {[round(wall, 2) for wall in walls]}")
        for message in failures:
            print(f"  failed: {message}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
