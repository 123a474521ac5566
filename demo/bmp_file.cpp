#include "bmp_file.h"

#include <windows.h>

#include <cstdio>

bool WriteBmpFile(const std::string& path, int width, int height, const void* bits) {
    if (width <= 0 || height <= 0 || !bits) return false;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const DWORD stride = ((DWORD(width) * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + stride * DWORD(height);
    bool ok = false;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        ok = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1 &&
             std::fwrite(bits, stride * DWORD(height), 1, out) == 1;
        ok = (std::fclose(out) == 0) && ok;
    }
    return ok;
}
