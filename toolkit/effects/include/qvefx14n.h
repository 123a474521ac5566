/*
 * qvefx14n.h - the painters of QVEFX14N.DLL, the toolkit's effects library.
 * The dialogs load the library by name and find these entry points by their
 * undecorated names; all use stdcall, take the target device context first
 * and return a signed 32-bit status (QV_SUCCESS, a negative QV_ERR_ value
 * of qvtoolkit.h, or QV_EFX_STOPPED below).
 */
#ifndef QVEFX14N_H
#define QVEFX14N_H

#include "qvtoolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Fills *rect on dc with a gradient from startColor to endColor in `steps`
 * colour bands (2 to 256; other values are clamped into that range), drawn
 * as gradientStyle says (codes 1000-1015, 2000-2007, 3000-3001, 4000-4001,
 * 5000-5007). Paints nothing outside the rectangle, and nothing at all when
 * it fails:
 *   QV_ERR_INVALID_ARG  dc or rect is null, or gradientStyle is unknown;
 *   QV_ERR_BAD_SIZE     the rectangle is empty or a side exceeds 8192 pixels;
 *   QV_ERR_NO_MEMORY    the off-screen image could not be allocated. */
int32_t QVDLG_API Q_EfxGradientFillRect(QV_HDC dc, const QV_RECT* rect, uint32_t gradientStyle,
                                        QVDLG_COLORREF startColor, QVDLG_COLORREF endColor,
                                        uint32_t steps);
typedef int32_t(QVDLG_API* QV_EFX_GRADIENTFILLRECT)(QV_HDC dc, const QV_RECT* rect,
                                                     uint32_t gradientStyle,
                                                     QVDLG_COLORREF startColor,
                                                     QVDLG_COLORREF endColor, uint32_t steps);

/* Paints pass `pass` of `passes` (1 <= pass <= passes) of effect `effect`
 * (the codes 1000-1001, 2000-2554, 3000-3005, 4000-4029, 5000-5263,
 * 6000-6525, 7000-7263, 8000-8259, 9000-9001, 10000-10003, 11000-11006,
 * 12000-12009, 13000-13007, 14000-14007, 15000-15035, 16000-16035): the
 * bitmap, stretched into *destination as Q_PaintBitmap shows it (view
 * perspective included), is painted over what the context shows, from
 * (pass - 1) / passes to pass / passes of the whole effect, so that the
 * passes 1 to passes together paint it once and leave exactly the image.
 *
 * The pass advances in steps of `grain` units of progress (0 counts as 1;
 * at most 512 steps per pass). After every step the painter waits `delay`
 * milliseconds and then calls the kernel's current status callback, if one
 * is installed, with the effect's progress in percent and the callback's
 * user data; any answer but 1 ends the pass at once.
 *
 * transparent != 0: the bitmap's pixels whose colour is transparentColor
 * (its RGB part) are left unpainted. The wand effects (2000-2003, 2060,
 * 2111, 2218, 2293) draw a wand of wandSize pixels (0: none) in wandColor
 * along the moving edge; the last pass paints it over. The arguments
 * reserved3, reserved4, reserved6, reserved10 and reserved11 are ignored
 * (callers pass null and 0). Nothing is painted outside *destination.
 *
 * Returns QV_SUCCESS (1) when the pass was painted, and otherwise:
 *   QV_EFX_STOPPED       the status callback asked to stop (what was painted stays);
 *   QV_ERR_INVALID_ARG   dc, bitmap or destination is null, the effect code is
 *                        unknown, rasterOperation is not QV_SRCCOPY, pass is
 *                        outside 1 .. passes, or the bitmap's view perspective
 *                        or colour order is unknown;
 *   QV_ERR_NOT_ALLOCATED the bitmap holds no image of the kernel;
 *   QV_ERR_BAD_SIZE      the destination is empty, a side exceeds 8192 pixels,
 *                        or it has more than 16777216 pixels;
 *   QV_ERR_NO_MEMORY     the off-screen images could not be allocated.
 * Nothing at all is painted when the call is refused. */
