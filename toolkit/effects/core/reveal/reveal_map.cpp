/*
 * Turns per-pixel reveal keys into the rectangles whose keys fall in a half-open range [from, to).
 * RevealMap holds the keys and answers by scanning rows with the help of per-tile key bounds;
 * RevealRuns indexes equal-key runs by key, and RevealSpans cuts rows into segments of monotonic
 * keys. All three routes produce sorted runs row by row and pass them to RectMerger, which joins
 * equal runs of consecutive rows. Seal the map before collecting from it or building an index,
 * since sealing sets the unit count and removes hidden pixels.
 */
#include "core/reveal/reveal_map.h"

#include <algorithm>

namespace qv::effects {

// Negative sizes become an empty map. The tile count rounds up, so a narrower last tile covers the
// right edge.
RevealMap::RevealMap(int32_t width, int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      tilesPerRow_((width_ + kTileWidth - 1) / kTileWidth),
      keys_(size_t(width_) * size_t(height_), 0) {}

// Mirrors the order within the same range: keys 0, 3, 7 become 7, 4, 0, and kNever pixels stay
// out. It must run before Seal, because the tiles are not dropped here and would keep bounds of
// the old keys.
void RevealMap::Reverse() {
    uint32_t largest = 0;
    for (uint32_t key : keys_)
        if (key != kNever) largest = std::max(largest, key);
    for (uint32_t& key : keys_)
        if (key != kNever) key = largest - key;
}

void RevealMap::Seal(const PixelImage* image, std::optional<ColorRef> hiddenColor) {
    uint32_t largest = 0;
    for (uint32_t key : keys_)
        if (key != kNever) largest = std::max(largest, key);
    // Counted before the hidden colour is applied, so the number of units does not depend on which
    // pixels the image hides.
    units_ = largest + 1;  // keys stay far below kNever: they count pixels or blocks

    if (image && hiddenColor && image->Width() == width_ && image->Height() == height_) {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                if (image->At(x, y) == *hiddenColor) keys_[Index(x, y)] = kNever;
    }

    sealed_ = true;
    // Drops bounds computed from earlier keys; CollectRects rebuilds them when it finds the list
    // empty.
    tiles_.clear();
}

void RevealMap::MakeTiles() const {
    // The starting bounds are inverted (smallest above largest), and stay so if the tile has no
    // visible pixel; AppendRowRuns recognises a wholly hidden tile by that.
    tiles_.assign(size_t(tilesPerRow_) * size_t(height_), Tile{kNever, 0, false});
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            Tile& tile = tiles_[size_t(y) * size_t(tilesPerRow_) + size_t(x / kTileWidth)];
            const uint32_t key = keys_[Index(x, y)];
            if (key == kNever) {
                tile.hasHidden = true;
                continue;
            }
            tile.smallest = std::min(tile.smallest, key);
            tile.largest = std::max(tile.largest, key);
        }
    }
}

// Appends the row's runs of keys in [from, to), left to right, with an exclusive right end. For
// the range 10 to 20, a tile with bounds 5..9 is skipped, one with 12..18 and nothing hidden is
// taken whole, and one with 8..15 is tested pixel by pixel. A run stays open across tile borders,
// so neighbouring tiles give one run.
void RevealMap::AppendRowRuns(int32_t y, uint32_t from, uint32_t to, std::vector<RowRun>& runs) const {
    int32_t runStart = -1;
    auto endRun = [&](int32_t x) {
        if (runStart >= 0) runs.push_back({y, runStart, x});
        runStart = -1;
    };
    const uint32_t* row = keys_.data() + Index(0, y);
    for (int32_t t = 0; t < tilesPerRow_; ++t) {
        const Tile& tile = tiles_[size_t(y) * size_t(tilesPerRow_) + size_t(t)];
        const int32_t left = t * kTileWidth;
        const int32_t right = std::min(width_, left + kTileWidth);
        const bool allHidden = tile.smallest > tile.largest;
        if (allHidden || tile.largest < from || tile.smallest >= to) {
            endRun(left);
            continue;
        }
        if (!tile.hasHidden && tile.smallest >= from && tile.largest < to) {
            if (runStart < 0) runStart = left;
            continue;
        }
        for (int32_t x = left; x < right; ++x) {
            const uint32_t key = row[x];
            const bool inRange = key != kNever && key >= from && key < to;
            if (inRange && runStart < 0) runStart = x;
            if (!inRange) endRun(x);
        }
    }
    endRun(width_);
}

