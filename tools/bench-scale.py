#!/usr/bin/env python3
"""tools/bench scale: the whole launcher with the real stand-in core on
generated profiles of 100, 1,000 and 10,000 instances (SCALE_SIZES="100 1000
10000 30000" to choose), intro off, static backdrop. Per size, program runs
interleaved with the empty window of tools/bench start (ROUNDS, 3 by default):
first frame, settled, RSS of launcher + core, CPU-seconds of the start, frames
and the largest gap during 3 s of wheel scrolling, and a keystroke in the
library filter and in the command palette (the interface thread's CPU from
the key until the window rests again). Settled is the start's own mark; at
rest is the last frame before a second without one. Each round also starts
every size once more without the core's cached pack update plans, as a first
start of a fresh profile has none (its settled time and CPU). Figures are
read, not asserted; the last line compares 10,000 (or, when it is not among
the sizes, the largest) with 100, and the start at 100 with the empty window's
first frame. SCALE_COMPARE names more build folders, started in turn with
the first each round, each with figures of its own."""
import importlib.util
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("bench_library", os.path.join(TOP, "tools", "bench-library.py"))
bench_library = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bench_library)

VERSIONS = ("1.21.4", "1.21.1", "1.20.1", "1.19.2", "1.16.5")
HOME_FOLDER = "VYN Launcher"
CLOCK_TICK = os.sysconf("SC_CLK_TCK")
SCROLL_NOTCHES = 36  # each way, 40 ms apart: about 3 s of wheel


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_BOOTTIME)


def write_profile(data, size):
    """A data folder whose launcher home holds size instances in the core's
    layout, a few with mods, and settings with the first run done."""
    home = os.path.join(data, HOME_FOLDER)
    bench_library.write_home(home, size, VERSIONS)
    for i in range(0, size, 9):
        mods = os.path.join(home, "instances", "bench-%05d" % i, "game", "mods")
        os.makedirs(mods, exist_ok=True)
        for n in range(3):
            with open(os.path.join(mods, "mod-%d.jar" % n), "wb") as out:
                out.write(b"PK\x05\x06" + bytes(18))
    with open(os.path.join(home, "settings.json"), "w") as out:
        json.dump({"onboardingComplete": True, "intro": False, "background": "static", "language": "en"}, out)


def plans_folder(data):
    return os.path.join(data, HOME_FOLDER, "core", "pack-plans")


def forget_plans(data):
    """The core's cached pack update plans put aside, as on a fresh profile."""
    shutil.rmtree(plans_folder(data) + ".kept", ignore_errors=True)
    if os.path.isdir(plans_folder(data)):
        os.rename(plans_folder(data), plans_folder(data) + ".kept")


def restore_plans(data):
    """The plans back as they were: what a fresh start reviewed in the time it
    had leaves no half-reviewed library to the starts that follow."""
    shutil.rmtree(plans_folder(data), ignore_errors=True)
    if os.path.isdir(plans_folder(data) + ".kept"):
        os.rename(plans_folder(data) + ".kept", plans_folder(data))


def plans_complete(data, size):
    try:
        return len(os.listdir(plans_folder(data))) >= size
    except OSError:
        return False


def proc_stat(pid):
    """(parent, start ns on the boot clock, CPU seconds), or None once gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            text = f.read()
    except OSError:
        return None
    fields = text[text.rindex(")") + 2:].split()
    return int(fields[1]), int(fields[19]) * 1e9 / CLOCK_TICK, (int(fields[11]) + int(fields[12])) / CLOCK_TICK


def tree(root):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = proc_stat(int(entry))
            if stat:
                children.setdefault(stat[0], []).append(int(entry))
    pids = [root]
    for pid in pids:
        pids += children.get(pid, [])
    return pids


def rss_mib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return 0.0


def marks(report):
    """The report's first_frame and settled marks and every later frame, in ns."""
    found, frames = {}, []
    try:
        with open(report) as f:
            for line in f:
                words = line.split()
                if len(words) != 2:
                    continue
                if words[0] == "frame":
                    frames.append(int(words[1]))
                else:
                    found.setdefault(words[0], int(words[1]))
    except OSError:
        pass
    return found, frames


