#pragma once
#include <windows.h>

#include <string>

// A 24-bit image in memory (a DIB section selected into its own memory
// context) that GDI draws on and that is saved as a BMP file.
class Image24 {
public:
    Image24(int width, int height);
    ~Image24();
    Image24(const Image24&) = delete;
    Image24& operator=(const Image24&) = delete;

    bool Ready() const { return bits_ != nullptr; }
    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // False when the image could not be made or the file not written.
    bool SaveBmp(const std::string& path) const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};
