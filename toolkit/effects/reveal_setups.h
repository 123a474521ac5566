// The set-ups of reveal passes kept between the calls of one animation: a
// dialog plays passes 1 .. n of one effect over one destination, and the
// order of painting (the map of keys, its runs) and the source's buffer
// depend only on the effect, the destination's size, the wand and the
// hidden pixels. A call takes the set-up it can use out of the store, so
// that no other call (another thread, or one made from the status callback)
// uses it meanwhile, and puts it back when its pass is done. The store
// keeps the latest few; the library frees them when it is unloaded.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/reveal/effect_player.h"

namespace qv::effects {

struct SetupKey {
    uint32_t effect;
    int32_t width;
    int32_t height;
    uint32_t wandSize;                          // 0 for an effect without a wand
    std::optional<ColorRef> transparentColor;  // set: the pixels of this colour are hidden

    bool operator==(const SetupKey& other) const {
        return effect == other.effect && width == other.width && height == other.height &&
               wandSize == other.wandSize && transparentColor == other.transparentColor;
    }
};

struct RevealSetup {
    SetupKey key;
    std::unique_ptr<EffectPlayer> player;  // owns the source's buffer
    // With a transparent colour: which pixels of the source the player was
    // made for are hidden, a bit each in reading order.
    std::vector<uint64_t> hidden;
};

// How many set-ups the store keeps: enough for two animations at once
// (hosts run dialogs on two threads), each about three destination-sized
// buffers.
constexpr size_t kKeptSetups = 2;

// The set-up kept for `key`, taken out of the store; null when there is none.
std::unique_ptr<RevealSetup> TakeRevealSetup(const SetupKey& key);

// Puts a set-up into the store as the latest; the oldest beyond
// kKeptSetups, and any other of the same key, are freed.
void KeepRevealSetup(std::unique_ptr<RevealSetup> setup);

// Frees every set-up kept, as the store's own end does when the library is
// unloaded.
void ReleaseRevealSetups();

// How many set-ups the store holds (for tests).
size_t KeptRevealSetups();

// The hidden-pixel bits of `image` for `color` (see RevealSetup::hidden).
std::vector<uint64_t> HiddenPixels(const PixelImage& image, ColorRef color);

}  // namespace qv::effects