void RevealMap::CollectRects(uint32_t from, uint32_t to, std::vector<Rect>& rects) const {
    if (from >= to || !sealed_ || width_ == 0 || height_ == 0) return;
    if (tiles_.empty()) MakeTiles();
    RectMerger merger(rects);
    std::vector<RowRun> runs;
    for (int32_t y = 0; y < height_; ++y) {
        runs.clear();
        AppendRowRuns(y, from, to, runs);
        merger.AddRow(y, runs);
    }
    merger.Finish();
}

// ---- runs by key ---------------------------------------------------------------

template <typename Visit>
void RevealRuns::ScanRuns(const RevealMap& map, Visit visit) {
    // Visits runs of equal keys in row order, cutting them at kMaxRunLength. The constructor calls
    // it twice and relies on both passes giving the same runs.
    const int32_t width = map.Width();
    for (int32_t y = 0; y < map.Height(); ++y) {
        const uint32_t* keys = map.RowKeys(y);
        int32_t x = 0;
        while (x < width) {
            const uint32_t key = keys[x];
            const int32_t limit = std::min(width, x + kMaxRunLength);
            int32_t end = x + 1;
            while (end < limit && keys[end] == key) ++end;
            if (key != RevealMap::kNever) visit(key, y, x, end - x);
            x = end;
        }
    }
}

RevealRuns::RevealRuns(const RevealMap& map)
    : width_(map.Width()), height_(map.Height()), units_(map.Units()), firstRun_(size_t(units_) + 1, 0) {
    // A counting sort by key: count the runs of each key, then place them.
    ScanRuns(map, [&](uint32_t key, int32_t, int32_t, int32_t) {
        if (key < units_) ++firstRun_[key + 1];
    });
    // Turns counts into start positions: counts 2, 0, 3 give 0, 2, 2, 5. The runs of key k then
    // lie from firstRun_[k] up to firstRun_[k + 1], and the last entry is the total.
    for (uint32_t k = 0; k < units_; ++k) firstRun_[k + 1] += firstRun_[k];
    runs_.resize(firstRun_[units_]);
    // A separate copy advances while placing, so firstRun_ keeps the starts that CollectRects
    // needs.
    std::vector<uint32_t> placed(firstRun_.begin(), firstRun_.end() - 1);
    ScanRuns(map, [&](uint32_t key, int32_t y, int32_t left, int32_t length) {
        if (key < units_) runs_[placed[key]++] = Pack(y, left, length);
    });
}

// Runs of consecutive keys are adjacent in runs_, so the range is one slice and the cost follows
// the runs in it, not the image size.
void RevealRuns::CollectRects(uint32_t from, uint32_t to, std::vector<Rect>& rects) const {
    to = std::min(to, units_);
    if (from >= to) return;
    // The packed runs sort by row, then by column.
    scratch_.assign(runs_.begin() + firstRun_[from], runs_.begin() + firstRun_[to]);
    std::sort(scratch_.begin(), scratch_.end());
    RectMerger merger(rects);
    std::vector<RowRun> row;
    for (size_t i = 0; i < scratch_.size();) {
        const int32_t y = Unpack(scratch_[i]).y;
        row.clear();
        for (; i < scratch_.size() && Unpack(scratch_[i]).y == y; ++i) {
            const RowRun run = Unpack(scratch_[i]);
            if (!row.empty() && row.back().right == run.left)
                row.back().right = run.right;  // runs split by length or by key join up
            else
                row.push_back(run);
        }
        merger.AddRow(y, row);
    }
    merger.Finish();
}

// ---- spans of monotonic segments ----------------------------------------------

