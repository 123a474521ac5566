// Times one gradient preview repaint: Q_EfxGradientFillRect over a 130 x 120
// rectangle (the gradient dialog's preview area less its 20-pixel margin),
// for every style, on the device contexts a preview meets. Prints the
// figures; it asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "qvefx14n.h"

#if defined(QV_WIN32_BACKEND)
#include <windows.h>
#else
#include "qv/headless/headless.h"
#include "qv/platform/system.h"
#include "qvefx14n_module.h"
#endif

namespace {

// Each target gets 36 styles times 20 calls, so 720 timings go into its overall median.
constexpr int kRepeats = 20;
// Right and bottom are exclusive. The surfaces made in main are 170 x 160, which leaves 20 pixels
// free on each side; a larger rectangle needs larger surfaces too.
const QV_RECT kPreview{20, 20, 150, 140};  // 130 x 120

// Builds the codes from a first code and a count per category: 1000 to 1015, 2000 to 2007, 3000 to
// 3001, 4000 to 4001 and 5000 to 5007. The two arrays must stay parallel, and the loop bound 5
// must match their length.
std::vector<uint32_t> StyleCodes() {
    std::vector<uint32_t> codes;
    const uint32_t firsts[] = {1000, 2000, 3000, 4000, 5000};
    const uint32_t counts[] = {16, 8, 2, 2, 8};
    for (int category = 0; category < 5; ++category)
        for (uint32_t code = firsts[category]; code < firsts[category] + counts[category]; ++code)
            codes.push_back(code);
    return codes;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty. For an
// even count it gives the upper of the two middle values: with 20 timings, index 10, the eleventh
// smallest.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Paints every style kRepeats times on dc; prints the median of all calls,
// the worst call, and the style whose median is highest.
void TimeTarget(const char* target, QV_EFX_GRADIENTFILLRECT paint, QV_HDC dc) {
    std::vector<double> all;
    double worst = 0, slowestMedian = 0;
    uint32_t worstStyle = 0, slowestStyle = 0;
    int failures = 0;
    for (uint32_t style : StyleCodes()) {
        std::vector<double> calls;
        for (int i = 0; i < kRepeats; ++i) {
            const auto begin = std::chrono::steady_clock::now();
            // A failed call is counted but still timed, so its duration enters the medians as
            // well.
            if (paint(dc, &kPreview, style, 0x0000FF, 0xFF8000, 256) != QV_SUCCESS) ++failures;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            calls.push_back(ms);
            // The comparison is strict, so of equal times the first style met keeps the title.
            if (ms > worst) {
                worst = ms;
                worstStyle = style;
            }
        }
        const double median = Median(calls);
        if (median > slowestMedian) {
            slowestMedian = median;
            slowestStyle = style;
        }
        all.insert(all.end(), calls.begin(), calls.end());
    }
    std::printf("%-26s %zu calls: median %.3f ms; slowest style %u, median %.3f ms; worst call %.3f ms (style %u); "
                "failures %d\n",
                target, all.size(), Median(all), slowestStyle, slowestMedian, worst, worstStyle, failures);
}

}  // namespace

#if defined(QV_WIN32_BACKEND)

int main() {
    HMODULE module = LoadLibraryA("QVEFX14N.DLL");
    if (module == nullptr) {
        std::printf("QVEFX14N.DLL not found\n");
        return 1;
    }
    // Going through void (*)() keeps GCC's -Wcast-function-type quiet, as it accepts that type in
    // any function pointer cast.
    const auto paint = reinterpret_cast<QV_EFX_GRADIENTFILLRECT>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "Q_EfxGradientFillRect")));
    if (paint == nullptr) {
        std::printf("Q_EfxGradientFillRect not exported\n");
        return 1;
    }

    HDC screen = GetDC(nullptr);

    // The zeroed header leaves biCompression at BI_RGB, and a positive height makes the rows
    // bottom-up.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 170;
    info.bmiHeader.biHeight = 160;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dibDC = CreateCompatibleDC(nullptr);
    HGDIOBJ oldDib = SelectObject(dibDC, dib);
    TimeTarget("memory DC, 32-bit DIB", paint, dibDC);

    // Made from the screen DC, because a new memory DC holds a 1 x 1 monochrome bitmap and a
    // bitmap compatible with that would be monochrome.
    HBITMAP compatible = CreateCompatibleBitmap(screen, 170, 160);
    HDC compatibleDC = CreateCompatibleDC(screen);
    HGDIOBJ oldCompatible = SelectObject(compatibleDC, compatible);
    TimeTarget("memory DC, screen bitmap", paint, compatibleDC);

    // STATIC is a predefined class, so nothing has to be registered. A plain popup has no frame,
    // so its client area is the full 170 x 160.
    HWND window = CreateWindowExA(0, "STATIC", "gradient timing", WS_POPUP | WS_VISIBLE, 0, 0, 170, 160, nullptr,
                                  nullptr, nullptr, nullptr);
    HDC windowDC = GetDC(window);
    TimeTarget("window DC", paint, windowDC);
    GdiFlush();

    ReleaseDC(window, windowDC);
    DestroyWindow(window);
    // The original bitmaps go back first, since GDI does not delete a bitmap that is still
    // selected into a DC. The module is freed last because paint points into it.
    SelectObject(compatibleDC, oldCompatible);
    DeleteDC(compatibleDC);
    DeleteObject(compatible);
    SelectObject(dibDC, oldDib);
    DeleteDC(dibDC);
    DeleteObject(dib);
    ReleaseDC(nullptr, screen);
    FreeLibrary(module);
    return 0;
}

#else

int main() {
    // Registration comes before the load and the lookup, so that the entry can be found by name; a
    // null result ends the run with code 1.
    QvRegisterEffectsModule();
    const qv::ModuleHandle module = qv::LoadToolkitLibrary("QVEFX14N.DLL");
    const auto paint =
        reinterpret_cast<QV_EFX_GRADIENTFILLRECT>(qv::FindLibraryEntry(module, "Q_EfxGradientFillRect"));
    if (paint == nullptr) {
        std::printf("Q_EfxGradientFillRect not registered\n");
        return 1;
    }
    qv::DrawContext* raster = qv::headless::CreateRasterDC(170, 160);
    TimeTarget("headless raster DC", paint, reinterpret_cast<QV_HDC>(raster->Handle()));
    qv::headless::DestroyRasterDC(raster);
    qv::FreeToolkitLibrary(module);
    return 0;
}

#endif
