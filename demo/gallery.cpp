// qvgallery: contact sheets of what the effects library paints, for the
// documentation (./run.sh gallery turns them into PNG files).
//
//   qvgallery OUTDIR [SHEET ...]
//
// Each sheet is a grid of cells: a picture painted by QVEFX14N.DLL, loaded by
// name as the dialogs load it, above a label with the code and display text
// that the dialogs show for it, drawn with GDI. For every sheet NAME it
// writes OUTDIR/NAME.bmp and OUTDIR/NAME.cells, one line "x y width height"
// per cell picture (in the image's top-down coordinates), so that a test can
// compare the cells. Without SHEET names every sheet is made.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "effect/effect_catalogue.h"
#include "gradient/gradient_catalogue.h"
#include "qv/framework/base_dialog.h"
#include "qvefx14n.h"
#include "qvtoolkit.h"
#include "sample_image.h"
#include "shape/shape_catalogue.h"
#include "text/text_catalogue.h"
#include "transition/transition_catalogue.h"

namespace {

std::string Text(uint32_t stringId) { return CQVBaseDialog::GetDlgString(stringId); }

// Joins code and text with two spaces, so 1000 and "Star" give "1000  Star".
std::string Labelled(uint32_t code, const std::string& text) { return std::to_string(code) + "  " + text; }

// The painters, found by name in the effects library.
struct Painters {
    HMODULE library = nullptr;
    QV_EFX_GRADIENTFILLRECT gradient = nullptr;
    QV_EFX_PAINTBITMAP paintBitmap = nullptr;
    QV_EFX_PAINTTRANSITION transition = nullptr;
    QV_EFX_DRAW3DSHAPE shape = nullptr;
    QV_EFX_DRAWROTATED3DTEXT text = nullptr;

