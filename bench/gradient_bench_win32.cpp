// Benchmarks of the gradient dialog on the Win32 backend, run under Wine,
// timed with QueryPerformanceCounter; each against a bare baseline measured
// in the same run:
//   - opening: Q_DlgGetGradient until the dialog is idle (the modal driver
//     runs once the dialog is initialised, shown and painted), against
//     inserting the same 41 items with TVM_INSERTITEM into a bare
//     WC_TREEVIEW window made with CreateWindowEx;
//   - one preview repaint (invalidate and update, which paints through the
//     owner-draw request), against a 1:1 StretchDIBits of a ready image of
//     the same area (showing new pixels at all) and one FillRect of it on the
//     preview control's own DC.
// Ends with a table of the medians and their ratios.
#include "qv/win32/windows_api.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "common/preview_frame.h"
#include "gradient_bench_setup.h"
#include "qv/win32/dialog_window.h"

namespace {

using qvbench::kPreviewArea;

// Each opening is closed again, unmeasured. Under Wine without a window
// manager every close costs about two seconds unless the prefix makes the X
// driver unmanaged (run.sh's prefix does); even then these counts keep a run
// to about a minute.
constexpr int kWarmUpRuns = 3;
constexpr int kRuns = 21;
// Operations shorter than this are timed in batches that last at least as
// long, so that the timer's resolution and cost do not dominate a sample.
constexpr double kMinSampleMicroseconds = 1000.0;
constexpr int kMaxBatch = 1 << 16;

using Sample = std::function<std::optional<double>()>;

double Microseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    static const double ticksPerMicrosecond = [] {
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        return double(frequency.QuadPart) / 1e6;
    }();
    return double(to.QuadPart - from.QuadPart) / ticksPerMicrosecond;
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now;
}

// The median of kRuns samples after kWarmUpRuns untimed ones; nothing when
// any sample fails.
std::optional<double> MedianOfRuns(const Sample& sample) {
    for (int i = 0; i < kWarmUpRuns; ++i)
        if (!sample()) return std::nullopt;
    std::vector<double> samples;
    for (int i = 0; i < kRuns; ++i) {
        const std::optional<double> microseconds = sample();
        if (!microseconds) return std::nullopt;
        samples.push_back(*microseconds);
    }
    return qvbench::Median(samples);
}

// The time of one operation, from batches of count operations.
double TimePerOperation(const std::function<void()>& operation, int count) {
    const LARGE_INTEGER start = Now();
    for (int i = 0; i < count; ++i) operation();
    ::GdiFlush();  // what was batched is drawn inside the sample
    return Microseconds(start, Now()) / count;
}

// How many operations make a sample of at least kMinSampleMicroseconds.
int BatchSize(const std::function<void()>& operation) {
    int count = 1;
    while (count < kMaxBatch && TimePerOperation(operation, count) * count < kMinSampleMicroseconds) count *= 2;
    return count;
}

std::optional<double> MedianPerOperation(const std::function<void()>& operation) {
    const int count = BatchSize(operation);
    return MedianOfRuns([&]() -> std::optional<double> { return TimePerOperation(operation, count); });
}

// ---- opening ----------------------------------------------------------------

struct DialogLayout {
    SIZE tree{};  // the style tree's window size
};

// From the call to the moment the driver runs; the close is not counted.
std::optional<double> TimeOpening(qvbench::GradientRecord& record, DialogLayout& layout) {
    LARGE_INTEGER idle{};
    bool reached = false;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        idle = Now();
        reached = true;
        const qv::Rect tree = user.View().GetItemWindowRect(qvbench::kStyleTree);
        layout.tree = {tree.Width(), tree.Height()};
        user.Click(qv::kIdCancel);
    });
    const LARGE_INTEGER start = Now();
    const int32_t status = Q_DlgGetGradient(nullptr, &record.Params());
    qv::SetModalDriver(nullptr);
    if (status != DLG_STATUS_CANCEL || !reached) return std::nullopt;
    return Microseconds(start, idle);
}

// A tree view with the style tree's styles and size, hidden as the dialog's
// is while it fills; only the insertions are counted.
std::optional<double> TimeBareTreeInsertion(const std::vector<qvbench::StyleTreeItem>& items, SIZE size) {
    HWND tree = ::CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                                  WS_POPUP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                      TVS_SHOWSELALWAYS,
                                  0, 0, size.cx, size.cy, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (!tree) return std::nullopt;
    std::vector<HTREEITEM> inserted;
    inserted.reserve(items.size());
    bool complete = true;
    const LARGE_INTEGER start = Now();
    for (const qvbench::StyleTreeItem& item : items) {
        TVINSERTSTRUCTA insert{};
        insert.hParent = item.parentIndex < 0 ? TVI_ROOT : inserted[size_t(item.parentIndex)];
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(item.text.c_str());
        insert.item.lParam = item.data;
        const auto added = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert)));
        if (!added) {
            complete = false;
            break;
        }
        inserted.push_back(added);
    }
    const LARGE_INTEGER end = Now();
    complete = complete && ::SendMessageA(tree, TVM_GETCOUNT, 0, 0) == LRESULT(items.size());
    ::DestroyWindow(tree);
    if (!complete) return std::nullopt;
    return Microseconds(start, end);
}

