#!/usr/bin/env python3
"""The idle benchmark: the real launcher and its core on a generated home of
100 instances at 1280 x 840, settled, then five 10-second phases with no input:
the still backdrop with the library's feature badges on screen (they glow while
the window is active); still after one click into the library search and
Escape; still on an instance's page, where no badge is on screen; the animated
backdrop with the window active; the window minimised. Each phase gives frames
presented per second and CPU-seconds per second of the launcher and its
children (the core). Interleaved with them, round by round, the anchor:
bench/backdropwindow, a bare Qt Quick window holding only the animated field.
Prints figures only; the last line is the medians over ROUNDS (3 by default)."""
import ctypes
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PHASE_S = float(os.environ.get("VYN_BENCH_PHASE_S", "10"))
LOADERS = ("fabric", "forge", "neoforge", "quilt", "")
TICK = os.sysconf("SC_CLK_TCK")


def write_home(home, background):
    for i in range(100):
        folder = os.path.join(home, "instances", "bench-%03d" % i)
        os.makedirs(os.path.join(folder, "game"), exist_ok=True)
        record = {"name": "Instance %d" % i, "createdAt": 1700000000 + i, "gameVersion": "1.21.1",
                  "loader": LOADERS[i % len(LOADERS)], "color": "blue"}
        if i % 7:
            record["lastPlayed"] = 1710000000 + i
        with open(os.path.join(folder, "instance.json"), "w") as out:
            json.dump(record, out)
    # The grid alone across the page, as the end-to-end runs lay it out: the
    # search field then sits where they click it.
    settings = {"intro": False, "onboardingComplete": True, "language": "en", "background": background,
                "workspaceLayouts": {"minecraft": {"sidebar": False, "quickLaunch": False}}}
    with open(os.path.join(home, "settings.json"), "w") as out:
        json.dump(settings, out)


def tree(root):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except (OSError, IndexError):
                pass
    pids = [root]
    for pid in pids:
        pids += children.get(pid, [])
    return pids


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, IndexError):
            pass
    return total / TICK


def frames(report):
    try:
        with open(report) as text:
            return sum(1 for line in text if line.startswith("frame "))
    except OSError:
        return 0


def settled(report):
    try:
        with open(report) as text:
            return any(line.startswith("settled ") for line in text)
    except OSError:
        return False


class Program:
    def __init__(self, argv, env, report):
        self.report = report
        self.process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 120
        while not settled(report):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("%s never settled" % argv[0])
            time.sleep(0.05)

    def window(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                   capture_output=True, text=True).stdout.split()
            if found:
                # No window manager here: the bench gives the focus as one would.
                subprocess.run(["xdotool", "windowfocus", found[0]], capture_output=True)
                return int(found[0])
            time.sleep(0.1)
        raise RuntimeError("no window")

    def rest(self, timeout=60):
        """Waits until a whole second passes with a cursor's blink at most."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            before = frames(self.report)
            time.sleep(1)
            if frames(self.report) - before <= 2:
                return True
        return False

    def phase(self):
        pids = tree(self.process.pid)
        count, cpu, began = frames(self.report), cpu_seconds(pids), time.monotonic()
        time.sleep(PHASE_S)
        span = time.monotonic() - began
        return (frames(self.report) - count) / span, (cpu_seconds(pids) - cpu) / span

    def stop(self):
        pids = tree(self.process.pid)[1:]
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for pid in pids:
            try:
                os.kill(pid, 9)
            except OSError:
                pass


def minimise(window):
    """What a window manager does for an iconify: WM_STATE Iconic, unmapped."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XUnmapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    state = x11.XInternAtom(display, b"WM_STATE", 0)
    data = (ctypes.c_long * 2)(3, 0)  # IconicState, no icon window
    x11.XChangeProperty(display, window, state, state, 32, 0, data, 2)
    x11.XUnmapWindow(display, window)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


def environment(run, home):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("VYN_", "QT_", "QML"))}
    for folder in ("xdg", "cache", "runtime"):
        os.makedirs(os.path.join(run, folder), mode=0o700, exist_ok=True)
    env.update(VYN_QT_HOME=home, VYN_BENCH_REPORT=os.path.join(run, "report"),
               XDG_DATA_HOME=os.path.join(run, "xdg"), XDG_CACHE_HOME=os.path.join(run, "cache"),
               XDG_RUNTIME_DIR=os.path.join(run, "runtime"))
    return env


