// The gradient style catalogue against its rule, and its display texts.
#include <gtest/gtest.h>

#include <set>

#include "gradient/gradient_catalogue.h"
#include "qv/framework/base_dialog.h"

namespace {

// Checks a numbered table and the texts behind its string identifiers. The first test derives what
// it expects from the category number k: for k = 3 that is string 3657, mask 0x200 and codes 3000
// to 3001. The second asks the dialog class for strings 3655 to 3695, so its range has to grow
// with the table.
TEST(GradientCatalogueTest, CategoriesFollowTheRule) {
    const size_t expectedCounts[kGradientCategoryCount] = {16, 8, 2, 2, 8};
    uint32_t nextItemString = 3660;
    std::set<uint32_t> codes;
    for (size_t i = 0; i < kGradientCategoryCount; ++i) {
        const uint32_t k = uint32_t(i + 1);
        const GradientCategory& c = kGradientCategories[i];
        SCOPED_TRACE(k);
        EXPECT_EQ(c.stringId, 3654 + k);
        EXPECT_EQ(c.mask, 0x40u << k);
        EXPECT_EQ(c.firstCode, k * 1000);
        // A wrong count ends the test here, before the inner loop can index items beyond the
        // table.
        ASSERT_EQ(c.itemCount, expectedCounts[i]);
        EXPECT_EQ(c.lastCode, c.firstCode + c.itemCount - 1);
        for (size_t j = 0; j < c.itemCount; ++j) {
            EXPECT_EQ(c.items[j].code, c.firstCode + j);
            EXPECT_EQ(c.items[j].stringId, nextItemString++);
            codes.insert(c.items[j].code);
        }
    }
    // Item strings run on across categories: 16 + 8 + 2 + 2 + 8 = 36 of them, starting at 3660.
    EXPECT_EQ(nextItemString, 3696u);
    EXPECT_EQ(codes.size(), 36u);
    EXPECT_EQ(GRF_ALLCATEGORIES, 0x80u | 0x100u | 0x200u | 0x400u | 0x800u);
}

TEST(GradientCatalogueTest, EveryCategoryAndStyleHasADistinctDisplayText) {
    std::set<std::string> texts;
    for (uint32_t id = 3655; id <= 3695; ++id) {
        const std::string text = CQVBaseDialog::GetDlgString(id);
        EXPECT_FALSE(text.empty()) << id;
        texts.insert(text);
    }
    // Five categories and 36 styles make 41; a text used twice would collapse in the set.
    EXPECT_EQ(texts.size(), 41u);
    for (uint32_t id = 3648; id <= 3654; ++id)
        if (id != 3650) {
            EXPECT_FALSE(CQVBaseDialog::GetDlgString(id).empty()) << id;
        }
}

}  // namespace
