// The system colours of the headless backend: Windows' default scheme.
#include "qv/headless/headless.h"
#include "qv/platform/system.h"

namespace qv {

ColorRef SystemButtonFaceColor() { return headless::kButtonFaceColor; }

int32_t ScreenPixelsPerInch() { return headless::kScreenPixelsPerInch; }

ColorRef GetSystemColor(SystemColor color) {
    switch (color) {
    case SystemColor::ButtonFace: return headless::kButtonFaceColor;
    case SystemColor::ButtonText: return headless::kButtonTextColor;
    case SystemColor::GrayText: return headless::kGrayTextColor;
    }
    return headless::kButtonFaceColor;
}

}  // namespace qv
