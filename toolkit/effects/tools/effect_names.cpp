// Prints the display texts of the effect catalogue in the form of the dialog
// framework's string tables (toolkit/framework/strings/effects.inc): one
// line per string identifier, category names first, then one text per
// effect code in code order. The texts come from the core's description of
// each variant, so the table names what the painter draws.
//
//   qvefx_effect_names > toolkit/framework/strings/effects.inc
#include <cstdio>

#include "core/reveal/effect_catalogue.h"
#include "core/reveal/effect_variant.h"

int main() {
    using namespace qv::effects;
    std::printf("// Paint effect tree: category names (1594-1609) and one text per effect (1610-3627), "
                "as QVEFX14N draws them.\n");
    for (uint32_t k = 1; k <= kEffectCategoryCount; ++k)
        std::printf("{%u, \"%s\"},\n", kFirstCategoryStringId + k - 1, EffectCategoryNumber(k).familyName);
    for (uint32_t k = 1; k <= kEffectCategoryCount; ++k) {
        const EffectCategory& category = EffectCategoryNumber(k);
        for (uint32_t code = category.firstCode; code < category.firstCode + category.codeCount; ++code) {
            const EffectRef effect = *FindEffect(code);
            std::printf("{%u, \"%s\"},\n", effect.stringId, DescribeEffect(effect).c_str());
        }
    }
    return 0;
}
