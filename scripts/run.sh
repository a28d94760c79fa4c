#!/usr/bin/env bash
# Builds the program and starts it in run/, a working directory holding the shipped word
# database (the settings file Zepta.ini is written there too). Without a display it runs on a
# virtual X server, saves run/screenshot.png once the main window is up, then closes the window
# as a child pressing Esc would.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"

workdir="$root/run"
mkdir -p "$workdir"
cp "$root/build/wordinfo.mdb" "$workdir/wordinfo.mdb"
cd "$workdir"
program="$root/build/app/Korvello"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/scripts/headless-session.sh" "$program" "$workdir/screenshot.png"
