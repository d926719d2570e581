#!/usr/bin/env python3
"""The instance page benchmark: homes with one instance of 50 and of 5,000 mod
files, the stand-in core's warm "files" over its pipe, and the page of
tests/ui/library/bench_files.qml in the interface runner. Prints figures only; the last
line compares the large instance with the small one (medians of 3 runs)."""
import importlib.util
import json
import os
import statistics
import sys
import tempfile

SIZES = (50, 5000)
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The pipe reader of the library benchmark serves here too.
_spec = importlib.util.spec_from_file_location("bench_library", os.path.join(TOP, "tools", "bench-library.py"))
bench_library = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bench_library)


def write_home(home, size):
    folder = os.path.join(home, "instances", "bench")
    mods = os.path.join(folder, "game", "mods")
    os.makedirs(mods, exist_ok=True)
    with open(os.path.join(folder, "instance.json"), "w") as out:
        json.dump({"name": "Bench", "gameVersion": "1.21.1", "loader": "fabric"}, out)
    records = {}
    for i in range(size):
        name = "mod-%05d.jar" % i + (".disabled" if i % 9 == 0 else "")
        with open(os.path.join(mods, name), "wb") as out:
            out.write(b"x" * (100 + i % 400))
        if i % 3 == 0:
            records["mod//" + name] = {"title": "Mod %d" % i, "version": "1.%d" % (i % 10),
                                       "description": "Bench mod number %d" % i, "source": "modrinth"}
    with open(os.path.join(folder, "content.json"), "w") as out:
        json.dump(records, out)


def timed_files(core_path, home, runs=3):
    return bench_library.timed_action(core_path, home, "files", {"id": "bench"}, runs)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build")
    core_path = os.path.join(build, "bin", "backend", "vyn-launcher-core")
    data = os.path.join(build, "bench")
    os.makedirs(data, exist_ok=True)
    files_ms = {}
    with tempfile.TemporaryDirectory() as scratch:
        for size in SIZES:
            home = os.path.join(scratch, "home-%d" % size)
            write_home(home, size)
            rows, files_ms[size] = timed_files(core_path, home)
            if len(rows) != size:
                raise RuntimeError("the core listed %d of %d files" % (len(rows), size))
            with open(os.path.join(data, "files-%d.json" % size), "w") as out:
                json.dump(rows, out)
            print("bench files size=%d warm_files_ms=%.1f" % (size, files_ms[size]), flush=True)

    runs = bench_library.scene_runs(build, "bench_files.qml", r"BENCH files size=(\d+) run=\d+ open_ms=(\d+) scroll_p95_ms=(\d+) rows_max=(\d+)", SIZES)
    p95 = {size: statistics.median(r[1] for r in runs[size]) for size in SIZES}
    rows_max = max(r[2] for size in SIZES for r in runs[size])
    small, large = SIZES
    print("bench files scroll_p95_ratio=%.2f rows_max=%d open_ms=%d core_files_ms=%.1f"
          % (p95[large] / max(p95[small], 1), rows_max, statistics.median(r[0] for r in runs[large]), files_ms[large]))


if __name__ == "__main__":
    main()
