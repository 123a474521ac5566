#!/usr/bin/env bash
# Set-up, build, tests and demo of the effects dialog library.
#
#   ./run.sh demo [DIALOG] [OPTIONS]   build for Windows and run the demo under Wine (--arch 64: the 64-bit DLLs)
#   ./run.sh test                      build and run every test (native, then Win32 under Wine)
#   ./run.sh sanitize                  native tests with AddressSanitizer and UBSan
#   ./run.sh bench [NAME]              the benchmarks (native and under Wine), or only NAME_bench
#   ./run.sh robust                    the robustness suite, full length (see cmd_robust)
#   ./run.sh package                   the installable package as build/QVDLGEFX14N.zip (64-bit: -x64.zip)
#   ./run.sh gallery                   renders the dialogs and contact sheets into docs/gallery
#
# Missing Debian packages are installed first (checked with dpkg -s, so a warm
# run installs nothing). Every process this script starts (Xvfb, the Wine
# server of its private prefix) is stopped when it ends.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=${QV_BUILD_DIR:-$ROOT/build}
JOBS=${QV_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

log() { printf '== %s\n' "$*" >&2; }

# ---- packages ---------------------------------------------------------------

NATIVE_PACKAGES=(cmake make g++ googletest libgtest-dev libgmock-dev libbenchmark-dev libstb-dev)
# fonts-wine: "MS Sans Serif" and "Tahoma", which the dialogs are laid out
# with; a plain install (no recommends) leaves them out.
WIN32_PACKAGES=(g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev wine wine32:i386 xvfb fonts-wine)
# The same family as 64-bit DLLs (build/win64), run by 64-bit Wine.
WIN64_PACKAGES=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev wine64)
# Only for ./run.sh robust: clang's libFuzzer with its sanitizer runtimes.
ROBUST_PACKAGES=(clang libclang-rt-14-dev)
# For the package and its test: llvm-dlltool makes the import libraries of
# Microsoft's linker; clang and lld-link build the test's client in that ABI.
PACKAGE_PACKAGES=(llvm clang lld)
# For the gallery and its test: ImageMagick writes and reads the PNG files
# (the labels are drawn with GDI under Wine, so it needs no fonts of its own).
GALLERY_PACKAGES=(imagemagick)

missing_packages() {
  local p
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || printf '%s\n' "$p"
  done
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  log "installing: $(echo $missing)"
  if printf '%s\n' $missing | grep -q ':i386$'; then
    dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
  fi
  # Another apt client on the machine may hold the lock for a while: wait for it.
  as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive as_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends $missing >/dev/null
}

# ---- builds -----------------------------------------------------------------

# The cmake arguments of each build directory.
build_arguments() {
  case "$(basename "$1")" in
    win32) echo "-DCMAKE_TOOLCHAIN_FILE=$ROOT/cmake/mingw-i686.cmake" ;;
    win64) echo "-DCMAKE_TOOLCHAIN_FILE=$ROOT/cmake/mingw-x86_64.cmake" ;;
    sanitize) echo "-DQV_SANITIZE=ON" ;;
  esac
}

configure_and_build() {  # dir, [targets...]: only these, else everything
  local dir=$1; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    # shellcheck disable=SC2046
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(build_arguments "$dir") >/dev/null
  fi
  local targets=() t
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$JOBS" "${targets[@]}"
}

build_native() { ensure_packages "${NATIVE_PACKAGES[@]}"; configure_and_build "$BUILD/native"; }
build_sanitize() { ensure_packages "${NATIVE_PACKAGES[@]}"; configure_and_build "$BUILD/sanitize"; }
build_win32() {  # [targets...]: only these, else everything
  ensure_packages "${NATIVE_PACKAGES[@]}" "${WIN32_PACKAGES[@]}"
  configure_and_build "$BUILD/win32" "$@"
}
build_win64() {  # [targets...]: only these, else everything
  ensure_packages "${NATIVE_PACKAGES[@]}" "${WIN32_PACKAGES[@]}" "${WIN64_PACKAGES[@]}"
  configure_and_build "$BUILD/win64" "$@"
}

# ---- Wine and a display -----------------------------------------------------

