#!/usr/bin/env bash
# Runs one command on a private Xvfb server (a free display number is picked by xvfb-run).
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
