// The image file dialog in native builds: the headless backend answers the
// open-file dialog, and the stb image library decodes the file.
#include <stb/stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "image_codec.h"
#include "qv/headless/headless.h"

namespace qv::filedlg {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct PixelsFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// The format from the file's signature, as the codecs recognise it.
uint32_t SniffFormat(std::FILE* file) {
    unsigned char head[8] = {};
    const size_t count = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    if (count >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) return QVFILE_PNG;
    if (count >= 2 && head[0] == 'B' && head[1] == 'M') return QVFILE_BMP;
    if (count >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return QVFILE_JPEG;
    if (count >= 4 && std::memcmp(head, "GIF8", 4) == 0) return QVFILE_GIF;
    return QVFILE_UNKNOWN;
}

}  // namespace

int32_t ShowOpenFileDialog(QV_OPENFILENAME& openFile, QVDLG_HELPCALLBACK, void*) {
    switch (headless::RunOpenFileDialog(openFile.hwndOwner, openFile.lpstrTitle, openFile.lpstrFile,
                                        openFile.nMaxFile)) {
    case headless::OpenFileOutcome::Chosen: return DLG_STATUS_OK;
    case headless::OpenFileOutcome::Cancelled: return DLG_STATUS_CANCEL;
    case headless::OpenFileOutcome::TooLong: break;
    }
    return QV_ERR_DIALOG;
}

int32_t DecodeImageFile(const std::string& path, ImageFacts& facts, PixelTarget* target) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return errno == ENOENT || errno == ENOTDIR ? QV_ERR_FILE_NOT_FOUND : QV_ERR_FILE_READ;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return QV_ERR_FILE_READ;
    const long size = std::ftell(file.get());
    if (size < 0) return QV_ERR_FILE_READ;  // a directory, or not seekable
    std::rewind(file.get());
    facts.fileSize = uint64_t(size);
    facts.format = SniffFormat(file.get());

    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_file(file.get(), &width, &height, &channels)) return QV_ERR_FILE_FORMAT;
    facts.width = uint32_t(width);
    facts.height = uint32_t(height);
    facts.bitsPerPixel = uint32_t(channels) * 8;
    if (!target) return QV_SUCCESS;

    // The size the header claims is refused before any pixel memory is taken.
    const int32_t allocated = target->Allocate(facts.width, facts.height);
    if (allocated != QV_SUCCESS) return allocated;
    std::rewind(file.get());
    int decodedWidth = 0, decodedHeight = 0;
    // Four channels whatever the file holds, so that transparency shows over
    // white as the Win32 build shows it.
    std::unique_ptr<stbi_uc, PixelsFree> pixels(
        stbi_load_from_file(file.get(), &decodedWidth, &decodedHeight, &channels, 4));
    if (!pixels || decodedWidth != width || decodedHeight != height) return QV_ERR_FILE_CORRUPT;
    for (uint32_t y = 0; y < facts.height; ++y) {
        const stbi_uc* from = pixels.get() + size_t(y) * size_t(width) * 4;
        uint8_t* to = target->TopDownRow(y);
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = OverWhite(from[2], from[3]);
            to[1] = OverWhite(from[1], from[3]);
            to[2] = OverWhite(from[0], from[3]);
        }
    }
    return QV_SUCCESS;
}

}  // namespace qv::filedlg
