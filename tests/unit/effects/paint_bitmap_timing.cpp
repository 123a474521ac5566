// Times Q_EfxPaintBitmap at the paint effect dialog's preview size: a
// 300 x 200 image into a 300 x 200 destination, one pass at grain 1 and no
// delay, for the first codes of every category; the status callback counts
// the steps. Prints the cost per step (median over the categories' codes,
// and the worst code) and checks the delay with a coarse bound. A program
// to run by hand: it asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "paint_bitmap_support.h"

namespace {

using namespace qv::paint_test;

constexpr int32_t kSide = 300, kHeight = 200;
const QV_RECT kPreview{0, 0, kSide, kHeight};

int32_t QVDLG_API CountStep(int32_t, void* userData) {
    ++*static_cast<int*>(userData);
    return 1;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

struct Timing {
    uint32_t code;
    double perStep;  // ms
    int steps;
};

// One pass of `code` on dc; the time per step.
Timing TimePass(const Painter& painter, QV_HDC dc, const QVBITMAPHANDLE* bitmap, uint32_t code, uint32_t grain = 1) {
    int steps = 0;
    Q_SetStatusCallback(&CountStep, &steps, nullptr, nullptr);
    PaintCall call;
    call.effect = code;
    call.grain = grain;
    call.wandSize = 8;
    const auto begin = std::chrono::steady_clock::now();
    Paint(painter, dc, bitmap, &kPreview, call);
    const double total = Milliseconds(begin);
    Q_SetStatusCallback(nullptr, nullptr, nullptr, nullptr);
    return {code, total / std::max(steps, 1), steps};
}

void TimeTarget(const char* target, const Painter& painter, QV_HDC dc, const QVBITMAPHANDLE* bitmap) {
    std::printf("%s: ms per step at %d x %d, grain 1 (median of the first 3 codes, worst code)\n", target, kSide,
                kHeight);
    for (uint32_t k = 1; k <= qv::effects::kEffectCategoryCount; ++k) {
        const qv::effects::EffectCategory& category = qv::effects::EffectCategoryNumber(k);
        std::vector<Timing> timings;
        for (uint32_t i = 0; i < std::min(category.codeCount, 3u); ++i)
            timings.push_back(TimePass(painter, dc, bitmap, category.firstCode + i));
        std::sort(timings.begin(), timings.end(), [](const Timing& a, const Timing& b) { return a.perStep < b.perStep; });
        const Timing& median = timings[timings.size() / 2];
        const Timing& worst = timings.back();
        // A pass of one step: the set-up of a call (displayed image, reveal
        // order) plus one step that paints the whole effect.
        const Timing whole = TimePass(painter, dc, bitmap, category.firstCode, 1u << 30);
        std::printf("  %2u %-22s %7.4f ms (%4d steps)   worst %5u: %7.4f ms   one-step pass %6.3f ms\n", k,
                    category.familyName, median.perStep, median.steps, worst.code, worst.perStep, whole.perStep);
    }

    // The delay: 10 steps of 30 columns with 20 ms after each.
    PaintCall call;
    call.effect = 2000;
    call.grain = 30;
    call.delay = 20;
    const auto begin = std::chrono::steady_clock::now();
    Paint(painter, dc, bitmap, &kPreview, call);
    std::printf("  delay 20 ms, 10 steps: %.1f ms (at least 200 expected)\n", Milliseconds(begin));
}

}  // namespace

int main() {
    Painter painter;
    if (!painter) {
        std::printf("Q_EfxPaintBitmap not found\n");
        return 1;
    }
    TestBitmap bitmap(kSide, kHeight);
    if (!bitmap.IsAllocated()) return 1;

    Canvas memory(kSide, kHeight);
    TimeTarget(
#if defined(QV_WIN32_BACKEND)
        "memory DC, 32-bit DIB",
#else
        "headless raster DC",
#endif
        painter, memory.Handle(), bitmap.get());

#if defined(QV_WIN32_BACKEND)
    HWND window = CreateWindowExA(0, "STATIC", "paint timing", WS_POPUP | WS_VISIBLE, 0, 0, kSide, kHeight, nullptr,
                                  nullptr, nullptr, nullptr);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    HDC windowDC = GetDC(window);
    TimeTarget("window DC", painter, windowDC, bitmap.get());
    GdiFlush();
    ReleaseDC(window, windowDC);
    DestroyWindow(window);
#endif
    return 0;
}