# Which build the Wine functions below serve: build/win32 with the 32-bit
# prefixes (build/wineprefix...), or after use_win64 build/win64 with 64-bit
# prefixes of their own (build/wineprefix64...), which run its 64-bit programs.
WINE_BUILD=win32 WINE_SUFFIX=""
use_win64() { WINE_BUILD=win64 WINE_SUFFIX=64; export QV_WINEARCH=win64; }

XVFB_PIDS=()
PREFIX_JOBS=()    # Wine prefixes being made in the background
WINE_PREFIXES=()  # prefixes whose Wine server this script started

cleanup() {
  local prefix pid
  for pid in "${PREFIX_JOBS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for prefix in "${WINE_PREFIXES[@]}"; do
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  done
  for pid in "${XVFB_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

# An Xvfb of our own on a free display; its name in REPLY.
start_xvfb() {
  local n
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  local pid=$!
  XVFB_PIDS+=("$pid")
  local i
  for i in $(seq 1 50); do
    if [ -e "/tmp/.X11-unix/X$n" ]; then REPLY=":$n"; return 0; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  log "Xvfb did not start on :$n"
  return 1
}

start_display() {
  if [ -n "${DISPLAY:-}" ] && [ -z "${QV_FORCE_XVFB:-}" ]; then return 0; fi
  start_xvfb
  export DISPLAY=$REPLY
}

# Makes the prefix (when it is not there yet) as the tests need it and keeps
# its Wine server running; DISPLAY and WINEPREFIX are set by the caller.
prepare_prefix() {
  mkdir -p "$BUILD"
  local arch=${QV_WINEARCH:-win32}
  if [ -f "$WINEPREFIX/system.reg" ] && ! grep -q "^#arch=$arch\$" "$WINEPREFIX/system.reg"; then
    # Made for the other family (or by a 32-bit-only Wine): it cannot run these programs.
    log "the Wine prefix $WINEPREFIX is not a $arch prefix: making it again"
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log "making the Wine prefix $WINEPREFIX"
    # With 64-bit Wine installed a new prefix would be a 64-bit one: the
    # 32-bit tests keep their 32-bit prefixes (QV_WINEARCH win64 for the others).
    WINEARCH=$arch wineboot -i >/dev/null 2>&1
  fi
  if [ ! -f "$WINEPREFIX/.qv-unmanaged" ]; then
    # Without a window manager Wine waits for one at every window it closes;
    # an unmanaged X driver closes dialogs at once.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    touch "$WINEPREFIX/.qv-unmanaged"
  fi
  if [ ! -f "$WINEPREFIX/.qv-no-crash-dialog" ]; then
    # A program that crashes would otherwise wait for someone to close Wine's
    # crash dialog, and its test would hang instead of failing.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    touch "$WINEPREFIX/.qv-no-crash-dialog"
  fi
  if [ ! -f "$WINEPREFIX/.qv-open-mru" ]; then
    # This Wine's open-file dialog leaks a registry key at every opening while
    # its list of last folders has no MRUList value, as in a new prefix until a
    # file is first chosen: robust_cycles would count those keys as handles the
    # file dialog library holds. An empty list is what Windows starts with.
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\ComDlg32\LastVisitedMRU' \
      /v MRUList /d '' /f >/dev/null 2>&1
    touch "$WINEPREFIX/.qv-open-mru"
  fi
  install_wine_fonts
  wineserver -p >/dev/null 2>&1 || true
  WINE_PREFIXES+=("$WINEPREFIX")
  # The first Wine process of a server starts Wine's background services, which
  # keep its output open: start them here, detached from ctest's pipes, or
  # ctest waits for them after the first test program has finished.
  wineboot >/dev/null 2>&1 </dev/null || true
}

start_wine() {  # [prefix]: another prefix than the main one
  export WINEPREFIX=${1:-$BUILD/wineprefix$WINE_SUFFIX}
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  prepare_prefix
}

# Displays for the test programs that show dialogs: display 0 is DISPLAY with
# the prefix of start_wine, each further one an Xvfb and a prefix of its own
# (a Wine server each, so that no two programs share a focus). Writes the
# ctest resource file that hands them out (cmake/wine-run.sh reads which
# one a test got) and exports QV_DISPLAY_<n> and QV_WINEPREFIX_<n>. The
# prefixes are made in the background (PREFIX_JOBS), e.g. while the Win32
# build runs; finish_test_displays waits for them and checks each.
# Called again for the 64-bit tier (use_win64), it keeps the displays and
# gives them the prefixes build/wineprefix64 and build/wineprefix64-N.
DISPLAY_COUNT=${QV_DISPLAYS:-$(( JOBS < 3 ? JOBS : 3 ))}
start_test_displays() {
  start_display
  export WINEPREFIX=$BUILD/wineprefix$WINE_SUFFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
  local n entries="" display prefix display_var
  for n in $(seq 0 $(( DISPLAY_COUNT - 1 ))); do
    display=$DISPLAY prefix=$WINEPREFIX
    if [ "$n" -gt 0 ]; then
      display_var=QV_DISPLAY_$n
      if [ -n "${!display_var:-}" ]; then display=${!display_var}; else start_xvfb; display=$REPLY; fi
      prefix=$BUILD/wineprefix$WINE_SUFFIX-$n
    fi
    export "QV_DISPLAY_$n=$display" "QV_WINEPREFIX_$n=$prefix"
    WINE_PREFIXES+=("$prefix")
    (export DISPLAY=$display WINEPREFIX=$prefix; prepare_prefix) </dev/null &
    PREFIX_JOBS+=($!)
    entries+="${entries:+, }{\"id\": \"$n\", \"slots\": 1}"
  done
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": [%s]}]}\n' "$entries" >"$BUILD/displays.json"
}

finish_test_displays() {
  local job n
  for job in "${PREFIX_JOBS[@]}"; do wait "$job"; done
  PREFIX_JOBS=()
  for n in $(seq 0 $(( DISPLAY_COUNT - 1 ))); do
    local display_var=QV_DISPLAY_$n prefix_var=QV_WINEPREFIX_$n
    (export DISPLAY=${!display_var} WINEPREFIX=${!prefix_var}; check_wine_environment) || return 1
  done
}

# This Wine finds fonts only in the prefix's C:\windows\Fonts and through
# fontconfig, not in fonts-wine's directory: without a copy, "MS Sans Serif"
# and "Tahoma" fall back to another face and every dialog changes size.
WINE_FONTS=/usr/share/wine/fonts

install_wine_fonts() {
  if [ ! -d "$WINE_FONTS" ]; then
    log "Wine's fonts are missing ($WINE_FONTS, package fonts-wine): dialogs get other fonts and sizes"
    return 0
  fi
  local target=$WINEPREFIX/drive_c/windows/Fonts f
  mkdir -p "$target"
  for f in "$WINE_FONTS"/*; do
    [ -e "$target/${f##*/}" ] || cp "$f" "$target/"
  done
}

