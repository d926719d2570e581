# Shared by the tools/ scripts: where the build environment lives and how to enter it.
# shellcheck shell=bash
VYN_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VYN_CACHE=${VYN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vyn-launcher}
VYN_BUILD=${VYN_BUILD:-$VYN_TOP/build}
VYN_SUITE=trixie

# Everything the build and the tests need inside the Debian 13 root; gdb is
# there so that a test program that crashes prints its threads' stacks.
VYN_PACKAGES="ca-certificates g++ cmake ninja-build pkgconf libsodium-dev
qt6-base-dev qt6-base-private-dev qt6-base-dev-tools libzip-dev
qt6-declarative-dev qt6-declarative-private-dev qt6-declarative-dev-tools
qt6-multimedia-dev qt6-svg-dev qt6-shadertools-dev qt6-shader-baker qt6-tools-dev
qt6-image-formats-plugins qt6-svg-plugins qt6-qpa-plugins libxkbcommon-dev libvulkan-dev
qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
qml6-module-qtquick-window qml6-module-qtquick-effects qml6-module-qtquick-templates
qml6-module-qtquick-dialogs qml6-module-qtquick-shapes qml6-module-qtmultimedia
qml6-module-qtqml-workerscript qml6-module-qttest qml6-module-qtqml-models
xvfb xauth x11-apps imagemagick libgl1-mesa-dri mesa-vulkan-drivers mesa-utils fonts-dejavu-core fonts-noto-cjk fonts-noto-color-emoji python3-fonttools
stalonetray pulseaudio xdotool clang-format valgrind ccache gdb
qt6-base-doc-html qt6-declarative-doc-html"

vyn_log() { printf '\033[1m[vyn]\033[0m %s\n' "$*" >&2; }

# Qt version of the host, empty when there is none.
vyn_host_qt() {
  local q
  for q in qtpaths6 /usr/lib/qt6/bin/qtpaths qtpaths; do
    if command -v "$q" >/dev/null 2>&1; then "$q" --qt-query QT_VERSION 2>/dev/null && return; fi
  done
}

vyn_native() {
  [ "${VYN_FORCE_ROOT:-}" = 1 ] && return 1
  local v; v=$(vyn_host_qt)
  [ -n "$v" ] || return 1
  local major minor; IFS=. read -r major minor _ <<<"$v"
  [ "$major" -gt 6 ] || { [ "$major" -eq 6 ] && [ "$minor" -ge 8 ]; }
}

vyn_root_dir() {
  local h; h=$(printf '%s\n%s\n' "$VYN_SUITE" "$VYN_PACKAGES" | tr -s ' \n' '\n' | sort | sha256sum | cut -c1-12)
  printf '%s/root-%s' "$VYN_CACHE" "$h"
}

# The first Debian mirror named by apt's sources under $1 (default /etc/apt), else deb.debian.org.
# Reads sources.list, sources.list.d/*.list (one-line form) and sources.list.d/*.sources (deb822),
# skipping absent files, comments, deb-src entries, security suites and cdrom entries.
vyn_apt_mirror() {
  local dir=${1:-/etc/apt} f url=
  local -a files=()
  [ -f "$dir/sources.list" ] && files+=("$dir/sources.list")
  for f in "$dir"/sources.list.d/*.list "$dir"/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  if [ ${#files[@]} -gt 0 ]; then
    url=$(awk '
      # Only network or file URLs: a DVD install leaves a "deb cdrom:[…]/" line behind.
      function emit(u) { if (!found && u ~ /^[a-z][a-z0-9+.-]*:\/\// && u !~ /security/) { print u; found = 1; exit } }
      FNR == 1 { flush(); deb822 = (FILENAME ~ /\.sources$/) }
      function flush() { if (types ~ /(^| )deb( |$)/ && suites !~ /security/) emit(uris); types = ""; uris = ""; suites = "" }
      /^[ \t]*#/ { next }
      deb822 {
        if ($0 ~ /^[ \t]*$/) { flush(); next }
        if (tolower($1) == "types:") { $1 = ""; types = $0 }
        else if (tolower($1) == "uris:") { uris = $2 }
        else if (tolower($1) == "suites:") { $1 = ""; suites = $0 }
        next
      }
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) ~ /security/) next
        emit($i)
      }
      END { if (!found) flush() }
    ' "${files[@]}")
  fi
  printf '%s\n' "${url:-http://deb.debian.org/debian}"
}

# Free space in MB on the file system that holds $1 (or its nearest existing parent).
vyn_free_mb() {
  local d=$1
  while [ ! -e "$d" ] && [ "$d" != / ]; do d=$(dirname "$d"); done
  df -Pk "$d" 2>/dev/null | awk 'NR == 2 { print int($4 / 1024) }'
}

# Names the failed command of a tool and the usual cause of such a failure.
vyn_failed() {
  local what=$1 command=$2 code=$3 hint= dir free
  vyn_log "$what failed: $command (exit $code)"
  case $command in
    *mmdebstrap*|*apt-get*)
      hint="apt or mmdebstrap could not finish: they need the network and a reachable Debian mirror (apt's sources name it), and root" ;;
    *unshare*|*mount*|*chroot*)
      hint="entering the build root needs root (a private mount namespace and chroot)" ;;
    *cmake\ --build*|*ninja*)
      hint="the build failed: the compiler's messages are above" ;;
    *cmake*)
      hint="cmake could not configure the build: its messages are above (remove $VYN_BUILD to configure afresh)" ;;
    *xvfb-run*|*Xvfb*)
      hint="the virtual display did not start or the launcher ended badly: its messages are above" ;;
    */tools/*)
      hint="the lines above name the step that failed" ;;
  esac
  [ -n "$hint" ] && vyn_log "$hint"
  case $command in
    *mmdebstrap*|*apt-get*|*unshare*|*mount*|*chroot*)
      [ "$(id -u)" = 0 ] || vyn_log "this runs as $(id -un), not root: run it with sudo" ;;
  esac
  for dir in "$VYN_CACHE" "$VYN_BUILD"; do
    free=$(vyn_free_mb "$dir")
    if [ -n "$free" ] && [ "$free" -lt 1024 ]; then vyn_log "the disk under $dir is nearly full (${free} MB free)"; fi
  done
  return 0
}

# Every failing command of the calling tool names itself ("<what> failed: …").
# Only the tool's own shell reports: a failure inside a command substitution
# shows as the failed assignment around it.
vyn_report_errors() {
  set -E
  # shellcheck disable=SC2064
  trap "_vyn_code=\$?; [ \"\$BASH_SUBSHELL\" = 0 ] && vyn_failed '$1' \"\$BASH_COMMAND\" \"\$_vyn_code\"" ERR
}
