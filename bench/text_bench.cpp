// Benchmarks of the text dialog, one program for both backends (headless
// natively, Win32 under Wine), each figure against a bare baseline of the
// same run:
//   - opening: Q_DlgGetText with every row and the automatic preview until
//     the dialog is idle (the modal driver runs), against template 6600
//     shown by a dialog that does nothing;
//   - one preview paint: Q_EfxDrawRotated3dText of a 40-character text at
//     45 degrees in the 3D style into the preview's inner rectangle, against
//     a bare TextOut of the same text in the same font (on the headless
//     backend, whose fonts are cells, the platform's rendering of the line);
//   - one preview repaint as the dialog makes it after a change (its
//     RepaintPreview: the owner-draw request with the wait cursor, grey
//     fill, the caller's image in its frame and the text painter) against
//     the text painter alone with the same arguments on the preview's own
//     context (the repaint's floor).
// Prints the medians and their ratios; checks nothing.
#include <cstdio>
#include <cstring>
#include <optional>

#include "bare_dialog.h"
#include "bench_figures.h"
#include "gradient_bench_setup.h"
#include "qv/platform/font.h"
#include "qv/platform/robot.h"
#include "qvefx14n.h"
#include "qvtoolkit.h"
#include "text/text_catalogue.h"
#include "text/text_dlg.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include "qv/headless/headless.h"
#endif

#include "../tests/support/flag_sets.h"
#include "../tests/support/test_bitmap.h"

namespace {

using qvbench::Clock;
constexpr int kWarmUpRuns = 3;
constexpr int kRuns = 21;
constexpr const char* kFortyCharacters = "Rotated 3D text, forty characters long!!";
constexpr int32_t kInnerWidth = 171, kInnerHeight = 194;  // template 6600's preview less the insets

// Every row and the automatic preview, a 3D text at 45 degrees over the
// caller's 320x240 image; the default font the run stores is freed with it.
class TextRecord : public qv::testing::RecordOverImage<TEXTPARAMS> {
public:
    TextRecord() : RecordOverImage(qv::testing::BitmapSettings::Size(320, 240)) {
        params_.foreBitmap = fore_.get();
        params_.text = text_;
        params_.textMax = sizeof text_;
        params_.angle = 450;
        params_.style = 4;
        params_.alignment = 0x110;
        params_.flags = qv::testing::kTextFull;
    }
    ~TextRecord() {
        if (params_.font) qv::DeleteFontObject(params_.font);
    }
private:
    qv::testing::TestBitmap fore_;
    char text_[64] = "Rotated 3D text";
};

std::optional<double> TimeOpening() {
    TextRecord record;
    if (!record.HasImage()) return std::nullopt;
    Clock::time_point idle{};
    qv::SetModalDriver([&](qv::UserRobot& user) {
        idle = Clock::now();
        user.Click(qv::kIdCancel);
    });
    const Clock::time_point start = Clock::now();
    const int32_t status = Q_DlgGetText(nullptr, &record.Params());
    qv::SetModalDriver(nullptr);
    if (status != DLG_STATUS_CANCEL) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, idle);
}

// The dialog as Q_DlgGetText runs it, with its repaint after a change
// within the driver's reach.
class RepaintingTextDlg final : public CQVTextDlg {
public:
    RepaintingTextDlg() : CQVTextDlg(nullptr) {}
    void Repaint() { RepaintPreview(); }
};

struct RepaintFigures {
    std::optional<double> repaint;
    std::optional<double> painter;  // alone, the same arguments, the preview's own context
};

RepaintFigures MeasureRepaint(QV_EFX_DRAWROTATED3DTEXT paint) {
    RepaintFigures figures;
    TextRecord record;
    if (!record.HasImage() || !paint) return figures;
    RepaintingTextDlg dialog;
    constexpr int32_t kPreviewArea = CQVTextDlg::kPreviewArea;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // Each repaint must reach the preview, or there is nothing to time.
        figures.repaint = qvbench::MedianPerOperation(
            [&] {
                const int before = user.DrawItemCount(kPreviewArea);
                dialog.Repaint();
                return user.DrawItemCount(kPreviewArea) == before + 1;
            },
            kWarmUpRuns, kRuns);
        if (qv::DrawContext* dc = view.GetItemDC(kPreviewArea)) {
            const TEXTPARAMS& p = record.Params();
            const qv::Rect window = view.GetItemWindowRect(kPreviewArea);
            const int32_t inset = CQVTextDlg::kTextInset;
            const QV_RECT inner{inset, inset, window.Width() - inset, window.Height() - inset};
            const uint32_t style = PainterStyleWord(p.style, p.alignment, view.GetCheck(CQVTextDlg::kWordWrapCheck));
            const std::string text = view.GetItemText(CQVTextDlg::kTextEdit);
            figures.painter = qvbench::MedianPerOperation(
                [&] {
                    return paint(static_cast<QV_HDC>(dc->Handle()), text.c_str(), &inner, p.angle, style, p.shadowX,
                                 p.shadowY, p.textColor, p.shadowColor, p.borderColor, p.font, nullptr) == QV_SUCCESS;
                },
                kWarmUpRuns, kRuns);
            view.ReleaseItemDC(kPreviewArea, dc);
        }
        user.Click(qv::kIdCancel);
    });
    dialog.RunTextDialog(&record.Params());
    qv::SetModalDriver(nullptr);
    return figures;
}

