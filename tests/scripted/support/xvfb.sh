#!/usr/bin/env bash
# Runs a command under a virtual display of 1400 x 800 pixels, as
# `xvfb-run -a` does, but only once the display answers. The display's
# number is picked at random from a wide range rather than from 99 on: a
# number whose server has just ended can still be held by its socket for a
# moment, and a server started on it then fails to listen while the
# command already runs, which cannot connect.
# Usage: xvfb.sh COMMAND [ARG...]
set -euo pipefail
exec xvfb-run -a -n "$((RANDOM % 400 + 100))" -s "-screen 0 1400x800x24" bash -c '
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  exec "$@"' xvfb "$@"
