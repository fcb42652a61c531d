#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it the way Debian does: the files it must
# carry, lintian (no errors) and the AppStream data. The package is left in OUT for the install test.
# Usage: deb-package.sh BUILD_DIR OUT_DIR VERSION
set -euo pipefail
build="$1" out="$2" version="$3"
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
deb="$out/parvela_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb"; ls "$out"; exit 1; }

tree="$out/tree"
dpkg-deb -x "$deb" "$tree"
missing=0
for f in usr/bin/parvela usr/bin/parvela-tables usr/lib/parvela/parvela \
  usr/share/parvela/Leírás.pdf usr/share/applications/org.parvela.Parvela.desktop \
  usr/share/metainfo/org.parvela.Parvela.metainfo.xml \
  usr/share/man/man1/parvela.1.gz usr/share/man/man1/parvela-tables.1.gz \
  usr/share/doc/parvela/copyright usr/share/doc/parvela/changelog.gz \
  usr/share/icons/hicolor/scalable/apps/parvela.svg; do
  [ -e "$tree/$f" ] || { echo "missing in the package: /$f"; missing=1; }
done
for size in 16 22 24 32 48 64 128; do
  icon="$tree/usr/share/icons/hicolor/${size}x${size}/apps/parvela.png"
  file "$icon" | grep -q "$size x $size" || { echo "icon ${size}x${size} missing or of another size"; missing=1; }
done
[ $missing -eq 0 ]

# Libraries are found by dpkg-shlibdeps, so Qt and ICU must be among the dependencies.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6printsupport6 libicu; do
  grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; exit 1; }
done

appstreamcli validate --strict --no-net "$tree/usr/share/metainfo/org.parvela.Parvela.metainfo.xml"
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || status=$?
cat "$out/lintian.log"
[ $status -eq 0 ] || { echo "lintian found errors"; exit 1; }
echo "package ok: $deb"
