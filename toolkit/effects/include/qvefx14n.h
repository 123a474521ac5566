/*
 * qvefx14n.h - the painters of QVEFX14N.DLL, the toolkit's effects library.
 * The dialogs load the library by name and find these entry points by their
 * undecorated names; all use stdcall, take the target device context first
 * and return a signed 32-bit status (QV_SUCCESS or a negative QV_ERR_ value
 * of qvtoolkit.h).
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

#ifdef __cplusplus
}
#endif

#endif
