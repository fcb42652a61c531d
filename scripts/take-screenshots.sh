#!/bin/sh
# Retakes the screenshots in docs/screens under a window manager (openbox) in a private X session.
# Needs: xvfb dbus-daemon at-spi2-core python3-pyatspi xdotool imagemagick x11-utils openbox, and
# the GUI driver (GUI_DRIVER_DIR, default ../shared/tools/gui beside the repository).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
driver=${GUI_DRIVER_DIR:-$root/../shared/tools/gui}
exec "$driver/gui-session.sh" --screen 1366x768x24 --wm openbox -- /usr/bin/python3 "$root/scripts/take-screenshots.py"
