/*
 * Fills a caller's bitmap record with a 24-bit picture, either drawn with GDI or read from a BMP
 * file. Both routes get their pixel memory from Q_AllocateBitmap and give up with false if that
 * does not return 1. The loader checks the whole file before it allocates, so a rejected file
 * leaves the record untouched.
 */
#include "sample_image.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "qvtoolkit.h"

bool MakeSampleImage(QVBITMAPHANDLE* bitmap, int width, int height) {
    if (Q_AllocateBitmap(bitmap, sizeof *bitmap, 1, width, height, 24, 1, nullptr, 1, nullptr, 0) != 1)
        return false;
    HDC dc = Q_CreateBitmapDC(bitmap);
    if (!dc) return false;
    // Sky, sun, hills and a caption: something whose changes under an effect are easy to see.
    for (int y = 0; y < height; ++y) {
        // With height 100, row 0 gets (40, 90, 220) and row 50 gets (100, 140, 220).
        HBRUSH band = CreateSolidBrush(RGB(40 + 120 * y / height, 90 + 100 * y / height, 220));
        RECT row = {0, y, width, y + 1};
        FillRect(dc, &row, band);
        DeleteObject(band);
    }
    HBRUSH sun = CreateSolidBrush(RGB(255, 210, 40));
    HGDIOBJ oldBrush = SelectObject(dc, sun);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, width * 2 / 3, height / 8, width * 2 / 3 + height / 3, height / 8 + height / 3);
    HBRUSH hill = CreateSolidBrush(RGB(40, 150, 60));
    SelectObject(dc, hill);
    Ellipse(dc, -width / 4, height * 3 / 5, width * 3 / 4, height * 3 / 2);
    // Put the original brush back first: a GDI object must not be deleted while selected into a
    // DC.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(sun);
    DeleteObject(hill);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const char caption[] = "QV sample";
    TextOutA(dc, 8, 8, caption, int(sizeof caption - 1));
    Q_DeleteBitmapDC(dc);
    return true;
}

bool LoadBmpFile(const char* path, QVBITMAPHANDLE* bitmap) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::vector<unsigned char> data;
    unsigned char chunk[65536];
    size_t got;
    // Stops collecting at 64 MiB; an image whose pixels extend past that point fails the size
    // check below.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && data.size() < (64u << 20))
        data.insert(data.end(), chunk, chunk + got);
    std::fclose(file);
    if (data.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || data[0] != 'B' || data[1] != 'M')
        return false;
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER info;
    std::memcpy(&fileHeader, data.data(), sizeof fileHeader);
    std::memcpy(&info, data.data() + sizeof fileHeader, sizeof info);
    if (info.biCompression != BI_RGB || (info.biBitCount != 24 && info.biBitCount != 32) || info.biWidth <= 0 ||
        info.biHeight == 0 || info.biWidth > 8192 || info.biHeight > 8192 || info.biHeight < -8192)
        return false;
    const int width = info.biWidth;
    const int height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    // BMP rows are padded to 4 bytes: 5 pixels at 24 bits give (120 + 31) / 32 * 4 = 16 bytes.
    const size_t stride = ((size_t(width) * info.biBitCount + 31) / 32) * 4;
    // The offset is tested first so that the unsigned subtraction cannot wrap.
    if (fileHeader.bfOffBits > data.size() || data.size() - fileHeader.bfOffBits < stride * height) return false;
    if (Q_AllocateBitmap(bitmap, sizeof *bitmap, 1, width, height, 24, 1, nullptr, 1, nullptr, 0) != 1)
        return false;
    const int bytes = info.biBitCount / 8;
    for (int row = 0; row < height; ++row) {
        // Stored rows are bottom-up like the kernel's unless the height is negative.
        const int sourceRow = info.biHeight < 0 ? height - 1 - row : row;
        const unsigned char* src = data.data() + fileHeader.bfOffBits + stride * sourceRow;
        uint8_t* dst = bitmap->image.bits + size_t(bitmap->bytesPerLine) * row;
        // Copies the three colour bytes and drops the fourth byte of a 32-bit pixel.
        for (int x = 0; x < width; ++x) std::memcpy(dst + 3 * x, src + bytes * x, 3);
    }
    return true;
}