def environment(run, data, cache):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("VYN_", "QT_", "QML"))}
    for folder in ("home", "config", "state", "runtime"):
        os.makedirs(os.path.join(run, folder), exist_ok=True)
    os.chmod(os.path.join(run, "runtime"), 0o700)
    env.update(HOME=os.path.join(run, "home"), XDG_CONFIG_HOME=os.path.join(run, "config"), XDG_DATA_HOME=data,
               XDG_STATE_HOME=os.path.join(run, "state"), XDG_RUNTIME_DIR=os.path.join(run, "runtime"),
               XDG_CACHE_HOME=cache, VYN_BENCH_REPORT=os.path.join(run, "report"))
    return env


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True).stdout


def wait_quiet(report, quiet_ms=300, longest_s=3.0):
    """Waits until no frame came for quiet_ms (or longest_s passed)."""
    deadline = time.monotonic() + longest_s
    while time.monotonic() < deadline:
        frames = marks(report)[1]
        if not frames or now_ns() - frames[-1] > quiet_ms * 1e6:
            return
        time.sleep(0.02)


def thread_cpu_ns(pid):
    """CPU time of the process's first thread, the interface thread, in ns."""
    try:
        with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return None


def key_cpu(report, pid, keys):
    """Milliseconds of the interface thread's CPU from sending the keys until
    the window rests again: what the key cost, whichever frame shows it."""
    wait_quiet(report)
    before = thread_cpu_ns(pid)
    began = now_ns()
    xdotool("key", *keys)
    # The key's result is drawn: a frame after it, then quiet again.
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not [f for f in marks(report)[1] if f > began]:
        time.sleep(0.005)
    wait_quiet(report)
    after = thread_cpu_ns(pid)
    if before is None or after is None:
        return float("nan")
    return (after - before) / 1e6


def wait_rest(report, settled, quiet_s=1.0, longest_s=60.0):
    """The last frame (ns) before quiet_s without one, from the settled mark on."""
    deadline = time.monotonic() + longest_s
    while time.monotonic() < deadline:
        last = max([settled] + [f for f in marks(report)[1] if f >= settled])
        if now_ns() - last > quiet_s * 1e9:
            return last
        time.sleep(0.02)
    return float("nan")


def stop(process, pids):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)
    for pid in pids[1:]:
        try:
            os.kill(pid, 9)
        except OSError:
            pass


def start_once(program, run, data, cache, settle_s, drive=True, until=None):
    """One start: first frame, settled, RSS, CPU of the start, then (drive) the
    scroll and the two keystrokes, or (until) a wait for the condition. Times
    in ms from the process's start."""
    env = environment(run, data, cache)
    report = env["VYN_BENCH_REPORT"]
    spawned = now_ns()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stat = proc_stat(process.pid)
    started = max(spawned, stat[1]) if stat else spawned
    figures = {}
    deadline = time.monotonic() + settle_s
    found = {}
    while time.monotonic() < deadline and process.poll() is None:
        found = marks(report)[0]
        if "settled" in found:
            break
        time.sleep(0.005)
    pids = tree(process.pid)
    figures["cpu_s"] = sum((proc_stat(pid) or (0, 0, 0))[2] for pid in pids)
    if "first_frame" in found:
        figures["first_ms"] = (found["first_frame"] - started) / 1e6
    if "settled" in found:
        figures["settled_ms"] = (found["settled"] - started) / 1e6
    if drive and process.poll() is None:
        if "settled" in found:
            figures["rest_ms"] = (wait_rest(report, found["settled"]) - started) / 1e6
        else:
            time.sleep(1.0)
        pids = tree(process.pid)
        figures["rss_mib"] = sum(rss_mib(pid) for pid in pids)
        windows = xdotool("search", "--onlyvisible", "--pid", process.pid).split()
        if windows:
            window = windows[-1]
            xdotool("windowfocus", window)
            geometry = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split())
            x = int(geometry.get("X", 0)) + int(geometry.get("WIDTH", 1280)) // 2
            y = int(geometry.get("Y", 0)) + int(geometry.get("HEIGHT", 840)) * 2 // 3
            xdotool("mousemove", x, y)
            wait_quiet(report)
            began = now_ns()
            xdotool("click", "--repeat", SCROLL_NOTCHES, "--delay", 40, 5,
                    "click", "--repeat", SCROLL_NOTCHES, "--delay", 40, 4)
            ended = now_ns()
            frames = [f for f in marks(report)[1] if began <= f <= ended]
            edges = [began] + frames + [ended]
            figures["scroll_frames"] = len(frames)
            figures["scroll_gap_ms"] = max(b - a for a, b in zip(edges, edges[1:])) / 1e6
            xdotool("key", "ctrl+f")
            figures["filter_key_ms"] = statistics.median(key_cpu(report, process.pid, [k]) for k in ("7", "3", "BackSpace"))
            xdotool("key", "ctrl+a", "BackSpace", "Escape")
            xdotool("key", "ctrl+k")
            figures["palette_key_ms"] = statistics.median(key_cpu(report, process.pid, [k]) for k in ("7", "3", "BackSpace"))
            xdotool("key", "Escape")
    while until and not until() and time.monotonic() < deadline and process.poll() is None:
        time.sleep(0.05)
    stop(process, pids)
    return figures


