// The dialog templates of the library, one table each; the Win32 build turns
// them into RT_DIALOG resources and the headless backend builds its controls
// from them.
#pragma once
#include "qv/platform/dialog_template.h"

extern const qv::DialogTemplate kGradientTemplate;     // 6800
extern const qv::DialogTemplate kPaintEffectTemplate;  // 4600
extern const qv::DialogTemplate kShapeTemplate;        // 6500
extern const qv::DialogTemplate kTextTemplate;         // 6600
extern const qv::DialogTemplate kTransitionTemplate;   // 12500

// The library's templates as a module of the resource chain. nativeModule is
// filled in when the library starts.
qv::TemplateModule& LibraryTemplateModule();