# Fails with a clear message when the prefix does not give the dialogs the
# fonts and base units the layout and its tests expect.
check_wine_environment() {
  # Into a file, not a pipe: a Wine process may leave a service holding a pipe open.
  local out=$BUILD/wine-environment.txt
  if ! (cd "$BUILD/$WINE_BUILD/bin" && wine ./wine_environment_check.exe </dev/null >"$out" 2>&1); then
    cat "$out" >&2
    log "the Wine prefix $WINEPREFIX is not the environment the dialogs are laid out for (see above);"
    log "delete it to have it made again, or fix its fonts"
    return 1
  fi
  sed -n 1p "$out" >&2
}

# The keyboard, accessibility and layout scenarios at 120 and 144 pixels per
# inch, each in a Wine prefix of its own set to that (LogPixels), started and
# stopped here. The main prefix stays at 96, which the other tests expect.
DPI_SCENARIOS='DpiScenario.*:KeyboardScenario.*:AccessibilityScenario.*:TextFitScenario.*'

run_dpi_scenarios() {
  local dpi failed=0
  for dpi in 120 144; do
    log "dialogs at $dpi pixels per inch"
    (
      start_wine "$BUILD/wineprefix$WINE_SUFFIX-dpi$dpi"
      if [ ! -f "$WINEPREFIX/.qv-dpi" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        wineserver -k >/dev/null 2>&1 || true  # the setting counts from the next start
        touch "$WINEPREFIX/.qv-dpi"
        wineserver -p >/dev/null 2>&1 || true
        wineboot >/dev/null 2>&1 </dev/null || true
      fi
      status=0
      (cd "$BUILD/$WINE_BUILD/bin" && QV_PIXELS_PER_INCH=$dpi wine ./dialog_scenarios.exe --gtest_filter="$DPI_SCENARIOS" </dev/null) ||
        status=1
      wineserver -k >/dev/null 2>&1 || true
      exit $status
    ) && TESTS_PASSED=$((TESTS_PASSED + 1)) || { failed=1; TESTS_FAILED=$((TESTS_FAILED + 1)); }
  done
  return $failed
}

# ---- commands ---------------------------------------------------------------

# Test counts of the whole run, summed over the parts by run_ctest.
TESTS_PASSED=0
TESTS_FAILED=0

# Runs one build's ctest in parallel and adds its counts to the run's.
# ctest writes its own log file (no pipe: a Wine process may leave a
# service holding a pipe open).
run_ctest() {  # build dir, extra ctest args...
  local dir=$1; shift
  local out=$dir/ctest-summary.log status=0
  (cd "$dir" && ctest --output-on-failure -j "$JOBS" --output-log "$out" "$@") || status=1
  local line total failed
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$out" | tail -n 1 || true)
  if [ -n "$line" ]; then
    total=${line##* }
    failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
  else
    total=1 failed=1  # ctest itself did not run to its end
  fi
  TESTS_PASSED=$(( TESTS_PASSED + total - failed ))
  TESTS_FAILED=$(( TESTS_FAILED + failed ))
  return $status
}

cmd_test() {
  local status=0
  log "native build"
  build_native
  log "native tests"
  run_ctest "$BUILD/native" || status=1
  log "Win32 build: the DLL family, its tests, and the portable tests built for Windows"
  # Both families' packages at once: the prefixes are made while the builds
  # run, and a 64-bit prefix made before wine64 is there cannot run 64-bit programs.
  ensure_packages "${NATIVE_PACKAGES[@]}" "${WIN32_PACKAGES[@]}" "${WIN64_PACKAGES[@]}" \
                  "${PACKAGE_PACKAGES[@]}" "${GALLERY_PACKAGES[@]}"
  start_test_displays  # the Wine prefixes are made while the build runs
  build_win32
  finish_test_displays
  # Programs that show real dialogs each take one of the displays (two on one
  # display would take the focus from each other); the others run beside them.
  log "Win32 tests and portable tests under Wine ($DISPLAY_COUNT displays for the programs with dialogs)"
  run_ctest "$BUILD/win32" --resource-spec-file "$BUILD/displays.json" || status=1
  run_dpi_scenarios || status=1
  cmd_test_win64 || status=1
  printf 'tests: %d passed, %d failed\n' "$TESTS_PASSED" "$TESTS_FAILED"
  return $status
}

# The same Win32 tests for the 64-bit family (build/win64) under 64-bit Wine,
# on the same displays, each with a 64-bit prefix of its own.
cmd_test_win64() {
  local status=0
  log "Win64 build: the DLL family as 64-bit DLLs and its tests"
  use_win64
  ensure_packages "${NATIVE_PACKAGES[@]}" "${WIN32_PACKAGES[@]}" "${WIN64_PACKAGES[@]}"
  start_test_displays
  build_win64 || { finish_test_displays || true; TESTS_FAILED=$((TESTS_FAILED + 1)); return 1; }
  finish_test_displays || { TESTS_FAILED=$((TESTS_FAILED + 1)); return 1; }
  log "Win32 tests of the 64-bit family under 64-bit Wine ($DISPLAY_COUNT displays for the programs with dialogs)"
  run_ctest "$BUILD/win64" --resource-spec-file "$BUILD/displays.json" || status=1
  return $status
}

cmd_sanitize() {
  log "native tests with AddressSanitizer and UBSan"
  build_sanitize
  (cd "$BUILD/sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$JOBS")
}

cmd_demo() {
  # --arch 64 (anywhere among the arguments): the 64-bit family (build/win64)
  # under 64-bit Wine, in its own prefix; --arch 32 is the default.
  local arch=32 a next_is_arch="" rest=()
  for a in "$@"; do
    if [ -n "$next_is_arch" ]; then arch=$a; next_is_arch=""; continue; fi
    case "$a" in --arch) next_is_arch=1 ;; --arch=*) arch=${a#--arch=} ;; *) rest+=("$a") ;; esac
  done
  case "$arch" in
    32) ;;
    64) use_win64 ;;
    *) log "--arch is 32 or 64, not $arch"; return 2 ;;
  esac
  set -- "${rest[@]}"
  # Only what the demo needs: the DLL family and the demo (qvdemo depends on
  # the DLLs it loads at run time), and the prefix check.
  "build_$WINE_BUILD" qvdemo wine_environment_check
  # The demo runs from the build's bin directory: file arguments given
  # relative to where run.sh was called are made absolute first.
  local args=() next_is_path=""
  for a in "$@"; do
    if [ -n "$next_is_path" ]; then a=$(realpath -m -- "$a"); next_is_path=""; fi
    case "$a" in --image|--back-image|--screenshot) next_is_path=1 ;; esac
    args+=("$a")
  done
  if [ -z "${DISPLAY:-}" ]; then
    # No screen to show the dialog on: capture it instead.
    mkdir -p "$ROOT/out"
    local has_shot=""
    for a in "${args[@]}"; do [ "$a" = "--screenshot" ] && has_shot=1; done
    [ -n "$has_shot" ] || args+=(--screenshot "$ROOT/out/demo.bmp")
  fi
  start_display
  start_wine
  check_wine_environment || log "the demo goes on, but its dialog is laid out with other fonts than its own"
  (cd "$BUILD/$WINE_BUILD/bin" && wine ./qvdemo.exe "${args[@]}")
}