std::optional<double> TimeTemplateAlone() { return qvbench::TimeTemplateAlone(int32_t(CQVTextDlg::kTemplateId)); }

// A surface of the inner rectangle's size and the default font at 45 degrees.
struct PaintSetup {
    QV_HDC dc = nullptr;
    qv::FontHandle font = nullptr;
#if defined(_WIN32)
    HDC memory = nullptr;
    HBITMAP section = nullptr;
    HGDIOBJ previous = nullptr;
#else
    qv::DrawContext* raster = nullptr;
#endif
    PaintSetup() {
        font = qv::CreateFontObject(DefaultTextFont(450));
#if defined(_WIN32)
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kInnerWidth;
        info.bmiHeader.biHeight = kInnerHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        memory = CreateCompatibleDC(nullptr);
        section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous = SelectObject(memory, section);
        dc = memory;
#else
        raster = qv::headless::CreateRasterDC(kInnerWidth, kInnerHeight);
        dc = reinterpret_cast<QV_HDC>(raster->Handle());
#endif
    }
    ~PaintSetup() {
#if defined(_WIN32)
        SelectObject(memory, previous);
        DeleteObject(section);
        DeleteDC(memory);
#else
        qv::headless::DestroyRasterDC(raster);
#endif
        qv::DeleteFontObject(font);
    }
};

bool PaintOnce(PaintSetup& setup, QV_EFX_DRAWROTATED3DTEXT paint) {
    const QV_RECT rect{0, 0, kInnerWidth, kInnerHeight};
    return paint(setup.dc, kFortyCharacters, &rect, 450, 4 | 0x110, 3, 3, 0x00FFFF, 0x404040, 0x000000,
                 static_cast<QVDLG_HFONT>(setup.font), nullptr) == QV_SUCCESS;
}

bool BareTextOut(PaintSetup& setup) {
#if defined(_WIN32)
    HGDIOBJ old = SelectObject(setup.memory, static_cast<HFONT>(setup.font));
    const BOOL drawn = TextOutA(setup.memory, 0, kInnerHeight / 2, kFortyCharacters, int(std::strlen(kFortyCharacters)));
    SelectObject(setup.memory, old);
    GdiFlush();
    return drawn != 0;
#else
    std::unique_ptr<qv::TextRenderer> renderer = qv::TextRenderer::Open(setup.font);
    std::vector<uint8_t> mask;
    return renderer && renderer->Render({{kFortyCharacters, 0, 0}}, kInnerWidth, renderer->LineHeight(), mask);
#endif
}

QV_EFX_DRAWROTATED3DTEXT FindPainter() {
#if defined(_WIN32)
    HMODULE library = LoadLibraryA("QVEFX14N.DLL");
    return library ? reinterpret_cast<QV_EFX_DRAWROTATED3DTEXT>(reinterpret_cast<void (*)()>(GetProcAddress(library, "Q_EfxDrawRotated3dText")))
                   : nullptr;
#else
    return &Q_EfxDrawRotated3dText;
#endif
}

}  // namespace

int main() {
    qvbench::StartLibrary();
    const std::vector<std::optional<double>> opening =
        qvbench::MediansOfRunsInTurn({TimeOpening, TimeTemplateAlone}, kWarmUpRuns, kRuns);

    QV_EFX_DRAWROTATED3DTEXT paint = FindPainter();
    PaintSetup setup;
    std::optional<double> paintMedian, bareMedian;
    if (paint && setup.font) {
        paintMedian = qvbench::MedianPerOperation([&] { return PaintOnce(setup, paint); }, kWarmUpRuns, kRuns);
        bareMedian = qvbench::MedianPerOperation([&] { return BareTextOut(setup); }, kWarmUpRuns, kRuns);
    }
    const RepaintFigures repaint = MeasureRepaint(paint);
    qvbench::StopLibrary();

    auto value = [](const std::optional<double>& v) { return v ? *v : qvbench::kNotMeasured; };
#if defined(_WIN32)
    const char* title = "Text dialog under Wine (Win32)";
    const char* bare = "bare TextOut, same text and font";
#else
    const char* title = "Text dialog, headless backend";
    const char* bare = "the line's glyph rendering alone";
#endif
    qvbench::PrintFigureTable(title, kRuns,
                              {{"open to idle, every row, automatic preview", value(opening[0]),
                                "template 6600 in a do-nothing dialog", value(opening[1])},
                               {"one preview paint, 40 characters at 45 degrees, 3D style", value(paintMedian), bare,
                                value(bareMedian)},
                               {"repaint: the dialog's whole repaint after a change", value(repaint.repaint),
                                "Q_EfxDrawRotated3dText alone, same arguments", value(repaint.painter)}});
    if (repaint.repaint && repaint.painter)
        std::printf("  whole repaint %.2fx the painter alone (aim: at most 1.5x)\n", *repaint.repaint / *repaint.painter);
    if (paintMedian) qvbench::PrintFrameShare(*paintMedian);
    if (repaint.repaint) qvbench::PrintFrameShare(*repaint.repaint);
    const bool measured = opening[0] && opening[1] && paintMedian && bareMedian && repaint.repaint && repaint.painter;
    return measured ? 0 : 1;
}
