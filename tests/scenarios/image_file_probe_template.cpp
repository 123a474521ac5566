/*
 * Builds the probe's dialog as constant tables that point at each other, from the module through
 * the template list to the template and its controls.
 */
#include <iterator>

#include "image_file_probe.h"

namespace image_file_probe {
namespace {

const qv::ControlTemplate kControls[] = {
    {1, qv::ControlKind::DefPushButton, "OK", 10, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {2, qv::ControlKind::PushButton, "Cancel", 70, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {kLoadButton, qv::ControlKind::PushButton, "...", 130, 10, 20, 14, qv::kVisible | qv::kTabStop},
};
// The header's extern declaration lets this take the address before the definition below.
const qv::DialogTemplate* const kTemplates[] = {&kTemplate};

}  // namespace

const qv::DialogTemplate kTemplate = {kTemplateId, "Image loader", 160, 40, "MS Sans Serif", 8,
                                      qv::kDialogCaption, kControls, std::size(kControls)};
const qv::TemplateModule kModule = {"image_file_probe", nullptr, kTemplates, 1};

}  // namespace image_file_probe
