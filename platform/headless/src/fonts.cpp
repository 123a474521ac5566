// Fonts of the headless backend: font objects are entries of a process-wide
// table (handles never reused, so a deleted one stays invalid), and text is
// drawn as one solid cell per character, sized by the font's height. The
// cells keep layout, wrapping, alignment and turning testable natively.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include "qv/headless/headless.h"
#include "qv/platform/font.h"

namespace qv {
namespace {

struct FontTable {
    std::mutex mutex;
    std::map<uintptr_t, LogFont> fonts;
    uintptr_t next = 0x30000;
};

FontTable& Fonts() {
    static FontTable table;
    return table;
}

constexpr int32_t kStockCellHeight = 13;  // the stock GUI font's line height

class CellTextRenderer final : public TextRenderer {
public:
    explicit CellTextRenderer(int32_t cellHeight, int32_t advance) : cellHeight_(cellHeight), advance_(advance) {}

    int32_t LineHeight() override { return cellHeight_; }
    int32_t MeasureWidth(const std::string& text) override { return int32_t(text.size()) * advance_; }

    bool Render(const std::vector<TextRun>& runs, int32_t width, int32_t height,
                std::vector<uint8_t>& mask) override {
        if (width <= 0 || height <= 0) return false;
        mask.assign(size_t(width) * size_t(height), 0);
        // A letter covers its advance less one pixel, from a sixth of the
        // line height below the line's top to a sixth above its bottom.
        const int32_t inset = cellHeight_ / 6;
        for (const TextRun& run : runs)
            for (size_t i = 0; i < run.text.size(); ++i) {
                if (uint8_t(run.text[i]) <= ' ') continue;
                const int32_t left = run.x + int32_t(i) * advance_;
                for (int32_t y = std::max(run.y + inset, 0); y < std::min(run.y + cellHeight_ - inset, height); ++y)
                    for (int32_t x = std::max(left, 0); x < std::min(left + advance_ - 1, width); ++x)
                        mask[size_t(y) * size_t(width) + size_t(x)] = 255;
            }
        return true;
    }

private:
    int32_t cellHeight_;
    int32_t advance_;
};

}  // namespace

FontHandle CreateFontObject(const LogFont& description) {
    FontTable& table = Fonts();
    std::lock_guard<std::mutex> lock(table.mutex);
    const uintptr_t handle = table.next++;
    table.fonts[handle] = description;
    return reinterpret_cast<FontHandle>(handle);
}

bool GetFontDescription(FontHandle font, LogFont& description) {
    FontTable& table = Fonts();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.fonts.find(reinterpret_cast<uintptr_t>(font));
    if (it == table.fonts.end()) return false;
    description = it->second;
    return true;
}

bool DeleteFontObject(FontHandle font) {
    FontTable& table = Fonts();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.fonts.erase(reinterpret_cast<uintptr_t>(font)) != 0;
}

std::unique_ptr<TextRenderer> TextRenderer::Open(FontHandle font) {
    int32_t cellHeight = kStockCellHeight;
    int32_t width = 0;
    LogFont description{};
    if (font) {
        if (!GetFontDescription(font, description)) return nullptr;
        // Heights as GDI reads them: negative is the character height, 0 the default.
        if (description.height != 0) cellHeight = std::clamp(std::abs(description.height), 2, 4096);
        width = std::clamp(description.width, 0, 4096);
    }
    const int32_t advance = width > 0 ? width : std::max(2, cellHeight * 3 / 5);
    return std::make_unique<CellTextRenderer>(cellHeight, advance);
}

namespace headless {

size_t LiveFontCount() {
    FontTable& table = Fonts();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.fonts.size();
}

}  // namespace headless
}  // namespace qv
