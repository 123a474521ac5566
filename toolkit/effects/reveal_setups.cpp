/*
 * Keeps reveal set-ups between passes in one list shared by all threads and guarded by a lock. A
 * pass takes its set-up out by key, owns it alone while it works, and puts it back as the newest
 * entry. The hidden-pixel masks are computed from the given image alone and need no lock.
 */
#include "reveal_setups.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "qv/platform/threads.h"

namespace qv::effects {

namespace {

struct Store {
    qv::Lock lock;  // the library's runtime on Win32 has no std::mutex
    std::vector<std::unique_ptr<RevealSetup>> setups;  // oldest first
};

// Destroyed when the library is unloaded (or the process ends), with what it keeps.
Store gStore;

}  // namespace

std::unique_ptr<RevealSetup> TakeRevealSetup(const SetupKey& key) {
    std::unique_ptr<RevealSetup> taken;
    {
        qv::LockGuard locked(gStore.lock);
        auto& setups = gStore.setups;
        const auto found = std::find_if(setups.begin(), setups.end(), [&](const auto& s) { return s->key == key; });
        if (found == setups.end()) return nullptr;
        // Moved out before the erase, which would otherwise destroy the set-up.
        taken = std::move(*found);
        setups.erase(found);
    }
    return taken;
}

void KeepRevealSetup(std::unique_ptr<RevealSetup> setup) {
    if (!setup) return;
    // Set-ups that leave the store are freed after the lock is released.
    std::vector<std::unique_ptr<RevealSetup>> freed;
    {
        qv::LockGuard locked(gStore.lock);
        auto& setups = gStore.setups;
        // Dropping an equal key first keeps keys unique, so a search has at most one match.
        for (auto it = setups.begin(); it != setups.end();) {
            if ((*it)->key == setup->key) {
                freed.push_back(std::move(*it));
                it = setups.erase(it);
            } else {
                ++it;
            }
        }
        setups.push_back(std::move(setup));
        while (setups.size() > kKeptSetups) {
            freed.push_back(std::move(setups.front()));
            setups.erase(setups.begin());
        }
    }
}

void ReleaseRevealSetups() {
    // Declared before the guard and so destroyed after it: the set-ups are freed once the lock is
    // released.
    std::vector<std::unique_ptr<RevealSetup>> freed;
    qv::LockGuard locked(gStore.lock);
    freed.swap(gStore.setups);
}

size_t KeptRevealSetups() {
    qv::LockGuard locked(gStore.lock);
    return gStore.setups.size();
}

std::vector<uint64_t> HiddenPixels(const PixelImage& image, ColorRef color) {
    const size_t pixels = size_t(image.Width()) * size_t(image.Height());
    // Rounded up to whole words: 65 pixels take 2, and the unused bits stay 0.
    std::vector<uint64_t> bits((pixels + 63) / 64, 0);
    // The top byte is 0, so a pixel whose fourth byte is not 0 never matches.
    const uint32_t word = uint32_t(BlueOf(color)) | uint32_t(GreenOf(color)) << 8 | uint32_t(RedOf(color)) << 16;
    size_t index = 0;
    for (int32_t y = 0; y < image.Height(); ++y) {
        const uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x, ++index) {
            uint32_t pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            // Pixel 70 is bit 6 of word 1.
            if (pixel == word) bits[index / 64] |= uint64_t(1) << (index % 64);
        }
    }
    return bits;
}

}  // namespace qv::effects
