#!/bin/sh
# The shipped DLLs hold no test driver: no code that answers a dialog on its
# own. Every object of the driver (qv_test_driver) keeps a marker text, and
# the robot the names of its private messages, in the module it is linked
# into, with or without debug information; the driver's class and function
# names show in builds with symbols. None may be found in a DLL. A program
# that links the driver must show every marker, so that a search that finds
# nothing is seen to be able to find something.
#
#   shipped_dlls_check.sh --dlls DLL... --linked PROGRAM...
set -eu

# Texts that the driver's objects put into the module's data.
DATA_MARKERS='qv-test-driver: dialog hooks
qv-test-driver: user robot
qv-test-driver: open-file answer
QvRunModalDriver
QvQueuedClick
QvQueuedMouseMove'
# Names from its symbols and debug information, when the build keeps them.
NAME_MARKERS='OpenFileAnswer
DriverHooks
Win32Robot
SetModalDriver
UserRobot'

dlls=""
linked=""
list=""
for arg in "$@"; do
  case "$arg" in
    --dlls) list=dlls ;;
    --linked) list=linked ;;
    *)
      [ -f "$arg" ] || { echo "no such file: $arg" >&2; exit 2; }
      case "$list" in
        dlls) dlls="$dlls $arg" ;;
        linked) linked="$linked $arg" ;;
        *) echo "usage: $0 --dlls DLL... --linked PROGRAM..." >&2; exit 2 ;;
      esac ;;
  esac
done
[ -n "$dlls" ] && [ -n "$linked" ] || { echo "usage: $0 --dlls DLL... --linked PROGRAM..." >&2; exit 2; }

failed=0
for program in $linked; do
  missing=$(printf '%s\n' "$DATA_MARKERS" | while IFS= read -r marker; do
    grep -q -a -F -e "$marker" "$program" || printf ' "%s"' "$marker"
  done)
  if [ -n "$missing" ]; then
    echo "$(basename "$program") links the test driver, but lacks its markers:$missing" >&2
    failed=1
  fi
done
for dll in $dlls; do
  found=$(printf '%s\n%s\n' "$DATA_MARKERS" "$NAME_MARKERS" | while IFS= read -r marker; do
    grep -q -a -F -e "$marker" "$dll" && printf ' "%s"' "$marker"
  done || true)
  if [ -n "$found" ]; then
    echo "$(basename "$dll") holds the test driver:$found" >&2
    failed=1
  else
    echo "$(basename "$dll"): no test driver"
  fi
done
exit $failed
