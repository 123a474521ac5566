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
#include <commdlg.h>
typedef HDC QV_HDC;
typedef HPALETTE QV_HPALETTE;
typedef RECT QV_RECT;
#else
typedef struct QV_HDC__* QV_HDC;          /* a qv::DrawContext's Handle() in portable builds */
typedef struct QV_HPALETTE__* QV_HPALETTE; /* a qv::GdiObject of that DrawContext */
typedef struct QV_RECT { int32_t left, top, right, bottom; } QV_RECT;
#endif

#define QV_SRCCOPY 0x00CC0020u

/* The structSize that the bitmap services expect: sizeof(QVBITMAPHANDLE),
 * 164 in a 32-bit process and 168 (the 164 bytes padded to the 8-byte
 * alignment of its image pointer) in a 64-bit one. */
#if UINTPTR_MAX == 0xFFFFFFFFu
#define QV_BITMAPHANDLE_SIZE 164u
#else
#define QV_BITMAPHANDLE_SIZE 168u
#endif

/* Q_AllocateBitmap arguments. */
#define QV_MEMORY_CONVENTIONAL 1   /* the only memory kind */
#define QV_COLORORDER_RGB      0   /* bytes R, G, B in memory */
#define QV_COLORORDER_BGR      1   /* bytes B, G, R in memory: the Windows DIB order */
#define QV_VIEW_TOPLEFT        1   /* view perspectives 1 to 8 are the TIFF orientations */

/* Status values of the kernel and display services. */
#define QV_SUCCESS              1
#define QV_ERR_INVALID_ARG     (-1) /* null pointer, value out of range, unsupported option */
#define QV_ERR_NO_MEMORY       (-2)
#define QV_ERR_NOT_ALLOCATED   (-3) /* the bitmap holds no image of this kernel */
#define QV_ERR_BAD_SIZE        (-4) /* structSize is not the record's size */
#define QV_ERR_IMAGE_TOO_LARGE (-5) /* the image would take more than 2^31 - 1 bytes */
/* Further failures of Q_DlgOpenImageFile. */
#define QV_ERR_FILE_NOT_FOUND  (-6) /* the chosen file does not exist */
#define QV_ERR_FILE_READ       (-7) /* the file exists but cannot be read */
#define QV_ERR_FILE_FORMAT     (-8) /* no codec knows the file: not an image (or an empty file) */
#define QV_ERR_FILE_CORRUPT    (-9) /* a known format, but broken or cut short */
#define QV_ERR_DIALOG          (-10) /* the open-file dialog failed (e.g. its name buffer is too small) */
#define QV_ERR_CODEC           (-11) /* the platform's image codecs are not available */

/* ---- QVDLGFILE14N: image file dialog ------------------------------------ */

/* The file-open description of Q_DlgOpenImageFile: Win32's OPENFILENAMEA,
 * given with lStructSize QV_OPENFILENAME_SIZE (OPENFILENAME_SIZE_VERSION_400A:
 * 76 in a 32-bit process, 136 in a 64-bit one) or its full
 * size. Portable builds have a record of the same fields. */
#if defined(_WIN32)
typedef OPENFILENAMEA QV_OPENFILENAME;
#else
typedef struct QV_OPENFILENAME {
    uint32_t    lStructSize;
    QVDLG_HWND  hwndOwner;
    void*       hInstance;
    const char* lpstrFilter;
    char*       lpstrCustomFilter;
    uint32_t    nMaxCustFilter;
    uint32_t    nFilterIndex;
    char*       lpstrFile;
    uint32_t    nMaxFile;
    char*       lpstrFileTitle;
    uint32_t    nMaxFileTitle;
    const char* lpstrInitialDir;
    const char* lpstrTitle;
    uint32_t    Flags;
    uint16_t    nFileOffset;
    uint16_t    nFileExtension;
    const char* lpstrDefExt;
    intptr_t    lCustData;
    void*       lpfnHook;
    const char* lpTemplateName;
} QV_OPENFILENAME;
#endif
#if UINTPTR_MAX == 0xFFFFFFFFu
#define QV_OPENFILENAME_SIZE 76u
#else
#define QV_OPENFILENAME_SIZE 136u
#endif

