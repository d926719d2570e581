#!/usr/bin/env python3
"""Runs one self-check case end to end and judges it.

A case file (cases/<name>.json) names the launcher's arguments and
environment, the profile template it starts from and what the run must leave
behind. Each run gets a fresh folder holding the profile, the captures and the
logs; the launcher runs in a process group of its own against the stand-in
core it starts, on the X server this script was started under. A run whose
launcher log carries a warning of the interface module (INTERFACE_WARNINGS)
fails, unless qt/qml/VynLauncher/log-warning-baseline.txt lets the line through.

Case keys (all optional but "args"):
  args            options after "--profile <profile>"
  page, viewport  VYN_QT_CAPTURE_AUTO, and VYN_QT_CAPTURE_VIEWPORT "1920x1080"
  testMode        VYN_LAUNCHER_TEST=1 (default true)
  env             more variables; "$PROFILE" and "$RUN" are replaced
  profile         template under profiles/ (default "default")
  layers          more templates under profiles/, copied over it in order
  install         {"instance": id, "mods": [names]}: mod jars of our own making,
                  installed by one session of the stand-in core before the run;
                  {"instance": id, "catalogue": "sodium", "others": "releases" or "betas"}:
                  the canned Sodium project instead, its 0.5.0 release installed;
                  "catalogue": "migration": three Fabric mods, two with NeoForge versions
                  "catalogue": "plan": two mods requiring one library mod, none installed;
                  "corrupt": "dependency" damages the library's blob (same size)
                  "catalogue": "fabric-api": the Fabric API project, nothing installed
  prepare         ["signIn"]: before the launcher starts (and before "install"), one session of
                  the stand-in core in test mode signs the profile in: a web login, then polls
                  until its simulated browser approves
  unchangedInstances [instance ids]: the instance's folder is byte for byte as before the run
  jars            [instance ids, or "*" for every instance]: every jar left in the
                  instance's mods folder holds exactly the bytes of a file of the home's catalogue
  ends            [key, first, last]: the report's list starts and ends with these texts
  trashed         {instance id: [file names]}: each name went to the instance's trash
  provider        {"projectId": id, "size": bytes}: a canned provider project with a
                  generated jar in the home's catalogue, and "live-provider.json"
  library         {"count": n, "name": "... {n} ...", "named": m}: n descriptor-only
                  instances "library-fixture-<n>" made in the profile, listed from n - 1
                  down to 0; those from m on (default n) are named "Library filler <n>"
  configs         {"instance": id, "folders": n, "perFolder": n, "loose": n}: authored config
                  files under that instance's game/config (fixture_packs.py)
  workshop        {"path": file, "files": n}: a workshop review fixture of n manifest files,
                  "$RUN" replaced (fixture_packs.py)
  marker          write ".design-fixture" (default true); false: the profile has none
                  even when the template holds one
  fixtures        {path: text or JSON}, under the profile, or the run with "$RUN/"
  folders         empty folders made under the profile (an empty folder cannot be checked in)
  ending          "exit" (default), "D" (report, then ended by pid), "running"
  exit            expected exit code for ending "exit" (default 0)
  runFor          seconds a "running" launcher is left to run ...
  untilLog        ... counted from when this text shows in its log
  report          report file name; null for none
  verdict         the report carries "passed"/"error" (default true)
  checks          the report's "checks", exactly
  records         {key: [action, ...]}: the "action" of each record of that list, exactly
  fields          [[key, op, value]] with op "==", "!=", ">", ">=", "<=", or "contains" /
                  "lacks" (a text holding, or not holding, the value)
  inner           [[object key, key, op, value]]: the same for a key of an object of the report
  processors      ctest slots the case takes (a timing-sensitive run keeps the machine quieter)
  serial          true: ctest runs the case alone (RUN_SERIAL), for checks judged mid-transition
  files           {name: [[key, op, value]]}: the same for JSON files left in the profile
  screenshots     PNG files the run must have written into the profile
  shotSize        [width, height]: every one of those screenshots is a PNG of this size
  keys            the report's keys, exactly (in any order)
  absent          files that must not exist in the profile afterwards
  unchanged       profile folders whose files (names and contents) the run must leave as they were
  files           {name: JSON}: profile files that must parse to exactly this
  texts           {name: text}: profile files that must hold exactly this text
  fileIncludes    {name: [[array, field, value]]}: in that JSON file of the profile, some
                  element of the array has the value
  log             [{"text": ..., "count": n}]: how often a text shows in the log
  timeout         seconds for the whole run (default 60)
  wallClock       true: the check judges frames or pauses on the wall clock; on a machine
                  running more than WALL_CLOCK_LIMIT times slower than a quiet one (see
                  time_factor) it is skipped (exit code 77) rather than failed
  sanitized       false: the check holds the launcher to wall-clock deadlines of its own
                  that the instrumented launcher of a sanitizer build (VYN_SANITIZE=1) misses
                  where a normal build meets them; there it is skipped (exit code 77)
  needs           "tray", "audio", "second", "catalogue" (the loopback catalogue of
                  catalogue_server.py, its origin in VYN_CURSEFORGE_TEST_ORIGIN),
                  "statusServer" (status_server.py on a loopback port, its address in
                  VYN_QT_TEST_SERVER; the statuses it served are counted in
                  $RUN/status-count)
  statusServer    its options: {"version": text, "loader": "forge"|"fabric", "silent": bool}
  after           a hook next to the case file (cases/<name>.py): its after(profile, run_dir)
                  judges the disk once every run passed; it raises Failure or AssertionError
  catalogue       the loopback catalogue's mode: "open" (default), "held", "silent"
  sleepers        owned game processes recorded as core sessions before the start;
                  ended as the game exit audit's receipts ask (see GameSessions)
  untilRecord     [array, field, value]: a "D" run waits for such an element
  items           [[array, field, op, value]]: every element holding the field
  sequence        [array, field, [values]]: the field of every element, in order
  includes        [[array, field, value]]: some element has the value
  last            [[array, field, op, value]]: the array's last element
  then            a second run on the same profile once the first has ended
  whenFile        {"file": name, "args": [...], "exit": code, "started": bool}: a second
                  launcher started once, while the first runs, once the file shows in
                  the profile; it gets the platform environment only (no test
                  variables), must end with "exit" (default 0) and is ended by its pid
                  after SECOND_GRACE seconds. "started" false: the file must never show
"""

