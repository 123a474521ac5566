// Benchmarks of the shape dialog, the same program on both backends
// (headless natively, Win32 under Wine), each figure against a bare
// baseline measured in the same run:
//   - opening: Q_DlgGetShape with every row, category and the automatic
//     preview until the dialog is idle (the modal driver runs), against
//     template 6500 shown by a dialog that does nothing;
//   - one preview repaint at the template's preview size as the dialog
//     makes it after a change (its RepaintPreview: the owner-draw request
//     with the wait cursor, grey fill, the caller's image in its frame and
//     the shape painter), for a plain back and for an image back style,
//     against the shape painter alone with the same settings on the same
//     context (the repaint's floor) and against one solid fill of the
//     area; and the repaint's parts: the shape painter alone and the
//     caller's image in its frame;
//   - the same repaint over a 20-megapixel photo as the background image
//     (each repaint opens and closes a bitmap context of it), against the
//     painter alone drawing from a context of the photo opened once; and
//     one bitmap context of the photo opened and closed, B, G, R and R, G,
//     B, against one copy of its pixels.
// The figures are printed, never checked: a program that could not measure
// exits with 1.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "bare_dialog.h"
#include "bench_figures.h"
#include "common/preview_frame.h"
#include "common/effects_dialog.h"
#include "gradient_bench_setup.h"
#include "qv/platform/robot.h"
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"
#include "shape/shape_dlg.h"

#include "../tests/support/flag_sets.h"
#include "../tests/support/test_bitmap.h"

namespace {

using qvbench::Clock;
constexpr int kWarmUpRuns = 3;
constexpr int kRuns = 21;
constexpr int32_t kPreviewArea = CQVShapeDlg::kPreviewArea;
// A 20-megapixel camera's photo.
constexpr int32_t kPhotoWidth = 5472;
constexpr int32_t kPhotoHeight = 3648;

// A photo-sized image in one colour; false when it could not be made.
bool AllocatePhoto(QVBITMAPHANDLE& photo, int32_t colorOrder) {
    return Q_AllocateBitmap(&photo, QV_BITMAPHANDLE_SIZE, QV_MEMORY_CONVENTIONAL, kPhotoWidth, kPhotoHeight, 24,
                            colorOrder, nullptr, QV_VIEW_TOPLEFT, nullptr, 0) == QV_SUCCESS &&
           Q_FillBitmap(&photo, 0x406080) == QV_SUCCESS;
}

// Every row and category, the preview with automatic repaint, a rounded
// box with a gradient, a dashed border, both bevels and a drop shadow over
// the caller's 320x240 image.
class ShapeRecord : public qv::testing::RecordOverImage<SHAPEPARAMS> {
public:
    explicit ShapeRecord(uint32_t backStyle) : RecordOverImage(qvbench::BenchImage()) {
        params_.backBitmap = back_.get();
        params_.shape = 2000;
        params_.backColor = 0x202080;
        params_.backStyle = backStyle;
        params_.foreColor = 0x40C0FF;
        params_.fillStyle = 7;
        params_.borderStyle = 2;
        params_.borderWidth = 3;
        params_.innerHiliteColor = 0xFFFFFF;
        params_.innerShadowColor = 0x404040;
        params_.innerStyle = 1;
        params_.innerWidth = 4;
        params_.outerHiliteColor = 0xFFFFFF;
        params_.outerShadowColor = 0x404040;
        params_.outerStyle = 1;
        params_.outerWidth = 4;
        params_.shadowX = 6;
        params_.shadowY = 6;
        params_.shadowColor = 0x606060;
        params_.flags = qv::testing::kShapeFull;
    }
    // Every width and offset at its largest.
    void Widen() {
        params_.borderWidth = params_.innerWidth = params_.outerWidth = 5000;
        params_.shadowX = -5000;
        params_.shadowY = 5000;
    }

private:
    qv::testing::TestBitmap back_;
};

// The dialog as Q_DlgGetShape runs it, with its repaint after a change
// within the driver's reach.
class RepaintingShapeDlg final : public CQVShapeDlg {
public:
    RepaintingShapeDlg() : CQVShapeDlg(nullptr) {}
    void Repaint() { RepaintPreview(); }
    // A photo as the background image, as if loaded from a file.
    bool TakePhotoBackground() {
        QVBITMAPHANDLE photo{};
        if (!AllocatePhoto(photo, QV_COLORORDER_BGR)) return false;
        TakeBackImage(photo);
        return true;
    }
};

std::optional<double> TimeOpening(ShapeRecord& record) {
    if (!record.HasImage()) return std::nullopt;
    Clock::time_point idle{};
    const Clock::time_point start = Clock::now();
    const int32_t status = qv::testing::RunDialog(record.Params(), [&](qv::UserRobot& user) {
        idle = Clock::now();
        user.Click(qv::kIdCancel);
    });
    if (status != DLG_STATUS_CANCEL) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, idle);
}

