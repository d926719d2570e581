#!/usr/bin/env python3
"""The lazy surfaces benchmark: one run of the full surface walk (the
selfcheck case lazy_surfaces) and, for every "close", the objects alive below
the window against those alive before the matching open, with the 5 % the
surfaces may keep. Prints figures only."""
import importlib.util
import json
import os
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("run_check", os.path.join(TOP, "tests", "selfchecks", "run_check.py"))
run_check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(run_check)


def main(build):
    case = os.path.join(TOP, "tests", "selfchecks", "cases", "lazy_surfaces.json")
    result = run_check.run_case(case, os.path.join(build, "bin", "vyn-launcher"),
                                os.path.join(build, "selfcheck-artifacts"), keep=True)
    print(f"surface walk: {result.message.splitlines()[0]}, wall {result.wall:.2f} s")
    try:
        with open(os.path.join(result.run_dir, "profile", "lazy-actions.json"), encoding="utf-8") as handle:
            steps = json.load(handle).get("steps", [])
    except (OSError, ValueError):
        print("no report")
        return 1
    print(f"{'action':24} {'first frame ms':>14} {'complete ms':>11} {'objects':>8}  release")
    for i, step in enumerate(steps):
        note = ""
        # The open is the step before a close; what lived before it is the step before that.
        if step.get("action") == "close" and i >= 2 and "objects" in steps[i - 2]:
            before, after = steps[i - 2]["objects"], step.get("objects", 0)
            bound = before * 1.05
            note = f"{after} vs {before} ({'within' if after <= bound else 'OVER'} +5 % = {bound:.0f})"
        print(f"{step.get('action', ''):24} {step.get('firstFrameMs', 0):14.1f} "
              f"{step.get('completeMs', 0):11} {step.get('objects', ''):>8}  {note}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
