/*
 * Finds dialog templates by id, and the module that holds a given template, across registered
 * modules. Both lookups try the calling thread's current module first, without the lock, then walk
 * the shared list under it. The list stores bare pointers and owns nothing, so a module must
 * outlive its registration and any use of the templates found in it.
 */
#include <algorithm>
#include <vector>

#include "qv/platform/dialog_template.h"
#include "qv/platform/threads.h"

namespace qv {
namespace {

Lock& RegistryLock() {
    // Built on first call, so modules can register from static initialisers in any order.
    static Lock lock;
    return lock;
}

std::vector<const TemplateModule*>& Registry() {
    static std::vector<const TemplateModule*> modules;
    return modules;
}

// The module made current for the calling thread (ScopedTemplateModule).
ThreadValue& CurrentModuleValue() {
    static ThreadValue value;
    return value;
}

const TemplateModule* CurrentModule() { return static_cast<const TemplateModule*>(CurrentModuleValue().Get()); }

const DialogTemplate* FindIn(const TemplateModule* module, int32_t templateId) {
    for (size_t i = 0; i < module->count; ++i)
        if (module->templates[i]->id == templateId) return module->templates[i];
    return nullptr;
}

bool Holds(const TemplateModule* module, const DialogTemplate* dialogTemplate) {
    for (size_t i = 0; i < module->count; ++i)
        if (module->templates[i] == dialogTemplate) return true;
    return false;
}

}  // namespace

void RegisterTemplateModule(const TemplateModule* module) {
    LockGuard lock(RegistryLock());
    auto& modules = Registry();
    // Registering a module again changes nothing: it keeps its place in the search order.
    if (std::find(modules.begin(), modules.end(), module) == modules.end()) modules.push_back(module);
}

void UnregisterTemplateModule(const TemplateModule* module) {
    LockGuard lock(RegistryLock());
    auto& modules = Registry();
    modules.erase(std::remove(modules.begin(), modules.end(), module), modules.end());
}

const DialogTemplate* FindDialogTemplate(int32_t templateId) {
    if (const TemplateModule* current = CurrentModule())
        if (const DialogTemplate* found = FindIn(current, templateId)) return found;
    LockGuard lock(RegistryLock());
    const auto& modules = Registry();
    // Newest first: when two modules share a template id, the one registered last wins.
    for (auto it = modules.rbegin(); it != modules.rend(); ++it)
        if (const DialogTemplate* found = FindIn(*it, templateId)) return found;
    return nullptr;
}

const TemplateModule* FindTemplateModule(const DialogTemplate* dialogTemplate) {
    const TemplateModule* current = CurrentModule();
    if (current && Holds(current, dialogTemplate)) return current;
    LockGuard lock(RegistryLock());
    const auto& modules = Registry();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it)
        if (Holds(*it, dialogTemplate)) return *it;
    return nullptr;
}

// The current module need not be registered; null sends lookups on this thread straight to the
// registry. Scopes on one thread must end in reverse order, since each restores the module it saw
// at its start.
ScopedTemplateModule::ScopedTemplateModule(const TemplateModule* module) : previous_(CurrentModule()) {
    CurrentModuleValue().Set(const_cast<TemplateModule*>(module));
}

ScopedTemplateModule::~ScopedTemplateModule() { CurrentModuleValue().Set(const_cast<TemplateModule*>(previous_)); }

}  // namespace qv
