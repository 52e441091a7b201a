#!/usr/bin/env bash
# Starts the real editor under a virtual display on the sample skin, runs
# the Skin files command twice with its shortcut and checks the list
# window: its caption as given, its place beside the main window, and that
# the second run hides it.
# Arguments: the build folder and the source folder.
set -euo pipefail
BUILD_DIR="$1"
SOURCE_DIR="$2"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp "$BUILD_DIR/bin/pellix-skin-editor" "$BUILD_DIR/bin/tarvik.lst" "$WORK/"
mkdir "$WORK/skins"
cp "$SOURCE_DIR/resources/sample/"* "$WORK/skins/"

QT_QPA_PLATFORM=xcb bash "$SOURCE_DIR/tests/scripted/support/xvfb.sh" bash -c '
  set -euo pipefail
  "$1" "$2" &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  # Up to 30 seconds, for a busy machine.
  find_window() {
    for _ in $(seq 1 300); do
      xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 && return 0
      sleep 0.1
    done
    return 1
  }
  main="$(find_window "Skin Editor v.*\[")" || { echo "the editor window did not show the skin" >&2; exit 1; }
  xdotool windowmove --sync "$main" 400 100
  sleep 1
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+f
  list="$(find_window "Skin files")" || { echo "the file list window did not appear" >&2; exit 1; }
  sleep 0.5
  xdotool getwindowname "$main" > "$3/main-title.txt"
  xdotool getwindowname "$list" > "$3/list-title.txt"
  xdotool getwindowgeometry --shell "$main" > "$3/main-geometry.txt"
  xdotool getwindowgeometry --shell "$list" > "$3/list-geometry.txt"
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+f
  sleep 0.5
  xdotool search --onlyvisible --name "Skin files" > "$3/after-second.txt" || true
' run "$WORK/pellix-skin-editor" "$WORK/skins/Sample.Skin" "$WORK"

main_title="$(cat "$WORK/main-title.txt")"
list_title="$(cat "$WORK/list-title.txt")"
echo "titles: '$main_title', '$list_title'"
[[ "$main_title" == *"[Sample.Skin]" ]] || { echo "the main window caption has more than its own text" >&2; exit 1; }
[[ "$list_title" == " Skin files" ]] || { echo "the file list caption is not ' Skin files'" >&2; exit 1; }

read_geometry() { (source "$1"; echo "$X $Y $WIDTH $HEIGHT"); }
read -r mx my mw mh <<< "$(read_geometry "$WORK/main-geometry.txt")"
read -r lx ly lw lh <<< "$(read_geometry "$WORK/list-geometry.txt")"
echo "main: $mx,$my ${mw}x$mh  list: $lx,$ly ${lw}x$lh"
(( ly == my + 80 && lh == mh - 80 )) || { echo "the list window is not 80 pixels below the main window's top" >&2; exit 1; }
(( lx + lw == mx - 4 || (lx == 0 && lx + lw < mx) )) || { echo "the list window is not beside the main window" >&2; exit 1; }

[[ ! -s "$WORK/after-second.txt" ]] || { echo "the second run did not hide the list window" >&2; exit 1; }
