#!/usr/bin/env python3
"""The catalogue's first search: offline catalogues of 1,000 / 10,000 / 50,000
generated projects (the shape tools/catalog-fixture --projects writes, without
its blobs and icons), each searched by a fresh stand-in core. Per size it
prints the first search's time, the longest wait of a "context" request sent
while that search runs (one after another, each as soon as the last was
answered), the core's RSS growth over the catalogue's size on disk, a second
search's time and the bytes it read, and warm searches by each order. Figures
only, medians of the runs; the last line is the 50,000 figures.

    tools/env python3 tools/bench-lists-catalog.py BUILD [--runs N] [--core PATH] [--sizes A,B,C]
"""
import argparse
import importlib.machinery
import importlib.util
import json
import os
import queue
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SORTS = ("relevance", "downloads", "follows", "newest", "updated")


def fixture_module():
    loader = importlib.machinery.SourceFileLoader("catalog_fixture", os.path.join(TOP, "tools", "catalog-fixture"))
    spec = importlib.util.spec_from_loader("catalog_fixture", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


class NoFiles:
    """The fixture's writer without the files: searches read neither blobs nor icons."""

    def blob(self, text):
        import hashlib
        data = ("VYN fixture file\n" + text + "\n").encode()
        return hashlib.sha1(data).hexdigest(), len(data)

    def icon(self, path):
        return "https://cdn.vyn.test/" + path


def write_catalogue(fixture, home, count):
    categories, projects = fixture.generated(NoFiles(), count)
    folder = os.path.join(home, "core", "catalog")
    os.makedirs(os.path.join(folder, "blobs"), exist_ok=True)
    path = os.path.join(folder, "modrinth.json")
    with open(path, "w") as f:
        json.dump({"categories": categories, "projects": projects}, f, indent=1, ensure_ascii=False)
    return os.path.getsize(path)


def search_args(**patch):
    args = {"source": "modrinth", "kind": "mod", "query": "", "offset": 0, "gameVersion": "", "loader": "",
            "categories": [], "sort": "relevance", "environment": "", "openSource": False, "refresh": False}
    args.update(patch)
    return args


class Core:
    """A stand-in core on a home; its lines read on a thread and stamped as they come."""

    def __init__(self, path, home):
        env = dict(os.environ, VYN_QT_HOME=home)
        env.pop("VYN_LAUNCHER_TEST", None)
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, bufsize=0)
        self.lines = queue.Queue()
        self.next_id = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put((time.perf_counter(), json.loads(line)))
        self.lines.put((time.perf_counter(), None))

    def send(self, command, args=None):
        self.next_id += 1
        line = {"id": self.next_id, "command": command}
        if args is not None:
            line["args"] = args
        self.proc.stdin.write((json.dumps(line) + "\n").encode())
        self.proc.stdin.flush()
        return self.next_id, time.perf_counter()

    def search(self, args):
        return self.send("minecraft", {"action": "search", "args": args})

    def next_reply(self, timeout=600):
        while True:
            at, message = self.lines.get(timeout=timeout)
            if message is None:
                raise RuntimeError("the core ended")
            if "id" in message:
                return at, message

    def wait(self, wanted):
        while True:
            at, message = self.next_reply()
            if message["id"] == wanted:
                return at, message

    def status(self, field):
        with open("/proc/%d/status" % self.proc.pid) as f:
            return next(int(line.split()[1]) * 1024 for line in f if line.startswith(field + ":"))

    def bytes_read(self):
        with open("/proc/%d/io" % self.proc.pid) as f:
            return next(int(line.split()[1]) for line in f if line.startswith("rchar:"))

    def close(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def one_run(core_path, home, size_on_disk, count):
    core = Core(core_path, home)
    try:
        ready, _ = core.send("context")
        core.wait(ready)
        rss_before = core.status("VmRSS")
        first, began = core.search(search_args())
        waits = []
        done = None
        pending = {}
        # A "context" goes as soon as the last one was answered, until the search is.
        ask, asked = core.send("context")
        pending[ask] = asked
        while done is None:
            at, message = core.next_reply()
            if message["id"] == first:
                assert "result" in message, message
                done = at
                total = message["result"]["total_hits"]
                assert total == count, (total, count)
            elif message["id"] in pending:
                waits.append((at - pending.pop(message["id"])) * 1000)
                if done is None:
                    ask, asked = core.send("context")
                    pending[ask] = asked
        for ask, asked in list(pending.items()):
            at, _ = core.wait(ask)
            waits.append((at - asked) * 1000)
        first_ms = (done - began) * 1000
        rss_after = core.status("VmRSS")
        peak = core.status("VmHWM")
        read_before = core.bytes_read()
        second, began = core.search(search_args(query="mod 1"))
        at, _ = core.wait(second)
        second_ms = (at - began) * 1000
        second_read = core.bytes_read() - read_before
        by_sort = {}
        for sort in SORTS:
            spent = []
            for query in ("", "generated"):
                ask, began = core.search(search_args(sort=sort, query=query))
                at, reply = core.wait(ask)
                assert "result" in reply, reply
                spent.append((at - began) * 1000)
            by_sort[sort] = max(spent)
        return {
            "firstSearchMs": first_ms,
            "contextWaitMs": max(waits),
            "contexts": len(waits),
            "rssRatio": (rss_after - rss_before) / size_on_disk,
            "peakRatio": (peak - rss_before) / size_on_disk,
            "secondSearchMs": second_ms,
            "secondReadBytes": second_read,
            "sortMs": by_sort,
        }
    finally:
        core.close()


def main():
    parser = argparse.ArgumentParser(description="The catalogue's first search in the stand-in core.")
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--core", help="another core program to measure")
    parser.add_argument("--sizes", default="1000,10000,50000")
    options = parser.parse_args()
    core_path = options.core or os.path.join(options.build, "bin", "backend", "vyn-launcher-core")
    if not os.access(core_path, os.X_OK):
        sys.exit("no core at %s" % core_path)
    sizes = [int(s) for s in options.sizes.split(",")]
    fixture = fixture_module()
    print("catalog: load average %s, %d processors" % (" ".join("%.1f" % v for v in os.getloadavg()), os.cpu_count()))
    last = None
    for count in sizes:
        home = tempfile.mkdtemp(prefix="bench-catalog-")
        try:
            size_on_disk = write_catalogue(fixture, home, count)
            runs = [one_run(core_path, home, size_on_disk, count) for _ in range(options.runs)]
        finally:
            shutil.rmtree(home, ignore_errors=True)
        med = lambda key: statistics.median(r[key] for r in runs)
        figures = {
            "projects": count,
            "catalogueMiB": round(size_on_disk / 1048576, 1),
            "firstSearchMs": round(med("firstSearchMs"), 1),
            "contextWaitMs": round(med("contextWaitMs"), 1),
            "contextsDuringSearch": int(med("contexts")),
            "rssRatio": round(med("rssRatio"), 2),
            "peakRssRatio": round(med("peakRatio"), 2),
            "secondSearchMs": round(med("secondSearchMs"), 1),
            "secondSearchReadKiB": round(med("secondReadBytes") / 1024, 1),
            "warmSearchMsBySort": {s: round(statistics.median(r["sortMs"][s] for r in runs), 1) for s in SORTS},
        }
        print("catalog: " + json.dumps(figures))
        last = figures
    print("catalog_block_ms=%d catalog_rss_ratio=%.2f" % (round(last["contextWaitMs"]), last["rssRatio"]))


if __name__ == "__main__":
    main()
