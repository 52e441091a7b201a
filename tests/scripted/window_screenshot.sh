#!/usr/bin/env bash
# Starts the real editor under a virtual display on the sample skin, takes a
# screenshot of its window and checks that the skin is shown: the window
# title names the skin and the picture is not blank.
# Arguments: the build folder and the source folder.
set -euo pipefail
BUILD_DIR="$1"
SOURCE_DIR="$2"
APP="$BUILD_DIR/bin/pellix-skin-editor"
SKIN="$SOURCE_DIR/resources/sample/Sample.Skin"

# A program folder of its own, so that the settings file of this run
# touches nothing else.
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp "$APP" "$WORK/"
cp "$BUILD_DIR/bin/tarvik.lst" "$WORK/"

# The tests run with the offscreen platform; this one needs the real display.
QT_QPA_PLATFORM=xcb bash "$SOURCE_DIR/tests/scripted/support/xvfb.sh" bash -c '
  set -euo pipefail
  "$1" "$2" &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  # The window shown with the skin: up to 30 seconds on a busy machine.
  win=""
  for _ in $(seq 1 300); do
    win="$(xdotool search --onlyvisible --name "Skin Editor v.*\[" 2>/dev/null | head -n 1 || true)"
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  if [[ -z "$win" ]]; then
    win="$(xdotool search --onlyvisible --name "Skin Editor" 2>/dev/null | head -n 1 || true)"
  fi
  if [[ -z "$win" ]]; then echo "the editor window did not appear" >&2; exit 1; fi
  sleep 1.5
  xdotool getwindowname "$win" > "$3/title.txt"
  # A window still being drawn can refuse to be read: a few tries.
  for _ in 1 2 3 4 5; do
    import -window "$win" "$3/shot.png" 2>/dev/null && break
    sleep 0.5
  done
  [[ -s "$3/shot.png" ]] || import -window "$win" "$3/shot.png"
' run "$WORK/pellix-skin-editor" "$SKIN" "$WORK"

title="$(cat "$WORK/title.txt")"
echo "title: $title"
[[ "$title" == *"[Sample.Skin]"* ]] || { echo "the title does not name the sample skin" >&2; exit 1; }

size="$(identify -format '%w %h' "$WORK/shot.png")"
read -r w h <<< "$size"
echo "screenshot: ${w}x${h}"
(( w >= 1100 && h >= 400 )) || { echo "the window is too small" >&2; exit 1; }

# The picture area (right of the left panel, below the property bar) shows
# the sample picture: many colours, not one flat fill.
colours="$(convert "$WORK/shot.png" -crop "$((w - 300))x$((h - 120))+290+70" +repage -format '%k' info:)"
echo "colours in the picture area: $colours"
(( colours > 200 )) || { echo "the picture area looks blank" >&2; exit 1; }
