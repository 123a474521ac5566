// The order in which a revealing effect uncovers the image: for every pixel
// of the destination the progress at which it is painted (its key). The
// pixels painted while the effect moves from progress a to b are exactly
// those with a <= key < b, so every pixel is painted once over the whole
// effect, however the progress is cut into passes and steps.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/image/pixel_image.h"
#include "qv/platform/geometry.h"

namespace qv::effects {

// Pixels left .. right - 1 of row y.
struct RowRun {
    int32_t y;
    int32_t left;
    int32_t right;
};

class RevealMap {
public:
    // The key of a pixel that is never painted (a transparent one).
    static constexpr uint32_t kNever = 0xFFFFFFFFu;

    // All keys 0; negative sizes are taken as 0.
    RevealMap(int32_t width, int32_t height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint32_t Key(int32_t x, int32_t y) const { return keys_[Index(x, y)]; }
    const uint32_t* RowKeys(int32_t y) const { return keys_.data() + Index(0, y); }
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
    size_t Index(int32_t x, int32_t y) const { return size_t(y) * size_t(width_) + size_t(x); }
    void AppendRowRuns(int32_t y, uint32_t from, uint32_t to, std::vector<RowRun>& runs) const;
    void MakeTiles() const;

    int32_t width_;
    int32_t height_;
    int32_t tilesPerRow_;
    uint32_t units_ = 1;
    bool sealed_ = false;
    std::vector<uint32_t> keys_;
    mutable std::vector<Tile> tiles_;  // made by the first CollectRects
};

// The pixels of a sealed map grouped by key, as runs of equal keys along a
// row, so that a step of the effect visits exactly what it reveals instead
// of scanning the whole map. Within a key the runs lie in reading order.
class RevealRuns {
public:
    using Run = RowRun;

    explicit RevealRuns(const RevealMap& map);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint32_t Units() const { return units_; }

    // Calls visit(run) for every run with from <= key < to, key by key.
    // The runs of a step lie anywhere in the image: ahead(run) is called a
    // few runs before each is visited, so that the visitor can ask for the
    // memory it will touch in time.
    template <typename Visit, typename Ahead>
    void ForEach(uint32_t from, uint32_t to, Visit visit, Ahead ahead) const {
        to = std::min(to, units_);
        if (from >= to) return;
        constexpr uint32_t kAhead = 8;
        const uint32_t first = firstRun_[from], end = firstRun_[to];
        for (uint32_t i = first; i < std::min(end, first + kAhead); ++i) ahead(Unpack(runs_[i]));
        for (uint32_t i = first; i < end; ++i) {
            if (i + kAhead < end) ahead(Unpack(runs_[i + kAhead]));
            visit(Unpack(runs_[i]));
        }
    }
    template <typename Visit>
    void ForEach(uint32_t from, uint32_t to, Visit visit) const {
        ForEach(from, to, visit, [](const Run&) {});
    }

    // Appends disjoint rectangles that cover exactly the pixels with
    // from <= key < to, as RevealMap::CollectRects does.
    void CollectRects(uint32_t from, uint32_t to, std::vector<Rect>& rects) const;

private:
    // A run packed in 32 bits: row (13 bits), first column (13 bits) and
    // length - 1 (6 bits); sides stay below 8192, longer runs are split.
    static constexpr uint32_t kLengthBits = 6;
    static constexpr uint32_t kColumnBits = 13;
    static constexpr int32_t kMaxRunLength = 1 << kLengthBits;
    static uint32_t Pack(int32_t y, int32_t left, int32_t length) {
        return uint32_t(y) << (kColumnBits + kLengthBits) | uint32_t(left) << kLengthBits | uint32_t(length - 1);
    }
    static Run Unpack(uint32_t packed) {
        const int32_t left = int32_t(packed >> kLengthBits & ((1u << kColumnBits) - 1));
        return {int32_t(packed >> (kColumnBits + kLengthBits)), left,
                left + int32_t(packed & ((1u << kLengthBits) - 1)) + 1};
    }
    template <typename Visit>
    static void ScanRuns(const RevealMap& map, Visit visit);

    int32_t width_;
    int32_t height_;
    uint32_t units_;
    std::vector<uint32_t> firstRun_;  // runs of key k: firstRun_[k] .. firstRun_[k + 1] - 1
    std::vector<uint32_t> runs_;
    mutable std::vector<uint32_t> scratch_;
};

// The pixels of a sealed map as segments of rows along which the key only
// rises or only falls: the pixels of a step within a segment lie side by
// side, found by two binary searches. An effect whose keys change smoothly
// along its rows (a wipe, a box, an iris) thus paints a step as a few spans
// a row, without visiting the pixels it does not paint.
class RevealSpans {
public:
    // Nothing when the rows break into segments shorter than
    // minAverageLength pixels on average (the map's keys jump about).
    static std::optional<RevealSpans> Make(const RevealMap& map, int32_t minAverageLength);

