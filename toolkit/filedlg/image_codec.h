// What the image file dialog needs of the platform: its open-file dialog and
// its image codecs. Win32 has GetOpenFileName and Windows Imaging
// Component; native builds answer the dialog from the test (headless
// backend) and decode with the stb image library.
#pragma once
#include <cstdint>
#include <string>

#include "qvtoolkit.h"

namespace qv::filedlg {

// The platform's open-file dialog over the caller's description: DLG_STATUS_OK
// with the path in openFile.lpstrFile, DLG_STATUS_CANCEL, or QV_ERR_DIALOG.
// helpCallback, when given, is called by the dialog's Help button.
int32_t ShowOpenFileDialog(QV_OPENFILENAME& openFile, QVDLG_HELPCALLBACK helpCallback, void* helpUserData);

// What a codec found in the file's header.
struct ImageFacts {
    uint32_t format = QVFILE_UNKNOWN;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t frameCount = 1;
    uint64_t fileSize = 0;
};

// Where a codec puts the decoded pixels: Allocate is called once with the
// image's size, before any pixel is decoded, and may refuse it; then
// TopDownRow(y) is width pixels of 3 bytes in B, G, R order for image row y
// (0 = top).
class PixelTarget {
public:
    virtual ~PixelTarget() = default;
    virtual int32_t Allocate(uint32_t width, uint32_t height) = 0;  // QV_SUCCESS or a QV_ERR_ code
    virtual uint8_t* TopDownRow(uint32_t y) = 0;
};

// A channel of a pixel with straight (not premultiplied) alpha as it shows
// over white: the bitmaps have no alpha, and white is where a transparent
// image's empty parts look empty in any dialog that shows them.
inline uint8_t OverWhite(uint8_t channel, uint8_t alpha) {
    return uint8_t((uint32_t(channel) * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

// Decodes the first frame of the file at path into target at 24 bits, any
// transparency shown over white; with a null target only the header is
// read into facts.
// QV_SUCCESS, or the failure: QV_ERR_FILE_NOT_FOUND, QV_ERR_FILE_READ,
// QV_ERR_FILE_FORMAT, QV_ERR_FILE_CORRUPT, QV_ERR_CODEC, or what Allocate
// returned. facts is filled as far as the header was read.
int32_t DecodeImageFile(const std::string& path, ImageFacts& facts, PixelTarget* target);

}  // namespace qv::filedlg
