#!/usr/bin/env bash
# Runs a command under a virtual display of 1400 x 800 pixels, as
# `xvfb-run -a` does, but only once the display answers. The display's
# number is picked at random from a wide range rather than from 99 on: a
# number whose server has just ended can still be held by its socket for a
# moment, and a server started on it then fails to listen. A display that
# does not answer within 15 seconds (so, or a server slow to start on a
# loaded machine) is given up for another number, up to three times,
# before the command is run: it would only fail to connect.
# Usage: xvfb.sh COMMAND [ARG...]
set -uo pipefail
readonly kNoDisplay=117
for _ in 1 2 3; do
  xvfb-run -a -n "$((RANDOM % 400 + 100))" -s "-screen 0 1400x800x24" bash -c '
    for _ in $(seq 1 150); do
      xdpyinfo >/dev/null 2>&1 && exec "$@"
      sleep 0.1
    done
    exit '"$kNoDisplay" xvfb "$@"
  status=$?
  [[ $status -ne $kNoDisplay ]] && exit "$status"
  echo "xvfb.sh: the virtual display did not answer; trying another" >&2
done
echo "xvfb.sh: no virtual display answered" >&2
exit 1