def spread(values):
    values = sorted(v for v in values if v == v)
    if not values:
        return "-"
    return "%.6g %.6g %.6g" % (values[0], statistics.median(values), values[-1])


def median(values):
    values = [v for v in values if v == v]
    return statistics.median(values) if values else float("nan")


def summary(label, sizes, anchors, results, fresh):
    keys = (("first_ms", "first frame, ms"), ("settled_ms", "settled, ms"), ("rest_ms", "at rest, ms"),
            ("rss_mib", "RSS launcher + core, MiB"), ("cpu_s", "CPU of the start, s"),
            ("scroll_frames", "frames in 3 s of scrolling"), ("scroll_gap_ms", "largest frame gap scrolling, ms"),
            ("filter_key_ms", "filter key, interface CPU ms"), ("palette_key_ms", "palette key, interface CPU ms"))
    if label:
        print("build %s" % label)
    print("%-34s %s" % ("min med max", "  |  ".join("%d instances" % size for size in sizes)))
    print("%-34s %s" % ("empty window first frame, ms", spread(anchors)))
    for key, text in keys:
        print("%-34s %s" % (text, "  |  ".join(spread(r.get(key, float("nan")) for r in results[size]) for size in sizes)))
    for key, text in (("settled_ms", "settled without cached plans, ms"), ("cpu_s", "CPU of that start, s")):
        print("%-34s %s" % (text, "  |  ".join(spread(r.get(key, float("nan")) for r in fresh[size]) for size in sizes)))

    def med(size, key):
        return median(r.get(key, float("nan")) for r in results[size])

    small = 100 if 100 in sizes else sizes[0]
    large = 10000 if 10000 in sizes else max(sizes)
    # Each start against the empty window of its own round.
    anchored = [r.get("settled_ms", float("nan")) / a for r, a in zip(results[small], anchors)]
    rested = [r.get("rest_ms", float("nan")) / a for r, a in zip(results[small], anchors)]

    def ratio(key, table=results):
        big = median(r.get(key, float("nan")) for r in table[large])
        little = median(r.get(key, float("nan")) for r in table[small])
        return big / little if little else float("nan")

    print("bench scale settled_100_anchor_ratio=%.2f rest_100_anchor_ratio=%.2f settled_ratio=%.2f first_frame_ratio=%.2f "
          "scroll_fps_ratio=%.2f filter_key_ratio=%.2f palette_key_ratio=%.2f rss_mib_per_1000=%.1f start_cpu_ratio=%.2f "
          "fresh_settled_ratio=%.2f fresh_cpu_ratio=%.2f%s"
          % (median(anchored), median(rested), ratio("settled_ms"), ratio("first_ms"), ratio("scroll_frames"),
             ratio("filter_key_ms"), ratio("palette_key_ms"),
             (med(large, "rss_mib") - med(small, "rss_mib")) / max((large - small) / 1000.0, 1e-9), ratio("cpu_s"),
             ratio("settled_ms", fresh), ratio("cpu_s", fresh), (" build=%s" % label) if label else ""))