    // Calls visit(run) for the pixels with from <= key < to of each segment,
    // one run a segment at most, in reading order. `map` is the map the
    // spans were made of.
    //
    // Steps follow each other: each segment remembers where the last range
    // visited ended and how long its span was, and a range that starts there
    // starts its span there without a search, its end first looked for as
    // far on again: the keys a step reads are a few, next to its span.
    template <typename Visit>
    void ForEach(const RevealMap& map, uint32_t from, uint32_t to, Visit visit) const {
        if (from >= to) return;
        for (size_t i = 0; i < segments_.size(); ++i) {
            const Segment& segment = segments_[i];
            const bool rising = segment.first <= segment.last;
            const uint32_t low = rising ? segment.first : segment.last;
            const uint32_t high = rising ? segment.last : segment.first;
            if (high < from || low >= to) continue;
            if (segment.slope != kNotLinear) {  // the span follows from the keys' steady step
                const RowRun run = LinearSpan(segment, from, to);
                if (run.left < run.right) visit(run);
                continue;
            }
            const uint32_t* keys = map.RowKeys(segment.y);
            const int32_t begin = segment.left, end = segment.right;
            // Rising, the span is where key >= from begins up to where key >=
            // to begins; falling, from where key < to begins up to where key
            // < from begins.
            auto after = [&](int32_t x, uint32_t bound) { return rising ? keys[x] >= bound : keys[x] < bound; };
            const uint32_t opening = rising ? from : to, closing = rising ? to : from;
            // The first x in lo .. hi at which `bound` holds (hi if none).
            auto search = [&](int32_t lo, int32_t hi, uint32_t bound) {
                while (lo < hi) {
                    const int32_t mid = lo + (hi - lo) / 2;
                    if (after(mid, bound))
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                return lo;
            };
            int32_t left = cursors_[i];
            if (left < begin || left > end || (left < end && !after(left, opening)) ||
                (left > begin && after(left - 1, opening)))
                left = search(begin, end, opening);
            int32_t right = end;  // the rest of the segment, unless it reaches `closing`
            const int32_t guess = left + lengths_[i];  // steps of one size: as long as the last span
            if (rising ? high < to : low >= from) {
            } else if (guess > left && guess < end && after(guess, closing) && !after(guess - 1, closing)) {
                right = guess;
            } else {
                // Galloping from the span's start: a step's span is short.
                int32_t known = left, reach = 1;
                while (known + reach < end && !after(known + reach, closing)) {
                    known += reach;
                    reach *= 2;
                }
                right = search(known, std::min(end, known + reach), closing);
            }
            cursors_[i] = right;
            lengths_[i] = right - left;
            if (left < right) visit(RowRun{segment.y, left, right});
        }
    }

    // Appends disjoint rectangles that cover exactly the pixels with
    // from <= key < to, as RevealMap::CollectRects does.
    void CollectRects(const RevealMap& map, uint32_t from, uint32_t to, std::vector<Rect>& rects) const;

    size_t Segments() const { return segments_.size(); }
    // The segments whose keys do not change by one step from pixel to pixel
    // (their spans are looked for in the keys).
    size_t UnevenSegments() const { return uneven_; }

private:
    static constexpr int32_t kNotLinear = INT32_MIN;
    struct Segment {
        int32_t y;
        int32_t left;
        int32_t right;
        uint32_t first;  // the keys at left and right - 1
        uint32_t last;
        int32_t slope;   // key(x) = first + (x - left) slope, or kNotLinear
    };

    // The run of a linear segment's pixels with from <= key < to.
    static RowRun LinearSpan(const Segment& segment, uint32_t from, uint32_t to) {
        const int64_t length = segment.right - segment.left, first = segment.first;
        int64_t begin = 0, end = length;  // offsets from the segment's left
        if (segment.slope > 0) {
            const int64_t d = segment.slope;
            begin = from > first ? (int64_t(from) - first + d - 1) / d : 0;
            end = to > first ? (int64_t(to) - first + d - 1) / d : 0;
        } else if (segment.slope < 0) {  // key < to from begin on, key >= from up to end
            const int64_t e = -int64_t(segment.slope);
            begin = first < int64_t(to) ? 0 : (first - int64_t(to)) / e + 1;
            end = first < int64_t(from) ? 0 : (first - int64_t(from)) / e + 1;
        }
        begin = std::min(begin, length);
        end = std::min(end, length);
        return {segment.y, segment.left + int32_t(begin), segment.left + int32_t(end)};
    }

    std::vector<Segment> segments_;  // in reading order
    size_t uneven_ = 0;
    mutable std::vector<int32_t> cursors_;  // per segment: where the last range visited ended
    mutable std::vector<int32_t> lengths_;  // and the length of its span
};

// Merges runs sorted by row and then by column into rectangles: a run that
// repeats the columns of one in the row above extends its rectangle.
class RectMerger {
public:
    explicit RectMerger(std::vector<Rect>& rects) : rects_(rects) {}
    // Runs of one row, sorted, disjoint; rows in increasing order.
    void AddRow(int32_t y, const std::vector<RowRun>& runs);
    void Finish();

private:
    void CloseAll(int32_t bottom);
    std::vector<Rect>& rects_;
    std::vector<RowRun> open_;  // y: the first row of the rectangle
    std::vector<RowRun> next_;
    int32_t lastRow_ = -1;
};

}  // namespace qv::effects
