// LoadImageFile: an image file chosen by the user through the toolkit's
// image file dialog, handed to the dialog that asked for it. Shared by the
// shape and text dialogs.
#pragma once
#include <cstdint>
#include <functional>

#include "qv/framework/base_dialog.h"
#include "qv/platform/dialog.h"
#include "qvtoolkit.h"

// How a LoadImageFile ended.
enum class ImageFileOutcome {
    Loaded,     // a loaded image was handed to the dialog
    Cancelled,  // the user cancelled the file dialog
    Failed,     // the error message was shown
    NotOpened,  // the dialog plays an animation or closes: no file dialog
    DialogGone,  // the dialog's window went while the file dialog was up: the
                 // image is released, no step runs and no message shows
};

// Takes the loaded image: it copies what it keeps (Q_CopyBitmap) and
// releases the loaded image (Q_FreeBitmap); the handle itself is released
// by LoadImageFile.
using LoadedImageHandler = std::function<void(QVBITMAPHANDLE& loaded)>;

// The file dialog service; Q_DlgOpenImageFile, or a stand-in in tests.
using OpenImageFileService = int32_t(QVDLG_API*)(QVDLG_HWND, QV_OPENFILENAME*, QVOPENIMAGEOPTIONS*);

// Text and caption of the message box that reports a file not loaded.
constexpr const char* kImageFileErrorText = "Error loading file!";
constexpr const char* kImageFileErrorCaption = "Error";

// Unless the dialog may not open a modal window now (MayOpenModal), shows
// the file dialog owned by the dialog, titled with the display text of
// titleStringId, with the dialog's help callback. A loaded image goes to
// takeImage; afterwards afterLoad runs whatever happened (the dialogs
// repaint their previews there); then every part of the information block
// that the service returned is released. A failed load, or one without an
// allocated bitmap, shows the error message box. When the dialog's window
// has gone by the time the file dialog returns, none of that happens.
ImageFileOutcome LoadImageFile(CQVBaseDialog& dialog, qv::DialogView& view, uint32_t titleStringId,
                               const LoadedImageHandler& takeImage, const std::function<void()>& afterLoad,
                               OpenImageFileService service = &Q_DlgOpenImageFile);