#define QV_EFX_STOPPED (-100)
int32_t QVDLG_API Q_EfxPaintBitmap(QV_HDC dc, const QVBITMAPHANDLE* bitmap, const void* reserved3,
                                   const void* reserved4, const QV_RECT* destination, const void* reserved6,
                                   uint32_t effect, uint32_t grain, uint32_t delay, int32_t reserved10,
                                   int32_t reserved11, uint32_t pass, uint32_t passes, int32_t transparent,
                                   QVDLG_COLORREF transparentColor, uint32_t wandSize,
                                   QVDLG_COLORREF wandColor, uint32_t rasterOperation);
typedef int32_t(QVDLG_API* QV_EFX_PAINTBITMAP)(QV_HDC dc, const QVBITMAPHANDLE* bitmap, const void* reserved3,
                                                const void* reserved4, const QV_RECT* destination,
                                                const void* reserved6, uint32_t effect, uint32_t grain,
                                                uint32_t delay, int32_t reserved10, int32_t reserved11,
                                                uint32_t pass, uint32_t passes, int32_t transparent,
                                                QVDLG_COLORREF transparentColor, uint32_t wandSize,
                                                QVDLG_COLORREF wandColor, uint32_t rasterOperation);

/* Draws shape `shape` (codes 1000-1001, 2000-2001, 3000-3003, 4000-4003,
 * 5000-5011, 6000-6004, 7000-7012, 8000-8012, 9000-9005, 10000-10002,
 * 11000-11014; what each draws is listed in core/shape/shape_outline.cpp) into *rect,
 * with smooth edges, over what the context shows there:
 *   backStyle   0 nothing behind the shape, 1 rect filled with backColor,
 *               2 backColor at half strength, 3 the background image tiled,
 *               4 the background image stretched over rect; the image is
 *               read from backImage inside *backRect (styles 3 and 4 with
 *               no image or an empty *backRect fall back to 1);
 *   fillStyle   0 solid foreColor, 1 hollow, 2 horizontal, 3 vertical,
 *               4 falling and 5 rising diagonal lines, 6 cross hatch, all in
 *               foreColor over the back, 7 a gradient from foreColor at the
 *               top to backColor at the bottom;
 *   borderStyle 0 none, 1 solid, 2 dashed, 3 dotted, 4 double, 5 dash and
 *               dot: a band borderWidth pixels wide in borderColor, inside
 *               the outer bevel;
 *   outerStyle, innerStyle  0 none, 1 raised, 2 inset: bands of outerWidth
 *               pixels at the shape's edge and, for the rectangles (codes
 *               1000-2001) only, innerWidth pixels inside the border, lit
 *               from the top left in the highlight colour and shaded in
 *               the shadow colour;
 *   shadowX, shadowY  the drop shadow's offset in pixels, in shadowColor;
 *               the shape shrinks to leave room for it.
 * Widths and offsets are taken up to the rectangle's size, so that any
 * value costs the same. Nothing is painted outside *rect. reserved is
 * ignored (callers pass 0). Returns QV_SUCCESS, or QV_ERR_INVALID_ARG (a
 * null context or rectangle, an unknown shape or style), QV_ERR_BAD_SIZE (an empty
 * rectangle, a side above 8192 or more than 16777216 pixels) or
 * QV_ERR_NO_MEMORY, painting nothing then. */
int32_t QVDLG_API Q_EfxDraw3dShape(QV_HDC dc, uint32_t shape, const QV_RECT* rect, QVDLG_COLORREF backColor,
                                   QV_HDC backImage, const QV_RECT* backRect, uint32_t backStyle,
                                   QVDLG_COLORREF foreColor, uint32_t fillStyle, QVDLG_COLORREF borderColor,
                                   uint32_t borderStyle, uint32_t borderWidth, QVDLG_COLORREF innerHiliteColor,
                                   QVDLG_COLORREF innerShadowColor, uint32_t innerStyle, uint32_t innerWidth,
                                   QVDLG_COLORREF outerHiliteColor, QVDLG_COLORREF outerShadowColor,
                                   uint32_t outerStyle, uint32_t outerWidth, int32_t shadowX, int32_t shadowY,
                                   QVDLG_COLORREF shadowColor, uint32_t reserved);
