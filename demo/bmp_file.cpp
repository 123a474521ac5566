/*
 * Creates a 24-bit DIB section for GDI to draw into and writes its pixel memory out behind the two
 * BMP headers. One helper builds the info header for both, so memory and file share one layout.
 */
#include "bmp_file.h"

#include <cstdio>

namespace {

BITMAPINFOHEADER Header(int width, int height) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;  // bottom-up, as the file stores it
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return header;
}

}  // namespace

Image24::Image24(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) return;
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = Header(width, height);
    dib_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (dib_) old_ = SelectObject(dc_, dib_);
    else bits_ = nullptr;
}

Image24::~Image24() {
    // A bitmap cannot be deleted while it is selected into a context, so the previous one goes
    // back first.
    if (old_) SelectObject(dc_, old_);
    if (dib_) DeleteObject(dib_);
    if (dc_) DeleteDC(dc_);
}

bool Image24::SaveBmp(const std::string& path) const {
    if (!bits_) return false;
    // GDI may batch drawing calls; this completes them before the pixels are read directly.
    GdiFlush();
    const BITMAPINFOHEADER header = Header(width_, height_);
    // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
    const DWORD stride = ((DWORD(width_) * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + stride * DWORD(height_);
    bool ok = false;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        ok = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1 &&
             std::fwrite(bits_, stride * DWORD(height_), 1, out) == 1;
        ok = (std::fclose(out) == 0) && ok;
    }
    return ok;
}
