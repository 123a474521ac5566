// LoadToolkitLibrary and its companions over the in-process registry of
// stand-in modules (RegisterModule in headless.h).
#include <cctype>
#include <mutex>
#include <string>
#include <unordered_map>

#include "qv/headless/headless.h"
#include "qv/platform/system.h"

namespace qv {
namespace headless {
namespace {

// Registering a name again keeps its handle and its count of loads and replaces just the entries,
// so handles already given out go on working.
struct Module {
    uintptr_t handle;
    EntryTable entries;
    int loads = 0;
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, Module> byName;  // keyed by the upper-case file name
    uintptr_t nextHandle = 0x4000;  // never reused: a handle of an unregistered module finds nothing
};

Registry& Modules() {
    static Registry registry;
    return registry;
}

// Windows file names compare without regard to case.
std::string FileKey(const std::string& fileName) {
    std::string key = fileName;
    // The cast matters because toupper is undefined for negative values, which a plain char above
    // 0x7F can have.
    for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// The map is keyed by name, so a handle needs a scan. Call this with the registry's mutex held,
// and drop the result before unlocking, since UnregisterModule erases the module it points to.
Module* FindByHandle(Registry& registry, ModuleHandle handle) {
    for (auto& [name, module] : registry.byName)
        if (module.handle == reinterpret_cast<uintptr_t>(handle)) return &module;
    return nullptr;
}

// GetProcAddress takes values below 0x10000 as export numbers, not names.
bool IsEntryName(const char* entryName) { return reinterpret_cast<uintptr_t>(entryName) >= 0x10000; }

}  // namespace

void RegisterModule(const std::string& fileName, EntryTable entries) {
    Registry& registry = Modules();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // An existing module is left as it is here, and a handle number is used up only on insertion:
    // the first module gets 0x4000, the second 0x4001.
    auto [it, inserted] = registry.byName.try_emplace(FileKey(fileName), Module{registry.nextHandle, {}, 0});
    if (inserted) ++registry.nextHandle;
    it->second.entries = std::move(entries);
}

void UnregisterModule(const std::string& fileName) {
    Registry& registry = Modules();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.byName.erase(FileKey(fileName));
}

int LoadCount(const std::string& fileName) {
    Registry& registry = Modules();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto it = registry.byName.find(FileKey(fileName));
    return it == registry.byName.end() ? 0 : it->second.loads;
}

}  // namespace headless

ModuleHandle LoadToolkitLibrary(const char* fileName) {
    if (!fileName) return nullptr;
    headless::Registry& registry = headless::Modules();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto it = registry.byName.find(headless::FileKey(fileName));
    if (it == registry.byName.end()) return nullptr;
    ++it->second.loads;
    return reinterpret_cast<ModuleHandle>(it->second.handle);
}

void* FindLibraryEntry(ModuleHandle module, const char* entryName) {
    // A small number such as 5 must be turned away before the lookup below, which would otherwise
    // read it as the address of a text.
    if (!module || !entryName || !headless::IsEntryName(entryName)) return nullptr;
    headless::Registry& registry = headless::Modules();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const headless::Module* found = headless::FindByHandle(registry, module);
    if (!found) return nullptr;
    const auto entry = found->entries.find(entryName);
    return entry == found->entries.end() ? nullptr : entry->second;
}

void FreeToolkitLibrary(ModuleHandle module) {
    if (!module) return;
    headless::Registry& registry = headless::Modules();
    std::lock_guard<std::mutex> lock(registry.mutex);
    headless::Module* found = headless::FindByHandle(registry, module);
    // The count stops at zero however often a handle is freed. The module stays registered at
    // zero, so its handle still finds entries and it can be loaded again.
    if (found && found->loads > 0) --found->loads;
}

}  // namespace qv