std::optional<RevealSpans> RevealSpans::Make(const RevealMap& map, int32_t minAverageLength) {
    RevealSpans spans;
    const int64_t pixels = int64_t(map.Width()) * map.Height();
    // The segment budget, with one extra per row: 640 x 480 pixels at a minimum average of 8 allow
    // 38400 + 480. Beyond it Make gives up and returns nullopt, so the caller needs another route.
    const size_t most = size_t(pixels / std::max(minAverageLength, 1)) + size_t(map.Height());
    for (int32_t y = 0; y < map.Height(); ++y) {
        const uint32_t* keys = map.RowKeys(y);
        int32_t x = 0;
        while (x < map.Width()) {
            if (keys[x] == RevealMap::kNever) {
                ++x;
                continue;
            }
            // Extend while the keys keep the direction of the first change.
            const int32_t left = x;
            int direction = 0;  // 1 rising, -1 falling, 0 not yet known
            ++x;
            for (; x < map.Width() && keys[x] != RevealMap::kNever; ++x) {
                const uint32_t previous = keys[x - 1], key = keys[x];
                if (key == previous) continue;
                const int step = key > previous ? 1 : -1;
                if (direction == 0) direction = step;
                // The pixel that turns back starts the next segment: 3, 5, 7, 6 splits into 3, 5,
                // 7 and a segment beginning at 6. Equal neighbours never split.
                if (step != direction) break;
            }
            // A steady step from pixel to pixel (one pixel: step 0).
            int32_t slope = 0;
            if (x - left > 1) {
                const int64_t step = int64_t(keys[left + 1]) - int64_t(keys[left]);
                bool steady = step > INT32_MIN && step <= INT32_MAX;
                // Keys 3, 5, 7 give slope 2, while 3, 5, 8 is monotonic but uneven and gets
                // kNotLinear.
                for (int32_t i = left + 2; i < x && steady; ++i) steady = int64_t(keys[i]) - int64_t(keys[i - 1]) == step;
                slope = steady ? int32_t(step) : kNotLinear;
            }
            if (slope == kNotLinear) ++spans.uneven_;
            spans.segments_.push_back({y, left, x, keys[left], keys[x - 1], slope});
            if (spans.segments_.size() > most) return std::nullopt;
        }
    }
    spans.cursors_.assign(spans.segments_.size(), -1);
    spans.lengths_.assign(spans.segments_.size(), 0);
    return spans;
}

// Relies on ForEach delivering runs row by row and left to right; a row is handed over when the
// first run of another row arrives.
void RevealSpans::CollectRects(const RevealMap& map, uint32_t from, uint32_t to, std::vector<Rect>& rects) const {
    RectMerger merger(rects);
    std::vector<RowRun> row;
    int32_t rowY = -1;
    ForEach(map, from, to, [&](const RowRun& run) {
        if (run.y != rowY) {
            if (!row.empty()) merger.AddRow(rowY, row);
            row.clear();
            rowY = run.y;
        }
        if (!row.empty() && row.back().right == run.left)
            row.back().right = run.right;  // segments broken by a change of direction join up
        else
            row.push_back(run);
    });
    // The last row has no successor to trigger its handover.
    if (!row.empty()) merger.AddRow(rowY, row);
    merger.Finish();
}

// ---- rectangles from runs ---------------------------------------------------------

void RectMerger::CloseAll(int32_t bottom) {
    // An open run's y is the top row of its rectangle; bottom is exclusive.
    for (const RowRun& run : open_) rects_.push_back({run.left, run.y, run.right, bottom});
    open_.clear();
}

// Rows must come in increasing order, with runs sorted by left and not overlapping. Run 10..20 on
// rows 0 to 2 followed by 10..25 on row 3 closes the rectangle (10, 0, 20, 3) and opens a new one
// with top 3.
void RectMerger::AddRow(int32_t y, const std::vector<RowRun>& runs) {
    if (y != lastRow_ + 1) CloseAll(lastRow_ + 1);  // rows between had no runs
    lastRow_ = y;
    auto close = [&](const RowRun& run) { rects_.push_back({run.left, run.y, run.right, y}); };
    // Both lists are sorted and disjoint: a run that repeats an open
    // rectangle's columns extends it, every other open rectangle ends.
    next_.clear();
    size_t i = 0, j = 0;
    while (i < open_.size() || j < runs.size()) {
        if (j == runs.size() || (i < open_.size() && open_[i].left < runs[j].left)) {
            close(open_[i++]);
        } else if (i == open_.size() || runs[j].left < open_[i].left) {
            next_.push_back(runs[j++]);
        } else {
            if (open_[i].right == runs[j].right) {
                // Keeps the open entry rather than the new run, which preserves the top row.
                next_.push_back(open_[i]);
            } else {
                close(open_[i]);
                next_.push_back(runs[j]);
            }
            ++i;
            ++j;
        }
    }
    open_.swap(next_);
}

// Needed after the last AddRow, as rectangles still open have not been written out yet.
void RectMerger::Finish() { CloseAll(lastRow_ + 1); }

}  // namespace qv::effects
