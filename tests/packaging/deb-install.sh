#!/usr/bin/env bash
# Installs the package deb-package.sh made into this machine with apt, starts the installed program
# headless to its main window and back out, runs the installed parvela-tables, and removes it all
# again: the package and any package apt had to bring along for it.
# It changes the machine for its run, so it only runs where that is wanted: as root with
# PARVELA_INSTALL_TEST=1 (.ci/run sets it). Elsewhere it is skipped (exit 77).
# Usage: deb-install.sh PACKAGE_DIR VERSION
set -euo pipefail
dir="$1" version="$2"
deb="$(readlink -f "$dir/parvela_${version}_amd64.deb")"
skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "${PARVELA_INSTALL_TEST:-}" = 1 ] || skip "installs into this machine; set PARVELA_INSTALL_TEST=1 to allow it"
[ "$(id -u)" -eq 0 ] || skip "installing needs root"
if dpkg-query -W -f='${Status}' parvela 2>/dev/null | grep -q "install ok"; then
  skip "parvela is installed on this machine already; the test leaves that installation alone"
fi

apt=(apt-get -y -q -o DPkg::Lock::Timeout=300 --no-install-recommends)
# What apt would add besides the package, so exactly that is removed afterwards.
mapfile -t extra < <(apt-get -s -q --no-install-recommends install "$deb" 2>/dev/null |
  awk '$1 == "Inst" && $2 != "parvela" { print $2 }')
work="$(mktemp -d)"
cleanup() {
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge parvela "${extra[@]}" >"$work/purge.log" 2>&1 ||
    cat "$work/purge.log"
  rm -rf "$work"
}
trap cleanup EXIT
[ ${#extra[@]} -eq 0 ] || echo "apt brings along (removed afterwards): ${extra[*]}"
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  exit 1
}

# The installed program makes its data folder in the user's home on the first start.
home="$work/home"
mkdir -p "$home"
status=0
HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" LANG=C.UTF-8 \
  timeout 120 /usr/bin/parvela --quit-when-ready >"$work/parvela.log" 2>&1 || status=$?
[ $status -eq 0 ] || { cat "$work/parvela.log"; echo "the installed program ended with $status"; exit 1; }
for f in Config.DBF Base/Ikt.dbf Leírás.pdf; do
  [ -f "$home/Parvela/$f" ] || { echo "the first start did not make ~/Parvela/$f"; ls "$home/Parvela"; exit 1; }
done

got="$(/usr/bin/parvela-tables --version)"
[ "$got" = "parvela-tables $version" ] || { echo "parvela-tables --version said: $got"; exit 1; }

trap - EXIT
cleanup
for f in /usr/bin/parvela /usr/bin/parvela-tables /usr/lib/parvela /usr/share/parvela; do
  [ ! -e "$f" ] || { echo "$f is still there after the removal"; exit 1; }
done
! dpkg-query -W -f='${Status}' parvela 2>/dev/null | grep -q "install ok" || { echo "parvela is still installed"; exit 1; }
echo "installed, started and removed"
