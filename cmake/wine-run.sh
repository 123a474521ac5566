#!/usr/bin/env bash
# Runs a Windows program under Wine with the build's private prefix. The
# caller (run.sh) exports WINEPREFIX and DISPLAY; defaults keep a bare ctest
# run working too.
#
# A test that shows real dialogs asks ctest for one "display" (a resource
# group): run.sh gives ctest one display per Wine prefix, each its own Xvfb
# and Wine server (QV_DISPLAY_<id>, QV_WINEPREFIX_<id>), so that such
# programs run in parallel without taking the focus from each other.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree=;mshtml="}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-qvdlgefx}
command=(wine "$@")
if [[ ${CTEST_RESOURCE_GROUP_0_DISPLAY:-} =~ id:([A-Za-z0-9_]+) ]]; then
  slot=${BASH_REMATCH[1]}
  display_var=QV_DISPLAY_$slot prefix_var=QV_WINEPREFIX_$slot
  [ -n "${!display_var:-}" ] && export DISPLAY=${!display_var}
  [ -n "${!prefix_var:-}" ] && export WINEPREFIX=${!prefix_var}
elif [ -n "${QV_NEEDS_DISPLAY:-}" ]; then
  # A plain "ctest -j": no displays handed out, so such programs take turns
  # on the one display.
  mkdir -p "$WINEPREFIX"
  command=(flock -o "$WINEPREFIX/.qv-display-lock" wine "$@")
fi
# The program's output goes through a file, not straight to ctest's pipe: a
# Wine process that the program starts (the desktop, a service) may outlive
# it and would hold the pipe open, and ctest would wait for it.
output=$(mktemp "${TMPDIR:-/tmp}/qv-wine-run.XXXXXX")
"${command[@]}" </dev/null >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
exit $status
