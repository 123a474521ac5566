// Throughput of the painters against the memory they write: the gradient
// painter per style, the pattern painter and the bitmap painter's passes
// (first and repeated calls) at 1920 x 1080 and 4096 x 4096, beside a fill
// and a memcpy of the destination's bytes and one full blit of the
// destination in the same process; natively also the peak of heap memory
// one painter call takes. Prints figures (medians of several runs, and
// ratios); asserts nothing.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "core/gradient/gradient_raster.h"
#include "paint_bitmap_support.h"

#if !defined(_WIN32)
// ---- heap accounting (native: the painters run in this process) -----------------
namespace {
std::atomic<size_t> heapInUse{0};
std::atomic<size_t> heapPeak{0};
constexpr size_t kHeader = 16;  // keeps the blocks' alignment

void* Allocate(size_t size) {
    void* block = std::malloc(size + kHeader);
    if (!block) throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    const size_t now = heapInUse += size;
    size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void Release(void* pointer) {
    if (!pointer) return;
    void* block = static_cast<char*>(pointer) - kHeader;
    heapInUse -= *static_cast<size_t*>(block);
    std::free(block);
}
}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }
#endif

namespace {

using namespace qv::paint_test;
using qvbench::MedianOfRuns;
using qvbench::MedianPerOperation;

constexpr int kWarmUp = 1;
constexpr int kRuns = 7;

#if defined(_WIN32)
const char* const kTarget = "memory DC with a 32-bit DIB section, under Wine";
#else
const char* const kTarget = "headless raster DC, native";
#endif

struct Size {
    int32_t width, height;
};

// Copies one canvas onto another of the same size: the cost of showing a
// whole destination once.
class FullBlit {
public:
    explicit FullBlit(const Canvas& target) : target_(target), source_(target.Width(), target.Height()) {
#if !defined(_WIN32)
        image_ = qv::effects::PixelImage(target.Width(), target.Height());
#endif
    }
    bool operator()() {
#if defined(_WIN32)
        const bool done = BitBlt(static_cast<HDC>(target_.Handle()), 0, 0, target_.Width(), target_.Height(),
                                 static_cast<HDC>(source_.Handle()), 0, 0, SRCCOPY) != 0;
        GdiFlush();
        return done;
#else
        target_.Context()->StretchImage({0, 0, target_.Width(), target_.Height()}, image_.Width(), image_.Height(),
                                        qv::effects::PixelImage::kBitsPerPixel, image_.Stride(), image_.Bits());
        return true;
#endif
    }

private:
    const Canvas& target_;
    Canvas source_;
#if !defined(_WIN32)
    qv::effects::PixelImage image_{0, 0};
#endif
};

// The gradient styles by the work their pixels take: one axis (a row or a
// column computed, the rest copies), diagonals, radii, the other two-axis
// styles, and the angle styles.
const char* GroupOf(uint32_t code) {
    if ((code >= 1000 && code <= 1003) || (code >= 1008 && code <= 1011) || code == 5003 || code == 5004)
        return "one axis (1000-1003, 1008-1011, 5003, 5004)";
    if (code >= 1004 && code <= 1015) return "diagonal (1004-1007, 1012-1015)";
    if (code >= 2000 && code <= 2007) return "radial (2000-2007)";
    if (code == 5000 || code == 5001 || code == 5002 || code == 5006) return "angle (5000-5002, 5006)";
    return "rectangle, diamond, sphere, cross";
}

// The figures the painters' aims name: a style's speed against a fill of
// the same bytes (fill time / painter time), at least `aim`.
struct GradientAim {
    uint32_t code;
    double aim;
};
constexpr GradientAim kGradientAims[] = {{1000, 0.8}, {1004, 0.5},  {2000, 0.3}, {5000, 0.1},
                                         {5001, 0.1}, {5002, 0.1}, {5006, 0.05}};
constexpr double kPatternAim = 0.33;

#if !defined(_WIN32)
// Peak heap memory above what was in use before, over one call.
template <class Call>
size_t PeakHeapOf(Call call) {
    const size_t before = heapInUse.load();
    heapPeak = before;
    call();
    return heapPeak.load() - before;
}
#endif

int32_t QVDLG_API GoOn(int32_t, void*) { return 1; }

bool gEachStyle = false;  // --styles: print every style's figure

// A call of a painter on the whole canvas, timed; nothing when it failed.
template <class Call>
std::optional<double> TimedCall(const Canvas& canvas, Call call) {
    const auto begin = qvbench::Clock::now();
    if (call() != QV_SUCCESS) return std::nullopt;
    canvas.Flush();
    return qvbench::MicrosecondsBetween(begin, qvbench::Clock::now());
}

double SpeedVs(double baseline, const std::optional<double>& measured) {
    return measured && *measured > 0 ? baseline / *measured : 0;
}

void MeasureSize(const Size size, QV_EFX_GRADIENTFILLRECT gradient, QV_EFX_PATTERNFILLRECT pattern,
                 const Painter& painter) {
    Canvas canvas(size.width, size.height);
    TestBitmap bitmap(size.width, size.height);
    if (!canvas.IsValid() || !bitmap.IsAllocated()) {
        std::printf("  %d x %d: no canvas or bitmap\n", size.width, size.height);
        return;
    }
    const size_t bytes = size_t(size.width) * size_t(size.height) * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    const double copy = MedianPerOperation(
                            [&] {
                                std::memcpy(to.data(), from.data(), bytes);
                                return to[bytes / 2] == 1;
                            },
                            kWarmUp, kRuns)
                            .value_or(0);
    // The floor of a painter that writes every byte once: the C library's
    // fill of as many bytes.
    std::vector<uint8_t> filled(bytes, 0);
    uint8_t value = 0;
    const double fill = MedianPerOperation(
                            [&] {
                                std::memset(filled.data(), ++value, bytes);
                                return filled[bytes / 2] == value;
                            },
                            kWarmUp, kRuns)
                            .value_or(0);
    FullBlit blit(canvas);
    const double fullBlit = MedianPerOperation([&] { return blit(); }, kWarmUp, kRuns).value_or(0);
    std::printf("\n%d x %d (%.1f MB): fill of its bytes %.3f ms, memcpy %.3f ms (%.2f GB/s), one full 32-bit blit "
                "%.3f ms\n",
                size.width, size.height, double(bytes) / 1e6, fill / 1000, copy / 1000, double(bytes) / copy / 1000,
                fullBlit / 1000);
    const QV_HDC target = static_cast<QV_HDC>(canvas.Handle());
    const QV_RECT whole{0, 0, size.width, size.height};
    // The baselines once more in turn with each painter's runs, so that a
    // change in the machine's load weighs on a painter and its baseline
    // alike: each figure's ratio is to the baseline of its own rounds.
    const qvbench::TimedRun timedFill = [&]() -> std::optional<double> {
        const auto begin = qvbench::Clock::now();
        std::memset(filled.data(), ++value, bytes);
        const auto end = qvbench::Clock::now();
        if (filled[bytes / 2] != value) return std::nullopt;
        return qvbench::MicrosecondsBetween(begin, end);
    };
    const qvbench::TimedRun timedBlit = [&]() -> std::optional<double> {
        const auto begin = qvbench::Clock::now();
        if (!blit()) return std::nullopt;
        return qvbench::MicrosecondsBetween(begin, qvbench::Clock::now());
    };

    // Gradient: each style's median, as its speed against the fill.
    struct Group {
        std::string name;
        std::vector<double> speeds;
        uint32_t worstCode = 0;
    };
    std::vector<Group> groups;
    std::vector<std::pair<uint32_t, double>> speeds;
    for (uint32_t code : qv::effects::GradientStyleCodes()) {
        const std::vector<std::optional<double>> medians = qvbench::MediansOfRunsInTurn(
            {[&] {
                 return TimedCall(canvas, [&] {
                     return gradient(target, &whole, code, qv::Rgb(10, 20, 30), qv::Rgb(240, 200, 100), 256);
                 });
             },
             timedFill},
            kWarmUp, kRuns);
        const std::optional<double>& each = medians[0];
        const char* name = GroupOf(code);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == name; });
        if (group == groups.end()) group = groups.insert(groups.end(), Group{name, {}, 0});
        const double speed = SpeedVs(medians[1].value_or(fill), each);
        speeds.push_back({code, speed});
        if (gEachStyle) std::printf("    style %u: %.3f ms, %.3fx a fill\n", code, each.value_or(0) / 1000, speed);
        if (group->speeds.empty() || speed < *std::min_element(group->speeds.begin(), group->speeds.end()))
            group->worstCode = code;
        group->speeds.push_back(speed);
    }
    std::printf("  Q_EfxGradientFillRect, 256 steps, speed against the fill (median style, slowest style):\n");
    for (const Group& group : groups) {
        std::printf("    %-44s median %6.3fx   slowest %6.3fx (%u)\n", group.name.c_str(),
                    qvbench::Median(group.speeds), *std::min_element(group.speeds.begin(), group.speeds.end()),
                    group.worstCode);
    }
    std::printf("  the styles with aims:\n");
    for (const GradientAim& aim : kGradientAims) {
        const auto found = std::find_if(speeds.begin(), speeds.end(), [&](const auto& s) { return s.first == aim.code; });
        if (found == speeds.end()) continue;
        std::printf("    style %u: %6.3fx a fill (aim at least %.2fx)\n", aim.code, found->second, aim.aim);
    }

    // Pattern fill: every pattern against the fill.
    std::printf("  Q_EfxPatternFillRect (aim: every pattern at least %.2fx a fill):\n", kPatternAim);
    double slowest = -1;
    uint32_t slowestPattern = 0;
    for (uint32_t number : {0u, 2u, 3u, 4u, 5u, 6u, 7u}) {
        const std::vector<std::optional<double>> medians = qvbench::MediansOfRunsInTurn(
            {[&] {
                 return TimedCall(canvas, [&] {
                     return pattern(target, &whole, number, qv::Rgb(10, 20, 30), qv::Rgb(240, 200, 100));
                 });
             },
             timedFill},
            kWarmUp, kRuns);
        const std::optional<double>& each = medians[0];
        const double speed = SpeedVs(medians[1].value_or(fill), each);
        std::printf("    pattern %u: %.3f ms, %6.3fx a fill\n", number, each.value_or(0) / 1000, speed);
        if (slowest < 0 || speed < slowest) slowest = speed, slowestPattern = number;
    }
    std::printf("    slowest: pattern %u, %.3fx\n", slowestPattern, slowest);

    // Bitmap painter: whole passes with no delay, against one full blit; the
    // first call of an animation (its set-up made) apart from the calls
    // after it (the set-up kept).
    Q_SetStatusCallback(&GoOn, nullptr, nullptr, nullptr);
    struct PassCase {
        const char* name;
        uint32_t effect;
        uint32_t grain;
        double aim;  // in blits, for the repeated calls; 0: none
    };
    const PassCase passes[] = {{"wipe 2004, grain 256", 2004, 256, 5},
                               {"wipe 2004, grain 1", 2004, 1, 0},
                               {"dissolve 8000, grain 1", 8000, 1, 60},
                               {"one step (grain 2^30), 2004", 2004, 1u << 30, 0}};
    std::printf("  Q_EfxPaintBitmap, one pass, delay 0, 24-bit bitmap (median, and in full blits):\n");
    for (const PassCase& pass : passes) {
        PaintCall call;
        call.effect = pass.effect;
        call.grain = pass.grain;
        auto paint = [&] { return Paint(painter, target, bitmap.get(), &whole, call); };
        // Other animations in between make each first call set up anew.
        const QV_RECT small{0, 0, 4, 4};
        PaintCall other;
        other.grain = 1u << 30;
        const std::vector<std::optional<double>> medians = qvbench::MediansOfRunsInTurn(
            {[&]() -> std::optional<double> {
                 for (uint32_t code : {9000u, 9001u}) {
                     other.effect = code;
                     if (Paint(painter, target, bitmap.get(), &small, other) != QV_SUCCESS) return std::nullopt;
                 }
                 return TimedCall(canvas, paint);
             },
             [&] { return TimedCall(canvas, paint); },
             timedBlit},
            kWarmUp, kRuns);
        if (!medians[0] || !medians[1]) {
            std::printf("    %-30s failed\n", pass.name);
            continue;
        }
        const double blits = medians[2].value_or(fullBlit);
        std::printf("    %-30s first call %8.2f ms = %6.1f blits; repeated %8.2f ms = %6.1f blits", pass.name,
                    *medians[0] / 1000, blits > 0 ? *medians[0] / blits : 0, *medians[1] / 1000,
                    blits > 0 ? *medians[1] / blits : 0);
        if (pass.aim > 0) std::printf(" (aim at most %.0f)", pass.aim);
        std::printf("\n");
    }
