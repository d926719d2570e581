# shellcheck shell=bash
# The library benchmark as a function for tools/bench ("library" sub-command):
#   library) . "$VYN_TOP/tools/bench-library.sh"; vyn_bench_library ;;
# It needs lib.sh's VYN_TOP and VYN_BUILD.
vyn_bench_library() {
  "$VYN_TOP/tools/setup"
  "$VYN_TOP/tools/env" python3 "$VYN_TOP/tools/bench-library.py" "$VYN_BUILD"
}