import argparse
import collections
import hashlib
import runpy
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

import catalogue_server
import fixture_mods
import fixture_packs

HERE = os.path.dirname(os.path.abspath(__file__))
KEPT_VARIABLES = ("PATH", "LD_LIBRARY_PATH", "DISPLAY", "XAUTHORITY", "TZ", "LANG", "LC_ALL")
# The sanitizer runtimes' options too: a sanitizer build's reports go where the caller asks.
KEPT_PREFIXES = ("QT_", "QML", "QSG_", "LIBGL_", "LP_", "MESA_", "GALLIUM_", "FONTCONFIG_", "ASAN_", "LSAN_", "UBSAN_")
POLL = 0.05
SCAN = 0.2
SECOND_GRACE = 15.0
# What the interface module says when a binding, handler or script of its own
# goes wrong; any such line of the launcher's log fails the run.
INTERFACE_WARNINGS = ("qrc:/qt/qml/VynLauncher/", "TypeError", "ReferenceError",
                      "no signal of the target matches", "Binding loop")
# The lines let through, each with its reason; shared with the C++ tests.
LOG_BASELINE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "qt", "qml", "VynLauncher",
                            "log-warning-baseline.txt")


class Failure(Exception):
    """The run failed; the message says why."""


# Processes ------------------------------------------------------------------

def _stat(pid):
    """(parent pid, start time, state) of a live process, or None."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as handle:
            text = handle.read().decode(errors="replace")
    except OSError:
        return None
    fields = text[text.rindex(")") + 2:].split()
    return int(fields[1]), int(fields[19]), fields[0]


def _alive(pid, started):
    info = _stat(pid)
    return info is not None and info[1] == started and info[2] != "Z"


def _descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            info = _stat(int(entry))
            if info:
                children.setdefault(info[0], []).append((int(entry), info[1]))
    found, todo = [], [root]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child[0])
    return found


class Launch:
    """One launcher process in a group of its own, and every process seen below it."""

    def __init__(self, argv, env, cwd, output):
        self.output = output
        with open(output, "ab") as sink:
            self.process = subprocess.Popen(argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                            stdout=sink, stderr=subprocess.STDOUT,
                                            start_new_session=True)
        self.pid = self.process.pid
        self.seen = {}
        self.scanned = 0.0

    def watch(self):
        # The process table is read a few times a second, not on every poll.
        if self.process.poll() is None and time.monotonic() - self.scanned >= SCAN:
            self.scanned = time.monotonic()
            for pid, started in _descendants(self.pid):
                self.seen[pid] = started
        return self.process.poll()

    def wait(self, seconds, until=None):
        """Exit code once ended, None when `until` held first or time ran out."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            code = self.watch()
            if code is not None:
                return code
            if until and until():
                return None
            time.sleep(POLL)
        return self.watch()

    def end(self):
        """The launcher alone, by its pid: TERM, then KILL after 3 s."""
        self.scanned = 0.0
        self.watch()
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(3)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def end_group(self):
        """Time-out: the launcher and every process seen below it, each by its
        own pid (a reused pid is told apart by its start time): TERM, then KILL
        after 3 s."""
        self.scanned = 0.0
        self.watch()
        for sig, grace in ((signal.SIGTERM, 3.0), (signal.SIGKILL, 1.0)):
            if self.process.poll() is None:
                self.process.send_signal(sig)
            for pid in self.leftovers():
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + grace
            while time.monotonic() < deadline and (self.process.poll() is None or self.leftovers()):
                time.sleep(POLL)
            if self.process.poll() is not None and not self.leftovers():
                return
        self.process.wait()

    def leftovers(self):
        return [pid for pid, started in self.seen.items() if _alive(pid, started)]

    def sweep(self, grace=3.0):
        """Waits for what the launcher started to end with it; kills and names what did not."""
        deadline = time.monotonic() + grace
        while self.leftovers() and time.monotonic() < deadline:
            time.sleep(POLL)
        left = self.leftovers()
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        return left


# Outside services ---------------------------------------------------------------