# Runs each program given, announcing it with its place in the list.
run_each() {  # label, command prefix ("" or wine), programs...
  local label=$1 runner=$2; shift 2
  local i=0 failed=0 program
  for program in "$@"; do
    i=$((i + 1))
    log "$label $i/$#: $(basename "$program")"
    if [ -n "$runner" ]; then
      (cd "$(dirname "$program")" && $runner "./$(basename "$program")") || failed=1
    else
      "$program" || failed=1
    fi
  done
  return $failed
}

cmd_bench() {
  local only=${1:-}  # e.g. "shape": only shape_bench
  local programs=() b failed=0
  build_native
  for b in "$BUILD"/native/bench/${only:+$only}*_bench; do [ -x "$b" ] && programs+=("$b"); done
  run_each "native benchmark" "" "${programs[@]}" || failed=1
  build_win32
  start_display
  start_wine
  programs=()
  for b in "$BUILD"/win32/bin/${only:+$only}*_bench.exe; do [ -f "$b" ] && programs+=("$b"); done
  run_each "Win32 benchmark" wine "${programs[@]}" || failed=1
  return $failed
}

# The robustness suite at full length: event-sequence fuzzing of every dialog
# controller (coverage-guided with libFuzzer, and seeded, both under
# AddressSanitizer and UBSan), the hostile client under
# Wine, and every other program of tests/robust (robust_* programs of both
# builds, with their full-length arguments from robust_arguments). Figures go to stdout and to $BUILD/robust/*.log.
# Settings: QV_ROBUST_FUZZ_RUNS (inputs, default 100000), QV_ROBUST_FUZZ_JOBS
# (parallel fuzzers, default $JOBS), QV_ROBUST_FUZZ_SECONDS (a time limit
# instead of the number of inputs), QV_ROBUST_CALLS (client calls per
# export, default 2000), QV_ROBUST_SEED (default 1), QV_ROBUST_PARTS (any of
# "fuzz replay client others", default all), QV_ROBUST_REPLAY_INPUTS (seeded
# inputs of the replay under the g++ sanitizers, default 200000),
# QV_ROBUST_CYCLES (open/close cycles per dialog, default 1000),
# QV_ROBUST_HOST_ROUNDS (rounds of each host scenario, default 10).
# Sums the figures the event fuzzers and replays print at their end
# ("events DIALOG runs N events N statuses S:N... failures N").
sum_event_figures() {
  awk '
      /^events [a-z]+ +runs/ { r[$2] += $4; e[$2] += $6; f[$2] += $NF; for (i = 8; i < NF - 1; ++i) { split($i, p, ":"); s[$2 " " p[1]] += p[2] } }
      END { for (d in r) { printf "events %s: runs %d, events %d, failures %d, statuses", d, r[d], e[d], f[d];
                           for (k in s) { split(k, q, " "); if (q[1] == d) printf " %s:%d", q[2], s[k] } print "" } }' "$@"
}