struct PaintFigures {
    std::optional<double> paint;
    std::optional<double> fill;
    // The preview's two parts on its context: the shape painter alone on
    // the inner rectangle, and the caller's image in its frame.
    std::optional<double> painter;
    std::optional<double> frame;
    qv::Rect area;
};

// Q_EfxDraw3dShape from the effects library, as the dialog binds it.
class EffectsLibrary {
public:
    EffectsLibrary() : module_(qv::LoadToolkitLibrary(kEffectsLibraryName)) {
        if (module_) draw_ = reinterpret_cast<QV_EFX_DRAW3DSHAPE>(qv::FindLibraryEntry(module_, "Q_EfxDraw3dShape"));
    }
    ~EffectsLibrary() {
        if (module_) qv::FreeToolkitLibrary(module_);
    }
    EffectsLibrary(const EffectsLibrary&) = delete;
    EffectsLibrary& operator=(const EffectsLibrary&) = delete;

    // The preview's call for the record on the inner rectangle of area,
    // with the background image's context and rectangle if there is one.
    bool Draw(qv::DrawContext& dc, const SHAPEPARAMS& p, const qv::Rect& area, QV_HDC backImage = nullptr,
              const QV_RECT& backRect = {0, 0, 0, 0}) const {
        if (!draw_) return false;
        qv::Rect inner = area;
        inner.Inflate(-CQVShapeDlg::kShapeInset, -CQVShapeDlg::kShapeInset);
        const QV_RECT rect = {inner.left, inner.top, inner.right, inner.bottom};
        return draw_(static_cast<QV_HDC>(dc.Handle()), p.shape, &rect, p.backColor, backImage, &backRect, p.backStyle,
                     p.foreColor, p.fillStyle, p.borderColor, p.borderStyle, p.borderWidth, p.innerHiliteColor,
                     p.innerShadowColor, p.innerStyle, p.innerWidth, p.outerHiliteColor, p.outerShadowColor,
                     p.outerStyle, p.outerWidth, p.shadowX, p.shadowY, p.shadowColor, 0) == QV_SUCCESS;
    }

private:
    qv::ModuleHandle module_;
    QV_EFX_DRAW3DSHAPE draw_ = nullptr;
};

// One repaint as the dialog makes it and, on the preview's own context,
// its parts and one solid fill of its area, each the median per operation
// of timed batches. With photo, the dialog's background image is a photo,
// and the painter alone draws from a context of a photo opened once.
PaintFigures MeasurePaint(ShapeRecord& record, bool photo = false) {
    PaintFigures figures;
    if (!record.HasImage()) return figures;
    RepaintingShapeDlg dialog;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        QVBITMAPHANDLE back{};
        QV_HDC backImage = nullptr;
        if (photo) {
            if (!dialog.TakePhotoBackground() || !AllocatePhoto(back, QV_COLORORDER_BGR) ||
                !(backImage = Q_CreateBitmapDC(&back))) {
                Q_FreeBitmap(&back);
                user.Click(qv::kIdCancel);
                return;
            }
        }
        const QV_RECT backRect = {0, 0, int32_t(back.width), int32_t(back.height)};
        const qv::Rect window = view.GetItemWindowRect(kPreviewArea);
        figures.area = {0, 0, window.Width(), window.Height()};
        // Each repaint must reach the preview, or there is nothing to time.
        figures.paint = qvbench::MedianPerOperation(
            [&] {
                const int before = user.DrawItemCount(kPreviewArea);
                dialog.Repaint();
                return user.DrawItemCount(kPreviewArea) == before + 1;
            },
            kWarmUpRuns, kRuns);
        if (qv::DrawContext* dc = view.GetItemDC(kPreviewArea)) {
            figures.fill = qvbench::MedianPerOperation(
                [&] {
                    qv::PaintSolidRect(*dc, figures.area, qv::kPreviewBackground);
                    return true;
                },
                kWarmUpRuns, kRuns);
            const EffectsLibrary library;
            figures.painter = qvbench::MedianPerOperation(
                [&] { return library.Draw(*dc, record.Params(), figures.area, backImage, backRect); },
                kWarmUpRuns, kRuns);
            figures.frame = qvbench::MedianPerOperation(
                [&] {
                    qv::DrawPreviewFrame(*dc, figures.area, *record.Params().bitmap);
                    return true;
                },
                kWarmUpRuns, kRuns);
            view.ReleaseItemDC(kPreviewArea, dc);
        }
        if (backImage) Q_DeleteBitmapDC(backImage);
        Q_FreeBitmap(&back);
        user.Click(qv::kIdCancel);
    });
    dialog.RunShapeDialog(&record.Params());
    qv::SetModalDriver(nullptr);
    return figures;
}

