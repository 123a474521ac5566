// The text dialog's fixed data against its tables.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <set>

#include "qv/framework/base_dialog.h"
#include "text/text_catalogue.h"

namespace {

// Every build rounds each double operation to double: the 32-bit x86 build
// does its maths in SSE2 registers, not in the x87 unit's 80 bits.
static_assert(FLT_EVAL_METHOD == 0, "doubles are evaluated in double precision");

TEST(TextCatalogueTest, StyleListOrderAndCodes) {
    // The list order is not the numeric order: the third entry has code 8 and the fourth code 2.
    // Code that needs a style's code must read it from the table and not use the list index.
    const uint32_t codes[kTextStyleCount] = {0, 1, 8, 2, 9, 3, 10, 4, 11, 5, 6, 7};
    std::set<std::string> texts;
    for (size_t i = 0; i < kTextStyleCount; ++i) {
        // The string ids run without a gap from 1567 to 1578, and the alignment lists carry on at
        // 1579.
        EXPECT_EQ(kTextStyles[i].stringId, 1567 + i);
        EXPECT_EQ(kTextStyles[i].code, codes[i]);
        texts.insert(CQVBaseDialog::GetDlgString(kTextStyles[i].stringId));
    }
    EXPECT_EQ(texts.size(), kTextStyleCount) << "every style has its own display text";
    // The size check alone would accept one entry without text, since a single empty string also
    // counts as a distinct value.
    EXPECT_EQ(texts.count(""), 0u);
}

TEST(TextCatalogueTest, AlignmentLists) {
    // The two lists use separate bits, and neither overlaps the style codes 0 to 11, so a style
    // and one alignment of each kind can be joined with OR into one word.
    const uint32_t codes1[] = {0, 0x10, 0x20}, codes2[] = {0, 0x100, 0x200};
    for (size_t i = 0; i < kAlignmentCount; ++i) {
        EXPECT_EQ(kAlignments1[i].stringId, 1579 + i);
        EXPECT_EQ(kAlignments1[i].code, codes1[i]);
        EXPECT_EQ(kAlignments2[i].stringId, 1582 + i);
        EXPECT_EQ(kAlignments2[i].code, codes2[i]);
        EXPECT_NE(CQVBaseDialog::GetDlgString(kAlignments1[i].stringId), "");
        EXPECT_NE(CQVBaseDialog::GetDlgString(kAlignments2[i].stringId), "");
    }
}

TEST(TextCatalogueTest, UsableControlsForEveryCode) {
    struct Row {
        uint32_t code;
        bool border, shadowColor, shadowOffset;
    };
    // Grouped by the controls they enable. Code 7 is the only one that enables all three, codes 5
    // and 6 have a shadow but no border, and codes past 11, which are in no list entry, enable
    // nothing.
    const Row rows[] = {
        {0, false, false, false}, {1, true, false, false},  {3, true, false, false},  {8, true, false, false},
        {10, true, false, false}, {2, true, true, false},   {4, true, true, false},   {9, true, true, false},
        {11, true, true, false},  {5, false, true, true},   {6, false, true, true},   {7, true, true, true},
        {12, false, false, false}, {13, false, false, false}, {0xFFFFFFFF, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const StyleControls c = UsableControls(row.code);
        EXPECT_EQ(c.border, row.border);
        EXPECT_EQ(c.shadowColor, row.shadowColor);
        EXPECT_EQ(c.shadowOffset, row.shadowOffset);
    }
}

TEST(TextCatalogueTest, PainterStyleWord) {
    // The style 3 and the alignment bits 0x210 give 0x213, and word wrap adds 0x1000.
    EXPECT_EQ(PainterStyleWord(3, 0x10 | 0x200, true), 0x1213u);
    EXPECT_EQ(PainterStyleWord(3, 0x10 | 0x200, false), 0x0213u);
    EXPECT_EQ(PainterStyleWord(11, 0, false), 11u);
}

TEST(TextCatalogueTest, AngleNormalisation) {
    // Both ends of the range are kept, so 3600 stays 3600 and is not folded to 0.
    for (int32_t a : {-3600, -1, 0, 3599, 3600}) EXPECT_EQ(NormalisedAngle(a), a);
    // A value out of range becomes 0 and is not wrapped round: 3601 gives 0, not 1. ReduceAngle is
    // the function that takes the remainder.
    for (int32_t a : {-3601, 3601, 4000, INT32_MIN, INT32_MAX}) EXPECT_EQ(NormalisedAngle(a), 0);
}

TEST(TextCatalogueTest, AngleTextReadsBackForEveryTenth) {
    EXPECT_EQ(AngleText(450), "45.00");
    // The whole part of -0.5 is 0 and has no sign of its own, so the minus has to be written
    // separately.
    EXPECT_EQ(AngleText(-5), "-0.50");
    // Covers all 7201 angles in range. A reading that multiplied by 10 in binary and cut the
    // result would lose a tenth at some of them.
    for (int32_t angle = -3600; angle <= 3600; ++angle)
        ASSERT_EQ(ReadAngleTenths(AngleText(angle).c_str()), angle) << AngleText(angle);
}

TEST(TextCatalogueTest, AngleReading) {
    struct Case {
        const char* text;
        int32_t tenths;
    };
    // The rules in the first rows: digits after the tenths are cut towards zero, text after the
    // number is ignored, text that is no number gives 0, and values out of range stop at the
    // 32-bit bounds. Hexadecimal is read too: 0x1A is 26 degrees, or 260 tenths.
    const Case cases[] = {
        {"37", 370}, {"370", 3700}, {"abc", 0}, {"", 0}, {"12.34", 123}, {"-0.05", 0}, {"-12.39x", -123},
        {"99999999999999999999", INT32_MAX}, {"-99999999999999999999", INT32_MIN}, {"1e400", INT32_MAX},
        {"nan", 0},
        // Tenths whose binary product with 10 falls just below the integer.
        {"45.3", 453}, {"90.1", 901}, {"0.3", 3}, {"-12.7", -127}, {"45.30", 453}, {"0.7", 7}, {"-0.1", -1},
        // Exact in decimal: digits beyond the tenths are cut, never rounded up.
        {"45.2999999999999", 452}, {"-45.2999999999999", -452}, {"0.0999999999999", 0},
        // The other forms a C reading of a number takes.
        {"  \t45.3", 453}, {"+45.3", 453}, {".5", 5}, {"5.", 50}, {"4.53e1", 453}, {"4530E-2", 453},
        {"45.3e", 453}, {"45.3e+", 453}, {"0e999999", 0}, {"1e-999999", 0}, {"-inf", INT32_MIN},
        {"Infinity", INT32_MAX}, {"0x1A", 260}, {"0x1.8p1", 30}, {"0X.8", 5}, {"0x", 0}, {"0x1p-4", 0},
        {"0x1p-3", 1}, {"-0x1p31", INT32_MIN}, {"0x1p28", INT32_MAX}, {"0x1p27", 1342177280}, {".", 0}, {"-", 0},
        // The 32-bit bounds themselves.
        {"214748364.7", INT32_MAX}, {"214748364.8", INT32_MAX}, {"-214748364.8", INT32_MIN},
        {"-214748364.9", INT32_MIN}, {"214748364.6", INT32_MAX - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAngleTenths(c.text), c.tenths) << c.text;
    EXPECT_EQ(ReadAngleTenths(nullptr), 0);
    // The remainder after whole turns of 3600 tenths, with the sign kept: -4000 gives -400, not
    // 3200. A full turn gives 0, unlike in NormalisedAngle.
    EXPECT_EQ(ReduceAngle(3700), 100);
    EXPECT_EQ(ReduceAngle(-4000), -400);
    EXPECT_EQ(ReduceAngle(3600), 0);
}

TEST(TextCatalogueTest, AngleTextAtTheBounds) {
    EXPECT_EQ(AngleText(0), "0.00");
    EXPECT_EQ(AngleText(INT32_MAX), "214748364.70");
    // The lowest value has no positive counterpart in 32 bits, so negating it as an int32_t to
    // write its digits would overflow.
    EXPECT_EQ(AngleText(INT32_MIN), "-214748364.80");
    EXPECT_EQ(ReadAngleTenths(AngleText(INT32_MIN).c_str()), INT32_MIN);
}

TEST(TextCatalogueTest, DefaultFont) {
    const qv::LogFont f = DefaultTextFont(450);
    EXPECT_EQ(f.height, -12);
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.escapement, 0);
    // The angle passed in goes to the orientation alone, while the escapement stays 0.
    EXPECT_EQ(f.orientation, 450);
    EXPECT_EQ(f.weight, 400);
    EXPECT_EQ(f.italic, 0);
    EXPECT_EQ(f.underline, 0);
    EXPECT_EQ(f.strikeOut, 0);
    EXPECT_EQ(f.charSet, 1);
    EXPECT_EQ(f.outPrecision, 3);
    EXPECT_EQ(f.clipPrecision, 2);
    EXPECT_EQ(f.quality, 1);
    EXPECT_EQ(f.pitchAndFamily, 0);
    EXPECT_STREQ(f.faceName, "Tahoma");
}

}  // namespace