# The full-length arguments of a robustness program.
robust_arguments() {
  case "$(basename "$1")" in
    robust_cycles*) echo "--cycles ${QV_ROBUST_CYCLES:-1000} --warmup 5 --max-growth-kb 64 --reloads 300" ;;
    robust_hosts*) echo "--rounds ${QV_ROBUST_HOST_ROUNDS:-10}" ;;
  esac
}

# While the given background processes run, a line every half minute: how
# many are still running and for how long.
report_progress() {  # label, pids...
  local label=$1; shift
  local started=$SECONDS running pid
  while :; do
    running=0
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && running=$((running + 1)); done
    [ "$running" -eq 0 ] && return 0
    sleep 5
    if (( (SECONDS - started) % 30 < 5 && SECONDS - started >= 30 )); then
      log "$label: $running of $# still running after $((SECONDS - started)) s"
    fi
  done
}

cmd_robust() {
  local parts=${QV_ROBUST_PARTS:-fuzz replay client others}
  local seed=${QV_ROBUST_SEED:-1}
  local logs=$BUILD/robust
  local failed=0
  mkdir -p "$logs"
  if [[ " $parts " == *" fuzz "* ]]; then
    log "event-sequence fuzzing (libFuzzer, ASan, UBSan)"
    ensure_packages "${NATIVE_PACKAGES[@]}" "${ROBUST_PACKAGES[@]}"
    if [ ! -f "$BUILD/fuzz/CMakeCache.txt" ]; then
      CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQV_SANITIZE=ON -DQV_FUZZ=ON >/dev/null
    fi
    cmake --build "$BUILD/fuzz" -j "$JOBS" --target robust_event_fuzz
    local jobs=${QV_ROBUST_FUZZ_JOBS:-$JOBS} j
    local limit=(-runs=$(( ${QV_ROBUST_FUZZ_RUNS:-100000} / jobs )))
    [ -n "${QV_ROBUST_FUZZ_SECONDS:-}" ] && limit=(-max_total_time="$QV_ROBUST_FUZZ_SECONDS")
    mkdir -p "$logs/corpus"
    local seeds=()  # inputs kept in the repository (faults found before), read only
    [ -d "$ROOT/tests/robust/corpus" ] && seeds=("$ROOT/tests/robust/corpus")
    local pids=()
    for j in $(seq 1 "$jobs"); do
      (cd "$logs" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
         "$BUILD/fuzz/tests/robust_event_fuzz" "${limit[@]}" -seed=$(( seed * 1000 + j )) \
         -max_len=1200 -len_control=0 -timeout=120 -rss_limit_mb=4096 -artifact_prefix="$logs/" \
         corpus "${seeds[@]}" >"$logs/fuzz-$j.log" 2>&1) &
      pids+=($!)
    done
    report_progress "fuzzers" "${pids[@]}"
    for j in "${!pids[@]}"; do
      if ! wait "${pids[$j]}"; then failed=1; log "fuzzer $((j + 1)) failed: $logs/fuzz-$((j + 1)).log"; fi
    done
    sum_event_figures "$logs"/fuzz-*.log
  fi
  if [[ " $parts " == *" replay "* ]]; then
    log "seeded event sequences under ASan and UBSan (g++)"
    build_sanitize
    local jobs=${QV_ROBUST_FUZZ_JOBS:-$JOBS} inputs=${QV_ROBUST_REPLAY_INPUTS:-200000} j
    local pids=()
    for j in $(seq 1 "$jobs"); do
      (ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$BUILD/sanitize/tests/robust_event_replay" \
         --inputs $(( inputs / jobs )) --seed $(( seed * 1000 + j )) >"$logs/replay-$j.log" 2>&1) &
      pids+=($!)
    done
    report_progress "replays" "${pids[@]}"
    for j in "${!pids[@]}"; do
      if ! wait "${pids[$j]}"; then failed=1; log "replay $((j + 1)) failed: $logs/replay-$((j + 1)).log"; fi
    done
    sum_event_figures "$logs"/replay-*.log
  fi
  if [[ " $parts " == *" others "* ]]; then
    build_native
    local program
    for program in "$BUILD"/native/tests/robust_*; do
      [ -x "$program" ] || continue
      case "$(basename "$program")" in robust_event_*) continue ;; esac
      log "$(basename "$program")"
      "$program" $(robust_arguments "$program") | tee "$logs/$(basename "$program").log" || failed=1
    done
  fi
  # The Windows programs of both families: the 32-bit DLLs, then the 64-bit
  # ones (logs with the suffix -x64).
  local arch label suffix
  for arch in 32 64; do
    [[ " $parts " == *" client "* || " $parts " == *" others "* ]] || break
    label="" suffix=""
    if [ "$arch" = 64 ]; then use_win64; label=" (64-bit)" suffix=-x64; fi
    "build_$WINE_BUILD"
    start_display
    start_wine
    if [[ " $parts " == *" client "* ]]; then
      log "hostile client under Wine$label"
      (cd "$BUILD/$WINE_BUILD/bin" && wine ./robust_hostile_client.exe --calls "${QV_ROBUST_CALLS:-2000}" --seed "$seed") \
        | tee "$logs/client$suffix.log" || failed=1
    fi
    if [[ " $parts " == *" others "* ]]; then
      for program in "$BUILD/$WINE_BUILD"/bin/robust_*.exe; do
        [ -f "$program" ] || continue
        case "$(basename "$program")" in robust_hostile_client.exe) continue ;; esac
        log "$(basename "$program")$label"
        (cd "$BUILD/$WINE_BUILD/bin" && wine "./$(basename "$program")" $(robust_arguments "$program")) |
          tee "$logs/$(basename "$program" .exe)$suffix.log" || failed=1
      done
    fi
  done
  return $failed
}

