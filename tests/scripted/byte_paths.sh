#!/usr/bin/env bash
# Starts the real editor from a program folder whose name holds the byte
# 0xE9 (not UTF-8), as a user whose files have Latin-1 names would:
#  1. the settings beside the program name the last skin, in a folder with
#     such a name too: it is reopened, and the catalogue is found (no error);
#  2. a skin named on the command line with such a name is opened;
#  3. the last skin of the settings is a FIFO: the window still comes up,
#     with an error box that names the file.
# Arguments: the build folder and the source folder.
set -euo pipefail
BUILD_DIR="$1"
SOURCE_DIR="$2"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
PROG="$WORK/prog"$'\xe9'
SKINS="$WORK/skins"$'\xe9'
mkdir "$PROG" "$SKINS"
cp "$BUILD_DIR/bin/pellix-skin-editor" "$BUILD_DIR/bin/tarvik.lst" "$PROG/"
cp "$SOURCE_DIR/resources/sample/"* "$SKINS/"
cp "$SKINS/Sample.Skin" "$SKINS/Caf"$'\xe9'".Skin"
mkfifo "$SKINS/pipe.Skin"

settings() { printf '[Main]\nFileName=%s\n' "$1" > "$PROG/pellix-skin-editor.ini"; }

# Runs the editor with ARGS and writes the main window's title and the
# titles of any error box to OUT. Waits (at most 30 seconds, for a busy
# machine) until the title matches the glob WANT and, when ERROR is 1, an
# error box has been seen; then a second more for boxes that come late.
run() {
  local out="$1" want="$2" error="$3"
  shift 3
  QT_QPA_PLATFORM=xcb timeout 60 bash "$SOURCE_DIR/tests/scripted/support/xvfb.sh" bash -c '
    set -euo pipefail
    out="$1" want="$2" error="$3"
    shift 3
    "$@" &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    : > "$out.errors"
    # Error boxes are noted and answered OK, and the window must then show
    # what is wanted.
    answer() {
      for w in $(xdotool search --onlyvisible --name "^Pellix Skin Editor$" 2>/dev/null || true); do
        xdotool getwindowname "$w" >> "$out.errors"
        xdotool windowfocus --sync "$w"
        xdotool key Return
        sleep 0.3
      done
    }
    title() {
      local main
      main="$(xdotool search --onlyvisible --name "Skin Editor v" 2>/dev/null | head -n 1 || true)"
      if [[ -n "$main" ]]; then xdotool getwindowname "$main"; else echo "(no window)"; fi
    }
    for _ in $(seq 1 300); do
      answer
      # shellcheck disable=SC2053
      [[ "$(title)" == $want && ( "$error" == 0 || -s "$out.errors" ) ]] && break
      sleep 0.1
    done
    sleep 1
    for w in $(xdotool search --onlyvisible --name "^Pellix Skin Editor$" 2>/dev/null || true); do
      xdotool getwindowname "$w" >> "$out.errors"
    done
    title > "$out.title"
  ' run "$out" "$want" "$error" "$@"
}

settings "$SKINS/Sample.Skin"
run "$WORK/last" "*\[Sample.Skin\]" 0 "$PROG/pellix-skin-editor"
settings ""
run "$WORK/argument" "*\[Caf*.Skin\]" 0 "$PROG/pellix-skin-editor" "$SKINS/Caf"$'\xe9'".Skin"
settings "$SKINS/pipe.Skin"
run "$WORK/fifo" "Skin Editor v*" 1 "$PROG/pellix-skin-editor"

for r in last argument fifo; do
  echo "$r: title '$(cat "$WORK/$r.title")', error boxes: $(wc -l < "$WORK/$r.errors")"
done
[[ "$(cat "$WORK/last.title")" == *"[Sample.Skin]" ]] || { echo "the last skin was not reopened" >&2; exit 1; }
[[ ! -s "$WORK/last.errors" ]] || { echo "an error was reported (catalogue not found?)" >&2; exit 1; }
# The title shows the name converted for display: U+FFFD for the byte 0xE9.
[[ "$(cat "$WORK/argument.title")" == *"[Caf"$'\xef\xbf\xbd'".Skin]" ]] ||
  { echo "the command-line skin was not opened" >&2; exit 1; }
[[ ! -s "$WORK/argument.errors" ]] || { echo "an error was reported" >&2; exit 1; }
[[ "$(cat "$WORK/fifo.title")" == "Skin Editor v"* && "$(cat "$WORK/fifo.title")" != *"["* ]] ||
  { echo "the window did not come up, or the FIFO was opened" >&2; exit 1; }
[[ -s "$WORK/fifo.errors" ]] || { echo "the FIFO was not reported" >&2; exit 1; }