// ---- repainting -------------------------------------------------------------

struct RepaintFigures {
    std::optional<double> repaint;
    std::optional<double> fillRect;
    std::optional<double> stretch;
    SIZE size{};
};

// One StretchDIBits, 1:1, of a precomputed 32-bit image of the preview's
// client area on the preview's own DC: the cost of showing new pixels there
// at all.
std::optional<double> MedianStretchDIBits(HWND preview, const RECT& area) {
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return std::nullopt;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 2654435761u) & 0x00FFFFFFu;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = ::GetDC(preview);
    if (!dc) return std::nullopt;
    ::SetStretchBltMode(dc, COLORONCOLOR);
    const std::optional<double> median = MedianPerOperation([&] {
        ::StretchDIBits(dc, area.left, area.top, width, height, 0, 0, width, height, pixels.data(), &info,
                        DIB_RGB_COLORS, SRCCOPY);
    });
    ::ReleaseDC(preview, dc);
    return median;
}

// One FillRect of the preview's client area on the preview's own DC.
std::optional<double> MedianFillRect(HWND preview, const RECT& area) {
    HDC dc = ::GetDC(preview);
    if (!dc) return std::nullopt;
    HBRUSH brush = ::CreateSolidBrush(qv::kPreviewBackground);
    std::optional<double> median;
    if (brush) median = MedianPerOperation([&] { ::FillRect(dc, &area, brush); });
    if (brush) ::DeleteObject(brush);
    ::ReleaseDC(preview, dc);
    return median;
}

// Both inside one open dialog: repeated repaints of the preview area, each
// of which raises the owner-draw request at once and paints grey, the
// framed image and the gradient through the effects library; then the
// baseline on the same window.
RepaintFigures MeasureRepaint(qvbench::GradientRecord& record) {
    RepaintFigures figures;
    const int32_t status = qv::testing::RunDialog(record.Params(), [&](qv::UserRobot& user) {
        HWND preview = ::GetDlgItem(qv::win32::DialogWindow(user.View()), kPreviewArea);
        RECT area{};
        if (!preview || !::GetClientRect(preview, &area)) return user.Click(qv::kIdCancel);
        figures.size = {area.right - area.left, area.bottom - area.top};

        int repaints = 0;
        const int before = user.DrawItemCount(kPreviewArea);
        figures.repaint = MedianPerOperation([&] {
            user.View().RepaintItem(kPreviewArea);
            ++repaints;
        });
        if (user.DrawItemCount(kPreviewArea) - before != repaints) figures.repaint.reset();

        figures.fillRect = MedianFillRect(preview, area);
        figures.stretch = MedianStretchDIBits(preview, area);
        user.Click(qv::kIdCancel);
    });
    if (status != DLG_STATUS_CANCEL) figures = {};
    return figures;
}

// 1 (and a note on stderr) when the figure is missing, else 0.
int NoteMissing(const std::optional<double>& figure, const char* name) {
    if (figure) return 0;
    std::fprintf(stderr, "gradient_bench: %s could not be measured\n", name);
    return 1;
}

double OrNotMeasured(const std::optional<double>& value) { return value ? *value : qvbench::kNotMeasured; }

std::string SizeLabel(SIZE size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy) + " px"; }

}  // namespace

int main() {
    // The bare tree needs the tree-view class, whether or not a dialog has registered it yet.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    qvbench::StartLibrary();
    const std::vector<qvbench::StyleTreeItem> items = qvbench::FullStyleTreeItems();
    int failures = 0;
    {
        qvbench::GradientRecord record;
        if (!record.HasImage()) {
            std::fputs("gradient_bench: the 320x240 image could not be made\n", stderr);
            ++failures;
        }

        DialogLayout layout;
        const std::optional<double> opening = MedianOfRuns([&] { return TimeOpening(record, layout); });
        const std::optional<double> bareTree =
            layout.tree.cx > 0 ? MedianOfRuns([&] { return TimeBareTreeInsertion(items, layout.tree); })
                               : std::nullopt;
        const RepaintFigures repaint = MeasureRepaint(record);

        failures += NoteMissing(opening, "the opening") + NoteMissing(bareTree, "the bare-tree baseline") +
                    NoteMissing(repaint.repaint, "the repaint") + NoteMissing(repaint.fillRect, "the FillRect baseline") +
                    NoteMissing(repaint.stretch, "the StretchDIBits baseline");

        const std::string size = SizeLabel(repaint.size);
        qvbench::PrintFigureTable(
            "Gradient dialog, Win32 backend (under Wine)", kRuns,
            {{"open: Q_DlgGetGradient to idle", OrNotMeasured(opening),
              "insert " + std::to_string(items.size()) + " items, bare WC_TREEVIEW", OrNotMeasured(bareTree)},
             {"preview repaint, " + size, OrNotMeasured(repaint.repaint), "FillRect " + size + ", control's DC",
              OrNotMeasured(repaint.fillRect)},
             {"preview repaint, " + size, OrNotMeasured(repaint.repaint),
              "StretchDIBits of a ready image, " + size, OrNotMeasured(repaint.stretch)}});
        qvbench::PrintFrameShare(OrNotMeasured(repaint.repaint));
    }
    qvbench::StopLibrary();
    return failures == 0 ? 0 : 1;
}
