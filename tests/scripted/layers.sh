#!/usr/bin/env bash
# The folders are layers: a folder includes only from itself and from the
# layers below it (docs/architecture.md draws them). Lists every include of
# the program's code that reaches up, and fails when there is one.
# Arguments: the build folder (unused) and the source folder.
set -euo pipefail
SOURCE_DIR="$2"
cd "$SOURCE_DIR"

# folder: the folders it may include from, itself first.
declare -A allowed=(
  [tools]="tools"
  [platform]="platform tools"
  [window_tools]="window_tools platform tools"
  [editor/model]="editor/model tools"
  [editor/widgets]="editor/widgets editor/model window_tools platform tools"
  [about]="about window_tools platform tools"
  [editor]="editor editor/widgets editor/model about window_tools platform tools"
  [app]="app editor editor/widgets editor/model about window_tools platform tools"
)

status=0
for folder in "${!allowed[@]}"; do
  [[ -d "$folder" ]] || continue
  for file in "$folder"/*.cpp "$folder"/*.h; do
    [[ -e "$file" ]] || continue
    while IFS= read -r line; do
      included="${line#*\"}"
      included="${included%%\"*}"
      from="${included%/*}"
      ok=0
      for layer in ${allowed[$folder]}; do
        [[ "$from" == "$layer" ]] && ok=1
      done
      if ((ok == 0)); then
        echo "$file includes $included, which is not below $folder"
        status=1
      fi
    done < <(grep -E '^#include "' "$file" || true)
  done
done
((status == 0)) && echo "layers: every include stays within its layer or below"
exit "$status"
