#!/usr/bin/env bash
# The gallery command's rendering (demo/make_gallery.sh) on the built
# programs, into a directory of its own: every picture is a PNG file of the
# size that was rendered and not of one colour; every contact sheet has a
# cell for each entry of its catalogue and no two cells alike; the committed
# docs/gallery holds the same set of files, and its contact sheets the same
# pixels (the painters are deterministic; the dialog pictures are not compared,
# an animated preview is caught at whatever frame the screenshot falls on).
#
#   gallery_test.sh SOURCE_DIR BIN_DIR WORK_DIR
set -euo pipefail

source=$1 bin=$2 dir=$3
identify_program=/usr/bin/identify
[ -x "$identify_program" ] || identify_program=identify
convert_program=/usr/bin/convert
[ -x "$convert_program" ] || convert_program=convert

rm -rf "$dir"
"$source/demo/make_gallery.sh" "$bin" "$dir/png" "$dir/work"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Sheet and its cells: the catalogues' sizes (36 gradient styles, 16 effect
# families, 3 points of one effect, 8 transition fills, 79 shapes, 25 shape
# styles in five rows, 12 text styles in 4 placements).
sheets="gradients:36 effect-families:16 effect-steps:3 transition-fills:8 shapes:79 shape-styles:25 text-styles:48"
dialogs="dialog-gradient dialog-effect dialog-transition dialog-shape dialog-text dialog-transition-nested"

for name in $dialogs $sheets; do
  name=${name%%:*}
  png=$dir/png/$name.png
  if [ ! -s "$png" ]; then fail "$name.png was not written"; continue; fi
  read -r format width height colours < <("$identify_program" -format '%m %w %h %k\n' "$png" 2>&1 || echo "unreadable")
  read -r bmp_width bmp_height < <("$identify_program" -format '%w %h\n' "$dir/work/$name.bmp")
  if [ "$format" != PNG ]; then fail "$name.png is not a PNG image ($format)"; continue; fi
  [ "$width $height" = "$bmp_width $bmp_height" ] || fail "$name.png is $width x $height, rendered $bmp_width x $bmp_height"
  [ "$colours" -gt 16 ] || fail "$name.png has only $colours colours"
done

for entry in $sheets; do
  name=${entry%%:*} expected=${entry##*:}
  cells=$dir/work/$name.cells png=$dir/png/$name.png
  [ -s "$png" ] || continue
  count=$(wc -l <"$cells")
  [ "$count" -eq "$expected" ] || fail "$name has $count cells, its catalogue $expected entries"
  # One signature of the pixels of each cell's picture, read back from the PNG.
  crops=()
  while read -r x y w h; do crops+=(\( +clone -crop "${w}x${h}+${x}+${y}" +repage -format '%#\n' -write info:- +delete \)); done <"$cells"
  signatures=$("$convert_program" "$png" "${crops[@]}" null: 2>&1)
  alike=$(sort <<<"$signatures" | uniq -d | wc -l)
  shown=$(wc -l <<<"$signatures")
  [ "$shown" -eq "$count" ] || fail "$name: $shown cell signatures for $count cells"
  [ "$alike" -eq 0 ] || fail "$name: $alike groups of cells show the same picture"
  echo "$name: $count cells, $(sort -u <<<"$signatures" | wc -l) different"
  committed_png=$source/docs/gallery/$name.png
  if [ -s "$committed_png" ]; then
    made_pixels=$("$identify_program" -format '%#' "$png")
    committed_pixels=$("$identify_program" -format '%#' "$committed_png")
    [ "$made_pixels" = "$committed_pixels" ] ||
      fail "$name.png differs from the committed docs/gallery/$name.png: run ./run.sh gallery and look at the change"
  fi
done

committed=$(cd "$source/docs/gallery" 2>/dev/null && ls *.png 2>/dev/null | sort | tr '\n' ' ' || true)
made=$(cd "$dir/png" && ls *.png | sort | tr '\n' ' ')
[ "$committed" = "$made" ] || fail "docs/gallery holds [$committed], the gallery command makes [$made]: run ./run.sh gallery"

if [ "$failures" -gt 0 ]; then echo "gallery: $failures failures"; exit 1; fi
echo "gallery: every picture written, every sheet's cells different and as committed"