# cmake --install of the Win32 build, packed into one zip (cmake/PackageZip.cmake),
# and of the 64-bit build into a second one (build/QVDLGEFX14N-x64.zip, the
# same folder QVDLGEFX14N/ with the 64-bit DLLs).
cmd_package() {
  ensure_packages "${PACKAGE_PACKAGES[@]}"
  build_win32
  cmake -DBUILD_DIR="$BUILD/win32" -DZIP="$BUILD/QVDLGEFX14N.zip" -P "$ROOT/cmake/PackageZip.cmake"
  build_win64
  cmake -DBUILD_DIR="$BUILD/win64" -DZIP="$BUILD/QVDLGEFX14N-x64.zip" -P "$ROOT/cmake/PackageZip.cmake"
}

# The gallery (demo/make_gallery.sh): each dialog as it opens and the contact
# sheets of the effects library, as the PNG files committed in docs/gallery.
cmd_gallery() {
  ensure_packages "${GALLERY_PACKAGES[@]}"
  build_win32
  # Always a screen of its own: the captures take the screen's pixels, and a
  # desktop's other windows or frames must not come into the pictures.
  QV_FORCE_XVFB=1 start_display
  start_wine
  check_wine_environment
  "$ROOT/demo/make_gallery.sh" "$BUILD/win32/bin" "$ROOT/docs/gallery" "$BUILD/gallery"
}

case "${1:-}" in
  test) shift; cmd_test "$@" ;;
  sanitize) shift; cmd_sanitize "$@" ;;
  demo) shift; cmd_demo "$@" ;;
  bench) shift; cmd_bench "$@" ;;
  robust) shift; cmd_robust "$@" ;;
  package) shift; cmd_package "$@" ;;
  gallery) shift; cmd_gallery "$@" ;;
  *) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 2 ;;
esac