typedef int32_t(QVDLG_API* QV_EFX_DRAW3DSHAPE)(QV_HDC dc, uint32_t shape, const QV_RECT* rect,
                                                QVDLG_COLORREF backColor, QV_HDC backImage,
                                                const QV_RECT* backRect, uint32_t backStyle,
                                                QVDLG_COLORREF foreColor, uint32_t fillStyle,
                                                QVDLG_COLORREF borderColor, uint32_t borderStyle,
                                                uint32_t borderWidth, QVDLG_COLORREF innerHiliteColor,
                                                QVDLG_COLORREF innerShadowColor, uint32_t innerStyle,
                                                uint32_t innerWidth, QVDLG_COLORREF outerHiliteColor,
                                                QVDLG_COLORREF outerShadowColor, uint32_t outerStyle,
                                                uint32_t outerWidth, int32_t shadowX, int32_t shadowY,
                                                QVDLG_COLORREF shadowColor, uint32_t reserved);
/* Fills *rect on dc with a two-colour pattern in backColor and foreColor
 * (their RGB parts), the pattern's cells counted from the rectangle's top
 * left corner: 0 solid fore colour, 2 horizontal stripes, 3 vertical
 * stripes, 4 diagonal hatch, 5 cross hatch, 6 checks, 7 dots (the numbers
 * that fill styles 0 to 6 of a transition give: 0 for 0, k + 1 for k).
 * Paints nothing outside the rectangle, and nothing at all when it fails:
 *   QV_ERR_INVALID_ARG  dc or rect is null, or the pattern number is unknown;
 *   QV_ERR_BAD_SIZE     the rectangle is empty, a side exceeds 8192 pixels,
 *                       or it has more than 16777216 pixels;
 *   QV_ERR_NO_MEMORY    the off-screen image could not be allocated. */
int32_t QVDLG_API Q_EfxPatternFillRect(QV_HDC dc, const QV_RECT* rect, uint32_t pattern,
                                       QVDLG_COLORREF backColor, QVDLG_COLORREF foreColor);
typedef int32_t(QVDLG_API* QV_EFX_PATTERNFILLRECT)(QV_HDC dc, const QV_RECT* rect, uint32_t pattern,
                                                    QVDLG_COLORREF backColor, QVDLG_COLORREF foreColor);

/* Paints pass `pass` of `passes` of a transition: the fill of fillStyle
 * (0 to 6: the pattern Q_EfxPatternFillRect paints for it, in backColor
 * and foreColor; a gradient style code: the gradient Q_EfxGradientFillRect
 * paints from backColor to foreColor in gradientSteps bands), at the size
 * of *destination, revealed by `effect` exactly as Q_EfxPaintBitmap reveals
 * its image: the same effects, grain steps, delay, passes, status callback,
 * transparency (fill pixels of transparentColor stay unpainted) and wand.
 * Results as Q_EfxPaintBitmap's; an unknown fill style is QV_ERR_INVALID_ARG. */
int32_t QVDLG_API Q_EfxPaintTransition(QV_HDC dc, uint32_t fillStyle, QVDLG_COLORREF backColor,
                                       QVDLG_COLORREF foreColor, uint32_t gradientSteps,
                                       const QV_RECT* destination, uint32_t effect, uint32_t grain,
                                       uint32_t delay, int32_t reserved10, int32_t reserved11, uint32_t pass,
                                       uint32_t passes, int32_t transparent, QVDLG_COLORREF transparentColor,
                                       uint32_t wandSize, QVDLG_COLORREF wandColor, uint32_t rasterOperation);
typedef int32_t(QVDLG_API* QV_EFX_PAINTTRANSITION)(QV_HDC dc, uint32_t fillStyle, QVDLG_COLORREF backColor,
                                                    QVDLG_COLORREF foreColor, uint32_t gradientSteps,
                                                    const QV_RECT* destination, uint32_t effect,
                                                    uint32_t grain, uint32_t delay, int32_t reserved10,
                                                    int32_t reserved11, uint32_t pass, uint32_t passes,
                                                    int32_t transparent, QVDLG_COLORREF transparentColor,
                                                    uint32_t wandSize, QVDLG_COLORREF wandColor,
                                                    uint32_t rasterOperation);
