# shellcheck shell=bash
# The self-check cases judged mid-transition (those whose case file asks to run
# alone), ROUNDS runs each (10 by default), one after another on a fresh
# profile each: how many passed, and ctest's median and longest time.
vyn_bench_selfcheck_presence() {
  local rounds=${ROUNDS:-10} file name round passed out took times
  for file in "$VYN_TOP"/tests/selfchecks/cases/*.json; do
    grep -Eq '"serial":[[:space:]]*true' "$file" || continue
    name=$(basename "$file" .json)
    passed=0
    times=()
    for round in $(seq 1 "$rounds"); do
      if out=$("$VYN_TOP/tools/env" ctest --test-dir "$VYN_BUILD" -R "^selfcheck_${name}\$" 2>&1); then
        passed=$((passed + 1))
      fi
      took=$(printf '%s\n' "$out" | sed -n 's/.*selfcheck_'"$name"' .* \([0-9.]\+\) sec$/\1/p' | tail -1)
      times+=("${took:-0}")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v name="$name" -v passed="$passed" -v rounds="$rounds" '
      { v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                           printf "%s: %d of %d passed, median %.2f s, longest %.2f s\n", name, passed, rounds, m, v[NR] }'
  done
}
