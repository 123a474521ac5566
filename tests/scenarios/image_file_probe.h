// A small dialog that loads an image file through LoadImageFile and keeps
// it, as the shape and text dialogs keep their background and foreground
// images: the scenarios of image loading run on both backends with it.
#pragma once
#include <cstdint>

#include "qv/platform/dialog_template.h"

namespace image_file_probe {

constexpr int32_t kTemplateId = 7700;
constexpr int32_t kLoadButton = 7701;

extern const qv::DialogTemplate kTemplate;
extern const qv::TemplateModule kModule;

}  // namespace image_file_probe
