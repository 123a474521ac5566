/*
 * qvtoolkit.h - the toolkit services that the effects dialogs and their host
 * applications call: dialogs kernel (QVDLGKRN14N.DLL), kernel (QVKRN14N.DLL)
 * and display (QVDIS14N.DLL). All plain functions use stdcall and are
 * exported by undecorated name.
 */
#ifndef QVTOOLKIT_H
#define QVTOOLKIT_H

#include "qvdlgefx14n.h"

#if defined(_WIN32)
typedef HDC QV_HDC;
typedef HPALETTE QV_HPALETTE;
typedef RECT QV_RECT;
#else
typedef struct QV_HDC__* QV_HDC;          /* a platform::DrawContext* in portable builds */
typedef struct QV_HPALETTE__* QV_HPALETTE;
typedef struct QV_RECT { int32_t left, top, right, bottom; } QV_RECT;
#endif

#define QV_SRCCOPY 0x00CC0020u

/* Status values of the kernel and display services. */
#define QV_SUCCESS             1
#define QV_ERR_INVALID_ARG    (-1)
#define QV_ERR_NO_MEMORY      (-2)
#define QV_ERR_NOT_ALLOCATED  (-3)
#define QV_ERR_BAD_SIZE       (-4)

#ifdef __cplusplus
extern "C" {
#endif

/* ---- QVDLGKRN14N: dialogs kernel ---------------------------------------- */
int32_t QVDLG_API Q_DlgInit(void);          /* 1; the dialogs may be shown from now on */
int32_t QVDLG_API Q_DlgFree(void);          /* 1; the dialogs may no longer be shown */
int32_t QVDLG_API Q_DlgKernelReady(void);   /* 1 exactly between Q_DlgInit and Q_DlgFree */

/* ---- QVKRN14N: kernel ---------------------------------------------------- */

/* Installs the process-wide status callback pair and returns the previous
 * pair through the outs, which may be null. Returns QV_SUCCESS. */
int32_t QVDLG_API Q_SetStatusCallback(QV_STATUSCALLBACK callback, void* userData,
                                      QV_STATUSCALLBACK* previousCallback,
                                      void** previousUserData);

/* Allocates an image of width x height at bitsPerPixel (24 or 32) in the
 * given colour order (1 = BGR, the Windows DIB order; 0 = RGB), filled black.
 * memoryKind must be 1 (conventional memory); palette and userMemory must be
 * null; userMemorySize 0. Any image the record held is freed first. */
int32_t QVDLG_API Q_AllocateBitmap(QVBITMAPHANDLE* bitmap, uint32_t structSize,
                                   int32_t memoryKind, int32_t width, int32_t height,
                                   int32_t bitsPerPixel, int32_t colorOrder,
                                   const void* palette, int32_t viewPerspective,
                                   void* userMemory, uint32_t userMemorySize);
int32_t QVDLG_API Q_FillBitmap(QVBITMAPHANDLE* bitmap, QVDLG_COLORREF color);
/* A device context whose drawing lands in the bitmap's pixels (null on
 * failure). Q_DeleteBitmapDC writes back and releases it. */
QV_HDC QVDLG_API Q_CreateBitmapDC(QVBITMAPHANDLE* bitmap);
int32_t QVDLG_API Q_DeleteBitmapDC(QV_HDC dc);
int32_t QVDLG_API Q_CopyBitmap(QVBITMAPHANDLE* destination, const QVBITMAPHANDLE* source,
                               uint32_t structSize);
int32_t QVDLG_API Q_FreeBitmap(QVBITMAPHANDLE* bitmap);

/* ---- QVDIS14N: display --------------------------------------------------- */

/* Paints the whole image stretched into *destination, honouring the view
 * perspective. sourceRect, clipRect and palette must be null here. */
int32_t QVDLG_API Q_PaintBitmap(QV_HDC dc, const QVBITMAPHANDLE* bitmap,
                                const QV_RECT* sourceRect, const QV_RECT* sourceClip,
                                const QV_RECT* destination, const QV_RECT* destinationClip,
                                uint32_t rasterOperation);
/* A palette for painting the bitmap on dc when the device needs one, else null. */
QV_HPALETTE QVDLG_API Q_CreatePaintPalette(QV_HDC dc, const QVBITMAPHANDLE* bitmap);
int32_t QVDLG_API Q_GetPaintSetting1(const QVBITMAPHANDLE* bitmap);
int32_t QVDLG_API Q_GetPaintSetting2(const QVBITMAPHANDLE* bitmap);
int32_t QVDLG_API Q_GetPaintSetting3(const QVBITMAPHANDLE* bitmap);
int32_t QVDLG_API Q_SetPaintSetting1(QVBITMAPHANDLE* bitmap, int32_t value);
int32_t QVDLG_API Q_SetPaintSetting2(QVBITMAPHANDLE* bitmap, int32_t value);
int32_t QVDLG_API Q_SetPaintSetting3(QVBITMAPHANDLE* bitmap, int32_t value);

#ifdef __cplusplus
}
#endif

#endif