    // The type to cast to is deduced from the member passed in, so name and member must be paired
    // correctly by the caller; the compiler cannot check that. The step through void* keeps
    // compilers from warning about a cast between unrelated function types. A name that is not
    // exported leaves the member null.
    template <class F>
    void Find(F& function, const char* name) {
        function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    }
    // Succeeds only when every painter was found, so the sheet functions can call them without
    // testing for null. After a partial failure the library stays loaded until the destructor
    // releases it.
    bool Load() {
        library = LoadLibraryA("QVEFX14N.DLL");
        if (!library) return false;
        Find(gradient, "Q_EfxGradientFillRect");
        Find(paintBitmap, "Q_EfxPaintBitmap");
        Find(transition, "Q_EfxPaintTransition");
        Find(shape, "Q_EfxDraw3dShape");
        Find(text, "Q_EfxDrawRotated3dText");
        return gradient && paintBitmap && transition && shape && text;
    }
    // The function pointers are dead once the library is freed, so this object has to outlive all
    // painting. It does, as part of the Context in main.
    ~Painters() {
        if (library) FreeLibrary(library);
    }
};

// A grid of labelled cells on a white 24-bit image. Cell k takes grid place
// slots[k] (row-major), or place k without slots.
class Sheet {
public:
    // Works out the image size from the grid and prepares a white image and the label font. With 6
    // columns, 150 by 96 pictures and 3 label lines, a label area is 3 * 13 + 4 = 43 high, the
    // image is 10 + 6 * 160 = 970 wide and each row adds 96 + 43 + 10 = 149. Creation may fail
    // silently here; Ready reports it.
    Sheet(int cells, int columns, int pictureWidth, int pictureHeight, int labelLines, std::vector<int> slots = {})
        : cells_(cells), columns_(columns), pictureWidth_(pictureWidth), pictureHeight_(pictureHeight),
          labelHeight_(labelLines * kLineHeight + 4), slots_(std::move(slots)) {
        int places = cells;
        // Slots may leave gaps, so the number of rows follows from the highest place in use and
        // not from the number of cells.
        for (int slot : slots_) places = std::max(places, slot + 1);
        // Rounds up, so a partly filled last row counts: 10 places in 4 columns give 13 / 4 = 3
        // rows.
        const int rows = (places + columns - 1) / columns;
        width_ = kMargin + columns * (pictureWidth_ + kMargin);
        height_ = kMargin + rows * (pictureHeight_ + labelHeight_ + kMargin);
        image_ = std::make_unique<Image24>(width_, height_);
        dc_ = image_->Dc();
        // A negative height asks for the character height without internal leading, here 11
        // pixels, which leaves 2 of each 13-pixel line for the leading.
        font_ = CreateFontA(-kLineHeight + 2, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
        RECT all = {0, 0, width_, height_};
        // Labels are drawn with a transparent background, so this fill is what shows behind them.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Label puts the previous font back after drawing, so the font is no longer selected when it
    // is deleted. The image and its context go afterwards, with the members.
    ~Sheet() { DeleteObject(font_); }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    bool Ready() const { return image_->Ready() && font_; }
    HDC Dc() const { return dc_; }
    int Cells() const { return cells_; }

    // Maps a cell to its picture rectangle; right and bottom are exclusive, as GDI expects. With 6
    // columns of 150 by 96 pictures and 43-pixel labels, cell 7 lies in column 1 of row 1, so its
    // corner is x = 10 + 160 = 170 and y = 10 + 149 = 159. Painting, labels and the .cells file
    // all use this one calculation, which keeps them in step.
    RECT Picture(int cell) const {
        // From here on the number is a grid place and no longer a cell index.
        if (!slots_.empty()) cell = slots_[cell];
        const int x = kMargin + (cell % columns_) * (pictureWidth_ + kMargin);
        const int y = kMargin + (cell / columns_) * (pictureHeight_ + labelHeight_ + kMargin);
        return RECT{x, y, x + pictureWidth_, y + pictureHeight_};
    }

    // Fills the picture's background; painters draw over it.
    void Background(int cell, COLORREF color) {
        const RECT picture = Picture(cell);
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc_, &picture, brush);
        DeleteObject(brush);
    }

    // Measures the text before drawing it. A label that is too tall is still drawn, shortened with
    // an ellipsis, but it is reported and marks the whole sheet, which main then does not save.
    void Label(int cell, const std::string& text) {
        const RECT picture = Picture(cell);
        RECT label = {picture.left, picture.bottom + 2, picture.right, picture.bottom + labelHeight_};
        HGDIOBJ old = SelectObject(dc_, font_);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(0, 0, 0));
        constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
        // A label needing more lines than the sheet gives it would be cut.
        RECT needed = label;
        // DT_CALCRECT draws nothing and only adjusts the rectangle. With word breaking it moves
        // the bottom edge to where the last line ends, so comparing the bottoms tells whether the
        // text fits.
        DrawTextA(dc_, text.c_str(), int(text.size()), &needed, kFormat | DT_CALCRECT);
        if (needed.bottom > label.bottom) {
            std::fprintf(stderr, "qvgallery: the label \"%s\" does not fit its cell\n", text.c_str());
            labelsFit_ = false;
        }
        DrawTextA(dc_, text.c_str(), int(text.size()), &label, kFormat | DT_END_ELLIPSIS);
        SelectObject(dc_, old);
    }
    bool LabelsFit() const { return labelsFit_; }

