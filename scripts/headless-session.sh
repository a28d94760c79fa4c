#!/usr/bin/env bash
# Inside a virtual X server: start the program, wait for its main window, take a screenshot,
# then press Esc in the window and wait for the program to end.
set -uo pipefail
program=$1
shot=$2
"$program" &
pid=$!
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --name "Korvello2.0" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$win" ]; then
  echo "The main window did not appear." >&2
  import -window root "$shot" 2>/dev/null || true
  kill "$pid" 2>/dev/null
  wait "$pid"
  exit 1
fi
sleep ${KORVELLO_SHOT_DELAY:-2}
import -window root "$shot"
echo "Main window is up; screenshot saved to $shot"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win" 2>/dev/null || true
xdotool key --window "$win" Escape
wait "$pid"
code=$?
echo "The program ended with exit code $code."
[ -f Zepta.ini ] && { echo "Zepta.ini:"; cat Zepta.ini; }
exit $code
