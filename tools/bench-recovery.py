#!/usr/bin/env python3
"""The comparison and restore points benchmark: a home with two instances of
5,000 mod files each (a third of them recorded with their project) compared by
the stand-in core over its pipe, then tests/ui/library/bench_recovery.qml in the
interface runner: the comparison dialog over that answer (delegates alive, the
filter toggled) and the restore points of 20 and of 1,000 entries scrolled.
Prints figures only (medians of 3 runs)."""
import importlib.util
import json
import os
import statistics
import sys
import tempfile

FILES = 5000
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("bench_library", os.path.join(TOP, "tools", "bench-library.py"))
bench_library = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bench_library)


def write_instance(home, name, shift):
    folder = os.path.join(home, "instances", name)
    mods = os.path.join(folder, "game", "mods")
    os.makedirs(mods, exist_ok=True)
    with open(os.path.join(folder, "instance.json"), "w") as out:
        json.dump({"name": name, "gameVersion": "1.21.1", "loader": "fabric", "memory": 4 + shift}, out)
    records = {}
    for i in range(shift, FILES + shift):
        filename = "mod-%05d.jar" % i + (".disabled" if (i + shift) % 11 == 0 else "")
        with open(os.path.join(mods, filename), "wb") as out:
            out.write(b"x" * 64)
        if i % 3 == 0:
            records["mod//" + filename] = {"title": "Mod %d" % i, "projectId": "p%d" % i,
                                           "versionId": "v%d" % (i + (shift if i % 7 == 0 else 0))}
    with open(os.path.join(folder, "content.json"), "w") as out:
        json.dump(records, out)


def timed_compare(core_path, home, runs=3):
    return bench_library.timed_action(core_path, home, "library_compare", {"left": "left", "right": "right", "token": "bench"}, runs)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build")
    core_path = os.path.join(build, "bin", "backend", "vyn-launcher-core")
    data = os.path.join(build, "bench")
    os.makedirs(data, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        write_instance(scratch, "left", 0)
        write_instance(scratch, "right", 40)
        result, compare_ms = timed_compare(core_path, scratch)
    with open(os.path.join(data, "compare-%d.json" % FILES), "w") as out:
        json.dump(result, out)
    print("bench recovery files=%d rows=%d core_compare_ms=%.1f" % (FILES, len(result["files"]), compare_ms), flush=True)

    runs = bench_library.scene_runs(build, "bench_recovery.qml",
                                    r"BENCH recovery points=(\d+) run=\d+ scroll_p95_ms=(\d+) delegates_max=(\d+) toggle_ms=(\d+)",
                                    (20, 1000))
    p95 = {size: statistics.median(r[0] for r in runs[size]) for size in runs}
    print("bench recovery compare_delegates_max=%d toggle_ms=%d points_scroll_p95_ratio=%.2f"
          % (max(r[1] for r in runs[1000]), statistics.median(r[2] for r in runs[1000]), p95[1000] / max(p95[20], 1)))


if __name__ == "__main__":
    main()
