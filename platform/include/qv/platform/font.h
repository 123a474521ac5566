// Fonts: descriptions as LOGFONT lays them out, font objects made from them,
// and the text rendering that the text painter needs. Win32 uses GDI (so
// every font the platform's chooser offers works); headless keeps font
// objects in a table and draws each character as a solid cell.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// LOGFONTA, byte for byte (60 bytes).
struct LogFont {
    int32_t height;
    int32_t width;
    int32_t escapement;
    int32_t orientation;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char faceName[32];
};
static_assert(sizeof(LogFont) == 60, "LogFont is LOGFONTA");

using FontHandle = void*;  // HFONT on Win32; null is "no font"

// CreateFontIndirect; null on failure.
FontHandle CreateFontObject(const LogFont& description);
// GetObject with the size of a LOGFONT; false when the handle is no font.
bool GetFontDescription(FontHandle font, LogFont& description);
// DeleteObject; false when the handle is no font.
bool DeleteFontObject(FontHandle font);

// One line of text to render, its top-left corner in mask pixels.
struct TextRun {
    std::string text;
    int32_t x;
    int32_t y;
};

// Measures and renders text in one font, upright (escapement and
// orientation of the font are not used). A null font renders with the
// platform's stock GUI font.
class TextRenderer {
public:
    static std::unique_ptr<TextRenderer> Open(FontHandle font);
    virtual ~TextRenderer() = default;
    virtual int32_t LineHeight() = 0;
    virtual int32_t MeasureWidth(const std::string& text) = 0;
    // Coverage (0 to 255) of the runs, one byte per pixel, rows top-down;
    // the mask is cleared first.
    virtual bool Render(const std::vector<TextRun>& runs, int32_t width, int32_t height,
                        std::vector<uint8_t>& mask) = 0;
};

}  // namespace qv
