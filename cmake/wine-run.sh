#!/usr/bin/env bash
# Runs a Windows program under Wine with the build's private prefix. The
# caller (run.sh) exports WINEPREFIX and DISPLAY; defaults keep a bare ctest
# run working too.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree=;mshtml="}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-qvdlgefx}
exec wine "$@"
