#include "templates.h"

#include <iterator>

namespace {

// The five dialogs add their templates here as they are built.
const qv::DialogTemplate* const kTemplates[] = {nullptr};
constexpr size_t kTemplateCount = 0;

}  // namespace

qv::TemplateModule& LibraryTemplateModule() {
    static qv::TemplateModule module{"QVDLGEFX14N", nullptr, kTemplates, kTemplateCount};
    return module;
}

// The resource generator reads the same tables.
const qv::TemplateModule& TemplatesForRc() { return LibraryTemplateModule(); }
