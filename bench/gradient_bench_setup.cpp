/*
 * Sets up the dialog library for the gradient benchmarks and supplies their input: a filled
 * parameter record and the list of tree items. The same flags go into the record and choose the
 * categories listed.
 */
#include "gradient_bench_setup.h"

#include <utility>

#include "frame/module.h"
#include "gradient/gradient_catalogue.h"
#include "qv/framework/base_dialog.h"
#include "qvtoolkit.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include "qvefx14n_module.h"
#endif

namespace qvbench {

void StartLibrary() {
    Q_DlgInit();
#if defined(_WIN32)
    QvDialogLibraryAttach(GetModuleHandleA(nullptr));
#else
    QvDialogLibraryAttach(nullptr);
    QvRegisterEffectsModule();
#endif
}

// Undoes StartLibrary in reverse order: detach first, then free.
void StopLibrary() {
    QvDialogLibraryDetach();
    Q_DlgFree();
}

GradientRecord::GradientRecord() : RecordOverImage(BenchImage()) {
    params_.gradientStyle = 1003;
    params_.startColor = 0x0000FF;
    params_.endColor = 0xFF0000;
    params_.steps = 64;
    params_.flags = kFullDialogFlags;
}

std::vector<StyleTreeItem> FullStyleTreeItems() {
    std::vector<StyleTreeItem> items;
    for (const GradientCategory& category : kGradientCategories) {
        // A category is listed only if every bit of its mask is set in the flags.
        if ((kFullDialogFlags & category.mask) != category.mask) continue;
        // Taken before the root is added, so it is the root's own index: after a root with three
        // items, the next is 4.
        const int rootIndex = int(items.size());
        items.push_back({-1, CQVBaseDialog::GetDlgString(category.stringId), kCategoryItemData});
        for (size_t i = 0; i < category.itemCount; ++i)
            items.push_back({rootIndex, CQVBaseDialog::GetDlgString(category.items[i].stringId),
                             intptr_t(category.items[i].code)});
    }
    return items;
}

}  // namespace qvbench
