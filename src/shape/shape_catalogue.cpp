/*
 * Holds the constant tables behind the shape dialog's tree and style lists, and moves the fields
 * of a SHAPEPARAMS record between the caller and the dialog's working copy. Each category row
 * points at an item array and repeats that array's first and last code, so the two must change
 * together. FillShapeTree hands the category table to the shared tree code with the flags that
 * choose the categories and the shape to select. Both copy directions share one list of editable
 * fields, so a field added there travels in and out.
 */
#include "shape_catalogue.h"

#include <cstring>
#include <iterator>

#include "common/catalogue_tree.h"
#include "shape_ids.h"

namespace {

// Several categories share item texts: the same shape name stands under
// different categories with different codes.
const ShapeItem kCategory1[] = {{1464, 1000}, {1465, 1001}};
const ShapeItem kCategory2[] = {{1464, 2000}, {1465, 2001}};
const ShapeItem kCategory3[] = {{1466, 3000}, {1467, 3001}, {1468, 3002}, {1469, 3003}};
const ShapeItem kCategory4[] = {{1466, 4000}, {1467, 4001}, {1468, 4002}, {1469, 4003}};
// Codes run without gaps from the category's base, so the item at index i has code base + i: the
// twelfth item here, index 11, is 5011, which is also lastCode in this category's row.
const ShapeItem kCategory5[] = {
    {1470, 5000}, {1471, 5001}, {1472, 5002}, {1473, 5003}, {1474, 5004}, {1475, 5005},
    {1476, 5006}, {1477, 5007}, {1478, 5008}, {1479, 5009}, {1480, 5010}, {1481, 5011},
};
const ShapeItem kCategory6[] = {{1482, 6000}, {1483, 6001}, {1484, 6002}, {1485, 6003}, {1486, 6004}};
const ShapeItem kCategory7[] = {
    {1464, 7000}, {1487, 7001}, {1488, 7002}, {1489, 7003}, {1490, 7004}, {1491, 7005}, {1492, 7006},
    {1493, 7007}, {1494, 7008}, {1495, 7009}, {1496, 7010}, {1497, 7011}, {1498, 7012},
};
const ShapeItem kCategory8[] = {
    {1464, 8000}, {1487, 8001}, {1488, 8002}, {1489, 8003}, {1490, 8004}, {1491, 8005}, {1492, 8006},
    {1493, 8007}, {1494, 8008}, {1495, 8009}, {1496, 8010}, {1497, 8011}, {1498, 8012},
};
const ShapeItem kCategory9[] = {{1499, 9000}, {1500, 9001}, {1501, 9002}, {1502, 9003}, {1503, 9004}, {1504, 9005}};
const ShapeItem kCategory10[] = {{1505, 10000}, {1506, 10001}, {1507, 10002}};
const ShapeItem kCategory11[] = {
    {1466, 11000}, {1467, 11001}, {1468, 11002}, {1469, 11003}, {1508, 11004},
    {1509, 11005}, {1510, 11006}, {1511, 11007}, {1512, 11008}, {1513, 11009},
    {1514, 11010}, {1515, 11011}, {1516, 11012}, {1517, 11013}, {1518, 11014},
};

// In the style tables the code equals the entry's position. The dialog stores the selected list
// position as the style value, so an entry inserted in the middle would change what the later
// positions mean.
const StyleEntry kBackStyleEntries[] = {{1530, 0}, {1531, 1}, {1532, 2}, {1533, 3}, {1534, 4}};
const StyleEntry kFillStyleEntries[] = {{1535, 0}, {1536, 1}, {1537, 2}, {1538, 3},
                                        {1539, 4}, {1540, 5}, {1541, 6}, {1542, 7}};
const StyleEntry kBorderStyleEntries[] = {{1543, 0}, {1544, 1}, {1545, 2}, {1546, 3}, {1547, 4}, {1548, 5}};
const StyleEntry kBevelStyleEntries[] = {{1549, 0}, {1550, 1}, {1551, 2}};

}  // namespace

