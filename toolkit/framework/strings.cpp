// The string service: display texts by string identifier, in plain English.
// Each dialog's catalogue texts live in their own include file under
// strings/.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "qv/framework/base_dialog.h"

namespace {

struct StringEntry {
    uint32_t id;
    const char* text;
};


constexpr StringEntry kStrings[] = {
#include "strings/dialogs.inc"
#if __has_include("strings/gradient_styles.inc")
#include "strings/gradient_styles.inc"
#endif
#if __has_include("strings/effects.inc")
#include "strings/effects.inc"
#endif
#if __has_include("strings/transition.inc")
#include "strings/transition.inc"
#endif
#if __has_include("strings/shape.inc")
#include "strings/shape.inc"
#endif
#if __has_include("strings/text.inc")
#include "strings/text.inc"
#endif
};

// The table sorted by identifier once, for binary search; a duplicate
// identifier keeps its first text.
struct SortedStrings {
    StringEntry entries[std::size(kStrings)];
    size_t count = 0;
    SortedStrings() {
        std::copy(std::begin(kStrings), std::end(kStrings), entries);
        std::stable_sort(entries, entries + std::size(kStrings),
                         [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
        count = size_t(std::unique(entries, entries + std::size(kStrings),
                                   [](const StringEntry& a, const StringEntry& b) { return a.id == b.id; }) -
                       entries);
    }
};

const SortedStrings& Strings() {
    static const SortedStrings sorted;
    return sorted;
}

}  // namespace

std::string CQVBaseDialog::GetDlgString(uint32_t stringId) {
    const SortedStrings& table = Strings();
    const StringEntry* end = table.entries + table.count;
    const StringEntry* found = std::lower_bound(
        table.entries, end, stringId, [](const StringEntry& e, uint32_t id) { return e.id < id; });
    return (found != end && found->id == stringId) ? found->text : "";
}
