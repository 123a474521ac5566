#pragma once
#include "qvdlgefx14n.h"

// Fills the record with a colourful 24-bit sample picture of the given size.
bool MakeSampleImage(QVBITMAPHANDLE* bitmap, int width, int height);
// Loads an uncompressed 24- or 32-bit BMP file into the record.
bool LoadBmpFile(const char* path, QVBITMAPHANDLE* bitmap);
