// Q_DlgOpenImageFile: the platform's open-file dialog, then the chosen file
// decoded by the platform's codecs into a 24-bit toolkit bitmap, handed
// back in an information block of global memory.
#include <cstdio>
#include <cstring>
#include <string>

#include "image_codec.h"
#include "qv/filedlg/image_file_info.h"
#include "qv/platform/system.h"
#include "qvtoolkit.h"

namespace {

using qv::filedlg::ImageFacts;

bool IsOpenFileSize(uint32_t size) { return size == QV_OPENFILENAME_SIZE || size == sizeof(QV_OPENFILENAME); }
bool IsOptionsSize(uint32_t size) { return size == QVOPENIMAGEOPTIONS_SIZE || size == sizeof(QVOPENIMAGEOPTIONS); }

int32_t CheckArguments(const QV_OPENFILENAME* openFile, QVOPENIMAGEOPTIONS* options) {
    if (!openFile || !options) return QV_ERR_INVALID_ARG;
    // Both are read and written: the dialog writes the path, we the block.
    if (!qv::IsReadWriteMemory(options, sizeof(uint32_t))) return QV_ERR_INVALID_ARG;
    if (!IsOptionsSize(options->structSize)) return QV_ERR_BAD_SIZE;
    if (!qv::IsReadWriteMemory(options, sizeof *options)) return QV_ERR_INVALID_ARG;
    if (!qv::IsReadWriteMemory(openFile, sizeof(uint32_t))) return QV_ERR_INVALID_ARG;
    if (!IsOpenFileSize(openFile->lStructSize)) return QV_ERR_BAD_SIZE;
    if (!qv::IsReadWriteMemory(openFile, openFile->lStructSize)) return QV_ERR_INVALID_ARG;
    if (!openFile->lpstrFile || openFile->nMaxFile == 0 ||
        !qv::IsReadWriteMemory(openFile->lpstrFile, openFile->nMaxFile))
        return QV_ERR_INVALID_ARG;
    return QV_SUCCESS;
}

// The decoded image, in a bitmap record of the kernel until it is handed over.
class BitmapTarget final : public qv::filedlg::PixelTarget {
public:
    BitmapTarget() { std::memset(&bitmap_, 0, sizeof bitmap_); }
    ~BitmapTarget() override { Q_FreeBitmap(&bitmap_); }
    BitmapTarget(const BitmapTarget&) = delete;
    BitmapTarget& operator=(const BitmapTarget&) = delete;

    int32_t Allocate(uint32_t width, uint32_t height) override {
        if (width == 0 || height == 0) return QV_ERR_FILE_CORRUPT;
        if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return QV_ERR_IMAGE_TOO_LARGE;
        return Q_AllocateBitmap(&bitmap_, QV_BITMAPHANDLE_SIZE, QV_MEMORY_CONVENTIONAL, int32_t(width),
                                int32_t(height), 24, QV_COLORORDER_BGR, nullptr, QV_VIEW_TOPLEFT, nullptr, 0);
    }

    // The kernel keeps rows bottom-up.
    uint8_t* TopDownRow(uint32_t y) override {
        return bitmap_.image.bits + size_t(bitmap_.bytesPerLine) * size_t(bitmap_.height - 1 - y);
    }

    bool Holds() const { return (bitmap_.flags & QVBITMAP_FLAG_ALLOCATED) != 0; }
    // Moves the record into handle, which now owns the image.
    void HandOver(QVBITMAPHANDLE& handle) {
        handle = bitmap_;
        std::memset(&bitmap_, 0, sizeof bitmap_);
    }

private:
    QVBITMAPHANDLE bitmap_;
};

const char* FormatName(uint32_t format) {
    switch (format) {
    case QVFILE_BMP: return "BMP";
    case QVFILE_PNG: return "PNG";
    case QVFILE_JPEG: return "JPEG";
    case QVFILE_GIF: return "GIF";
    case QVFILE_TIFF: return "TIFF";
    case QVFILE_ICO: return "ICO";
    default: return "Image";
    }
}

char* GlobalText(const std::string& text) {
    char* block = static_cast<char*>(qv::GlobalAllocBlock(text.size() + 1));
    if (block) std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

// The information block for a loaded file; null when memory runs out, and
// then the image is released with the target.
QVIMAGEFILEINFO* MakeInfoBlock(const std::string& path, const ImageFacts& facts, uint32_t options,
                               BitmapTarget& target) {
    auto* info = static_cast<QVIMAGEFILEINFO*>(qv::GlobalAllocBlock(sizeof(QVIMAGEFILEINFO)));
    if (!info) return nullptr;
    info->structSize = uint32_t(sizeof(QVIMAGEFILEINFO));
    std::snprintf(info->fileName, sizeof info->fileName, "%s", path.c_str());
    info->format = facts.format;
    info->width = facts.width;
    info->height = facts.height;
    info->bitsPerPixel = facts.bitsPerPixel;
    info->frameCount = facts.frameCount;
    info->fileSizeLow = uint32_t(facts.fileSize);
    info->fileSizeHigh = uint32_t(facts.fileSize >> 32);

    bool complete = true;
    if (options & QVOPEN_FILEINFO) {
        char description[128];
        std::snprintf(description, sizeof description, "%s, %u x %u, %u bits per pixel", FormatName(facts.format),
                      unsigned(facts.width), unsigned(facts.height), unsigned(facts.bitsPerPixel));
        info->formatName = GlobalText(FormatName(facts.format));
        info->description = GlobalText(description);
        complete = info->formatName && info->description;
    }
    if (complete && target.Holds()) {
        info->bitmap = static_cast<QVBITMAPHANDLE*>(qv::GlobalAllocBlock(sizeof(QVBITMAPHANDLE)));
        if (info->bitmap) target.HandOver(*info->bitmap);
        complete = info->bitmap != nullptr;
    }
    if (!complete) {
        qv::ReleaseImageFileInfo(info);
        return nullptr;
    }
    return info;
}

// The chosen path, from a buffer that the dialog should have terminated.
std::string ChosenPath(const QV_OPENFILENAME& openFile) {
    const char* name = openFile.lpstrFile;
    return std::string(name, strnlen(name, openFile.nMaxFile));
}

}  // namespace

extern "C" int32_t QVDLG_API Q_DlgOpenImageFile(QVDLG_HWND parent, QV_OPENFILENAME* openFile,
                                                QVOPENIMAGEOPTIONS* options) {
    (void)parent;  // the dialog's owner is the description's, as GetOpenFileName takes it
    const int32_t status = CheckArguments(openFile, options);
    if (status != QV_SUCCESS) return status;
    options->info = nullptr;

    const int32_t chosen = qv::filedlg::ShowOpenFileDialog(*openFile, options->helpCallback, options->helpUserData);
    if (chosen != DLG_STATUS_OK) return chosen;
    const std::string path = ChosenPath(*openFile);

    ImageFacts facts;
    BitmapTarget target;
    // Without QVOPEN_LOADBITMAP only the header is read; the file must still be an image.
    const bool loadBitmap = (options->options & QVOPEN_LOADBITMAP) != 0;
    const int32_t decoded = qv::filedlg::DecodeImageFile(path, facts, loadBitmap ? &target : nullptr);
    if (decoded != QV_SUCCESS) return decoded;  // the target frees what was decoded
    QVIMAGEFILEINFO* info = MakeInfoBlock(path, facts, options->options, target);
    if (!info) return QV_ERR_NO_MEMORY;
    options->info = info;
    return DLG_STATUS_OK;
}
