#!/usr/bin/env python3
"""The manual-download scan benchmark: a download folder of 10,000 files
holding the 3 restricted files a plan waits for (1 MiB each, one of them under
a browser's renamed name), scanned by the stand-in core over its pipe. Prints
the warm answer's median time and the bytes the first scan read against the
matches' bytes (it hashes each match, then copies it into the verified cache
hashing again)."""
import hashlib
import importlib.util
import json
import os
import sys
import tempfile

FILES = 10000
MATCH_SIZE = 1 << 20
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("bench_library", os.path.join(TOP, "tools", "bench-library.py"))
bench_library = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bench_library)


def write_home(home):
    folder = os.path.join(home, "manual-downloads")
    os.makedirs(folder)
    projects = []
    for i in range(3):
        data = bytes([65 + i]) * MATCH_SIZE
        name = "locked-%d.jar" % i
        on_disk = "locked-%d (1).jar" % i if i == 2 else name
        with open(os.path.join(folder, on_disk), "wb") as out:
            out.write(data)
        projects.append({"project_id": "cf-locked-%d" % i, "title": "Locked %d" % i, "downloadAllowed": False,
                         "versions": [{"id": "locked-v%d" % i, "version_number": "1", "game_versions": ["1.21.1"],
                                       "loaders": ["fabric"], "files": [{"filename": name, "size": MATCH_SIZE,
                                                                         "sha1": hashlib.sha1(data).hexdigest()}]}]})
    # Other downloads: none of them of a match's size, so none is read.
    for i in range(FILES - 3):
        with open(os.path.join(folder, "download-%05d.bin" % i), "wb") as out:
            out.write(b"x" * (512 + i % 1500))
    os.makedirs(os.path.join(home, "core", "catalog"))
    with open(os.path.join(home, "core", "catalog", "curseforge.json"), "w") as out:
        json.dump({"projects": projects}, out)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build")
    core_path = os.path.join(build, "bin", "backend", "vyn-launcher-core")
    os.environ["VYN_LAUNCHER_TEST"] = "1"
    with tempfile.TemporaryDirectory() as home:
        write_home(home)
        reads = []
        result, warm_ms = bench_library.timed_action(core_path, home, "manual_download_scan",
                                                     {"versions": ["locked-v0", "locked-v1", "locked-v2"], "directory": ""},
                                                     reads=reads)
    matches = 3 * MATCH_SIZE
    print("bench manualscan files=%d ready=%d warm_ms=%.1f first_read_bytes=%d matches_bytes=%d read_ratio=%.2f"
          % (FILES, len(result["ready"]), warm_ms, reads[0], matches, reads[0] / matches), flush=True)


if __name__ == "__main__":
    main()
