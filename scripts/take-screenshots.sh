#!/bin/sh
# Retakes the screenshots in docs/screens under a window manager (openbox) in a private X session.
# Needs: xvfb dbus-daemon at-spi2-core python3-pyatspi xdotool imagemagick x11-utils openbox, and
# the GUI driver (gui.py and gui-session.sh) in the folder named by GUI_DRIVER_DIR.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
driver=${GUI_DRIVER_DIR:?set GUI_DRIVER_DIR to the folder of the GUI driver}
export GUI_DRIVER_DIR="$driver"
exec "$driver/gui-session.sh" --screen 1366x768x24 --wm openbox -- /usr/bin/python3 "$root/scripts/take-screenshots.py"
