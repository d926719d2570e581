# shellcheck shell=bash
# The renderer benchmark as a function for tools/bench ("renderers" sub-command):
# one full comparison through the launcher's own driver, each backend a real
# benchmark child, in a temporary profile on an X server of its own.
# It needs lib.sh's VYN_TOP and VYN_BUILD.
vyn_bench_renderers() {
  "$VYN_TOP/tools/env" env VYN_BENCH_KEEP="${VYN_BENCH_KEEP:-}" bash -s "$VYN_TOP" "$VYN_BUILD" <<'INNER'
set -euo pipefail
top=$1 build=$2
profile=$(mktemp -d /tmp/vyn-bench-renderers.XXXXXX)
# VYN_BENCH_KEEP=1 keeps the profile, with the children's pictures, for a look.
if [ "${VYN_BENCH_KEEP:-}" = 1 ]; then echo "profile kept: $profile"; else trap 'rm -rf "$profile"' EXIT; fi
printf '{"intro": false, "onboardingComplete": true, "telemetry": false}\n' >"$profile/settings.json"
shopt -s nullglob
roots() { local r=(/tmp/vyn-render-*); echo ${#r[@]}; }
before=$(roots)
start=$(date +%s)
VYN_LAUNCHER_TEST=1 VYN_QT_LOG="$profile/launcher.log" \
  "$top/tests/support/own-display" "$build/bin/vyn-launcher" --profile "$profile" --run-render-comparison \
  || echo "the comparison ended with code $?" >&2
echo "whole comparison: $(( $(date +%s) - start )) s; profile roots left behind: $(( $(roots) - before ))"
VYN_BENCH_KEEP="${VYN_BENCH_KEEP:-}" python3 - "$profile/cache/render-comparison.json" <<'PY'
import json, sys
try:
    report = json.load(open(sys.argv[1]))
except OSError:
    sys.exit("no comparison report")
import os
if os.environ.get("VYN_BENCH_KEEP") == "1":
    print("report folder:", report.get("folder", ""))
head = ("backend", "available", "actual", "startupMs", "frameMeanMs", "frameP95Ms", "slowFrames",
        "idle rss MB", "peakRss MB", "cpuPercent")
rows = [head]
for r in report.get("results", []):
    mb = lambda v: "%.0f" % (v / 1e6) if isinstance(v, (int, float)) else ""
    num = lambda k, f="%.1f": f % r[k] if isinstance(r.get(k), (int, float)) else ""
    rows.append((r.get("requested", ""),
                 "yes" if r.get("available") else "no: " + (r.get("reason") or "render.unavailable"),
                 r.get("actual", ""), num("startupMs", "%.0f"), num("frameMeanMs", "%.2f"),
                 num("frameP95Ms", "%.2f"), num("slowFrames", "%d"),
                 mb(r.get("phases", {}).get("idle", {}).get("rss")), mb(r.get("peakRss")),
                 num("cpuPercent")))
widths = [max(len(str(row[i])) for row in rows) for i in range(len(head))]
for row in rows:
    print("| " + " | ".join(str(c).ljust(w) for c, w in zip(row, widths)) + " |")
PY
INNER
}
