// The .rc generator reads the dialog templates of the table source it is
// linked with through this function.
#pragma once
#include "qv/platform/dialog_template.h"

// Defined by the table source: the templates to write as RT_DIALOG resources.
const qv::TemplateModule& TemplatesForRc();
