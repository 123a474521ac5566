#!/usr/bin/env bash
# Renders the gallery under Wine through the built DLLs and writes it as PNG
# files (ImageMagick's convert; metadata stripped, so that an unchanged
# picture gives an unchanged file):
#
#   make_gallery.sh BIN_DIR OUT_DIR WORK_DIR
#
# BIN_DIR holds qvdemo.exe, qvgallery.exe and the DLLs. OUT_DIR gets
# dialog-NAME.png for each dialog as it opens (and dialog-transition-nested.png,
# the paint effect dialog opened over the transition dialog) and SHEET.png for
# each contact sheet; WORK_DIR keeps the BMP files and the sheets' cell lists
# (SHEET.cells). The caller provides DISPLAY and WINEPREFIX (run.sh gallery,
# or ctest under run.sh test); programs run through cmake/wine-run.sh.
set -euo pipefail

bin=$1 out=$2 work=$3
wine_run=$(cd "$(dirname "${BASH_SOURCE[0]}")/../cmake" && pwd)/wine-run.sh
convert_program=/usr/bin/convert  # ImageMagick's own, whatever else PATH holds
[ -x "$convert_program" ] || convert_program=convert
mkdir -p "$out" "$work"
bin=$(cd "$bin" && pwd) out=$(cd "$out" && pwd) work=$(cd "$work" && pwd)
rm -f "$work"/*.bmp "$work"/*.cells "$out"/*.png

to_png() {  # BMP file, PNG file
  "$convert_program" "$1" -strip -define png:exclude-chunks=date,time "$2"
}

captured() {  # BMP file the demo should have written
  [ -s "$1" ] || { echo "make_gallery: the demo did not capture $(basename "$1")" >&2; exit 1; }
}

step=0
progress() { step=$((step + 1)); printf 'gallery [%d/8] %s\n' "$step" "$*"; }

cd "$bin"
for dialog in gradient effect transition shape text; do
  progress "dialog: $dialog"
  "$wine_run" ./qvdemo.exe "$dialog" --screenshot "Z:$work/dialog-$dialog.bmp" --delay 700 >/dev/null </dev/null
  captured "$work/dialog-$dialog.bmp"
done
progress "dialog: transition with the paint effect dialog over it"
# 12515: the transition dialog's Effect... button.
"$wine_run" ./qvdemo.exe transition --click 12515 --screenshot "Z:$work/dialog-transition-nested.bmp" --delay 700 \
  >/dev/null </dev/null
captured "$work/dialog-transition-nested.bmp"

progress "contact sheets"
"$wine_run" ./qvgallery.exe "Z:$work" </dev/null

progress "PNG files"
for bmp in "$work"/*.bmp; do
  name=$(basename "$bmp" .bmp)
  to_png "$bmp" "$out/$name.png"
done
printf 'gallery: %d PNG files in %s\n' "$(ls "$work"/*.bmp | wc -l)" "$out"
