/*
 * Holds the gradient styles as constant tables and hands them to the shared tree filler, along
 * with the record's flags and current style.
 */
#include "gradient_catalogue.h"

#include <iterator>

#include "common/catalogue_tree.h"

namespace {

// Codes run without gaps, and string identifiers carry on from one array to the next: 3675 ends
// this one and 3676 starts kCategory2.
const GradientStyle kCategory1[] = {
    {3660, 1000}, {3661, 1001}, {3662, 1002}, {3663, 1003}, {3664, 1004}, {3665, 1005},
    {3666, 1006}, {3667, 1007}, {3668, 1008}, {3669, 1009}, {3670, 1010}, {3671, 1011},
    {3672, 1012}, {3673, 1013}, {3674, 1014}, {3675, 1015},
};
const GradientStyle kCategory2[] = {
    {3676, 2000}, {3677, 2001}, {3678, 2002}, {3679, 2003},
    {3680, 2004}, {3681, 2005}, {3682, 2006}, {3683, 2007},
};
const GradientStyle kCategory3[] = {{3684, 3000}, {3685, 3001}};
const GradientStyle kCategory4[] = {{3686, 4000}, {3687, 4001}};
const GradientStyle kCategory5[] = {
    {3688, 5000}, {3689, 5001}, {3690, 5002}, {3691, 5003},
    {3692, 5004}, {3693, 5005}, {3694, 5006}, {3695, 5007},
};

}  // namespace

// Each code range must match its array: category 1 spans 1000 to 1015, the 16 rows that std::size
// counts. A style added to an array also needs lastCode raised.
const GradientCategory kGradientCategories[kGradientCategoryCount] = {
    {3655, GRF_CATEGORY1, 1000, 1015, kCategory1, std::size(kCategory1)},
    {3656, GRF_CATEGORY2, 2000, 2007, kCategory2, std::size(kCategory2)},
    {3657, GRF_CATEGORY3, 3000, 3001, kCategory3, std::size(kCategory3)},
    {3658, GRF_CATEGORY4, 4000, 4001, kCategory4, std::size(kCategory4)},
    {3659, GRF_CATEGORY5, 5000, 5007, kCategory5, std::size(kCategory5)},
};

bool FillGradientTree(qv::DialogView& dialog, const GRADIENTPARAMS& params) {
    return qv::FillCatalogueTree(dialog, kGradientStyleTreeId, kGradientCategories, kGradientCategoryCount,
                                 params.flags, params.gradientStyle);
}