class Services:
    """The tray and the sound server a case needs, each ended by its pid."""

    def __init__(self, run_dir, env):
        self.run_dir, self.env, self.processes = run_dir, env, []
        self.catalogue_server = None

    def _start(self, name, argv, env):
        if not shutil.which(argv[0]):
            raise Failure(f"needs {name}: {argv[0]} is not installed")
        log = open(os.path.join(self.run_dir, f"{name}.log"), "ab")
        self.processes.append(subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                               stdout=log, stderr=subprocess.STDOUT))
        log.close()
        return self.processes[-1]

    def tray(self):
        tray = self._start("tray", ["stalonetray", "-c", "/dev/null", "--no-shrink", "-geometry", "4x1+0+0"],
                           self.env)
        time.sleep(0.3)
        if tray.poll() is not None:
            raise Failure("needs tray: the tray did not start")

    def audio(self):
        runtime = os.path.join(self.run_dir, "xdg")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(self.env, XDG_RUNTIME_DIR=runtime, HOME=self.env["HOME"])
        process = self._start("audio", ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1",
                                        "--disallow-exit", "-n", "--load=module-native-protocol-unix",
                                        "--load=module-null-sink"], env)
        socket = os.path.join(runtime, "pulse", "native")
        deadline = time.monotonic() + 5
        while not os.path.exists(socket):
            if process.poll() is not None or time.monotonic() > deadline:
                raise Failure("needs audio: the sound server did not start")
            time.sleep(POLL)
        self.env["XDG_RUNTIME_DIR"] = runtime

    def catalogue(self, profile, mode):
        try:
            self.catalogue_server = catalogue_server.CatalogueServer(profile, mode)
        except (OSError, ValueError) as error:
            raise Failure(f"needs catalogue: {error}")
        self.env["VYN_CURSEFORGE_TEST_ORIGIN"] = self.catalogue_server.start()

    def status_server(self, options):
        """Started before the launcher; the port is known once its file shows."""
        port_file = os.path.join(self.run_dir, "status-port")
        argv = [sys.executable, os.path.join(HERE, "status_server.py"), "--port-file", port_file,
                "--count-file", os.path.join(self.run_dir, "status-count"),
                "--version", str(options.get("version", "1.20.1")),
                "--loader", str(options.get("loader", "forge"))]
        if options.get("silent"):
            argv.append("--silent")
        process = self._start("status", argv, self.env)
        deadline = time.monotonic() + 5
        while not os.path.exists(port_file):
            if process.poll() is not None or time.monotonic() > deadline:
                raise Failure("needs statusServer: the status server did not start")
            time.sleep(POLL)
        with open(port_file, encoding="utf-8") as handle:
            self.env["VYN_QT_TEST_SERVER"] = f"127.0.0.1:{int(handle.read().strip())}"

    def stop(self):
        if self.catalogue_server:
            self.catalogue_server.stop()
            self.catalogue_server = None
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(3)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class GameSessions:
    """Sleepers the core takes for games it started earlier. On receipt 1 the
    first ends normally (TERM, exit 0); on receipt 2, once its record is gone,
    the last is killed. Each is ended by its own pid."""

    SLEEPER = ("import signal, sys, time\n"
               "signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))\n"
               "time.sleep(600)\n")

    def __init__(self, count, profile):
        self.profile = profile
        self.processes = [subprocess.Popen([sys.executable, "-c", self.SLEEPER], stdin=subprocess.DEVNULL,
                                           start_new_session=True) for _ in range(count)]
        folder = os.path.join(profile, "core", "sessions")
        os.makedirs(folder, exist_ok=True)
        now = int(time.time())
        for index, process in enumerate(self.processes):
            info = None
            while info is None:
                info = _stat(process.pid)
            record = {"pid": process.pid, "startTicks": info[1], "instanceId": "demo",
                      "label": f"Owned game {index + 1}", "player": "Steve", "startedAt": now + index}
            with open(os.path.join(folder, f"{process.pid}.json"), "w") as handle:
                json.dump(record, handle)
        self.done = 0

    def _receipt(self):
        try:
            with open(os.path.join(self.profile, "game-exit-phase.json"), encoding="utf-8") as handle:
                return json.load(handle).get("phase", 0)
        except (OSError, ValueError, AttributeError):
            return 0

    def poll(self):
        """Acts on the receipts; never stops a wait."""
        phase = self._receipt()
        if phase >= 1 and self.done == 0:
            first = self.processes[0]
            first.send_signal(signal.SIGTERM)
            first.wait(5)
            self.done = 1
        if phase >= 2 and self.done == 1:
            gone = not os.path.exists(os.path.join(self.profile, "core", "sessions",
                                                   f"{self.processes[0].pid}.json"))
            if gone:
                for process in self.processes[1:]:
                    process.kill()
                    process.wait(5)
                self.done = 2
        return False

    def stop(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(5)


# Preparation --------------------------------------------------------------------

def _expand(text, places):
    for name, value in places.items():
        text = text.replace(name, value)
    return text


def prepare_profile(case, run_dir, profile_templates):
    profile = os.path.join(run_dir, "profile")
    template = os.path.join(profile_templates, case.get("profile", "default"))
    if not os.path.isdir(template):
        raise Failure(f"no profile template {template}")
    shutil.copytree(template, profile)
    for layer in case.get("layers", []):
        folder = os.path.join(profile_templates, layer)
        if not os.path.isdir(folder):
            raise Failure(f"no profile template {folder}")
        shutil.copytree(folder, profile, dirs_exist_ok=True)
    marker = os.path.join(profile, ".design-fixture")
    if case.get("marker", True):
        open(marker, "w").close()
    elif os.path.exists(marker):
        os.remove(marker)
    places = {"$PROFILE": profile, "$RUN": run_dir}
    for name, content in case.get("fixtures", {}).items():
        target = _expand(name, places)
        if not os.path.isabs(target):
            target = os.path.join(profile, target)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as handle:
            handle.write(content if isinstance(content, str) else json.dumps(content, indent=2))
    for name in case.get("folders", []):
        target = os.path.normpath(os.path.join(profile, name))
        if os.path.commonpath([profile, target]) != profile:
            raise Failure(f"folder {name} is outside the profile")
        os.makedirs(target, exist_ok=True)
    return profile


def write_library(library, profile):
    """Descriptor-only instances, so that a large library is made, not kept in the tree.
    The highest number is the oldest and so listed first: the last card is number 0."""
    count, name = library.get("count"), library.get("name", "Library fixture {n}")
    named = library.get("named", count)
    if not all(isinstance(v, int) and v >= 0 for v in (count, named)) or not isinstance(name, str):
        raise Failure(f"profile builder: bad library {library!r}")
    width = max(4, len(str(count - 1)))
    for n in range(count):
        folder = os.path.join(profile, "instances", f"library-fixture-{n:0{width}d}")
        os.makedirs(folder, exist_ok=True)
        # Fillers keep a search for one named number to that one card.
        shown = name.replace("{n}", str(n)) if n < named else f"Library filler {n}"
        with open(os.path.join(folder, "instance.json"), "w", encoding="utf-8") as handle:
            json.dump({"createdAt": 1700000000 + count - 1 - n, "name": shown}, handle)


def core_of(launcher):
    return os.path.join(os.path.dirname(launcher), "backend", "vyn-launcher-core")


def prepare_core(steps, launcher, profile):
    """The case's preparation, driven through the core before the launcher starts."""
    unknown = [step for step in steps if step != "signIn"]
    if unknown:
        raise Failure(f"unknown prepare steps {unknown}")
    try:
        if "signIn" in steps:
            fixture_mods.sign_in(core_of(launcher), profile)
    except (OSError, RuntimeError, ValueError) as error:
        raise Failure(f"profile builder: {error}")


def install_mods(install, launcher, profile):
    """The case's mods, installed through the core that ships beside the launcher."""
    core = core_of(launcher)
    try:
        if install.get("catalogue") == "plan":
            fixture_mods.plan_catalogue(profile, install.get("corrupt"))
            return
        if install.get("catalogue") == "fabric-api":
            fixture_mods.fabric_api_catalogue(profile)
            return
        if install.get("catalogue") in ("sodium", "migration"):
            versions = (fixture_mods.sodium_catalogue(profile, install.get("others", "releases"))
                        if install["catalogue"] == "sodium" else fixture_mods.migration_catalogue(profile))
            fixture_mods.install_versions(core, profile, install["instance"], versions)
            return
        fixture_mods.install(core, profile, install["instance"], install["mods"])
    except (OSError, RuntimeError, ValueError) as error:
        raise Failure(f"profile builder: {error}")


def build_pack_fixtures(case, run_dir, profile):
    configs = case.get("configs")
    if configs:
        fixture_packs.write_configs(os.path.join(profile, "instances", configs["instance"]),
                                    configs.get("folders", 0), configs.get("perFolder", 0),
                                    configs.get("loose", 0))
    workshop = case.get("workshop")
    if workshop:
        try:
            fixture_packs.write_workshop(_expand(workshop["path"], {"$PROFILE": profile, "$RUN": run_dir}),
                                         workshop["files"])
        except ValueError as error:
            raise Failure(f"profile builder: {error}")


def platform_env(run_dir):
    """What any launcher needs to start on this display, and nothing of a test."""
    env = {name: value for name, value in os.environ.items()
           if name in KEPT_VARIABLES or name.startswith(KEPT_PREFIXES)}
    env["HOME"] = os.path.join(run_dir, "home")
    env.setdefault("LANG", "C.UTF-8")
    return env


def time_factor():
    """How much slower the machine runs now than a quiet one (1 when quiet),
    measured as the C++ tests' harness does, or VYN_TEST_TIME_FACTOR when set:
    the launcher stretches the bounds of its waits for a hang by it."""
    try:
        given = float(os.environ["VYN_TEST_TIME_FACTOR"])
    except (KeyError, ValueError):
        given = float("nan")
    if given != given or given in (float("inf"), float("-inf")):
        # The share of a core a thread that wants one gets, and the minute's
        # load average per processor we may use. The first twentieth of a
        # second is left out: a thread that wakes runs ahead of the others
        # for a while, which would read a loaded machine as a quiet one.
        warm = time.monotonic()
        while time.monotonic() - warm < 0.05:
            pass
        wall_start, cpu_start = time.monotonic(), time.thread_time()
        while time.monotonic() - wall_start < 0.3:
            pass
        wall, cpu = time.monotonic() - wall_start, time.thread_time() - cpu_start
        share = wall / cpu if cpu > 0 else 1.0
        queue = os.getloadavg()[0] / max(1, len(os.sched_getaffinity(0)))
        given = max(share, queue) * (2 if os.environ.get("VYN_SANITIZE") == "1" else 1)
    return round(min(max(given, 1.0), 10.0), 1)


TIME_FACTOR = None
# Past this a frame-timing case would judge the machine, not the launcher:
# with every processor twice busy a thread gets about a third of one.
WALL_CLOCK_LIMIT = 2.0
SKIPPED = 77


def build_env(case, run_dir, profile):
    global TIME_FACTOR
    if TIME_FACTOR is None:
        TIME_FACTOR = time_factor()
    env = platform_env(run_dir)
    env["VYN_TEST_TIME_FACTOR"] = f"{TIME_FACTOR:.1f}"
    home = env["HOME"]
    captures = os.path.join(run_dir, "captures")
    os.makedirs(home, exist_ok=True)
    os.makedirs(captures, exist_ok=True)
    env.update(VYN_QT_CAPTURE_DIR=captures, VYN_QT_LOG=os.path.join(run_dir, "launcher.log"))
    if case.get("testMode", True):
        env["VYN_LAUNCHER_TEST"] = "1"
    if case.get("page"):
        env["VYN_QT_CAPTURE_AUTO"] = case["page"]
    if case.get("viewport"):
        env["VYN_QT_CAPTURE_VIEWPORT"] = "1920x1080"
    places = {"$PROFILE": profile, "$RUN": run_dir}
    for name, value in case.get("env", {}).items():
        env[name] = _expand(str(value), places)
    return env


# Judging ------------------------------------------------------------------------

def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as handle:
            return handle.read()
    except OSError:
        return ""


def log_tail(run_dir, lines=20):
    text = read_text(os.path.join(run_dir, "launcher.log")) + read_text(os.path.join(run_dir, "output.log"))
    return "\n".join(text.splitlines()[-lines:])


def fresh_report(path, started_ns):
    """The report when it exists, was written after the start and parses; else None."""
    try:
        if os.stat(path).st_mtime_ns < started_ns:
            return None
        with open(path, encoding="utf-8") as handle:
            report = json.load(handle)
    except (OSError, ValueError):
        return None
    return report if isinstance(report, dict) else None


COMPARE = {"==": lambda a, b: a == b, "!=": lambda a, b: a != b,
           ">": lambda a, b: a is not None and a > b, ">=": lambda a, b: a is not None and a >= b,
           "<=": lambda a, b: a is not None and a <= b,
           "contains": lambda a, b: isinstance(a, str) and b in a,
           "lacks": lambda a, b: isinstance(a, str) and b not in a}


def judge_fields(name, document, rules):
    for key, op, value in rules:
        if not COMPARE[op](document.get(key), value):
            raise Failure(f"{name}: {key} is {document.get(key)!r}, expected {op} {value!r}")


def report_error(case, profile, started_ns):
    """The failed report's own words, so that a wrong exit code says why."""
    name = case.get("report")
    report = fresh_report(os.path.join(profile, name), started_ns) if name else None
    if not report or not report.get("error"):
        return ""
    return f"; report {name}: error {report.get('error')!r}, checks {report.get('checks')!r}"


def judge_report(case, profile, started_ns):
    name = case.get("report")
    if not name:
        return
    path = os.path.join(profile, name)
    if not os.path.exists(path):
        raise Failure(f"no report {name}")
    report = fresh_report(path, started_ns)
    if report is None:
        stale = os.stat(path).st_mtime_ns < started_ns
        raise Failure(f"report {name} is {'stale' if stale else 'not a JSON object'}")
    if case.get("verdict", True):
        if report.get("passed") is not True or report.get("error") != "":
            raise Failure(f"report {name}: passed {report.get('passed')!r}, error {report.get('error')!r}")
    if "keys" in case and sorted(report) != sorted(case["keys"]):
        raise Failure(f"report {name}: keys {sorted(report)!r}, expected {sorted(case['keys'])!r}")
    if "checks" in case and report.get("checks") != case["checks"]:
        raise Failure(f"report {name}: checks {report.get('checks')!r}, expected {case['checks']!r}")
    judge_fields(f"report {name}", report, case.get("fields", []))
    if case.get("ends"):
        key, first, last = case["ends"]
        found = report.get(key)
        if not isinstance(found, list) or not found or found[0] != first or found[-1] != last:
            raise Failure(f"report {name}: {key} {found!r} does not run from {first!r} to {last!r}")
    for key, inner, op, value in case.get("inner", []):
        part = report.get(key)
        judge_fields(f"report {name} {key}", part if isinstance(part, dict) else {}, [[inner, op, value]])
    judge_records(case, report, name)


def judge_records(case, report, name):
    def elements(key):
        value = report.get(key)
        return [entry for entry in value if isinstance(entry, dict)] if isinstance(value, list) else []

    for key, field, op, value in case.get("items", []):
        for entry in elements(key):
            if field in entry and not COMPARE[op](entry[field], value):
                raise Failure(f"report {name}: {key} element {entry!r}, expected {field} {op} {value!r}")
    for key, actions in case.get("records", {}).items():
        listed = [entry.get("action") for entry in elements(key)]
        if listed != actions:
            raise Failure(f"report {name}: {key} actions {listed!r}, expected {actions!r}")
    if "sequence" in case:
        key, field, values = case["sequence"]
        seen = [entry.get(field) for entry in elements(key)]
        if seen != values:
            raise Failure(f"report {name}: {key} {field}s {seen!r}, expected {values!r}")
    for key, field, value in case.get("includes", []):
        if not any(entry.get(field) == value for entry in elements(key)):
            raise Failure(f"report {name}: no {key} element with {field} {value!r}")
    for key, field, op, value in case.get("last", []):
        found = elements(key)[-1:] or [{}]
        if not COMPARE[op](found[0].get(field), value):
            raise Failure(f"report {name}: last {key} element {found[0]!r}, expected {field} {op} {value!r}")


def has_record(path, started_ns, rule):
    report = fresh_report(path, started_ns)
    key, field, value = rule
    entries = report.get(key) if report else None
    return isinstance(entries, list) and any(isinstance(e, dict) and e.get(field) == value for e in entries)


def profile_json(profile, name):
    try:
        with open(os.path.join(profile, name), encoding="utf-8") as handle:
            return json.load(handle)
    except (OSError, ValueError) as error:
        raise Failure(f"{name} unreadable: {error}")


def tree_digest(top):
    """Every file below the folder by relative path, with its contents; None for no folder."""
    if not os.path.isdir(top):
        return None
    found = {}
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as handle:
                found[os.path.relpath(path, top)] = hashlib.sha256(handle.read()).hexdigest()
    return found


def png_size(path):
    """Width and height from the PNG header; None when it is not a PNG."""
    with open(path, "rb") as handle:
        head = handle.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def judge_files(case, profile, run_dir):
    for shot in case.get("screenshots", []):
        path = os.path.join(profile, shot)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            raise Failure(f"no screenshot {shot}")
        if "shotSize" in case and png_size(path) != tuple(case["shotSize"]):
            raise Failure(f"screenshot {shot} is {png_size(path)!r}, expected {case['shotSize']!r}")
    for name in case.get("absent", []):
        if os.path.exists(os.path.join(profile, name)):
            raise Failure(f"{name} should not exist")
    # "files": a profile file holds exactly this JSON; "fileFields": rules on its keys.
    for name, expected in case.get("files", {}).items():
        found = profile_json(profile, name)
        if found != expected:
            raise Failure(f"{name} holds {found!r}, expected {expected!r}")
    for name, rules in case.get("fileFields", {}).items():
        document = profile_json(profile, name)
        judge_fields(name, document if isinstance(document, dict) else {}, rules)
    for name, expected in case.get("texts", {}).items():
        try:
            with open(os.path.join(profile, name), "rb") as handle:
                found = handle.read().decode(errors="replace")
        except OSError as error:
            raise Failure(f"{name} unreadable: {error}")
        if found != expected:
            raise Failure(f"{name} holds {found!r}, expected {expected!r}")
    for name, rules in case.get("fileIncludes", {}).items():
        document = profile_json(profile, name)
        for key, field, value in rules:
            entries = document.get(key) if isinstance(document, dict) else None
            if not isinstance(entries, list) or not any(
                    isinstance(entry, dict) and entry.get(field) == value for entry in entries):
                raise Failure(f"{name}: no {key} element with {field} {value!r}")
    judge_instance_files(case, profile)
    log = read_text(os.path.join(run_dir, "launcher.log"))
    for rule in case.get("log", []):
        count = log.count(rule["text"])
        if count != rule.get("count", 1):
            raise Failure(f"log holds {rule['text']!r} {count} times, expected {rule.get('count', 1)}")


def log_baseline(path=None):
    """The texts of the baseline's lines; a line without its reason is refused."""
    path = path or LOG_BASELINE
    allowed = []
    for number, line in enumerate(read_text(path).splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        text, _, reason = line.partition(" -- ")
        if not text.strip() or not reason.strip():
            raise Failure(f"{path}:{number}: an exception needs its text and, after ' -- ', its reason")
        allowed.append(text.strip())
    return allowed


def interface_warnings(log, allowed):
    return [line for line in log.splitlines()
            if any(mark in line for mark in INTERFACE_WARNINGS) and not any(text in line for text in allowed)]


def judge_log(env):
    found = interface_warnings(read_text(env.get("VYN_QT_LOG", "")), log_baseline())
    if found:
        raise Failure("the launcher's log carries interface warnings:\n" + "\n".join(found))


def also_warned(message, log_path):
    """A run that failed otherwise still names the interface's warnings."""
    if "interface warnings" in message:
        return message
    try:
        found = interface_warnings(read_text(log_path), log_baseline())
    except Failure as error:
        return f"{message}\n{error}"
    return message + "".join(f"\nthe launcher's log also warned: {line}" for line in found)


def instance_folder(profile, instance):
    folder = os.path.normpath(os.path.join(profile, "instances", instance))
    if os.path.dirname(folder) != os.path.join(profile, "instances"):
        raise Failure(f"instance {instance!r} is outside the profile")
    return folder


def instance_tree(profile, instance):
    """Every file of the instance by its path inside it, with its bytes."""
    folder = instance_folder(profile, instance)
    files = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            with open(path, "rb") as handle:
                files[os.path.relpath(path, folder)] = handle.read()
    return files


def judge_instance_files(case, profile):
    """Jars re-checked against the catalogue's sha1s, files gone to the trash,
    and instances left as they were."""
    for instance, before in case.get("_before", {}).items():
        after = instance_tree(profile, instance)
        if after != before:
            changed = sorted(set(after) ^ set(before) | {k for k in after if before.get(k) != after[k]})
            raise Failure(f"{instance} changed: {', '.join(changed)}")
    if case.get("jars"):
        offered = fixture_mods.catalogue_sha1s(profile)
        listed = case["jars"]
        if "*" in listed:
            instances = os.path.join(profile, "instances")
            listed = sorted(os.listdir(instances)) if os.path.isdir(instances) else []
        for instance in listed:
            mods = os.path.join(instance_folder(profile, instance), "game", "mods")
            for name in sorted(os.listdir(mods)) if os.path.isdir(mods) else []:
                path = os.path.join(mods, name)
                if not name.endswith(".jar") or not os.path.isfile(path) or os.path.islink(path):
                    continue
                with open(path, "rb") as handle:
                    digest = hashlib.sha1(handle.read()).hexdigest()
                if digest not in offered:
                    raise Failure(f"{instance}: {name} holds bytes the catalogue does not offer")
    for instance, names in case.get("trashed", {}).items():
        trash = os.path.join(instance_folder(profile, instance), ".trash")
        held = os.listdir(trash) if os.path.isdir(trash) else []
        for name in names:
            if not any(entry.endswith("-" + name) for entry in held):
                raise Failure(f"{instance}: {name} is not in the trash")


# Running ------------------------------------------------------------------------

def run_once(case, launcher, run_dir, profile, env, timeout):
    """One launcher run of the case; raises Failure with the reason."""
    sessions = GameSessions(case["sleepers"], profile) if case.get("sleepers") else None
    try:
        _run_once(case, launcher, run_dir, profile, env, timeout, sessions)
    finally:
        if sessions:
            sessions.stop()


def _run_once(case, launcher, run_dir, profile, env, timeout, sessions):
    argv = [launcher, "--profile", profile] + list(case.get("args", []))
    ending = case.get("ending", "exit")
    report_path = os.path.join(profile, case.get("report") or "")
    when = case.get("whenFile")
    started_ns = time.time_ns()
    launch = Launch(argv, env, run_dir, os.path.join(run_dir, "output.log"))
    deadline = time.monotonic() + timeout
    second = None
    second_began = 0.0
    second_overran = False
    expect_second = bool(when) and when.get("started", True)

    def second_instance():
        # Started once its file shows, while the first runs; never stops the wait.
        nonlocal second, second_began, second_overran
        if sessions:
            sessions.poll()
        if expect_second and second is None and os.path.exists(os.path.join(profile, when["file"])):
            second = Launch([launcher, "--profile", profile] + list(when.get("args", [])),
                            platform_env(run_dir), run_dir, os.path.join(run_dir, "output-second.log"))
            second_began = time.monotonic()
        elif (second is not None and second.watch() is None
              and time.monotonic() - second_began > SECOND_GRACE):
            second_overran = True
            second.end()
        return False

    def wait_for(until):
        code = launch.wait(deadline - time.monotonic(), lambda: second_instance() or until())
        if code is None and not until():
            launch.end_group()
            raise Failure(f"time-out at {timeout} s{report_error(case, profile, started_ns)}\n{log_tail(run_dir)}")
        return code

    def still_running(code):
        if code is not None:
            raise Failure(f"ended by itself with exit code {code}\n{log_tail(run_dir)}")

    try:
        if ending == "exit":
            code = wait_for(lambda: False)
            if code != case.get("exit", 0):
                raise Failure(f"exit code {code}, expected {case.get('exit', 0)}{report_error(case, profile, started_ns)}"
                              f"\n{log_tail(run_dir)}")
        elif ending == "D":
            rule = case.get("untilRecord")
            if rule:
                still_running(wait_for(lambda: has_record(report_path, started_ns, rule)))
            else:
                still_running(wait_for(lambda: fresh_report(report_path, started_ns) is not None))
            launch.end()
        else:
            text = case.get("untilLog")
            if text:
                still_running(wait_for(lambda: text in read_text(env["VYN_QT_LOG"])))
            still_running(launch.wait(case.get("runFor", 0), second_instance))
            launch.end()
        left = launch.sweep()
        if left:
            raise Failure(f"processes {left} outlived the launcher")
        if second is not None:
            code = None if second_overran else second.wait(second_began + SECOND_GRACE - time.monotonic())
            if code is None:
                second.end()
                raise Failure(f"the second instance did not end within {SECOND_GRACE:g} s")
            with open(os.path.join(run_dir, "second-exit"), "w") as handle:
                handle.write(f"{code}\n")
            if code != when.get("exit", 0):
                raise Failure(f"the second instance ended with {code}, expected {when.get('exit', 0)}")
        elif expect_second:
            raise Failure(f"{when['file']} never showed in the profile")
        elif when and os.path.exists(os.path.join(profile, when["file"])):
            raise Failure(f"{when['file']} showed in the profile")
        judge_report(case, profile, started_ns)
        judge_files(case, profile, run_dir)
        judge_log(env)
    finally:
        for process in (launch, second):
            if process is not None:
                if process.process.poll() is None:
                    process.end_group()
                process.sweep(0)


def run_after(case_path, hook, profile, run_dir):
    """The case's own judgement of the disk, from a module next to the case file."""
    path = os.path.join(os.path.dirname(os.path.abspath(case_path)), hook)
    if not os.path.isfile(path):
        raise Failure(f"no after hook {hook}")
    # Hooks may share helpers kept beside them.
    if os.path.dirname(path) not in sys.path:
        sys.path.insert(0, os.path.dirname(path))
    try:
        runpy.run_path(path)["after"](profile, run_dir)
    except AssertionError as error:
        raise Failure(f"after {hook}: {error}")


Result = collections.namedtuple("Result", "passed message wall overhead run_dir kept")


def _unkeepable(folder, names):
    # Sockets (the launcher's channel), FIFOs and devices cannot be copied.
    found = []
    for name in names:
        try:
            mode = os.lstat(os.path.join(folder, name)).st_mode
        except OSError:
            continue
        if stat.S_ISSOCK(mode) or stat.S_ISFIFO(mode) or stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
            found.append(name)
    return found


def keep_run_folder(run_dir, target):
    """Copies a failed run's folder to `target` and removes it; (where it is, what was said)."""
    shutil.rmtree(target, ignore_errors=True)
    try:
        shutil.copytree(run_dir, target, symlinks=True, ignore=_unkeepable)
    except (OSError, shutil.Error) as error:
        return run_dir, f"run folder left in {run_dir}: it could not be kept ({error})"
    shutil.rmtree(run_dir, ignore_errors=True)
    return target, f"run folder kept in {target}"


def run_case(case_path, launcher, artifacts, keep=False, announce=None):
    """Runs the case. The run folder is removed when it passed (kept with
    `keep`) and moved under `artifacts` when it failed. `announce` gets a
    failure's message before the folder is kept."""
    with open(case_path, encoding="utf-8") as handle:
        case = json.load(handle)
    name = os.path.splitext(os.path.basename(case_path))[0]
    templates = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(case_path))), "profiles")
    wall = time.monotonic()
    run_dir = tempfile.mkdtemp(prefix=f"selfcheck-{name}-")
    services = None
    launcher_time = 0.0
    try:
        profile = prepare_profile(case, run_dir, templates)
        if case.get("library"):
            write_library(case["library"], profile)
        if case.get("prepare"):
            prepare_core(case["prepare"], launcher, profile)
        if case.get("install"):
            install_mods(case["install"], launcher, profile)
        case["_before"] = {instance: instance_tree(profile, instance) for instance in case.get("unchangedInstances", [])}
        if case.get("provider"):
            fixture_mods.write_provider(profile, case["provider"]["projectId"], case["provider"]["size"])
        build_pack_fixtures(case, run_dir, profile)
        env = build_env(case, run_dir, profile)
        before = {folder: tree_digest(os.path.join(profile, folder)) for folder in case.get("unchanged", [])}
        services = Services(run_dir, env)
        needs = case.get("needs", [])
        if "tray" in needs:
            services.tray()
        if "audio" in needs:
            services.audio()
        if "catalogue" in needs:
            services.catalogue(profile, case.get("catalogue", "open"))
        if "statusServer" in needs:
            services.status_server(case.get("statusServer", {}))
        timeout = case.get("timeout", 60)
        runs = [case]
        follow = case.get("then")
        while follow:
            runs.append({**case, **follow, "then": None})
            follow = follow.get("then")
        for step in runs:
            # A later run keeps the first run's outside services.
            step_env = env if step is case else {**build_env(step, run_dir, profile),
                                                 **{k: env[k] for k in ("XDG_RUNTIME_DIR", "VYN_CURSEFORGE_TEST_ORIGIN",
                                                                        "VYN_QT_TEST_SERVER")
                                                    if k in env}}
            began = time.monotonic()
            try:
                run_once(step, launcher, run_dir, profile, step_env, timeout)
            finally:
                launcher_time += time.monotonic() - began
        for folder, digest in before.items():
            if tree_digest(os.path.join(profile, folder)) != digest:
                raise Failure(f"the run changed {folder}/ in the profile")
        if case.get("after"):
            run_after(case_path, case["after"], profile, run_dir)
        passed, message = True, "passed"
    except Failure as failure:
        passed, message = False, also_warned(str(failure), os.path.join(run_dir, "launcher.log"))
    finally:
        if services:
            services.stop()
    wall = time.monotonic() - wall
    kept = ""
    if passed and not keep:
        shutil.rmtree(run_dir, ignore_errors=True)
    elif not passed:
        if announce:
            announce(message)
        run_dir, kept = keep_run_folder(run_dir, os.path.join(artifacts, name))
        message += "\n" + kept
    return Result(passed, message, wall, wall - launcher_time, run_dir, kept)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Runs one self-check case.")
    parser.add_argument("case", help="a case file, or a name under cases/")
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "selfcheck-artifacts"))
    options = parser.parse_args(argv)
    case = options.case
    if not os.path.exists(case):
        case = os.path.join(HERE, "cases", case + ".json")
    with open(case, encoding="utf-8") as handle:
        spec = json.load(handle)
    wall_clock = spec.get("wallClock", False)
    if spec.get("sanitized", True) is False and os.environ.get("VYN_SANITIZE") == "1":
        name = os.path.splitext(os.path.basename(case))[0]
        print(f"selfcheck {name}: skipped, a sanitizer build's launcher misses the check's own wall-clock deadlines")
        return SKIPPED
    if wall_clock:
        factor = time_factor()
        if factor > WALL_CLOCK_LIMIT:
            name = os.path.splitext(os.path.basename(case))[0]
            print(f"selfcheck {name}: skipped, the machine runs {factor:.1f} times slower than a quiet one "
                  f"and the check judges the wall clock")
            return SKIPPED
    name = os.path.splitext(os.path.basename(case))[0]

    def announce(message):
        print(f"selfcheck {name}: {message}", flush=True)

    result = run_case(case, os.path.abspath(options.launcher), options.artifacts, announce=announce)
    print(f"selfcheck {name}: {result.message if result.passed else result.kept}")
    print(f"selfcheck {name}: wall {result.wall:.2f} s, driver overhead {result.overhead:.2f} s")
    return 0 if result.passed else 1


if __name__ == "__main__":
    sys.exit(main())