/* Bits of the options word of QVOPENIMAGEOPTIONS. */
#define QVOPEN_LOADBITMAP  0x00000020u /* decode the file into the information block's bitmap */
#define QVOPEN_FILEINFO    0x00000040u /* describe the file: format name and description texts */
#define QVOPEN_24BITS      0x00200000u /* a 24-bit bitmap (the only depth this service makes) */
#define QVOPEN_LOADIMAGE   (QVOPEN_LOADBITMAP | QVOPEN_FILEINFO | QVOPEN_24BITS) /* 0x00200060 */

/* Help kind number that the file dialog's Help button passes to the help callback. */
#define QVOPEN_HELP_KIND   20u

/* What Q_DlgOpenImageFile hands back for a chosen and loaded file: one
 * block of global memory, as are the bitmap handle and the two texts it
 * points to. The caller releases each non-null part with GlobalFree, then
 * the block; the bitmap's image is the kernel's and goes with Q_FreeBitmap
 * before its handle is released. */
typedef struct QVIMAGEFILEINFO {
    uint32_t        structSize;    /*   0,   0: the block's size, 308 or 328 */
    char            fileName[264]; /*   4,   4: the chosen file's path */
    QVBITMAPHANDLE* bitmap;        /* 268, 272: the decoded image, 24 bits, B-G-R order; null without QVOPEN_LOADBITMAP */
    uint32_t        format;        /* 272, 280: QVFILE_ */
    char*           formatName;    /* 276, 288: "PNG", "BMP", ... (QVOPEN_FILEINFO), or null */
    uint32_t        width;         /* 280, 296: of the image in the file */
    uint32_t        height;        /* 284, 300 */
    uint32_t        bitsPerPixel;  /* 288, 304: of the file's pixels */
    uint32_t        frameCount;    /* 292, 308: frames (pages) in the file; the first is decoded */
    uint32_t        fileSizeLow;   /* 296, 312: bytes in the file */
    uint32_t        fileSizeHigh;  /* 300, 316 */
    char*           description;   /* 304, 320: "PNG, 640 x 480, 24 bits per pixel" (QVOPEN_FILEINFO), or null */
} QVIMAGEFILEINFO;

/* Formats of QVIMAGEFILEINFO.format. */
#define QVFILE_UNKNOWN 0u
#define QVFILE_BMP     1u
#define QVFILE_PNG     2u
#define QVFILE_JPEG    3u
#define QVFILE_GIF     4u
#define QVFILE_TIFF    5u
#define QVFILE_ICO     6u

/* The open options of Q_DlgOpenImageFile (40 bytes, 56 in a 64-bit process). */
typedef struct QVOPENIMAGEOPTIONS {
    uint32_t           structSize;    /*  0,   0: 40 or 56 */
    QVIMAGEFILEINFO*   info;          /*  4,   8: out: the information block, null unless the result is 100 */
    uint32_t           reserved[5];   /*  8,  16: zero */
    uint32_t           options;       /* 28,  36: QVOPEN_ bits */
    QVDLG_HELPCALLBACK helpCallback;  /* 32,  40: given: the dialog has a Help button that calls it */
    void*              helpUserData;  /* 36,  48 */
} QVOPENIMAGEOPTIONS;
#if UINTPTR_MAX == 0xFFFFFFFFu
#define QVOPENIMAGEOPTIONS_SIZE 40u
#else
#define QVOPENIMAGEOPTIONS_SIZE 56u
#endif


