#!/usr/bin/env bash
# Starts the real editor under a virtual display on a skin of 10,000 items
# (a 100 x 50 grid over the 1500 x 700 sample picture, every catalogue type
# in turn, some lines repeated exactly, some taking the rectangle of the line
# before with their own type, about a quarter with their own LED position),
# selects every item and walks through the view commands in an order that
# crosses them: each fit from each other, the wheel up and down over the
# picture, 100/200/300 %, Preview on and off, each dot style, the names off
# and on. After each command the editor must still run and answer input;
# the pictures the commands give must differ where the commands differ, the
# same view must give the same picture, and the last one must not be blank.
# Arguments: the build folder and the source folder.
set -euo pipefail
BUILD_DIR="$1"
SOURCE_DIR="$2"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp "$BUILD_DIR/bin/pellix-skin-editor" "$BUILD_DIR/bin/tarvik.lst" "$WORK/"
cp "$SOURCE_DIR/resources/sample/Sample.jpg" "$WORK/Walk.jpg"
# An item line: code, max, columns, rows, count, the rectangle in blocks,
# the first sub-item, and optionally the item's own LED rectangle.
awk '
  BEGIN { FS = "[:,]"; n = 0 }
  /^[ \t]*[0-9]+[ \t]*:/ {
    code = $1 + 0
    if (code in seen) next
    seen[code] = 1
    codes[n] = code; max[n] = ($3 == "" ? 1 : $3 + 0)
    w[n] = ($4 == "" ? 1 : $4 + 0); h[n] = ($5 == "" ? 1 : $5 + 0)
    n++
  }
  END {
    print "; Pellix Skin file"
    print "100 50 0 1 50 18 24 10 255 65280"
    for (i = 0; i < 10000; i++) {
      if (i % 10 == 1) { print line; continue }
      t = i % n
      if (i % 10 != 2) {
        x1 = (i * 7) % 96; y1 = (i * 3 + int(i / 100)) % 47
        x2 = x1 + 1 + i % 5; y2 = y1 + 1 + int(i / 5) % 4
      }
      count = w[t] * h[t]; if (count > max[t]) count = max[t]
      line = codes[t] " " max[t] " " w[t] " " h[t] " " count " " x1 " " y1 " " x2 " " y2 " 1"
      if (i % 4 == 0) line = line " " (i % 9) " " (i % 7) " " (4 + i % 11) " " (3 + i % 6)
      print line
    }
  }' "$BUILD_DIR/bin/tarvik.lst" > "$WORK/Walk.Skin"

