#!/usr/bin/env python3
"""Stands in for the launcher in the driver's own test: does what STUB_MODE says."""
import json
import os
import signal
import subprocess
import sys
import time

profile = sys.argv[sys.argv.index("--profile") + 1]
mode = os.environ.get("STUB_MODE", "pass")
report = os.path.join(profile, os.environ.get("STUB_REPORT", "stub.json"))


def write(passed=True, error=""):
    with open(report + ".tmp", "w") as handle:
        json.dump({"passed": passed, "error": error, "checks": ["one", "two"]}, handle)
    os.replace(report + ".tmp", report)


def mark(name):
    with open(os.path.join(profile, name), "w") as handle:
        handle.write(str(time.time_ns()))


with open(os.path.join(profile, "runs.log"), "a") as handle:
    handle.write(" ".join(sys.argv[3:]) + "\n")
if "--second" in sys.argv:
    # A second launcher: what it saw of the test's environment, its pid, and
    # a failure when it was started before the first wrote its receipt.
    leaked = sorted(name for name in os.environ if name.startswith(("VYN_", "STUB_")))
    with open(os.path.join(profile, "second.env"), "w") as handle:
        handle.write(" ".join(leaked))
    with open(os.path.join(profile, "second.pid"), "w") as handle:
        handle.write(str(os.getpid()))
    if "--hang" in sys.argv:
        time.sleep(600)
    if not os.path.exists(os.path.join(profile, "ready")):
        sys.exit(5)
    sys.exit(int(sys.argv[sys.argv.index("--exit") + 1]) if "--exit" in sys.argv else 0)

if mode == "pass":
    write()
elif mode == "failed":
    write(False, "Deadline in phase 2")
elif mode == "exit3":
    write()
    sys.exit(3)
elif mode == "hang":
    time.sleep(600)
elif mode == "hang-helper":
    # Stuck after a failed report, with a helper of its own session that
    # shrugs off TERM.
    helper = subprocess.Popen([sys.executable, "-c", "import signal, time; "
                               "signal.signal(signal.SIGTERM, signal.SIG_IGN); time.sleep(600)"],
                              start_new_session=True)
    with open(os.path.join(profile, "child.pid"), "w") as handle:
        handle.write(str(helper.pid))
    write(False, "Deadline in phase 4")
    time.sleep(600)
elif mode == "census":
    # Like the core: a child that ends when its parent does.
    child = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(600)"])
    signal.signal(signal.SIGTERM, lambda *_: (mark("terminated"), child.kill(), sys.exit(0)))
    time.sleep(1)
    write()
    while True:
        time.sleep(1)
elif mode == "leave-child":
    child = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(600)"], start_new_session=True)
    with open(os.path.join(profile, "child.pid"), "w") as handle:
        handle.write(str(child.pid))
    time.sleep(0.6)  # long enough for the driver to see it
    write()
elif mode == "services":
    sound = os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/nonexistent"), "pulse", "native")
    write(os.path.exists(sound), "" if os.path.exists(sound) else "no sound server")
elif mode == "ready-file":
    time.sleep(0.3)  # a while without the receipt first
    mark("ready")
    deadline = time.monotonic() + 3
    while "second" not in open(os.path.join(profile, "runs.log")).read() and time.monotonic() < deadline:
        time.sleep(0.05)
    write()
elif mode == "sessions":
    # Like the game exit audit: a receipt, then the first game's end, a
    # receipt, then the last one's end.
    folder = os.path.join(profile, "core", "sessions")
    pids = sorted((json.load(open(os.path.join(folder, name))) for name in os.listdir(folder)),
                  key=lambda record: record["startedAt"])
    pids = [record["pid"] for record in pids]

    def alive(pid):
        try:
            with open(f"/proc/{pid}/stat") as handle:
                return handle.read().rsplit(")", 1)[1].split()[0] != "Z"
        except OSError:
            return False

    def receipt(phase):
        with open(os.path.join(profile, "game-exit-phase.json"), "w") as handle:
            json.dump({"phase": phase}, handle)

    order = []
    receipt(1)
    while alive(pids[0]):
        time.sleep(0.05)
    order.append("first" if alive(pids[1]) else "both")
    os.remove(os.path.join(folder, f"{pids[0]}.json"))
    receipt(2)
    while alive(pids[1]):
        time.sleep(0.05)
    order.append("last")
    with open(report, "w") as handle:
        json.dump({"passed": order == ["first", "last"], "error": "", "checks": order}, handle)
    while True:
        time.sleep(1)
elif mode == "failed-silent":
    sys.exit(1)
elif mode == "warns":
    with open(os.environ["VYN_QT_LOG"], "a") as handle:
        handle.write("".join(line + "\n" for line in json.loads(os.environ["STUB_LOG"])))
    write()
elif mode == "failed-channel":
    # A failed run that leaves its channel's socket and a FIFO in its runtime folder.
    import socket
    runtime = os.path.join(os.path.dirname(profile), "runtime")
    os.makedirs(runtime)
    channel = socket.socket(socket.AF_UNIX)
    channel.bind(os.path.join(runtime, "channel"))
    os.mkfifo(os.path.join(runtime, "fifo"))
    with open(os.path.join(runtime, "note"), "w") as handle:
        handle.write("kept")
    write(False, "Deadline in phase 7")
# "missing", "stale": exit 0 without writing