#ifdef __cplusplus
extern "C" {
#endif

/* ---- QVDLGKRN14N: dialogs kernel ---------------------------------------- */

/* Q_DlgInit and Q_DlgFree count: the dialogs are ready while more Q_DlgInit
 * calls than Q_DlgFree calls have been made, so that two clients in one
 * process can each init and free. A Q_DlgFree without a matching Q_DlgInit
 * changes nothing. Both return 1. */
int32_t QVDLG_API Q_DlgInit(void);
int32_t QVDLG_API Q_DlgFree(void);
int32_t QVDLG_API Q_DlgKernelReady(void);   /* 1 while initialised, else 0 */

/* ---- QVKRN14N: kernel ---------------------------------------------------- */

/* Installs the calling thread's status callback pair and returns the
 * thread's previous pair through the outs, which may be null. A null
 * callback turns the status reports off. The pair is per thread: a painter
 * reports to the pair of the thread it paints on, and each thread starts with
 * none, so that dialogs animating on several threads at once never call each
 * other's callbacks. Returns QV_SUCCESS. */
int32_t QVDLG_API Q_SetStatusCallback(QV_STATUSCALLBACK callback, void* userData,
                                      QV_STATUSCALLBACK* previousCallback,
                                      void** previousUserData);
/* Reads the calling thread's pair without changing it, as the painters do
 * to report; either out may be null. Returns QV_SUCCESS. */
int32_t QVDLG_API Q_GetStatusCallback(QV_STATUSCALLBACK* callback, void** userData);

/* Allocates an image of width x height at bitsPerPixel (24 or 32) in the
 * given colour order, filled black, rows bottom-up and padded to 4 bytes.
 * memoryKind must be QV_MEMORY_CONVENTIONAL; palette and userMemory must be
 * null and userMemorySize 0; viewPerspective 1 to 8. The paint settings
 * start at 100, 0, 0. Once the new image exists, an image of this kernel that
 * the record held is freed. On any failure the record is left as it was.
 * Only images made by Q_AllocateBitmap or Q_CopyBitmap are accepted by the
 * other services. */
int32_t QVDLG_API Q_AllocateBitmap(QVBITMAPHANDLE* bitmap, uint32_t structSize,
                                   int32_t memoryKind, int32_t width, int32_t height,
                                   int32_t bitsPerPixel, int32_t colorOrder,
                                   const void* palette, int32_t viewPerspective,
                                   void* userMemory, uint32_t userMemorySize);
/* Every pixel in color (a COLORREF), stored in the bitmap's colour order. */
int32_t QVDLG_API Q_FillBitmap(QVBITMAPHANDLE* bitmap, QVDLG_COLORREF color);
/* A device context whose drawing lands in the bitmap's pixels (null on
 * failure). For a B, G, R image the context draws straight into the pixels
 * (on Win32 GDI may hold drawing back until GdiFlush or the context's
 * deletion). An R, G, B image, and on Win32 an image that another context
 * is drawing into already, is drawn through a copy that Q_DeleteBitmapDC
 * writes back, so its pixels change when the context is deleted and
 * whatever else changed them meanwhile is overwritten. A bitmap freed while
 * its context is open keeps its memory until the context is deleted, so
 * late drawing is harmless. */
QV_HDC QVDLG_API Q_CreateBitmapDC(QVBITMAPHANDLE* bitmap);
/* Writes the drawing back and releases the context and everything it made.
 * QV_ERR_INVALID_ARG for a context that Q_CreateBitmapDC did not make. */
int32_t QVDLG_API Q_DeleteBitmapDC(QV_HDC dc);
/* Gives destination its own copy of source's image and record fields. The
 * image destination held before is not freed: the caller frees it first or
 * passes an empty record. Copying a record onto itself changes nothing. */
int32_t QVDLG_API Q_CopyBitmap(QVBITMAPHANDLE* destination, const QVBITMAPHANDLE* source,
                               uint32_t structSize);
/* Frees the image and clears the allocated flag. Freeing an unallocated
 * bitmap is harmless and succeeds; a record that claims an image this kernel
 * does not hold (a stale copy of a freed record) is cleared and gives
 * QV_ERR_NOT_ALLOCATED. */
int32_t QVDLG_API Q_FreeBitmap(QVBITMAPHANDLE* bitmap);

/* ---- QVDLGFILE14N: image file dialog ------------------------------------ */

/* Shows the platform's open-file dialog as openFile describes it (owner,
 * filter, title, the file name buffer, which receives the chosen path),
 * then decodes the chosen file with the platform's image codecs (BMP, PNG,
 * JPEG, GIF, TIFF, ICO; the first frame) and returns it in a new
 * information block at options->info.
 * Results: 100 the file was loaded (options->info set); 101 the user
 * cancelled; otherwise a QV_ERR_ failure: -1 a null or unwritable argument,
 * -4 a struct size that is not the record's, -5 an image too large for
 * memory, -2 no memory, -6 to -11 as their names say. On every result
 * other than 100 nothing stays allocated and options->info is null. */
int32_t QVDLG_API Q_DlgOpenImageFile(QVDLG_HWND parent, QV_OPENFILENAME* openFile,
                                     QVOPENIMAGEOPTIONS* options);

/* ---- QVDIS14N: display --------------------------------------------------- */

/* Paints the whole image stretched into *destination, as its view
 * perspective shows it (5 to 8: turned, so the displayed width and height
 * are the image's height and width). sourceRect, sourceClip and
 * destinationClip must be null and rasterOperation QV_SRCCOPY; otherwise,
 * or for a null context, bitmap or destination, nothing is painted and an
 * error is returned. An empty destination paints nothing and succeeds. */
int32_t QVDLG_API Q_PaintBitmap(QV_HDC dc, const QVBITMAPHANDLE* bitmap,
                                const QV_RECT* sourceRect, const QV_RECT* sourceClip,
                                const QV_RECT* destination, const QV_RECT* destinationClip,
                                uint32_t rasterOperation);
/* A halftone palette for painting the bitmap on dc when the device is
 * palette-based, else null. The caller deletes it. */
QV_HPALETTE QVDLG_API Q_CreatePaintPalette(QV_HDC dc, const QVBITMAPHANDLE* bitmap);
/* The three paint settings stored in the record (neutral values 100, 0, 0).
 * Get with a null bitmap gives 0; Set with a null bitmap gives
 * QV_ERR_INVALID_ARG and QV_SUCCESS otherwise. */
int32_t QVDLG_API Q_GetPaintSetting1(const QVBITMAPHANDLE* bitmap);
int32_t QVDLG_API Q_GetPaintSetting2(const QVBITMAPHANDLE* bitmap);
int32_t QVDLG_API Q_GetPaintSetting3(const QVBITMAPHANDLE* bitmap);
int32_t QVDLG_API Q_SetPaintSetting1(QVBITMAPHANDLE* bitmap, int32_t value);
int32_t QVDLG_API Q_SetPaintSetting2(QVBITMAPHANDLE* bitmap, int32_t value);
int32_t QVDLG_API Q_SetPaintSetting3(QVBITMAPHANDLE* bitmap, int32_t value);

#ifdef __cplusplus
}
#endif