# The walk. Tool-bar buttons are clicked at their places from the window's
# lower right corner (the bar under the picture: dot style, the fits and
# zooms, Preview with its menu); the shortcuts are pressed where there are
# any. Each step writes "NAME HASH" to steps.txt, HASH being the picture
# area's pixels once the editor has answered.
QT_QPA_PLATFORM=xcb bash "$SOURCE_DIR/tests/scripted/support/xvfb.sh" bash -c '
  set -euo pipefail
  out="$3"
  "$1" "$2" 2> "$out/editor.log" &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  win=""
  for _ in $(seq 1 300); do
    win="$(xdotool search --onlyvisible --name "Skin Editor v.*\[Walk.Skin\]" 2>/dev/null | head -n 1 || true)"
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || { echo "the editor window did not show the skin" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$win")"
  w=$WIDTH h=$HEIGHT bar=$((HEIGHT - 13))

  # Qt sets the window property _NET_WM_USER_TIME when it takes a key or a
  # button from the queue: a new value is the editor answering.
  user_time() { xprop -id "$win" _NET_WM_USER_TIME 2>/dev/null || echo gone; }
  wait_answer() {
    local before="$1" what="$2"
    for _ in $(seq 1 600); do
      kill -0 "$pid" 2>/dev/null || { echo "the editor ended after: $what" >&2; exit 1; }
      [[ "$(user_time)" != "$before" ]] && return 0
      sleep 0.1
    done
    echo "the editor did not answer within 60 seconds after: $what" >&2
    exit 1
  }
  # Runs one command (xdotool arguments), waits until the editor has taken
  # it and, a moment later, a Shift press (by then the repaint it asked for
  # has begun, and the Shift waits for it), then notes the picture.
  step() {
    local name="$1" before
    shift
    before="$(user_time)"
    xdotool "$@"
    wait_answer "$before" "$name"
    sleep 0.3
    before="$(user_time)"
    xdotool key shift
    wait_answer "$before" "$name (then Shift)"
    for _ in 1 2 3 4 5; do
      import -window "$win" "$out/shot.png" 2>/dev/null && break
      sleep 0.5
    done
    echo "$name $(convert "$out/shot.png" -crop "$((w - 300))x$((h - 120))+290+70" +repage -format "%#" info:)" \
      >> "$out/steps.txt"
  }
  click() { echo mousemove --window "$win" "$1" "$2" click "${3:-1}"; }
  fit_all() { step "$1" $(click $((w - 274)) $bar); }
  fit_width() { step "$1" $(click $((w - 248)) $bar); }
  fit_height() { step "$1" $(click $((w - 222)) $bar); }
  zoom() { step "$1" $(click $((w - $2)) $bar); }
  wheel() { step "$1" $(click $((w / 2 + 100)) $((h / 2)) "$2"); }
  # The dot style combo: open it, move in its list, take the entry.
  dot() {
    local name="$1"
    shift
    xdotool $(click $((w - 350)) $bar)
    sleep 0.5
    step "$name" key "$@" Return
  }
  # Show Name, the second entry of the Preview button menu.
  names() {
    xdotool $(click $((w - 7)) $bar)
    sleep 0.5
    step "$1" key Down Down Return
  }

  # Every item selected: the item list first, so that Ctrl+A goes there.
  step list $(click 150 200)
  step select-all key ctrl+a
  # The fits, each from each.
  fit_all fit
  fit_width fit-width
  fit_height fit-height
  fit_all fit
  fit_height fit-height
  fit_width fit-width
  fit_all fit
  # The wheel over the picture: up to 300 % and beyond, down to Fit to All.
  wheel wheel-100 4
  wheel wheel-200 4
  wheel wheel-300 4
  wheel wheel-300-more 4
  wheel wheel-down-200 5
  wheel wheel-down-100 5
  wheel fit 5
  wheel fit-more 5
  # The zooms, from each other and to and from the fits.
  zoom zoom-100 196
  zoom zoom-300 144
  zoom zoom-200 170
  zoom zoom-100 196
  fit_width fit-width
  zoom zoom-300 144
  # Fit to Height keeps the scroll position of the zoom before.
  fit_height fit-height-from-300
  zoom zoom-200 170
  fit_all fit
  # Preview on and off, at a fit, in between a zoom and the wheel.
  step preview key ctrl+p
  zoom preview-300 144
  wheel preview-down-200 5
  fit_width preview-fit-width
  step preview-off-fit-width key ctrl+p
  fit_all fit
  # Each dot style (the list starts at White small dots), at a fit and at 200 %.
  dot dot-none Up
  dot dot-white-small Down
  dot dot-black-small Down
  dot dot-white-big Down
  dot dot-black-big Down
  zoom zoom-200-black-big 170
  dot zoom-200-white-big Up
  dot zoom-200-black-small Up
  dot zoom-200 Up
  dot zoom-200-none Up
  dot zoom-200 Down
  # The names off and on, without and with Preview.
  names zoom-200-no-names
  fit_all fit-no-names
  step preview-no-names key ctrl+p
  names preview
  step fit key ctrl+p
  import -window "$win" "$out/last.png"
' run "$WORK/pellix-skin-editor" "$WORK/Walk.Skin" "$WORK" || {
  status=$?
  cat "$WORK/steps.txt" "$WORK/editor.log" 2>/dev/null || true
  exit "$status"
}

echo "steps: $(wc -l < "$WORK/steps.txt")"
# A failed check lists each step with its picture's hash.
fail() {
  cat "$WORK/steps.txt"
  echo "$1" >&2
  exit 1
}
hash_of() { awk -v n="$1" '$1 == n { print $2 }' "$WORK/steps.txt" | sort -u; }
# The same view gives the same picture each time it is shown.
for name in $(awk '{ print $1 }' "$WORK/steps.txt" | sort -u); do
  (($(hash_of "$name" | wc -l) == 1)) || fail "the view '$name' was painted differently"
done
# Views that differ give different pictures: the commands took effect.
distinct() {
  local hashes=() name
  for name in "$@"; do hashes+=("$(hash_of "$name")"); done
  (($(printf '%s\n' "${hashes[@]}" | sort -u | wc -l) == $#)) ||
    fail "some of these views look the same: $*"
}
distinct fit fit-height zoom-100 zoom-200 zoom-300
distinct fit wheel-100 wheel-200 wheel-300
distinct fit preview
distinct fit dot-none dot-black-small dot-white-big dot-black-big
distinct zoom-200 zoom-200-none zoom-200-black-small zoom-200-white-big zoom-200-black-big zoom-200-no-names
distinct fit fit-no-names preview preview-no-names
[[ "$(hash_of wheel-300)" == "$(hash_of wheel-300-more)" && "$(hash_of fit)" == "$(hash_of fit-more)" ]] ||
  fail "the wheel went beyond 300 % or below Fit to All"
[[ "$(hash_of fit)" == "$(hash_of dot-white-small)" ]] || fail "the dot style did not come back"

colours="$(convert "$WORK/last.png" -crop "900x480+290+70" +repage -format '%k' info:)"
echo "colours in the picture area at the end: $colours"
((colours > 200)) || { echo "the picture area looks blank" >&2; exit 1; }
