// The image layouts a bitmap device context is tested with on both
// backends: every depth and colour order the kernel stores, and view
// perspectives, which turn the display but not the stored rows.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "qvtoolkit.h"

namespace qv::toolkit_test {

struct ContextLayout {
    const char* name;
    int32_t bitsPerPixel, colorOrder, viewPerspective;
};

inline void PrintTo(const ContextLayout& layout, std::ostream* out) { *out << layout.name; }

inline const ContextLayout kContextLayouts[] = {
    {"24BitsBgr", 24, QV_COLORORDER_BGR, 1},       {"32BitsBgr", 32, QV_COLORORDER_BGR, 1},
    {"24BitsRgb", 24, QV_COLORORDER_RGB, 1},       {"32BitsRgb", 32, QV_COLORORDER_RGB, 1},
    {"24BitsBgrTurned", 24, QV_COLORORDER_BGR, 6}, {"32BitsRgbTurned", 32, QV_COLORORDER_RGB, 7},
};

// The test name of a layout, for INSTANTIATE_TEST_SUITE_P.
struct ContextLayoutName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace qv::toolkit_test
