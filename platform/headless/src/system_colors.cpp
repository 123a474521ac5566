// The system colours of the headless backend: Windows' default scheme.
#include "qv/headless/headless.h"
#include "qv/platform/system.h"

namespace qv {

ColorRef SystemButtonFaceColor() { return headless::kButtonFaceColor; }

}  // namespace qv
