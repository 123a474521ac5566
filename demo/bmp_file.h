#pragma once
#include <string>

// Writes a bottom-up 24-bit image (rows padded to 4 bytes, as a 24-bit DIB
// section holds them) as a BMP file. False when the file cannot be written.
bool WriteBmpFile(const std::string& path, int width, int height, const void* bits);
