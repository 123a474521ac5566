/*
 * Gathers the five dialog templates into one table and wraps it in a single module object shared
 * by start-up, shut-down and the resource generator.
 */
#include "templates.h"

#include <iterator>

namespace {

const qv::DialogTemplate* const kTemplates[] = {&kGradientTemplate, &kPaintEffectTemplate, &kTransitionTemplate,
                                                &kShapeTemplate, &kTextTemplate};

}  // namespace

qv::TemplateModule& LibraryTemplateModule() {
    static qv::TemplateModule module{"QVDLGEFX14N", nullptr, kTemplates, std::size(kTemplates)};
    return module;
}

// The resource generator reads the same tables.
const qv::TemplateModule& TemplatesForRc() { return LibraryTemplateModule(); }
