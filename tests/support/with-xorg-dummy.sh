#!/usr/bin/env bash
# Runs one command on a private Xorg server with the dummy video driver, whose output RandR can
# switch to any listed mode and to new ones of any size (Xvfb's only below its starting size). The server gets a generated configuration,
# a free display number and its own access cookie, all in a temporary directory, and is stopped
# when the command ends; the command's exit status is returned. The command finds DISPLAY and
# XAUTHORITY set for that server, and KORVELLO_XORG_DUMMY=1.
#
# Where the server cannot start (not installed, not root, no console), the command still runs,
# without a display, with KORVELLO_XORG_DUMMY_SKIP set to the reason and QT_QPA_PLATFORM=offscreen,
# so that tests skip with that reason instead of failing.
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 command [arguments...]" >&2
  exit 2
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvello-xorg.XXXXXX") || exit 1
server_pid=""

stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=""
  fi
}
trap 'stop_server; rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM

run_without_server() {
  echo "with-xorg-dummy: $1; running without a display" >&2
  export KORVELLO_XORG_DUMMY_SKIP="$1"
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY XAUTHORITY KORVELLO_XORG_DUMMY
  "${@:2}"
  exit $?
}

xorg=/usr/lib/xorg/Xorg
[ -x "$xorg" ] || xorg=$(command -v Xorg || true)
if [ -z "$xorg" ] || [ ! -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
  run_without_server "Xorg with the dummy driver is not installed (xserver-xorg-core, xserver-xorg-video-dummy)" "$@"
fi
if [ "$(id -u)" -ne 0 ]; then
  # Xorg reads a configuration file named on the command line only when started by root.
  run_without_server "Xorg must be started as root to use a generated configuration" "$@"
fi

# Standard VESA and CEA timings, so that RandR lists these sizes (the driver adds more of its own).
cat >"$tmp/xorg.conf" <<'EOF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Module"
  Disable "glx"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 65.000 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "800x600" 40.000 800 840 968 1056 600 601 605 628 +hsync +vsync
  Modeline "1280x1024" 108.000 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
  Modeline "1280x720" 74.250 1280 1390 1430 1650 720 725 730 750 +hsync +vsync
  Modeline "640x480" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768" "800x600" "1280x1024" "1280x720" "640x480"
  EndSubSection
EndSection
EOF
# A directory of our own, so that the system's snippets do not apply; Xorg skips an empty one.
mkdir "$tmp/xorg.conf.d"
echo "# nothing to add" >"$tmp/xorg.conf.d/00-none.conf"

export XAUTHORITY="$tmp/Xauthority"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')

# Free display numbers from 90 on; a number another server takes meanwhile is skipped.
started=""
for display in $(seq 90 189); do
  [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ] && continue
  : >"$tmp/displayfd"
  xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie" 2>/dev/null
  # -sharevts: stay on the active console instead of taking one; -novtswitch: never switch.
  "$xorg" ":$display" -displayfd 3 -noreset -nolisten tcp -sharevts -novtswitch \
    -auth "$XAUTHORITY" +extension RANDR \
    -config "$tmp/xorg.conf" -configdir "$tmp/xorg.conf.d" -logfile "$tmp/Xorg.log" \
    3>"$tmp/displayfd" >"$tmp/Xorg.out" 2>&1 &
  server_pid=$!
  # The server writes its display number to -displayfd once it accepts connections.
  for _ in $(seq 300); do
    [ -s "$tmp/displayfd" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$tmp/displayfd" ]; then
    started=$display
    break
  fi
  stop_server
  # Another server took the number in the meantime: try the next one.
  if ! grep -qE "already (active|running)" "$tmp/Xorg.out" "$tmp/Xorg.log" 2>/dev/null; then
    echo "with-xorg-dummy: the server's log:" >&2
    tail -n 20 "$tmp/Xorg.log" >&2 2>/dev/null || tail -n 20 "$tmp/Xorg.out" >&2
    run_without_server "Xorg with the dummy driver did not start (log above)" "$@"
  fi
done
[ -n "$started" ] || run_without_server "no free display number for Xorg" "$@"

export DISPLAY=":$started"
export KORVELLO_XORG_DUMMY=1
"$@"
status=$?
exit $status