// Row order matters, because the first offered row supplies the selection when the wanted shape is
// not offered. The item counts follow the arrays through std::size, but firstCode and lastCode are
// written by hand.
const ShapeCategory kShapeCategories[kShapeCategoryCount] = {
    {1519, SHF_CATEGORY1, 1000, 1001, kCategory1, std::size(kCategory1)},
    {1520, SHF_CATEGORY2, 2000, 2001, kCategory2, std::size(kCategory2)},
    {1521, SHF_CATEGORY3, 3000, 3003, kCategory3, std::size(kCategory3)},
    {1522, SHF_CATEGORY4, 4000, 4003, kCategory4, std::size(kCategory4)},
    {1523, SHF_CATEGORY5, 5000, 5011, kCategory5, std::size(kCategory5)},
    {1524, SHF_CATEGORY6, 6000, 6004, kCategory6, std::size(kCategory6)},
    {1525, SHF_CATEGORY7, 7000, 7012, kCategory7, std::size(kCategory7)},
    {1526, SHF_CATEGORY8, 8000, 8012, kCategory8, std::size(kCategory8)},
    {1527, SHF_CATEGORY9, 9000, 9005, kCategory9, std::size(kCategory9)},
    {1528, SHF_CATEGORY10, 10000, 10002, kCategory10, std::size(kCategory10)},
    {1529, SHF_CATEGORY11, 11000, 11014, kCategory11, std::size(kCategory11)},
};

const StyleList kShapeBackStyles = {kBackStyleEntries, std::size(kBackStyleEntries)};
const StyleList kShapeFillStyles = {kFillStyleEntries, std::size(kFillStyleEntries)};
const StyleList kShapeBorderStyles = {kBorderStyleEntries, std::size(kBorderStyleEntries)};
const StyleList kShapeBevelStyles = {kBevelStyleEntries, std::size(kBevelStyleEntries)};

// Lists the codes of the first two categories one by one, so an item added to either, say 1002,
// would have no inner bevel until it is named here too.
bool HasInnerBevel(uint32_t shape) { return shape == 1000 || shape == 1001 || shape == 2000 || shape == 2001; }

bool IsCategoryOffered(const ShapeCategory& category, uint32_t flags) {
    // Comparing with the mask instead of with zero matters when a mask has several bits: for mask
    // 6, flags 2 leave 2 and fail, while flags 7 leave 6 and pass.
    return (flags & category.mask) == category.mask;
}

uint32_t WorkingShapeFlags(uint32_t flags) {
    return (flags & SHF_SHOWBACKSTYLE) ? flags : (flags & ~SHF_SHOWBACKIMAGE);
}

// The record is 25 32-bit fields on the caller's side; the copies go field
// by field so that the native 64-bit layout (wider pointers) copies alike.
void CopyShapeParamsIn(SHAPEPARAMS& working, const SHAPEPARAMS& record) {
    working.bitmap = record.bitmap;
    working.backBitmap = record.backBitmap;
    // The parameter names swap roles in this call: the working copy is the destination and the
    // caller's record is the source.
    CopyShapeParamsOut(working, record);
    working.flags = record.flags;
    working.helpCallback = record.helpCallback;
    working.helpUserData = record.helpUserData;
}

void CopyShapeParamsOut(SHAPEPARAMS& record, const SHAPEPARAMS& working) {
    // The caller's backBitmap pointer is not among these fields, and OnOK still reads it from the
    // record after this copy.
    record.shape = working.shape;
    record.backColor = working.backColor;
    record.backStyle = working.backStyle;
    record.foreColor = working.foreColor;
    record.fillStyle = working.fillStyle;
    record.borderColor = working.borderColor;
    record.borderStyle = working.borderStyle;
    record.borderWidth = working.borderWidth;
    record.innerHiliteColor = working.innerHiliteColor;
    record.innerShadowColor = working.innerShadowColor;
    record.innerStyle = working.innerStyle;
    record.innerWidth = working.innerWidth;
    record.outerHiliteColor = working.outerHiliteColor;
    record.outerShadowColor = working.outerShadowColor;
    record.outerStyle = working.outerStyle;
    record.outerWidth = working.outerWidth;
    record.shadowX = working.shadowX;
    record.shadowY = working.shadowY;
    record.shadowColor = working.shadowColor;
}

bool FillShapeTree(qv::DialogView& dialog, uint32_t flags, uint32_t shape) {
    return qv::FillCatalogueTree(dialog, ShapeDialogIds::kShapeTree, kShapeCategories, kShapeCategoryCount, flags, shape);
}
