#!/usr/bin/env python3
"""The shared-link benchmark: the stand-in core listing an instance's 5,000
config files in 300 folders over its pipe (median of the warm answers), then
tests/bench/bench_dna.qml in the interface runner for the dialog and its picker.
Prints figures only."""
import importlib.util
import json
import os
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("bench_library", os.path.join(TOP, "tools", "bench-library.py"))
bench_library = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bench_library)


def write_home(home):
    folder = os.path.join(home, "instances", "alpha")
    os.makedirs(os.path.join(folder, "game", "mods"))
    with open(os.path.join(folder, "instance.json"), "w") as out:
        json.dump({"name": "Alpha", "gameVersion": "1.21.1", "loader": "fabric"}, out)
    for i in range(5000):
        group = os.path.join(folder, "game", "config", "mod%03d" % (i % 300))
        os.makedirs(group, exist_ok=True)
        with open(os.path.join(group, "file-%04d.json" % i), "w") as out:
            out.write("{}")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build")
    core_path = os.path.join(build, "bin", "backend", "vyn-launcher-core")
    with tempfile.TemporaryDirectory() as home:
        write_home(home)
        result, listed_ms = bench_library.timed_action(core_path, home, "dna_configs", {"id": "alpha"})
    print("bench dna core lists %d configs: median %.1f ms" % (len(result), listed_ms), flush=True)
    subprocess.run([os.path.join(TOP, "tests", "support", "own-display"), os.path.join(build, "tests", "tst_ui"),
                    "-input", os.path.join(TOP, "tests", "bench", "bench_dna.qml")], check=False)


if __name__ == "__main__":
    main()
