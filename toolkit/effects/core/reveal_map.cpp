/*
 * Turns a grid of per-pixel keys into the rectangles to paint for a slice of progress. Keys are
 * filled and, where wanted, reversed first; Seal then fixes the unit count, hides pixels and
 * summarises the keys by tile. CollectRects reads those summaries row by row through AppendRowRuns
 * and joins equal runs downwards. Keys changed after Seal leave the summaries stale, and before
 * Seal CollectRects yields nothing.
 */
#include "core/reveal_map.h"

#include <algorithm>

namespace qv::effects {

// The tile count uses the clamped width and rounds up: a width of 70 gives 3 tiles, the last 6
// pixels wide.
RevealMap::RevealMap(int32_t width, int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      tilesPerRow_((width_ + kTileWidth - 1) / kTileWidth),
      keys_(size_t(width_) * size_t(height_), 0) {}

// Mirrors the keys about the largest, so 0, 3, 5 become 5, 2, 0; hidden pixels stay hidden.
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
    units_ = largest + 1;  // keys stay far below kNever: they count pixels or blocks

    // An image of another size hides nothing, since its pixels would not match the keys.
    if (image && hiddenColor && image->Width() == width_ && image->Height() == height_) {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                if (image->At(x, y) == *hiddenColor) keys_[Index(x, y)] = kNever;
    }

    // The starting range is empty (smallest above largest); AppendRowRuns takes a tile that keeps
    // it as all hidden.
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

void RevealMap::AppendRowRuns(int32_t y, uint32_t from, uint32_t to, std::vector<Run>& runs) const {
    int32_t runStart = -1;
    auto endRun = [&](int32_t x) {
        if (runStart >= 0) runs.push_back({runStart, x, y});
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
        // Hidden pixels are missing from the tile's key range, so hasHidden is tested too. The run
        // stays open and may continue into the next tile.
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
    if (from >= to || tiles_.empty()) return;
    std::vector<Run> open, runs, next;
    auto close = [&](const Run& run, int32_t bottom) { rects.push_back({run.left, run.top, run.right, bottom}); };

    for (int32_t y = 0; y < height_; ++y) {
        runs.clear();
        AppendRowRuns(y, from, to, runs);
        // Both lists are sorted and disjoint: a run that repeats an open
        // rectangle's columns extends it, every other open rectangle ends.
        next.clear();
        size_t i = 0, j = 0;
        while (i < open.size() || j < runs.size()) {
            if (j == runs.size() || (i < open.size() && open[i].left < runs[j].left)) {
                close(open[i++], y);
            } else if (i == open.size() || runs[j].left < open[i].left) {
                next.push_back(runs[j++]);
            } else {
                // With columns 0 to 10 open since row 0, a run 0 to 8 in row 2 emits (0, 0, 10, 2)
                // and opens a rectangle with top 2. Equal columns keep the open run for its older
                // top.
                if (open[i].right == runs[j].right) {
                    next.push_back(open[i]);
                } else {
                    close(open[i], y);
                    next.push_back(runs[j]);
                }
                ++i;
                ++j;
            }
        }
        open.swap(next);
    }
    // Runs still open reach the last row, and no later row would close them.
    for (const Run& run : open) close(run, height_);
}

}  // namespace qv::effects
