#!/usr/bin/env python3
"""Long lists outside the library: the install queue, chat history, the local
server's console and the launcher journal (tests/bench/bench_lists.qml in the
interface runner, each part in a process of its own, the parts interleaved over
ROUNDS rounds, 3 by default), and the core's catalogue (tools/bench-lists-catalog.py
when it is there). Prints one line per figure (medians over the rounds) and a
last line of ratios and the queue's first fill of 20,000 rows from a plan: as the bridge hands a
core's answer over (queue_fill_ms), and as a script made it (queue_fill_script_ms). Figures are
read, not asserted."""
import os
import re
import statistics
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARTS = ("queue", "chat", "console", "journal")
LINE = re.compile(r"BENCH lists (\w+) (\d+) ([\w-]+) ([\d.]+)")


def run_part(build, part):
    command = [os.path.join(TOP, "tests", "support", "own-display"), os.path.join(build, "tests", "tst_ui"),
               "-input", os.path.join(TOP, "tests", "bench", "bench_lists.qml"), "-maxwarnings", "0",
               "ListsBench::test_" + part]
    output = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    found = [(m.group(1), int(m.group(2)), m.group(3), float(m.group(4))) for m in LINE.finditer(output)]
    if not found:
        print(output)
        raise SystemExit("the %s part gave no figures" % part)
    return found


def load():
    try:
        with open("/proc/loadavg") as source:
            return source.read().split()[0]
    except OSError:
        return "?"


def ratio(figures, area, name, large, small):
    big = figures.get((area, large, name))
    little = figures.get((area, small, name))
    # No floor under the small figure: it would flatten a true ratio.
    if big is None or not little:
        return "n/a"
    return "%.2f" % (big / little)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build")
    rounds = max(1, int(os.environ.get("ROUNDS", "3")))
    samples = {}
    print("bench lists rounds=%d load_before=%s" % (rounds, load()), flush=True)
    for _ in range(rounds):
        for part in PARTS:
            for area, size, name, value in run_part(build, part):
                samples.setdefault((area, size, name), []).append(value)
    figures = {key: statistics.median(values) for key, values in samples.items()}
    for (area, size, name), value in sorted(figures.items(), key=lambda item: (PARTS.index(item[0][0]), item[0][1], item[0][2])):
        print("bench lists %s size=%d %s=%s (of %s)" % (area, size, name, ("%.4f" % value).rstrip("0").rstrip("."),
                                                        " ".join("%g" % v for v in samples[(area, size, name)])), flush=True)

    catalog = {"catalog_block_ms": "n/a", "catalog_rss_ratio": "n/a"}
    script = os.path.join(TOP, "tools", "bench-lists-catalog.py")
    if os.path.exists(script):
        output = subprocess.run([sys.executable, script, build], stdout=subprocess.PIPE, text=True).stdout.strip().splitlines()
        for line in output[:-1]:
            print(line, flush=True)
        if output:
            for name in catalog:
                found = re.search(name + r"=(\S+)", output[-1])
                if found:
                    catalog[name] = found.group(1)
    print("bench lists journal_append_ratio=%s load_after=%s"
          % (ratio(figures, "journal", "load-gap-ms", 4 * 1024 * 1024, 64 * 1024), load()))
    fill = figures.get(("queue", 20000, "plan-fill-ms"))
    scripted = figures.get(("queue", 20000, "plan-fill-script-ms"))
    print("bench lists queue_change_ratio=%s queue_fill_ms=%s chat_page_ratio=%s console_append_ratio=%s catalog_block_ms=%s "
          "catalog_rss_ratio=%s queue_fill_script_ms=%s"
          % (ratio(figures, "queue", "change-ms", 5000, 100), "n/a" if fill is None else "%.1f" % fill,
             ratio(figures, "chat", "page-worst-ms", 20000, 500),
             ratio(figures, "console", "poll-gap-ms", 4 * 1024 * 1024, 64 * 1024),
             catalog["catalog_block_ms"], catalog["catalog_rss_ratio"], "n/a" if scripted is None else "%.1f" % scripted))


if __name__ == "__main__":
    main()