#if !defined(_WIN32)
    std::printf("  peak heap of one call, in destination-sized buffers (4 bytes a pixel):\n");
    const double destination = double(bytes);
    const size_t gradientPeak = PeakHeapOf([&] {
        gradient(static_cast<QV_HDC>(canvas.Handle()), &whole, 2000, qv::Rgb(0, 0, 0), qv::Rgb(255, 255, 255), 256);
    });
    std::printf("    %-30s %7.1f MB = %.2f\n", "gradient 2000", double(gradientPeak) / 1e6, gradientPeak / destination);
    for (uint32_t effect : {2004u, 8000u, 1000u}) {
        PaintCall call;
        call.effect = effect;
        call.grain = 1;
        const size_t peak =
            PeakHeapOf([&] { Paint(painter, static_cast<QV_HDC>(canvas.Handle()), bitmap.get(), &whole, call); });
        std::printf("    Q_EfxPaintBitmap %-13u %7.1f MB = %.2f\n", effect, double(peak) / 1e6, peak / destination);
    }
#endif
    Q_SetStatusCallback(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    Painter painter;
#if defined(_WIN32)
    HMODULE effects = LoadLibraryA("QVEFX14N.DLL");
    const auto gradient = effects ? reinterpret_cast<QV_EFX_GRADIENTFILLRECT>(reinterpret_cast<void (*)()>(
                                        GetProcAddress(effects, "Q_EfxGradientFillRect")))
                                  : nullptr;
    const auto pattern = effects ? reinterpret_cast<QV_EFX_PATTERNFILLRECT>(reinterpret_cast<void (*)()>(
                                       GetProcAddress(effects, "Q_EfxPatternFillRect")))
                                 : nullptr;
#else
    qv::ModuleHandle effects = qv::LoadToolkitLibrary("QVEFX14N.DLL");
    const auto gradient =
        reinterpret_cast<QV_EFX_GRADIENTFILLRECT>(qv::FindLibraryEntry(effects, "Q_EfxGradientFillRect"));
    const auto pattern =
        reinterpret_cast<QV_EFX_PATTERNFILLRECT>(qv::FindLibraryEntry(effects, "Q_EfxPatternFillRect"));
#endif
    if (!painter || !gradient || !pattern) {
        std::printf("painter_bench: the painters were not found\n");
        return 1;
    }
    // "--once CODE [GRAIN [CALLS]]": one pass of the bitmap painter's CODE at
    // 1920 x 1080, grain 1 unless given, CALLS times (1 unless given), and
    // nothing else (for a profiler).
    if (argc > 2 && std::strcmp(argv[1], "--once") == 0) {
        Canvas canvas(1920, 1080);
        TestBitmap bitmap(1920, 1080);
        const QV_RECT whole{0, 0, 1920, 1080};
        PaintCall call;
        call.effect = uint32_t(std::strtoul(argv[2], nullptr, 10));
        if (argc > 3) call.grain = uint32_t(std::strtoul(argv[3], nullptr, 10));
        const unsigned long calls = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 1;
        for (unsigned long i = 0; i < calls; ++i)
            if (Paint(painter, static_cast<QV_HDC>(canvas.Handle()), bitmap.get(), &whole, call) != QV_SUCCESS) return 1;
        return 0;
    }
    std::printf("painter_bench: %s; medians of %d runs\n", kTarget, kRuns);
    // "--small" measures 1920 x 1080 only (a quick look); "--styles" prints
    // every gradient style's figure.
    bool small = false;
    for (int i = 1; i < argc; ++i) {
        small = small || std::strcmp(argv[i], "--small") == 0;
        gEachStyle = gEachStyle || std::strcmp(argv[i], "--styles") == 0;
    }
    MeasureSize({1920, 1080}, gradient, pattern, painter);
    if (!small) MeasureSize({4096, 4096}, gradient, pattern, painter);
#if defined(_WIN32)
    FreeLibrary(effects);
#else
    qv::FreeToolkitLibrary(effects);
#endif
    return 0;
}