/* Draws text in *rect on dc: in font (the stock GUI font when null; the
 * font's own escapement and orientation are not used), turned by `angle`
 * tenths of a degree counter-clockwise. The style word holds the style code
 * in bits 0-3, the horizontal alignment in bits 4-5 (0 left, 0x10 centre,
 * 0x20 right; also the lines' alignment among themselves), the vertical one
 * in bits 8-9 (0 top, 0x100 middle, 0x200 bottom) and word wrap in bit 12
 * (0x1000), at the longest line of the text's direction that fits the
 * rectangle (its width for upright text, its height at a quarter turn).
 * "\n" starts a new line. The text is turned first; then the box of all it
 * paints (border, halo, extrusion, shadow) is placed by the alignment as the
 * screen shows it: left against the rectangle's left edge, top against its
 * top, at every angle. When a shadow makes that box larger than the
 * rectangle, the letters alone are placed; letters larger than the
 * rectangle both ways are aligned upright and turned about its centre, so
 * that they cross it. The style codes:
 *   0 plain; 1 outlined (1-pixel border); 8 heavy outline (3 pixels);
 *   2 embossed (the border colour as the light, the shadow colour as the
 *   shade); 9 engraved (the reverse); 3 hollow outline (the border only);
 *   10 glowing outline (a soft halo in the border colour); 4 and 11 extruded
 *   3D, 6 pixels deep down right or up left, the sides in the shadow colour
 *   and the faces bordered; 5 drop shadow and 6 soft shadow, offset by
 *   (shadowX, shadowY) pixels; 7 outlined with a drop shadow.
 * With foreDC (a context with a bitmap selected, as Q_CreateBitmapDC makes),
 * its image stretched over the upright text fills the letters and turns
 * with them. Nothing is painted outside the rectangle. A null or empty
 * text paints nothing and succeeds. Fails, painting nothing:
 *   QV_ERR_INVALID_ARG  dc or rect is null, the style code is above 11, or
 *                       font is not a font;
 *   QV_ERR_BAD_SIZE     the rectangle is empty or a side exceeds 8192 pixels;
 *   QV_ERR_NO_MEMORY    the off-screen images could not be made. */
int32_t QVDLG_API Q_EfxDrawRotated3dText(QV_HDC dc, const char* text, const QV_RECT* rect, int32_t angle,
                                         uint32_t style, int32_t shadowX, int32_t shadowY,
                                         QVDLG_COLORREF textColor, QVDLG_COLORREF shadowColor,
                                         QVDLG_COLORREF borderColor, QVDLG_HFONT font, QV_HDC foreDC);
typedef int32_t(QVDLG_API* QV_EFX_DRAWROTATED3DTEXT)(QV_HDC dc, const char* text, const QV_RECT* rect,
                                                     int32_t angle, uint32_t style, int32_t shadowX,
                                                     int32_t shadowY, QVDLG_COLORREF textColor,
                                                     QVDLG_COLORREF shadowColor, QVDLG_COLORREF borderColor,
                                                     QVDLG_HFONT font, QV_HDC foreDC);

#ifdef __cplusplus
}
#endif

/* ---- Each pointer type is its entry point's type ------------------------ */

/* The dialogs bind the entry points through these types: a parameter or a
 * calling convention that differs from the declaration above fails here, at
 * compile time, rather than as a broken stack under Wine. */
#ifdef __cplusplus
#include <type_traits>
#define QV_EFX_SAME_TYPE(T, f) static_assert(std::is_same<T, decltype(&f)>::value, #T " is the type of " #f)
QV_EFX_SAME_TYPE(QV_EFX_GRADIENTFILLRECT, Q_EfxGradientFillRect);
QV_EFX_SAME_TYPE(QV_EFX_PAINTBITMAP, Q_EfxPaintBitmap);
QV_EFX_SAME_TYPE(QV_EFX_DRAW3DSHAPE, Q_EfxDraw3dShape);
QV_EFX_SAME_TYPE(QV_EFX_PATTERNFILLRECT, Q_EfxPatternFillRect);
QV_EFX_SAME_TYPE(QV_EFX_PAINTTRANSITION, Q_EfxPaintTransition);
QV_EFX_SAME_TYPE(QV_EFX_DRAWROTATED3DTEXT, Q_EfxDrawRotated3dText);
#undef QV_EFX_SAME_TYPE
#endif

#endif