// One bitmap context of a photo in the colour order opened and closed.
std::optional<double> TimePhotoContext(int32_t colorOrder) {
    QVBITMAPHANDLE photo{};
    std::optional<double> figure;
    if (AllocatePhoto(photo, colorOrder))
        figure = qvbench::MedianPerOperation(
            [&] {
                const QV_HDC dc = Q_CreateBitmapDC(&photo);
                return dc && Q_DeleteBitmapDC(dc) == QV_SUCCESS;
            },
            kWarmUpRuns, kRuns);
    Q_FreeBitmap(&photo);
    return figure;
}

// One copy of a photo's pixels.
std::optional<double> TimePhotoCopy() {
    QVBITMAPHANDLE from{}, to{};
    std::optional<double> figure;
    if (AllocatePhoto(from, QV_COLORORDER_BGR) && AllocatePhoto(to, QV_COLORORDER_BGR))
        figure = qvbench::MedianPerOperation(
            [&] {
                std::memcpy(to.image.bits, from.image.bits, size_t(from.bytesPerLine) * from.height);
                return true;
            },
            kWarmUpRuns, kRuns);
    Q_FreeBitmap(&from);
    Q_FreeBitmap(&to);
    return figure;
}

const char* BackendTitle() {
#if defined(_WIN32)
    return "Win32 under Wine";
#else
    return "headless";
#endif
}

}  // namespace

