#!/usr/bin/env python3
"""The hand-off benchmark: the library homes of the library benchmark (120 and
10,000 instances) listed by the stand-in core, then tests/ui/library/bench_handoff.qml
in the interface runner opening an instance from its card and going back. Prints
figures only; the last line compares the large library with the small one
(medians of 3 runs)."""
import importlib.util
import json
import os
import statistics
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("bench_library", os.path.join(TOP, "tools", "bench-library.py"))
bench_library = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bench_library)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build")
    core_path = os.path.join(build, "bin", "backend", "vyn-launcher-core")
    data = os.path.join(build, "bench")
    os.makedirs(data, exist_ok=True)
    sizes = bench_library.SIZES
    with tempfile.TemporaryDirectory() as scratch:
        for size in sizes:
            home = os.path.join(scratch, "home-%d" % size)
            bench_library.write_home(home, size)
            rows, _ = bench_library.timed_lists(core_path, home, runs=1)
            with open(os.path.join(data, "library-%d.json" % size), "w") as out:
                json.dump(rows, out)

    runs = bench_library.scene_runs(build, "bench_handoff.qml", r"BENCH handoff size=(\d+) run=\d+ flight_p95_ms=(\d+) bodies_max=(\d+)", sizes)
    p95 = {size: statistics.median(r[0] for r in runs[size]) for size in sizes}
    small, large = sizes
    print("bench handoff flight_p95_ratio=%.2f bodies_max=%d"
          % (p95[large] / max(p95[small], 1), max(r[1] for size in sizes for r in runs[size])))


if __name__ == "__main__":
    main()
