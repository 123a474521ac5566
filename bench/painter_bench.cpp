// Throughput of the painters against the memory they write: the gradient
// painter per style and the bitmap painter's passes at 1920 x 1080 and
// 4096 x 4096, beside a memcpy of the destination's bytes and one full blit
// of the destination in the same process; natively also the peak of heap
// memory one painter call takes. Prints figures (medians of several runs,
// and ratios); asserts nothing.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "core/gradient_raster.h"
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
constexpr int kRuns = 5;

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

double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0; }

// The groups the aims name: one-axis linear styles, the angle and radius
// styles, and the rest.
const char* GroupOf(uint32_t code) {
    if (code <= 1011) return "1000-1011 (one axis)";
    if ((code >= 2000 && code <= 2007) || code == 5000 || code == 5001 || code == 5002 || code == 5006)
        return "radial, conical, angular, spiral";
    return "other styles";
}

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

void MeasureSize(const Size size, QV_EFX_GRADIENTFILLRECT gradient, const Painter& painter) {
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
    FullBlit blit(canvas);
    const double fullBlit = MedianPerOperation([&] { return blit(); }, kWarmUp, kRuns).value_or(0);
    std::printf("\n%d x %d (%.1f MB): memcpy %.2f ms (%.2f GB/s), one full blit %.2f ms\n", size.width, size.height,
                double(bytes) / 1e6, copy / 1000, double(bytes) / copy / 1000, fullBlit / 1000);

    // Gradient: each style's median, as a share of memcpy's bandwidth.
    const QV_RECT whole{0, 0, size.width, size.height};
    struct Group {
        std::string name;
        std::vector<double> shares;
        uint32_t worstCode = 0;
    };
    std::vector<Group> groups;
    for (uint32_t code : qv::effects::GradientStyleCodes()) {
        const std::optional<double> each = MedianOfRuns(
            [&]() -> std::optional<double> {
                const auto begin = qvbench::Clock::now();
                if (gradient(static_cast<QV_HDC>(canvas.Handle()), &whole, code, qv::Rgb(10, 20, 30),
                             qv::Rgb(240, 200, 100), 256) != QV_SUCCESS)
                    return std::nullopt;
                canvas.Flush();
                return qvbench::MicrosecondsBetween(begin, qvbench::Clock::now());
            },
            kWarmUp, kRuns);
        const char* name = GroupOf(code);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == name; });
        if (group == groups.end()) group = groups.insert(groups.end(), Group{name, {}, 0});
        const double share = each ? Percent(copy, *each) : 0;
        if (gEachStyle) std::printf("    style %u: %.3f ms, %.1f %%\n", code, each.value_or(0) / 1000, share);
        if (group->shares.empty() || share < *std::min_element(group->shares.begin(), group->shares.end()))
            group->worstCode = code;
        group->shares.push_back(share);
    }
    std::printf("  Q_EfxGradientFillRect, 256 steps, %% of memcpy bandwidth (median style, worst style):\n");
    for (const Group& group : groups) {
        std::printf("    %-36s median %6.1f %%   worst %6.1f %% (%u)\n", group.name.c_str(),
                    qvbench::Median(group.shares), *std::min_element(group.shares.begin(), group.shares.end()),
                    group.worstCode);
    }

    // Bitmap painter: whole passes with no delay, against one full blit.
    Q_SetStatusCallback(&GoOn, nullptr, nullptr, nullptr);
    struct PassCase {
        const char* name;
        uint32_t effect;
        uint32_t grain;
    };
    const PassCase passes[] = {{"wipe 2004, grain 256", 2004, 256},
                               {"wipe 2004, grain 1", 2004, 1},
                               {"dissolve 8000, grain 1", 8000, 1},
                               {"one step (grain 2^30), 2004", 2004, 1u << 30}};
    std::printf("  Q_EfxPaintBitmap, one pass, delay 0 (median, and in full blits):\n");
    for (const PassCase& pass : passes) {
        PaintCall call;
        call.effect = pass.effect;
        call.grain = pass.grain;
        const std::optional<double> each = MedianOfRuns(
            [&]() -> std::optional<double> {
                const auto begin = qvbench::Clock::now();
                if (Paint(painter, static_cast<QV_HDC>(canvas.Handle()), bitmap.get(), &whole, call) != QV_SUCCESS)
                    return std::nullopt;
                canvas.Flush();
                return qvbench::MicrosecondsBetween(begin, qvbench::Clock::now());
            },
            kWarmUp, kRuns);
        if (!each) {
            std::printf("    %-30s failed\n", pass.name);
            continue;
        }
        std::printf("    %-30s %9.2f ms   %7.1f x one full blit\n", pass.name, *each / 1000,
                    fullBlit > 0 ? *each / fullBlit : 0);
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
#else
    qv::ModuleHandle effects = qv::LoadToolkitLibrary("QVEFX14N.DLL");
    const auto gradient =
        reinterpret_cast<QV_EFX_GRADIENTFILLRECT>(qv::FindLibraryEntry(effects, "Q_EfxGradientFillRect"));
#endif
    if (!painter || !gradient) {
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
    MeasureSize({1920, 1080}, gradient, painter);
    if (!small) MeasureSize({4096, 4096}, gradient, painter);
#if defined(_WIN32)
    FreeLibrary(effects);
#else
    qv::FreeToolkitLibrary(effects);
#endif
    return 0;
}
