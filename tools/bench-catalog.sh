# The catalogue benchmark, as a function for tools/bench to call: sourced after
# tools/lib.sh (VYN_TOP, VYN_BUILD, vyn_log), it runs `bench_catalog`. Figures
# are printed, not asserted:
#  - the results grid scrolled end to end at 3,000 px/s with a 48-hit and a
#    1,000-hit reply (frame p50/p95, cards alive, icon requests in flight, the
#    icon queue, icons shown after the scroll stops);
#  - the stand-in core's search over the fixture and over 1,000 projects.

bench_catalog() {
  bench_catalog_prepare
  bench_catalog_grid
  bench_catalog_core
}

# 1,000 generated projects with their icons, in build/bench-catalog.
bench_catalog_prepare() {
  local out="$VYN_BUILD/bench-catalog"
  rm -rf "$out"
  mkdir -p "$out"
  vyn_log "catalogue: generating 1,000 projects with icons"
  "$VYN_TOP/tools/catalog-fixture" "$out" --projects 1000
}

bench_catalog_grid() {
  # tests/ui/catalog/bench_catalog.qml reads the icons from build/bench-catalog.
  vyn_log "catalogue: scrolling the results grid"
  "$VYN_TOP/tools/env" "$VYN_BUILD/tests/tst_ui" -input "$VYN_TOP/tests/ui/catalog/bench_catalog.qml" 2>&1 \
    | grep -o 'CATALOG_BENCH .*' | sed 's/^CATALOG_BENCH /grid: /'
}

bench_catalog_core() {
  local out="$VYN_BUILD/bench-catalog"
  vyn_log "catalogue: core search times"
  local fixture="$out/fixture-home"
  rm -rf "$fixture"
  mkdir -p "$fixture"
  cp -r "$VYN_TOP/tests/fixtures/catalog/." "$fixture/"
  "$VYN_TOP/tools/env" python3 - "$VYN_BUILD/bin/backend/vyn-launcher-core" "$fixture" "$out" <<'PY'
import json, os, subprocess, sys, time

core, *homes = sys.argv[1:]

def timed(home, rounds=200):
    env = dict(os.environ, VYN_QT_HOME=home)
    env.pop("VYN_LAUNCHER_TEST", None)
    proc = subprocess.Popen([core], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)
    def ask(n, args):
        proc.stdin.write(json.dumps({"id": n, "command": "minecraft", "args": {"action": "search", "args": args}}) + "\n")
        proc.stdin.flush()
        while True:
            line = json.loads(proc.stdout.readline())
            if line.get("id") == n:
                return line
    base = {"source": "modrinth", "kind": "mod", "query": "", "offset": 0, "gameVersion": "1.21.1", "loader": "fabric",
            "categories": [], "sort": "relevance", "environment": "", "openSource": False, "refresh": False}
    ask(0, base)  # reads the catalogue once
    spent = []
    for n in range(1, rounds + 1):
        args = dict(base, query="mod" if n % 2 else "", sort=["relevance", "downloads", "newest", "updated"][n % 4])
        started = time.perf_counter()
        reply = ask(n, args)
        spent.append((time.perf_counter() - started) * 1000)
        assert "result" in reply, reply
    proc.stdin.close()
    proc.wait(timeout=5)
    spent.sort()
    return spent[len(spent) // 2]

fixture = timed(homes[0])
large = timed(homes[1])
print("core: " + json.dumps({"fixtureSearchMs": round(fixture, 3), "thousandSearchMs": round(large, 3),
                             "ratio": round(large / fixture, 2) if fixture else 0}))
PY
}
