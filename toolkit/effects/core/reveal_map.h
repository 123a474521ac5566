// The order in which a revealing effect uncovers the image: for every pixel
// of the destination the progress at which it is painted (its key). The
// pixels painted while the effect moves from progress a to b are exactly
// those with a <= key < b, so every pixel is painted once over the whole
// effect, however the progress is cut into passes and steps.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/pixel_image.h"
#include "qv/platform/geometry.h"

namespace qv::effects {

class RevealMap {
public:
    // The key of a pixel that is never painted (a transparent one).
    static constexpr uint32_t kNever = 0xFFFFFFFFu;

    // All keys 0; negative sizes are taken as 0.
    RevealMap(int32_t width, int32_t height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint32_t Key(int32_t x, int32_t y) const { return keys_[Index(x, y)]; }
    void SetKey(int32_t x, int32_t y, uint32_t key) { keys_[Index(x, y)] = key; }

    // Sets every key to keyOf(x, y).
    template <typename KeyOf>
    void Fill(KeyOf keyOf) {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) keys_[Index(x, y)] = keyOf(x, y);
    }

    // Plays the order backwards: the last pixel becomes the first.
    void Reverse();

    // Ends the set-up: counts the progress units (largest key + 1, at least
    // 1), then marks the pixels of `image` equal to `hiddenColor` as never
    // painted, so that the progress does not depend on what they show.
    void Seal(const PixelImage* image, std::optional<ColorRef> hiddenColor);

    uint32_t Units() const { return units_; }

    // Appends disjoint rectangles that cover exactly the pixels with
    // from <= key < to (rows with equal runs are merged into one rectangle).
    void CollectRects(uint32_t from, uint32_t to, std::vector<Rect>& rects) const;

private:
    // Keys are scanned in tiles of a row; a tile whose key range misses the
    // range asked for is skipped whole.
    static constexpr int32_t kTileWidth = 32;
    struct Tile {
        uint32_t smallest;  // kNever and 0 when every pixel is hidden
        uint32_t largest;
        bool hasHidden;
    };
    struct Run {
        int32_t left;
        int32_t right;
        int32_t top;  // first row of the rectangle the run belongs to
    };

    size_t Index(int32_t x, int32_t y) const { return size_t(y) * size_t(width_) + size_t(x); }
    void AppendRowRuns(int32_t y, uint32_t from, uint32_t to, std::vector<Run>& runs) const;

    int32_t width_;
    int32_t height_;
    int32_t tilesPerRow_;
    uint32_t units_ = 1;
    std::vector<uint32_t> keys_;
    std::vector<Tile> tiles_;
};

}  // namespace qv::effects