def main(build):
    rounds = int(os.environ.get("ROUNDS", "3"))
    launcher = os.path.join(build, "bin", "vyn-launcher")
    anchor = os.path.join(build, "bin", "bench", "backdropwindow")
    base = tempfile.mkdtemp(prefix="vyn-bench-idle-")
    runs = [0]

    def start(argv, background=None):
        runs[0] += 1
        run = os.path.join(base, "run-%d" % runs[0])
        home = os.path.join(run, "home")
        os.makedirs(home)
        if background:
            write_home(home, background)
        return Program(argv, environment(run, home), os.path.join(run, "report"))

    def measure_anchor():
        program = start([anchor])
        try:
            program.window()
            time.sleep(1)
            return program.phase()
        finally:
            program.stop()

    def measure_still():
        program = start([launcher], "static")
        try:
            window = program.window()
            # The badges glow on while the window is active: the cards' entrance
            # is over after a few seconds, the badges' frames go on.
            time.sleep(4)
            badges = program.phase()
            geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                                      capture_output=True, text=True).stdout
            origin = dict(line.split("=") for line in geometry.split() if "=" in line)
            left, top = int(origin.get("X", 0)), int(origin.get("Y", 0))
            # The search field: the toolbar above the grid, 88 + 24 in, 44 px high at y 136.
            x, y = left + 88 + 24 + 160, top + 136 + 22
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
            time.sleep(0.5)
            subprocess.run(["xdotool", "key", "Escape"], check=True)
            time.sleep(2)
            search = program.phase()
            # The first card's cover (the grid at 88 + 24, y 198; cards 270 wide):
            # a double click opens the instance's page, which shows no badge.
            x, y = left + 88 + 24 + 135, top + 198 + 90
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1"],
                           check=True)
            if not program.rest():
                print("  the window never rested on the instance's page", flush=True)
            return program.phase(), badges, search
        finally:
            program.stop()

    def measure_animated():
        program = start([launcher], "animated")
        try:
            window = program.window()
            time.sleep(2)
            animated = program.phase()
            minimise(window)
            time.sleep(1)
            return animated, program.phase()
        finally:
            program.stop()

    print("bench idle: %d rounds of %.0f s phases on %s; launcher + core against bench/backdropwindow"
          % (rounds, PHASE_S, os.environ.get("DISPLAY", "")), flush=True)
    print("load average before: %s" % " ".join(open("/proc/loadavg").read().split()[:3]), flush=True)
    table = {key: [] for key in ("static", "badges", "search", "animated", "minimised", "anchor")}
    ratios = []
    badge_ratios = []
    try:
        for round_ in range(rounds):
            anchor_first = round_ % 2 == 1
            figures = {}
            if anchor_first:
                figures["anchor"] = measure_anchor()
            figures["static"], figures["badges"], figures["search"] = measure_still()
            figures["animated"], figures["minimised"] = measure_animated()
            if not anchor_first:
                figures["anchor"] = measure_anchor()
            for key, value in figures.items():
                table[key].append(value)
            ratios.append(figures["animated"][1] / figures["anchor"][1] if figures["anchor"][1] > 0 else float("nan"))
            badge_ratios.append(figures["badges"][1] / figures["anchor"][1] if figures["anchor"][1] > 0 else float("nan"))
            print("  round %d of %d: " % (round_ + 1, rounds)
                  + "  ".join("%s %.1f fps %.2f cpu/s" % (k, v[0], v[1]) for k, v in figures.items()), flush=True)
    finally:
        shutil.rmtree(base, ignore_errors=True)

    names = {"static": "still, no badge on screen", "badges": "still, badges on screen",
             "search": "still, after the search", "animated": "animated, active",
             "minimised": "minimised", "anchor": "anchor: the field alone"}
    print("%-26s %22s %26s" % ("phase", "frames/s min med max", "CPU-s/s min med max"))
    for key, label in names.items():
        fps = [v[0] for v in table[key]]
        cpu = [v[1] for v in table[key]]
        print("%-26s %6.2f %6.2f %6.2f     %6.3f %6.3f %6.3f" % (label, min(fps), statistics.median(fps), max(fps),
                                                                min(cpu), statistics.median(cpu), max(cpu)))
    print("load average after: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
    med = lambda key, i: statistics.median(v[i] for v in table[key])
    # A minimised window presents nothing whatever it does; its CPU tells.
    print("bench idle static_fps=%.2f static_badges_fps=%.2f static_badges_cpu_ratio=%.2f static_after_search_fps=%.2f "
          "animated_cpu_ratio=%.2f minimised_cpu=%.3f"
          % (med("static", 0), med("badges", 0), statistics.median(badge_ratios), med("search", 0),
             statistics.median(ratios), med("minimised", 1)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