    // Writes the image first and the cell list only if that worked. The list follows cell order,
    // not grid order, and has no entries for empty places. The directory must already exist, since
    // fopen does not create it.
    bool Save(const std::string& directory, const std::string& name) const {
        if (!image_->SaveBmp(directory + "\\" + name + ".bmp")) return false;
        FILE* out = std::fopen((directory + "\\" + name + ".cells").c_str(), "w");
        if (!out) return false;
        for (int cell = 0; cell < cells_; ++cell) {
            const RECT p = Picture(cell);
            std::fprintf(out, "%ld %ld %ld %ld\n", p.left, p.top, p.right - p.left, p.bottom - p.top);
        }
        // Buffered output may be written only now, so a full disk can show up first in this
        // result.
        return std::fclose(out) == 0;
    }

private:
    static constexpr int kMargin = 10;
    static constexpr int kLineHeight = 13;
    int cells_, columns_, pictureWidth_, pictureHeight_, labelHeight_;
    std::vector<int> slots_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<Image24> image_;
    // Borrowed from image_, which owns and deletes it.
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    // Once a label has failed this stays false, so one bad label is enough to reject the sheet.
    bool labelsFit_ = true;
};

// What every sheet is painted with.
struct Context {
    // Releases the library by itself when the Context ends, whereas the image below has to be
    // freed explicitly, as main does after the last sheet.
    Painters painters;
    QVBITMAPHANDLE image = {};
};

constexpr COLORREF kDark = RGB(48, 52, 64);

// ---- the sheets ---------------------------------------------------------------

std::unique_ptr<Sheet> GradientSheet(Context& context) {
    // Flattens the categories into one list, so that a cell number can index the styles directly
    // and the sheet follows the catalogue's order. The entries are pointed to, not copied.
    std::vector<const GradientStyle*> styles;
    for (const GradientCategory& category : kGradientCategories)
        for (size_t i = 0; i < category.itemCount; ++i) styles.push_back(&category.items[i]);
    auto sheet = std::make_unique<Sheet>(int(styles.size()), 6, 150, 96, 3);
    for (int cell = 0; cell < sheet->Cells(); ++cell) {
        const RECT picture = sheet->Picture(cell);
        context.painters.gradient(sheet->Dc(), &picture, styles[cell]->code, RGB(230, 30, 40), RGB(20, 60, 200), 64);
        sheet->Label(cell, Labelled(styles[cell]->code, Text(styles[cell]->stringId)));
    }
    return sheet;
}

// The status callback that stops a pass once the painter reports the given
// progress in percent.
int32_t QVDLG_API StopAtPercent(int32_t percent, void* userData) {
    // The user data must point to an int32_t that lives as long as the callback is installed. With
    // a limit of 50, a report of 49 lets the pass go on and a report of 50 stops it.
    return percent >= *static_cast<int32_t*>(userData) ? QV_EFX_STOPPED : 1;
}

// Effect `code` over the dark background, stopped at `percent` of its pass
// (100: the whole pass).
void PaintEffectUntil(Context& context, Sheet& sheet, int cell, uint32_t code, int32_t percent) {
    sheet.Background(cell, kDark);
    const RECT picture = sheet.Picture(cell);
    QV_STATUSCALLBACK previous = nullptr;
    void* previousData = nullptr;
    // Passes the address of this function's own parameter, which is valid only until the function
    // returns. The earlier callback must therefore be put back below before leaving, also so that
    // later painting is not stopped at this percentage.
    Q_SetStatusCallback(StopAtPercent, &percent, &previous, &previousData);
    context.painters.paintBitmap(sheet.Dc(), &context.image, nullptr, nullptr, &picture, nullptr, code, 1, 0, 0, 0, 1,
                                 1, 0, 0, 6, RGB(255, 255, 0), QV_SRCCOPY);
    Q_SetStatusCallback(previous, previousData, nullptr, nullptr);
}

std::unique_ptr<Sheet> EffectFamiliesSheet(Context& context) {
    auto sheet = std::make_unique<Sheet>(int(kEffectCategoryCount), 4, 160, 120, 3);
    for (int cell = 0; cell < sheet->Cells(); ++cell) {
        // The first item stands for its whole family, so the sheet shows one cell per category,
        // and each category needs at least one item.
        const EffectCategory& family = kEffectCategories[cell];
        PaintEffectUntil(context, *sheet, cell, family.items[0].code, 50);
        sheet->Label(cell, Text(family.stringId) + ": " + Labelled(family.items[0].code, Text(family.items[0].stringId)) +
                              ", half way");
    }
    return sheet;
}

std::unique_ptr<Sheet> EffectStepsSheet(Context& context) {
    // Chosen by position: reordering the effect categories would put a different family on this
    // sheet.
    const EffectCategory& family = kEffectCategories[8];  // spirals
    const EffectItem& effect = family.items[0];
    const int32_t points[] = {25, 50, 75};
    // The 3 cells match the three entries of points, which the loop indexes by cell; a further
    // step needs both changed.
    auto sheet = std::make_unique<Sheet>(3, 3, 200, 150, 2);
    for (int cell = 0; cell < sheet->Cells(); ++cell) {
        PaintEffectUntil(context, *sheet, cell, effect.code, points[cell]);
        sheet->Label(cell, Labelled(effect.code, Text(effect.stringId)) + ", " + std::to_string(points[cell]) + "%");
    }
    return sheet;
}

std::unique_ptr<Sheet> TransitionFillsSheet(Context& context) {
    auto sheet = std::make_unique<Sheet>(int(kFillStyleCount), 4, 150, 96, 1);
    for (int cell = 0; cell < sheet->Cells(); ++cell) {
        const FillStyleEntry& fill = kFillStyles[cell];
        const RECT picture = sheet->Picture(cell);
        context.painters.transition(sheet->Dc(), fill.code, RGB(32, 32, 128), RGB(255, 192, 64), 32, &picture, 1000,
                                    1, 0, 0, 0, 1, 1, 0, 0, 0, 0, QV_SRCCOPY);
        sheet->Label(cell, Labelled(fill.code, Text(fill.stringId)));
    }
    return sheet;
}

// The shape settings the sheets start from (those the demo opens with).
struct ShapeLook {
    // The sheets create a new one for every cell and override only what that cell shows, so no
    // setting carries over from one cell to the next.
    uint32_t shape = 1000;
    uint32_t backStyle = 0, fillStyle = 7, borderStyle = 1, borderWidth = 2;
    uint32_t innerStyle = 2, innerWidth = 4, outerStyle = 1, outerWidth = 4;
    int32_t shadowX = 6, shadowY = 6;
};

void DrawShape(Context& context, Sheet& sheet, int cell, const ShapeLook& look, HDC backImage,
               const RECT* backRect) {
    const RECT picture = sheet.Picture(cell);
    // The colours are fixed here, so cells drawn through this function differ only by the settings
    // in the look, the picture area and the back image.
    context.painters.shape(sheet.Dc(), look.shape, &picture, RGB(32, 32, 128), backImage, backRect, look.backStyle,
                           RGB(255, 192, 64), look.fillStyle, RGB(0, 0, 0), look.borderStyle, look.borderWidth,
                           RGB(255, 255, 255), RGB(64, 64, 64), look.innerStyle, look.innerWidth,
                           RGB(255, 255, 255), RGB(64, 64, 64), look.outerStyle, look.outerWidth, look.shadowX,
                           look.shadowY, RGB(96, 96, 96), 0);
}

std::unique_ptr<Sheet> ShapesSheet(Context& context) {
    std::vector<const ShapeItem*> shapes;
    for (const ShapeCategory& category : kShapeCategories)
        for (size_t i = 0; i < category.itemCount; ++i) shapes.push_back(&category.items[i]);
    // Not square, so that "fitted" and "equal sides" shapes differ.
    auto sheet = std::make_unique<Sheet>(int(shapes.size()), 10, 112, 84, 3);
    for (int cell = 0; cell < sheet->Cells(); ++cell) {
        ShapeLook look;
        look.shape = shapes[cell]->code;
        DrawShape(context, *sheet, cell, look, nullptr, nullptr);
        sheet->Label(cell, Labelled(shapes[cell]->code, Text(shapes[cell]->stringId)));
    }
    return sheet;
}

// One row per style list: the fill, border, back and bevel styles, each row
// on a shape of its own with the other settings as the shapes sheet has them.
std::unique_ptr<Sheet> ShapeStylesSheet(Context& context) {
    struct Row {
        const char* name;
        const StyleList* list;
        // A pointer to member selects the ShapeLook setting that the row varies, so one loop can
        // serve all the rows.
        uint32_t ShapeLook::*field;
        uint32_t shape;
    };
    const Row rows[] = {
        {"Fill", &kShapeFillStyles, &ShapeLook::fillStyle, 6001},        // star
        {"Border", &kShapeBorderStyles, &ShapeLook::borderStyle, 2000},  // rounded rectangle
        {"Back", &kShapeBackStyles, &ShapeLook::backStyle, 9002},        // heart
        {"Outer bevel", &kShapeBevelStyles, &ShapeLook::outerStyle, 5006},  // pentagon
        {"Inner bevel", &kShapeBevelStyles, &ShapeLook::innerStyle, 1000},  // only rectangles have one
    };
    // Also the most entries a style list may have: a ninth entry would get the place of the next
    // row's first cell.
    constexpr int kColumns = 8;
    struct Cell {
        const Row* row;
        const StyleEntry* style;
    };
    std::vector<Cell> cells;
    std::vector<int> slots;
    for (size_t r = 0; r < std::size(rows); ++r)
        for (size_t i = 0; i < rows[r].list->count; ++i) {
            cells.push_back({&rows[r], &rows[r].list->entries[i]});
            // Starts each list on a row of its own and leaves the rest of a shorter row empty.
            // Entry 2 of the second list (r = 1) goes to place 1 * 8 + 2 = 10.
            slots.push_back(int(r) * kColumns + int(i));
        }
    auto sheet = std::make_unique<Sheet>(int(cells.size()), kColumns, 110, 96, 2, slots);
    // One context on the sample image serves all cells of the sheet and is deleted after the last
    // one.
    HDC backImage = Q_CreateBitmapDC(&context.image);
    const RECT backRect = {0, 0, LONG(context.image.width), LONG(context.image.height)};
    for (int cell = 0; cell < sheet->Cells(); ++cell) {
        const Row& row = *cells[cell].row;
        ShapeLook look;
        look.shape = row.shape;
        // Overrides just the row's setting; the others keep the ShapeLook defaults.
        look.*(row.field) = cells[cell].style->code;
        // The border row alone is drawn 4 wide instead of the default 2, which gives its line
        // styles more pixels to show in.
        if (row.field == &ShapeLook::borderStyle) look.borderWidth = 4;
        DrawShape(context, *sheet, cell, look, backImage, &backRect);
        sheet->Label(cell, std::string(row.name) + " " + Labelled(cells[cell].style->code, Text(cells[cell].style->stringId)));
    }
    if (backImage) Q_DeleteBitmapDC(backImage);
    return sheet;
}

std::unique_ptr<Sheet> TextSheet(Context& context) {
    struct Variant {
        int32_t angle;  // tenths of a degree
        uint32_t alignment;
    };
    // Each entry is one column, repeated for every text style. An angle of 150 is 15 degrees. The
    // alignment combines two codes in one number, which are taken apart again for the label below.
    const Variant variants[] = {{0, 0x000}, {150, 0x110}, {450, 0x220}, {900, 0x110}};
    constexpr int kColumns = int(std::size(variants));
    auto sheet = std::make_unique<Sheet>(int(kTextStyleCount) * kColumns, kColumns, 170, 110, 2);
    HFONT font = CreateFontA(-26, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
    for (size_t s = 0; s < kTextStyleCount; ++s) {
        for (int v = 0; v < kColumns; ++v) {
            const int cell = int(s) * kColumns + v;
            const RECT picture = sheet->Picture(cell);
            sheet->Background(cell, RGB(40, 60, 110));
            context.painters.text(sheet->Dc(), "Effects\nQV 3D", &picture, variants[v].angle,
                                  kTextStyles[s].code | variants[v].alignment, 4, 4, RGB(255, 190, 40),
                                  RGB(10, 10, 30), RGB(250, 250, 250), font, nullptr);
            std::string alignment;
            // Each mask isolates one part of the alignment, and the matching catalogue entry
            // supplies its name. The first part is assigned and the second appended, so the two
            // loops must stay in this order.
            for (const AlignmentEntry& a : kAlignments1)
                if (a.code == (variants[v].alignment & kAlignment1Mask)) alignment = Text(a.stringId);
            for (const AlignmentEntry& a : kAlignments2)
                if (a.code == (variants[v].alignment & kAlignment2Mask)) alignment += ", " + Text(a.stringId);
            // 0xB0 is the degree sign in the Western Windows code page; the label is drawn with
            // DrawTextA, which takes ANSI text.
            sheet->Label(cell, Labelled(kTextStyles[s].code, Text(kTextStyles[s].stringId)) + ", " +
                                  AngleText(variants[v].angle) + "\xB0, " + alignment);
        }
    }
    DeleteObject(font);
    return sheet;
}

// The name is both the command-line argument and the stem of the two output files, so it has to be
// unique and valid in a file name.
struct SheetMaker {
    const char* name;
    std::unique_ptr<Sheet> (*make)(Context&);
};

// Sheets are made in this order whatever the order of the arguments, and a name given twice still
// makes its sheet once. A new sheet needs only its function and an entry here.
const SheetMaker kSheets[] = {
    {"gradients", GradientSheet},
    {"effect-families", EffectFamiliesSheet},
    {"effect-steps", EffectStepsSheet},
    {"transition-fills", TransitionFillsSheet},
    {"shapes", ShapesSheet},
    {"shape-styles", ShapeStylesSheet},
    {"text-styles", TextSheet},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qvgallery OUTDIR [SHEET ...]\n");
        return 2;
    }
    const std::string directory = argv[1];
    std::vector<std::string> wanted(argv + 2, argv + argc);
    // All names are checked before anything is loaded or painted, so a mistyped one ends the run
    // with no sheet written.
    for (const std::string& name : wanted) {
        bool known = false;
        for (const SheetMaker& sheet : kSheets) known = known || name == sheet.name;
        if (!known) {
            std::fprintf(stderr, "qvgallery: no sheet '%s'\n", name.c_str());
            return 2;
        }
    }

    Context context;
    if (!context.painters.Load()) {
        std::fprintf(stderr, "qvgallery: QVEFX14N.DLL or one of its painters is missing\n");
        return 1;
    }
    if (!MakeSampleImage(&context.image, 320, 240)) {
        std::fprintf(stderr, "qvgallery: cannot make the sample image\n");
        return 1;
    }
    int failures = 0;
    for (const SheetMaker& maker : kSheets) {
        // An empty list of names selects every sheet.
        bool chosen = wanted.empty();
        for (const std::string& name : wanted) chosen = chosen || name == maker.name;
        if (!chosen) continue;
        const DWORD start = GetTickCount();
        const std::unique_ptr<Sheet> sheet = maker.make(context);
        // The order matters: Save runs only for a complete image whose labels all fit, so a
        // rejected sheet leaves files from an earlier run untouched.
        const bool made = sheet->Ready() && sheet->LabelsFit() && sheet->Save(directory, maker.name);
        std::printf("qvgallery: %-16s %3d cells, %5lu ms%s\n", maker.name, sheet->Cells(),
                    GetTickCount() - start, made ? "" : "  FAILED");
        // Shows each result as soon as its sheet is done, even when the output goes to a pipe or
        // file and would otherwise be held back.
        std::fflush(stdout);
        if (!made) ++failures;
    }
    Q_FreeBitmap(&context.image);
    // One failed sheet does not stop the others; it only turns the exit status into 1.
    return failures ? 1 : 0;
}
