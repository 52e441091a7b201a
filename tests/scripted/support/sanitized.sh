#!/usr/bin/env bash
# Runs one scripted window test against the sanitizer build (build-asan,
# made by scripts/build-asan): the program ends on the first report of
# AddressSanitizer or UndefinedBehaviorSanitizer, and every report goes to
# a file that fails the test, also one the script's own checks would not
# notice. Exits 77 (CTest's skip) when there is no sanitizer build.
# LeakSanitizer is off: the scripts end the program with a signal, so no
# leak check would run, and Qt keeps allocations to the end of a program
# that ends on its own.
# Arguments: the script, the sanitizer build folder, the source folder.
set -euo pipefail
SCRIPT="$1"
BUILD_DIR="$2"
SOURCE_DIR="$3"
if [[ ! -x "$BUILD_DIR/bin/pellix-skin-editor" ]]; then
  echo "no sanitizer build in $BUILD_DIR (scripts/build-asan makes it)"
  exit 77
fi
REPORTS="$(mktemp -d)"
trap 'rm -rf "$REPORTS"' EXIT
export ASAN_OPTIONS="halt_on_error=1:print_stacktrace=1:detect_leaks=0:log_path=$REPORTS/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$REPORTS/ubsan"
status=0
bash "$SCRIPT" "$BUILD_DIR" "$SOURCE_DIR" || status=$?
# A program killed at the script's end may still be writing its report.
sleep 1
if compgen -G "$REPORTS/*" >/dev/null; then
  cat "$REPORTS"/* >&2
  echo "the sanitizers reported the above" >&2
  exit 1
fi
exit "$status"
