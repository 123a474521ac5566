// The resource generator writes the probe's template into the scenario
// program's resources.
#include "image_file_probe.h"

const qv::TemplateModule& TemplatesForRc() { return image_file_probe::kModule; }