/* ---- Layout pinned for 32-bit and 64-bit processes ---------------------- */

#ifdef QVDLG_PIN
QVDLG_SIZE(QVOPENIMAGEOPTIONS, 40, 56);
QVDLG_PIN(QVOPENIMAGEOPTIONS, structSize, 0, 0);
QVDLG_PIN(QVOPENIMAGEOPTIONS, info, 4, 8);
QVDLG_PIN(QVOPENIMAGEOPTIONS, reserved, 8, 16);
QVDLG_PIN(QVOPENIMAGEOPTIONS, options, 28, 36);
QVDLG_PIN(QVOPENIMAGEOPTIONS, helpCallback, 32, 40);
QVDLG_PIN(QVOPENIMAGEOPTIONS, helpUserData, 36, 48);

QVDLG_SIZE(QVIMAGEFILEINFO, 308, 328);
QVDLG_PIN(QVIMAGEFILEINFO, structSize, 0, 0);
QVDLG_PIN(QVIMAGEFILEINFO, fileName, 4, 4);
QVDLG_PIN(QVIMAGEFILEINFO, bitmap, 268, 272);
QVDLG_PIN(QVIMAGEFILEINFO, format, 272, 280);
QVDLG_PIN(QVIMAGEFILEINFO, formatName, 276, 288);
QVDLG_PIN(QVIMAGEFILEINFO, width, 280, 296);
QVDLG_PIN(QVIMAGEFILEINFO, height, 284, 300);
QVDLG_PIN(QVIMAGEFILEINFO, bitsPerPixel, 288, 304);
QVDLG_PIN(QVIMAGEFILEINFO, frameCount, 292, 308);
QVDLG_PIN(QVIMAGEFILEINFO, fileSizeLow, 296, 312);
QVDLG_PIN(QVIMAGEFILEINFO, fileSizeHigh, 300, 316);
QVDLG_PIN(QVIMAGEFILEINFO, description, 304, 320);
QVDLG_SIZE(QVOPENIMAGEOPTIONS, QVOPENIMAGEOPTIONS_SIZE, QVOPENIMAGEOPTIONS_SIZE);
/* The short size ends with lpTemplateName (OPENFILENAME_SIZE_VERSION_400A). */
QVDLG_PIN(QV_OPENFILENAME, lpTemplateName, 72, 128);
static_assert(offsetof(QV_OPENFILENAME, lpTemplateName) + sizeof(const char*) == QV_OPENFILENAME_SIZE,
              "the open-file description's short size");
static_assert(sizeof(QV_OPENFILENAME) >= QV_OPENFILENAME_SIZE, "OPENFILENAME holds its short size");
QVDLG_SIZE(QVBITMAPHANDLE, QV_BITMAPHANDLE_SIZE, QV_BITMAPHANDLE_SIZE);
#endif

#endif
