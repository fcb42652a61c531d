#!/usr/bin/env bash
# Installs the Debian 12 packages Parvela needs to build, run and test, skipping those already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config clang clang-format
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-image-formats-plugins qt6-translations-l10n fonts-dejavu-core
  libicu-dev libxxhash-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-dbfread python3-dbf sqlite3 poppler-utils xvfb xauth rst2pdf
  libsane-dev libsane1 sane-utils libleptonica-dev libjpeg62-turbo-dev libqpdf-dev qpdf imagemagick
  libzip-dev p7zip-full libdbd-xbase-perl libssl-dev
  libxapian-dev libpoppler-cpp-dev libtesseract-dev tesseract-ocr-hun tesseract-ocr-eng
  libzxing-dev zbar-tools libgmime-3.0-dev
  dpkg-dev file lintian appstream cups cups-client printer-driver-cups-pdf ghostscript
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