int main() {
    qvbench::StartLibrary();
    int failures = 0;
    {
        ShapeRecord plain(1), image(4), wide(1);
        wide.Widen();
        const std::vector<std::optional<double>> openings = qvbench::MediansOfRunsInTurn(
            {[&] { return TimeOpening(plain); },
             [] { return qvbench::TimeTemplateAlone(int32_t(CQVShapeDlg::kTemplateId)); }},
            kWarmUpRuns, kRuns);
        const PaintFigures plainPaint = MeasurePaint(plain);
        const PaintFigures imagePaint = MeasurePaint(image);
        const PaintFigures widePaint = MeasurePaint(wide);
        const PaintFigures photoPaint = MeasurePaint(image, true);
        const std::optional<double> photoContext = TimePhotoContext(QV_COLORORDER_BGR);
        const std::optional<double> rgbPhotoContext = TimePhotoContext(QV_COLORORDER_RGB);
        const std::optional<double> photoCopy = TimePhotoCopy();
        const char* name = "shape_bench";
        failures += qvbench::NoteMissing(name, openings[0], "the opening") +
                    qvbench::NoteMissing(name, openings[1], "the do-nothing dialog of template 6500") +
                    qvbench::NoteMissing(name, plainPaint.paint, "the preview paint") +
                    qvbench::NoteMissing(name, plainPaint.fill, "the bare fill") +
                    qvbench::NoteMissing(name, imagePaint.paint, "the preview paint with an image back style") +
                    qvbench::NoteMissing(name, widePaint.paint, "the preview paint with widths and offsets of 5000") +
                    qvbench::NoteMissing(name, plainPaint.painter, "the shape painter alone") +
                    qvbench::NoteMissing(name, widePaint.painter, "the shape painter alone, widths of 5000") +
                    qvbench::NoteMissing(name, photoPaint.paint, "the preview paint over a photo") +
                    qvbench::NoteMissing(name, photoPaint.painter, "the shape painter alone over a photo") +
                    qvbench::NoteMissing(name, photoContext, "a bitmap context of a photo") +
                    qvbench::NoteMissing(name, rgbPhotoContext, "a bitmap context of an R, G, B photo") +
                    qvbench::NoteMissing(name, photoCopy, "a copy of a photo");

        using qvbench::OrNotMeasured;
        qvbench::PrintFigureTable(std::string("Shape dialog, opening, ") + BackendTitle(), kRuns,
                                  {{"open: Q_DlgGetShape to idle, every row, automatic preview",
                                    OrNotMeasured(openings[0]), "template 6500 alone, to idle",
                                    OrNotMeasured(openings[1])}});
        const std::string size =
            std::to_string(plainPaint.area.Width()) + " x " + std::to_string(plainPaint.area.Height());
        const std::string fill = "solid fill of the " + size + " area";
        qvbench::PrintFigureTable(
            std::string("Shape dialog, one preview repaint (") + size + "), " + BackendTitle(), kRuns,
            {{"repaint: back colour, gradient, border, bevels, shadow", OrNotMeasured(plainPaint.paint),
              "Q_EfxDraw3dShape alone, same settings", OrNotMeasured(plainPaint.painter)},
             {"repaint: widths and offsets of 5000", OrNotMeasured(widePaint.paint),
              "Q_EfxDraw3dShape alone, same settings", OrNotMeasured(widePaint.painter)},
             {"repaint: back colour, gradient, border, bevels, shadow", OrNotMeasured(plainPaint.paint), fill,
              OrNotMeasured(plainPaint.fill)},
             {"repaint: the same over the stretched placeholder image", OrNotMeasured(imagePaint.paint), fill,
              OrNotMeasured(plainPaint.fill)},
             {"repaint: widths and offsets of 5000", OrNotMeasured(widePaint.paint), "the first repaint",
              OrNotMeasured(plainPaint.paint)},
             {"part: Q_EfxDraw3dShape alone, first paint's settings", OrNotMeasured(plainPaint.painter), fill,
              OrNotMeasured(plainPaint.fill)},
             {"part: Q_EfxDraw3dShape alone, widths of 5000", OrNotMeasured(widePaint.painter), fill,
              OrNotMeasured(plainPaint.fill)},
             {"part: the caller's image in the preview frame", OrNotMeasured(plainPaint.frame), fill,
              OrNotMeasured(plainPaint.fill)}});
        const std::string photo = std::to_string(kPhotoWidth) + " x " + std::to_string(kPhotoHeight) + " photo";
        qvbench::PrintFigureTable(
            std::string("Shape dialog, a ") + photo + " as background image, " + BackendTitle(), kRuns,
            {{"repaint: the same over the photo", OrNotMeasured(photoPaint.paint),
              "Q_EfxDraw3dShape alone, the photo's context open", OrNotMeasured(photoPaint.painter)},
             {"Q_CreateBitmapDC + Q_DeleteBitmapDC, B, G, R photo", OrNotMeasured(photoContext),
              "one copy of the photo's pixels", OrNotMeasured(photoCopy)},
             {"Q_CreateBitmapDC + Q_DeleteBitmapDC, R, G, B photo", OrNotMeasured(rgbPhotoContext),
              "one copy of the photo's pixels", OrNotMeasured(photoCopy)}});
        if (plainPaint.paint && plainPaint.painter && widePaint.paint && widePaint.painter)
            std::printf("  whole repaint %.2fx the painter alone, %.2fx with widths of 5000 (aim: at most 1.5x)\n",
                        *plainPaint.paint / *plainPaint.painter, *widePaint.paint / *widePaint.painter);
        if (plainPaint.paint) qvbench::PrintFrameShare(*plainPaint.paint);
        if (imagePaint.paint) qvbench::PrintFrameShare(*imagePaint.paint);
        if (photoPaint.paint) qvbench::PrintFrameShare(*photoPaint.paint);
    }
    qvbench::StopLibrary();
    return failures == 0 ? 0 : 1;
}
