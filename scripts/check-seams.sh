#!/bin/sh
# Fails when program code outside the desktop services reaches the desktop directly (message boxes,
# file and print dialogs, the desktop's URL handler, processes). Those go through ui::services() so
# that tests can script every answer and check every message. Tests and benchmarks may start outside programs
# to judge files, so only the program's own sources (src/, tools/) are checked.
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"
pattern='\bQ(MessageBox|FileDialog|PrintDialog|PageSetupDialog|DesktopServices|Process)\b'
found=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" src tools | grep -v '^src/ui/services/' || true)
if [ -n "$found" ]; then
    echo "Only src/ui/services may use QMessageBox, QFileDialog, QPrintDialog, QPageSetupDialog, QDesktopServices or QProcess:"
    echo "$found"
    exit 1
fi
echo "seams ok"
