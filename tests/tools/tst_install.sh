#!/usr/bin/env bash
# The installed tree runs on its own: cmake --install into a temporary prefix
# (with a space in it), then the installed launcher's packaging audit
# (--check-ui) from there, its desktop entry and icons, and the autostart
# entry its core writes. Usage: tst_install.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/the prefix"
app="$prefix/lib/vyn-launcher"
failures=0

pass() { echo "PASS   : $1"; }
fail() { echo "FAIL!  : $1"; failures=$((failures + 1)); }
check() { local name=$1; shift; if "$@"; then pass "$name"; else fail "$name"; fi; }

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "install"
  exit 1
fi
pass "install"

check "bin/vyn-launcher leads to the launcher" \
  test "$(readlink -f "$prefix/bin/vyn-launcher")" = "$(readlink -f "$app/vyn-launcher")" -a -x "$app/vyn-launcher"
for program in vyn-launcher-core vyn-game-standin vyn-server-standin; do
  check "backend/$program" test -x "$app/backend/$program"
done
for file in vyn-sound.so assets/mod-sodium.webp assets/languages.json assets/translations/en.json; do
  check "$file" test -s "$app/$file"
done
# Every data file the build ships, the fonts set-up fetched among them.
check "the build's assets/" diff <(cd "$build/bin/assets" && find . -type f | sort) <(cd "$app/assets" && find . -type f | sort)
# Nothing installed looks into the build tree for its libraries.
leaks=$(for f in "$app/vyn-launcher" "$app/vyn-sound.so" "$app"/backend/*; do
  readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -F -e "$(readlink -f "$build")" -e "$build"
done)
check "no build paths in the programs" test -z "$leaks"

# The packaging audit of the installed launcher, in a profile of its own.
mkdir -m 700 "$work/profile"
"$prefix/bin/vyn-launcher" --check-ui --profile "$work/profile" >"$work/audit.log" 2>&1
code=$?
if [ "$code" = 0 ] && grep -q "QT_PROTECTED_SOURCES" "$work/audit.log"; then
  pass "the installed launcher passes its packaging audit"
else
  cat "$work/audit.log"
  fail "the installed launcher passes its packaging audit (exit $code)"
fi

# The desktop entry names the installed program; the icon comes in every size.
entry="$prefix/share/applications/vyn-launcher.desktop"
check "desktop entry" grep -qx "Exec=\"$prefix/bin/vyn-launcher\" %u" "$entry"
check "desktop entry TryExec" grep -qx "TryExec=$prefix/bin/vyn-launcher" "$entry"
check "desktop entry icon" grep -qx "Icon=vyn-launcher" "$entry"
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/vyn-launcher.png"
  check "icon ${size}x${size}" test "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}"
done

# The installed core's autostart entry starts the installed launcher.
mkdir -m 700 "$work/home"
printf '%s\n' '{"id":1,"command":"save_settings","args":{"settings":{"startWithSystem":true}}}' |
  VYN_LAUNCHER_TEST=1 VYN_QT_HOME="$work/home" "$app/backend/vyn-launcher-core" >"$work/core.log" 2>&1
check "autostart entry" grep -qx "Exec=\"$app/vyn-launcher\" --autostart --profile \"$work/home\"" \
  "$work/home/core/autostart/vyn-launcher.desktop"

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"
