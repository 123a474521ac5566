// LoadImageFile (see image_file.h).
#include "common/image_file.h"

#include <cstring>
#include <string>

#include "qv/filedlg/image_file_info.h"

namespace {

constexpr uint32_t kFileNameCharacters = 264;
// One filter pair, "ALL" showing "*.*", ended by an empty pair.
constexpr char kAllFilesFilter[] = "ALL\0*.*\0";

}  // namespace

ImageFileOutcome LoadImageFile(CQVBaseDialog& dialog, qv::DialogView& view, uint32_t titleStringId,
                               const LoadedImageHandler& takeImage, const std::function<void()>& afterLoad,
                               OpenImageFileService service) {
    if (!dialog.MayOpenModal()) return ImageFileOutcome::NotOpened;
    char fileName[kFileNameCharacters] = {};
    const std::string title = CQVBaseDialog::GetDlgString(titleStringId);  // lives for the whole call

    QV_OPENFILENAME openFile;
    std::memset(&openFile, 0, sizeof openFile);
    openFile.lStructSize = QV_OPENFILENAME_SIZE;
    openFile.hwndOwner = static_cast<QVDLG_HWND>(view.NativeWindow());
    openFile.lpstrFilter = kAllFilesFilter;
    openFile.nFilterIndex = 0;
    openFile.lpstrFile = fileName;
    openFile.nMaxFile = kFileNameCharacters;
    openFile.lpstrTitle = title.c_str();
    openFile.Flags = 0;

    QVOPENIMAGEOPTIONS options;
    std::memset(&options, 0, sizeof options);
    options.structSize = QVOPENIMAGEOPTIONS_SIZE;
    options.info = nullptr;
    options.options = QVOPEN_LOADIMAGE;
    options.helpCallback = dialog.GetHelpCallback();
    options.helpUserData = dialog.GetHelpCallBackUserData();

    const int32_t result = service(openFile.hwndOwner, &openFile, &options);
    QVIMAGEFILEINFO* info = options.info;
    if (!dialog.IsOpen()) {
        // The host closed or destroyed the dialog's window while the file
        // dialog was up: nothing of the dialog may be touched any more.
        qv::ReleaseImageFileInfo(info);
        return ImageFileOutcome::DialogGone;
    }

    ImageFileOutcome outcome = ImageFileOutcome::Failed;
    if (result == DLG_STATUS_OK) {
        QVBITMAPHANDLE* loaded = info ? info->bitmap : nullptr;
        if (loaded && (loaded->flags & QVBITMAP_FLAG_ALLOCATED)) {
            takeImage(*loaded);
            outcome = ImageFileOutcome::Loaded;
        }
    } else if (result == DLG_STATUS_CANCEL) {
        outcome = ImageFileOutcome::Cancelled;
    }
    if (outcome == ImageFileOutcome::Failed) view.MessageBox(kImageFileErrorText, kImageFileErrorCaption);

    if (afterLoad) afterLoad();
    // An image still held after the dialog's step, because no step took it,
    // goes too, so that nothing is lost with its handle.
    qv::ReleaseImageFileInfo(info);
    return outcome;
}
