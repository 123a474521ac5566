#include <algorithm>
#include <mutex>
#include <vector>

#include "qv/platform/dialog_template.h"

namespace qv {
namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<const TemplateModule*>& Registry() {
    static std::vector<const TemplateModule*> modules;
    return modules;
}

thread_local const TemplateModule* tCurrentModule = nullptr;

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
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& modules = Registry();
    if (std::find(modules.begin(), modules.end(), module) == modules.end()) modules.push_back(module);
}

void UnregisterTemplateModule(const TemplateModule* module) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& modules = Registry();
    modules.erase(std::remove(modules.begin(), modules.end(), module), modules.end());
}

const DialogTemplate* FindDialogTemplate(int32_t templateId) {
    if (tCurrentModule)
        if (const DialogTemplate* found = FindIn(tCurrentModule, templateId)) return found;
    std::lock_guard<std::mutex> lock(RegistryMutex());
    const auto& modules = Registry();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it)
        if (const DialogTemplate* found = FindIn(*it, templateId)) return found;
    return nullptr;
}

const TemplateModule* FindTemplateModule(const DialogTemplate* dialogTemplate) {
    if (tCurrentModule && Holds(tCurrentModule, dialogTemplate)) return tCurrentModule;
    std::lock_guard<std::mutex> lock(RegistryMutex());
    const auto& modules = Registry();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it)
        if (Holds(*it, dialogTemplate)) return *it;
    return nullptr;
}

ScopedTemplateModule::ScopedTemplateModule(const TemplateModule* module) : previous_(tCurrentModule) {
    tCurrentModule = module;
}

ScopedTemplateModule::~ScopedTemplateModule() { tCurrentModule = previous_; }

}  // namespace qv
