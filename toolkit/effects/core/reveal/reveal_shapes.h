// The reveal orders of the revealing families: each fills a RevealMap's
// keys for a destination of the map's size, in integer arithmetic, so that
// every build reveals the same pixels at the same progress.
#pragma once
#include "core/reveal/effect_variant.h"
#include "core/reveal/reveal_map.h"

namespace qv::effects {

// Fills the keys of every family except the image transformations, which
// do not reveal (they leave the map as it is). Slides fill the order of the
// wipe that shows where each pixel comes to rest: the order they fall back
// on when a moving image may not touch the transparent pixels.
void FillRevealKeys(const EffectVariant& variant, RevealMap& map);

}  // namespace qv::effects
