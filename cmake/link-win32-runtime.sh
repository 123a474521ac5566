#!/usr/bin/env bash
# Link launcher: runs the link command with the Win32 threads variant of the
# MinGW-w64 compiler driver, so that the module gets the libstdc++ and libgcc
# built without winpthreads. Objects compiled by the posix driver link
# unchanged as long as they use no std::thread, std::mutex or thread_local.
args=()
for a in "$@"; do
  case "$a" in
    *-w64-mingw32-g++-posix) a=${a%-posix}-win32 ;;
    *-w64-mingw32-gcc-posix) a=${a%-posix}-win32 ;;
  esac
  args+=("$a")
done
exec "${args[@]}"
