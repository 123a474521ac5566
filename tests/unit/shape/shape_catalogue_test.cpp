// The shape catalogue and style lists against their tables, the inner bevel
// rule, and the copies in and out of the working record.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "qv/framework/base_dialog.h"
#include "shape/shape_catalogue.h"

namespace {

TEST(ShapeCatalogue, CategoriesFollowTheirTableRowByRow) {
    struct Row {
        uint32_t stringId, mask, first, last;
        std::vector<uint32_t> itemStrings;
    };
    // Both ends are included: range(1466, 1469) gives four ids, matching codes 3000 to 3003.
    auto range = [](uint32_t from, uint32_t to) {
        std::vector<uint32_t> ids;
        for (uint32_t id = from; id <= to; ++id) ids.push_back(id);
        return ids;
    };
    // The first list is taken by value, so it can be extended and returned without touching the
    // caller's.
    auto join = [](std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Categories share shape names, so string ids repeat between rows while codes do not. The last
    // row joins 4 and 11 ids to make the 15 items of codes 11000 to 11014.
    const Row rows[] = {
        {1519, 0x00080000, 1000, 1001, {1464, 1465}},
        {1520, 0x00100000, 2000, 2001, {1464, 1465}},
        {1521, 0x00200000, 3000, 3003, range(1466, 1469)},
        {1522, 0x00400000, 4000, 4003, range(1466, 1469)},
        {1523, 0x00800000, 5000, 5011, range(1470, 1481)},
        {1524, 0x01000000, 6000, 6004, range(1482, 1486)},
        {1525, 0x02000000, 7000, 7012, join({1464}, range(1487, 1498))},
        {1526, 0x04000000, 8000, 8012, join({1464}, range(1487, 1498))},
        {1527, 0x08000000, 9000, 9005, range(1499, 1504)},
        {1528, 0x10000000, 10000, 10002, range(1505, 1507)},
        {1529, 0x20000000, 11000, 11014, join(range(1466, 1469), range(1508, 1518))},
    };
    std::set<uint32_t> codes;
    uint32_t allMasks = 0;
    // The index runs over the catalogue's own count and also picks the expected row, so a category
    // added there needs a row in the table above.
    for (size_t k = 0; k < kShapeCategoryCount; ++k) {
        const ShapeCategory& c = kShapeCategories[k];
        const Row& row = rows[k];
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(c.stringId, row.stringId);
        EXPECT_EQ(c.mask, row.mask);
        // Numbering categories from 1, category n owns bit n + 18: the first gives 1 << 19, or
        // 0x00080000, and the eleventh 1 << 29, or 0x20000000.
        EXPECT_EQ(c.mask, 1u << (k + 1 + 18));
        EXPECT_EQ(c.firstCode, row.first);
        EXPECT_EQ(c.lastCode, row.last);
        // These two checks are fatal because the loop below indexes both lists by itemCount; a
        // mismatch could read past the end of the expected strings.
        ASSERT_EQ(c.itemCount, row.last - row.first + 1);
        ASSERT_EQ(c.itemCount, row.itemStrings.size());
        for (size_t i = 0; i < c.itemCount; ++i) {
            EXPECT_EQ(c.items[i].code, c.firstCode + i);
            EXPECT_EQ(c.items[i].stringId, row.itemStrings[i]);
            codes.insert(c.items[i].code);
        }
        allMasks |= c.mask;
    }
    // The set drops duplicates, so reaching 79, the sum of the item counts, proves that no code
    // occurs twice across categories.
    EXPECT_EQ(codes.size(), 79u) << "every code names exactly one tree item";
    EXPECT_EQ(allMasks, SHF_ALLCATEGORIES);
}

TEST(ShapeCatalogue, StyleListsHaveTheirEntriesAndEveryTextExists) {
    const struct {
        const StyleList& list;
        size_t count;
        // The string blocks follow one another without gaps: five from 1530, eight from 1535, six
        // from 1543 and three from 1549, ending at 1551.
        uint32_t firstString;
    } lists[] = {{kShapeBackStyles, 5, 1530}, {kShapeFillStyles, 8, 1535}, {kShapeBorderStyles, 6, 1543}, {kShapeBevelStyles, 3, 1549}};
    for (const auto& l : lists) {
        ASSERT_EQ(l.list.count, l.count);
        for (size_t i = 0; i < l.count; ++i) {
            // A style's code equals its position in the list, so inserting or reordering entries
            // would change the meaning of stored codes.
            EXPECT_EQ(l.list.entries[i].code, i);
            EXPECT_EQ(l.list.entries[i].stringId, l.firstString + i);
        }
    }
    // Shape names, category names and style texts all have a display text;
    // names within one kind are distinct.
    std::set<std::string> shapeNames;
    for (uint32_t id = 1464; id <= 1518; ++id) {
        const std::string text = CQVBaseDialog::GetDlgString(id);
        EXPECT_FALSE(text.empty()) << id;
        shapeNames.insert(text);
    }
    // Ids 1464 to 1518 are 55 strings, so a smaller set means that two shapes share a text.
    EXPECT_EQ(shapeNames.size(), 55u);
    // Covers the category names, 1519 to 1529, and the style texts after them. These are checked
    // only for being present, not for being distinct.
    for (uint32_t id = 1519; id <= 1551; ++id) EXPECT_FALSE(CQVBaseDialog::GetDlgString(id).empty()) << id;
    for (uint32_t id : {1441u, 1443u, 1460u, 1463u, 4426u}) EXPECT_FALSE(CQVBaseDialog::GetDlgString(id).empty()) << id;
}

TEST(ShapeCatalogue, OnlyTheRectanglesHaveAnInnerBevel) {
    for (const ShapeCategory& c : kShapeCategories)
        for (size_t i = 0; i < c.itemCount; ++i) {
            const uint32_t code = c.items[i].code;
            // Among catalogue codes only 1000, 1001, 2000 and 2001 lie below 3000.
            EXPECT_EQ(HasInnerBevel(code), code < 3000) << code;
        }
    // 1002 is below 3000 but belongs to no category, so a bare comparison with 3000 would not be
    // enough.
    EXPECT_FALSE(HasInnerBevel(1002));
    EXPECT_FALSE(HasInnerBevel(0));
}

TEST(ShapeCatalogue, TheBackImageButtonNeedsTheBackStyleRow) {
    // The image bit is dropped when the style bit is absent and kept when both are set. The
    // category bits pass through either way.
    EXPECT_EQ(WorkingShapeFlags(SHF_SHOWBACKIMAGE), 0u);
    EXPECT_EQ(WorkingShapeFlags(SHF_SHOWBACKIMAGE | SHF_SHOWBACKSTYLE), SHF_SHOWBACKIMAGE | SHF_SHOWBACKSTYLE);
    EXPECT_EQ(WorkingShapeFlags(SHF_ALLCATEGORIES | SHF_SHOWBACKIMAGE), SHF_ALLCATEGORIES);
}

TEST(ShapeCatalogue, CopiesInTakeEverythingButTheSizeAndOutWriteOnlyShapeToShadowColor) {
    SHAPEPARAMS record;
    // Fills the fields not set below with a non-zero pattern, so one that the copy skips would
    // show up as zero in the working record. The patterned pointers are only copied and compared,
    // never followed.
    std::memset(&record, 0xA5, sizeof record);
    record.structSize = sizeof record;
    QVBITMAPHANDLE image{}, back{};
    record.bitmap = &image;
    record.backBitmap = &back;
    record.shape = 5003;
    record.shadowX = -12;
    record.shadowColor = 0x123456;
    record.flags = SHF_ALLCATEGORIES;
    SHAPEPARAMS working{};
    CopyShapeParamsIn(working, record);
    // The record's size is non-zero and working began zeroed, so a 0 here shows that the size was
    // left alone.
    EXPECT_EQ(working.structSize, 0u);
    EXPECT_EQ(working.bitmap, &image);
    EXPECT_EQ(working.backBitmap, &back);
    EXPECT_EQ(working.shape, 5003u);
    EXPECT_EQ(working.shadowX, -12);
    EXPECT_EQ(working.shadowColor, 0x123456u);
    EXPECT_EQ(working.flags, SHF_ALLCATEGORIES);
    EXPECT_EQ(working.helpUserData, record.helpUserData);

    // Out: shape through shadowColor, and nothing else.
    SHAPEPARAMS changed = working;
    // The fields outside the copied range get values unlike the record's, since otherwise an
    // unwanted copy would go unnoticed. structSize differs already, being 0 in working.
    changed.bitmap = nullptr;
    changed.backBitmap = nullptr;
    changed.flags = 0;
    changed.helpCallback = nullptr;
    changed.helpUserData = nullptr;
    changed.shape = 9002;
    changed.borderWidth = 5000;
    changed.shadowY = -5000;
    changed.shadowColor = 0xFEDCBA;
    // Starts as a full copy of the record, so whatever the copy out leaves alone must still match
    // it afterwards.
    SHAPEPARAMS out = record;
    CopyShapeParamsOut(out, changed);
    EXPECT_EQ(out.structSize, record.structSize);
    EXPECT_EQ(out.bitmap, &image);
    EXPECT_EQ(out.backBitmap, &back);
    EXPECT_EQ(out.flags, SHF_ALLCATEGORIES);
    EXPECT_EQ(out.helpCallback, record.helpCallback);
    EXPECT_EQ(out.helpUserData, record.helpUserData);
    EXPECT_EQ(out.shape, 9002u);
    EXPECT_EQ(out.borderWidth, 5000u);
    EXPECT_EQ(out.shadowY, -5000);
    EXPECT_EQ(out.shadowColor, 0xFEDCBAu);
    EXPECT_EQ(out.backColor, changed.backColor);
}

}  // namespace