def main():
    # More than one build (SCALE_COMPARE names the others): each round starts
    # every build in turn, so that the machine's load falls on all alike.
    builds = [sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build")]
    builds += os.environ.get("SCALE_COMPARE", "").split()
    sizes = [int(s) for s in os.environ.get("SCALE_SIZES", "100 1000 10000").split()]
    rounds = int(os.environ.get("ROUNDS", "3"))
    if not shutil.which("xdotool"):
        raise SystemExit("bench scale needs xdotool")
    with open("/proc/loadavg") as f:
        load = f.read().split()[:3]
    print("bench scale: %d rounds on %s, sizes %s, load %s" % (rounds, os.environ.get("DISPLAY"),
                                                              " ".join(map(str, sizes)), " ".join(load)), flush=True)
    with tempfile.TemporaryDirectory(prefix="vyn-bench-scale-") as scratch:
        data = {}
        for size in sizes:
            data[size] = os.path.join(scratch, "data-%d" % size)
            write_profile(data[size], size)
        runs = [0]

        def next_run():
            runs[0] += 1
            return os.path.join(scratch, "run-%d" % runs[0])

        def settle_s(size):
            return 60 + size / 250

        programs, caches = [], []
        for index, build in enumerate(builds):
            programs.append((os.path.join(build, "bin", "vyn-launcher"), os.path.join(build, "bin", "bench", "emptywindow")))
            caches.append(os.path.join(scratch, "cache-%d" % index))
        # The caches and the page cache filled once, by runs not counted.
        for (launcher, anchor), cache in zip(programs, caches):
            start_once(anchor, next_run(), data[sizes[0]], cache, 30, drive=False)
            # Until every plan is kept: the reviews go on past the settled mark.
            for size in sizes:
                start_once(launcher, next_run(), data[size], cache, settle_s(size), drive=False,
                           until=lambda size=size: plans_complete(data[size], size))
        results = [{size: [] for size in sizes} for _ in builds]
        fresh = [{size: [] for size in sizes} for _ in builds]
        anchors = [[] for _ in builds]
        for round_ in range(rounds):
            order = sizes if round_ % 2 == 0 else list(reversed(sizes))
            turns = list(range(len(builds)))
            if round_ % 2:
                turns.reverse()
            for b in turns:
                (launcher, anchor), cache = programs[b], caches[b]
                tag = " build %d" % (b + 1) if len(builds) > 1 else ""
                anchors[b].append(start_once(anchor, next_run(), data[sizes[0]], cache, 30, drive=False).get("first_ms", float("nan")))
                print("  round %d%s empty window: first_ms=%.1f" % (round_ + 1, tag, anchors[b][-1]), flush=True)
                for size in order:
                    figures = start_once(launcher, next_run(), data[size], cache, settle_s(size))
                    results[b][size].append(figures)
                    print("  round %d%s size %d: %s" % (round_ + 1, tag, size, " ".join(
                        "%s=%.1f" % (k, v) for k, v in sorted(figures.items()))), flush=True)
                for size in order:
                    forget_plans(data[size])
                    figures = start_once(launcher, next_run(), data[size], cache, settle_s(size), drive=False)
                    restore_plans(data[size])
                    fresh[b][size].append(figures)
                    print("  round %d%s size %d without cached plans: %s" % (round_ + 1, tag, size, " ".join(
                        "%s=%.1f" % (k, v) for k, v in sorted(figures.items()))), flush=True)

    with open("/proc/loadavg") as f:
        print("load at the end %s" % " ".join(f.read().split()[:3]))
    for b, build in enumerate(builds):
        summary(build if len(builds) > 1 else "", sizes, anchors[b], results[b], fresh[b])


if __name__ == "__main__":
    main()
