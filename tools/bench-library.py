#!/usr/bin/env python3
"""The library benchmark: homes of 120 and 10,000 instances in the core's
layout, the stand-in core's warm "list" over its pipe, and the library page of
tests/ui/library/bench_library.qml in the interface runner. Prints figures only; the
last line compares the large library with the small one (medians of 3 runs)."""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = (120, 10000)
LOADERS = ("fabric", "forge", "neoforge", "quilt", "")


def write_home(home, size, versions=("1.21.1",)):
    for i in range(size):
        folder = os.path.join(home, "instances", "bench-%05d" % i)
        os.makedirs(os.path.join(folder, "game"), exist_ok=True)
        record = {"name": "Instance %d" % i, "createdAt": 1700000000 + i, "gameVersion": versions[i % len(versions)],
                  "loader": LOADERS[i % len(LOADERS)], "color": "blue"}
        if i % 7:
            record["lastPlayed"] = 1710000000 + i
        if i % 11 == 0:
            record["group"] = "Group %d" % (i % 5)
        with open(os.path.join(folder, "instance.json"), "w") as out:
            json.dump(record, out)


def read_reply(core, wanted):
    while True:
        line = core.stdout.readline()
        if not line:
            raise RuntimeError("the core ended")
        message = json.loads(line)
        if message.get("id") == wanted:
            return message


def bytes_read(pid):
    with open("/proc/%d/io" % pid) as io:
        return next(int(line.split()[1]) for line in io if line.startswith("rchar:"))


def timed_action(core_path, home, action, args, runs=3, reads=None):
    """One "minecraft" action asked of a core on the home: its answer and the
    median time of the warm answers (the first one left out), in ms. A list
    given as reads gets the bytes the core read for each answer, the first included."""
    env = dict(os.environ, VYN_QT_HOME=home)
    core = subprocess.Popen([core_path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True, bufsize=1)
    try:
        times = []
        result = None
        for request in range(1, runs + 2):
            before = bytes_read(core.pid) if reads is not None else 0
            began = time.perf_counter()
            core.stdin.write(json.dumps({"id": request, "command": "minecraft",
                                         "args": {"action": action, "args": args}}) + "\n")
            core.stdin.flush()
            result = read_reply(core, request)["result"]
            if request > 1:
                times.append((time.perf_counter() - began) * 1000)
            if reads is not None:
                reads.append(bytes_read(core.pid) - before)
        return result, statistics.median(times)
    finally:
        core.stdin.close()
        core.wait(10)


def timed_lists(core_path, home, runs=3):
    """The core's list answer and the median time of its warm answers, in ms."""
    return timed_action(core_path, home, "list", {}, runs)


def scene_runs(build, scene, pattern, sizes):
    """Runs tests/ui/library/<scene> in the interface runner and gathers its "BENCH" lines
    by size: each a tuple of the pattern's groups after the size, as numbers."""
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    env = dict(os.environ, QML_XHR_ALLOW_FILE_READ="1")
    command = [os.path.join(top, "tests", "support", "own-display"), os.path.join(build, "tests", "tst_ui"),
               "-input", os.path.join(top, "tests", "ui", "library", scene), "-maxwarnings", "0"]
    output = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    runs = {size: [] for size in sizes}
    for line in output.splitlines():
        found = re.search(pattern, line)
        if found:
            print(line[line.index("BENCH"):].replace("BENCH", "bench"), flush=True)
            runs[int(found.group(1))].append(tuple(int(value) for value in found.groups()[1:]))
    if any(len(runs[size]) == 0 for size in sizes):
        print(output)
        raise SystemExit("the benchmark runner gave no figures")
    return runs


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build")
    core_path = os.path.join(build, "bin", "backend", "vyn-launcher-core")
    data = os.path.join(build, "bench")
    os.makedirs(data, exist_ok=True)
    list_ms = {}
    with tempfile.TemporaryDirectory() as scratch:
        for size in SIZES:
            home = os.path.join(scratch, "home-%d" % size)
            write_home(home, size)
            rows, list_ms[size] = timed_lists(core_path, home)
            if len(rows) != size:
                raise RuntimeError("the core listed %d of %d instances" % (len(rows), size))
            with open(os.path.join(data, "library-%d.json" % size), "w") as out:
                json.dump(rows, out)
            print("bench library size=%d warm_list_ms=%.1f" % (size, list_ms[size]), flush=True)

    runs = scene_runs(build, "bench_library.qml",
                      r"BENCH library size=(\d+) run=\d+ start_ms=(\d+) scroll_p95_ms=(\d+) bodies_max=(\d+)", SIZES)
    start = {size: list_ms[size] + statistics.median(r[0] for r in runs[size]) for size in SIZES}
    p95 = {size: statistics.median(r[1] for r in runs[size]) for size in SIZES}
    bodies = max(r[2] for size in SIZES for r in runs[size])
    small, large = SIZES
    print("bench library start_ratio=%.2f scroll_p95_ratio=%.2f bodies_max=%d"
          % (start[large] / start[small], p95[large] / max(p95[small], 1), bodies))


if __name__ == "__main__":
    main()
