#!/usr/bin/env bash
# The apt mirror lookup of tools/setup on fixture apt folders, and set-up naming
# the step that failed when building a root does.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../tools/lib.sh
. "$top/tools/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# fixture NAME FILE CONTENT [FILE CONTENT …]: an apt folder holding those files.
fixture() {
  local dir=$work/$1; shift
  mkdir -p "$dir/sources.list.d"
  while [ $# -gt 0 ]; do printf '%s' "$2" >"$dir/$1"; shift 2; done
  printf '%s' "$dir"
}

check() {
  local name=$1 dir=$2 want=$3 got
  got=$(vyn_apt_mirror "$dir")
  if [ "$got" = "$want" ]; then
    echo "PASS   : mirror/$name"
  else
    echo "FAIL!  : mirror/$name: got '$got', want '$want'"
    failures=$((failures + 1))
  fi
}

debian12='Types: deb
# http://snapshot.debian.org/archive/debian/20240101T000000Z
#URIs: http://snapshot.debian.org/archive/debian/20240101T000000Z
URIs: http://mirror.example.net/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
# http://snapshot.debian.org/archive/debian-security/20240101T000000Z
URIs: http://mirror.example.net/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
'
security_first='# the security updates first, as a DVD install leaves them
deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 DVD Binary-1 20240210-11:28]/ bookworm contrib main
deb http://security.debian.org/debian-security bookworm-security main
deb-src http://src.example.org/debian bookworm main
deb http://ftp.example.com/debian bookworm main
'
options='deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://ftp.example.org/debian bookworm main
'
security_stanza_first='Types: deb-src
URIs: http://src.example.org/debian
Suites: bookworm

Types: deb
URIs: http://deb.example.org/updates
Suites: bookworm-security
'

check "deb822 only (Debian 12 default)" "$(fixture deb822 sources.list.d/debian.sources "$debian12")" \
  http://mirror.example.net/debian
check "sources.list only, security line first" "$(fixture list sources.list "$security_first")" \
  http://ftp.example.com/debian
check "one-line entry with options" "$(fixture options sources.list "$options")" \
  http://ftp.example.org/debian
check "sources.list.d/*.list only" "$(fixture dotlist sources.list.d/local.list 'deb http://list.example.org/debian trixie main
')" http://list.example.org/debian
check "both layouts" "$(fixture both sources.list "$security_first" sources.list.d/debian.sources "$debian12")" \
  http://ftp.example.com/debian
check "both layouts, only the second names a mirror" \
  "$(fixture both2 sources.list '# deb http://old.example.org/debian bookworm main
' sources.list.d/a.sources "$security_stanza_first" sources.list.d/debian.sources "$debian12")" \
  http://mirror.example.net/debian
check "empty folder" "$(fixture empty)" http://deb.debian.org/debian
check "no folder at all" "$work/absent" http://deb.debian.org/debian

# A root build whose mmdebstrap fails ends set-up with a line naming it.
if [ "$(id -u)" != 0 ]; then
  echo "SKIP   : setup/mmdebstrap fails: building a root needs root"
elif ! command -v apt-get >/dev/null; then
  echo "SKIP   : setup/mmdebstrap fails: building a root needs apt"
else
  mkdir -p "$work/bin" "$work/cache"
  printf '#!/bin/sh\necho "mmdebstrap: no network" >&2\nexit 1\n' >"$work/bin/mmdebstrap"
  chmod +x "$work/bin/mmdebstrap"
  out=$(PATH="$work/bin:$PATH" VYN_CACHE="$work/cache" VYN_FORCE_ROOT=1 VYN_BUILD="$work/build" \
    "$top/tools/setup" 2>&1)
  code=$?
  if [ "$code" -ne 0 ] && grep -q 'set-up failed: mmdebstrap' <<<"$out"; then
    echo "PASS   : setup/mmdebstrap fails"
  else
    echo "FAIL!  : setup/mmdebstrap fails: exit $code, output:"
    printf '%s\n' "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
fi

[ "$failures" = 0 ]
