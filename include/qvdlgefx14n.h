/*
 * qvdlgefx14n.h - public interface of QVDLGEFX14N.DLL, the effects dialog
 * library of the imaging toolkit.
 *
 * Five modal dialogs, one exported function each. The caller passes its
 * window (may be null) and a record it owns; the function shows the dialog
 * on the calling thread and returns one of the DLG_STATUS_ codes below.
 *
 * Records are little-endian. In a 32-bit process pointers, handles and
 * function pointers take 4 bytes and there is no padding; in a 64-bit
 * process they take 8 and each field is naturally aligned, in the same field
 * order. The comment at each field gives its offset in a 32-bit process, then
 * in a 64-bit one; the static assertions at the end pin both layouts. The
 * first field of every record, structSize, must hold the record's size in
 * bytes for the caller's architecture (sizeof the record).
 *
 * The exported functions use the standard calling convention (__stdcall) in
 * 32-bit processes and the only one there is in 64-bit processes.
 */
#ifndef QVDLGEFX14N_H
#define QVDLGEFX14N_H

#include <stdint.h>

#if defined(_WIN32)
#include <windows.h>
#ifdef _WIN64
#define QVDLG_API
#else
#define QVDLG_API __stdcall
#endif
typedef HWND QVDLG_HWND;
typedef HFONT QVDLG_HFONT;
typedef COLORREF QVDLG_COLORREF;
#else
/* Portable builds (native tests) use opaque handles of the same meaning. */
#define QVDLG_API
typedef struct QVDLG_HWND__* QVDLG_HWND;
typedef struct QVDLG_HFONT__* QVDLG_HFONT;
typedef uint32_t QVDLG_COLORREF;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status codes ------------------------------------------------------ */

#define DLG_STATUS_OK                    100  /* the user confirmed with OK */
#define DLG_STATUS_CANCEL                101  /* the user cancelled */
#define DLG_STATUS_NO_BITMAP             (-2) /* a flag needs an image the record lacks */
#define DLG_STATUS_INVALID_PARAMETER     (-13) /* null or inaccessible record */
#define DLG_STATUS_EFFECTS_UNAVAILABLE   (-16) /* QVEFX14N.DLL or an entry point missing */
#define DLG_STATUS_DIALOG_FAILED         (-150) /* window not created / init failed */
#define DLG_STATUS_NOT_INITIALIZED       (-152) /* Q_DlgInit has not been called */
#define DLG_STATUS_BAD_STRUCT_SIZE       (-789) /* structSize is not the record's size */

/* ---- Callbacks ---------------------------------------------------------- */

/* Help callback: kind number of the dialog, control identifier, user data. */
typedef void (QVDLG_API *QVDLG_HELPCALLBACK)(uint32_t dialogKind, int32_t controlId,
                                             void* userData);

/* Status callback of the toolkit: returns 1 to let painting go on, -100 to stop. */
typedef int32_t (QVDLG_API *QV_STATUSCALLBACK)(int32_t value, void* userData);

/* ---- The toolkit's bitmap record (164 bytes, 168 in 64-bit processes) --- */

#define QVBITMAP_FLAG_ALLOCATED 0x01

/* Fields after colorOrder belong to the toolkit's kernel and display
 * libraries; applications leave them alone. */
typedef struct QVBITMAPHANDLE {
    uint32_t reserved0;        /*  0,   0 */
    uint32_t reserved4;        /*  4,   4 */
    uint32_t reserved8;        /*  8,   8 */
    uint32_t width;            /* 12,  12 */
    uint32_t height;           /* 16,  16 */
    uint16_t bitsPerPixel;     /* 20,  20 */
    uint16_t reserved22;       /* 22,  22 */
    uint32_t bytesPerLine;     /* 24,  24: stride of one image row */
    uint32_t reserved28;       /* 28,  28 */
    uint32_t reserved32;       /* 32,  32 */
    uint8_t  flags;            /* 36,  36: QVBITMAP_FLAG_ALLOCATED */
    uint8_t  reserved37[3];    /* 37,  37 */
    uint32_t reserved40;       /* 40,  40 */
    uint32_t reserved44;       /* 44,  44 */
    uint32_t viewPerspective;  /* 48,  48: 5 to 8 show the image turned by 90 degrees */
    uint32_t colorOrder;       /* 52,  52 */
    int32_t  paintSetting[3];  /* 56,  56: the display library's paint settings */
    uint32_t imageSeal;        /* 68,  68: the kernel's check that image and geometry belong together */
    union {                    /* 72,  72: image rows, bottom-up, kernel-owned */
        uint8_t* bits;
        uint8_t  bitsSlot[8];
    } image;
    uint8_t  reserved80[84];   /* 80 .. 163, 80 .. 167 */
} QVBITMAPHANDLE;

/* ---- Gradient (Q_DlgGetGradient) ---------------------------------------- */

#define GRF_CONTEXTHELP     0x00000001u
#define GRF_SHOWPREVIEW     0x00000002u
#define GRF_AUTOPREVIEW     0x00000004u
#define GRF_SHOWSTARTCOLOR  0x00000008u
#define GRF_SHOWENDCOLOR    0x00000010u
#define GRF_SHOWSTEPS       0x00000020u
#define GRF_CATEGORY1       0x00000080u
#define GRF_CATEGORY2       0x00000100u
#define GRF_CATEGORY3       0x00000200u
#define GRF_CATEGORY4       0x00000400u
#define GRF_CATEGORY5       0x00000800u
#define GRF_ALLCATEGORIES   0x00000F80u

typedef struct GRADIENTPARAMS {
    uint32_t            structSize;     /*  0,   0: 36 or 56 */
    QVBITMAPHANDLE*     bitmap;         /*  4,   8 */
    uint32_t            gradientStyle;  /*  8,  16 */
    QVDLG_COLORREF      startColor;     /* 12,  20 */
    QVDLG_COLORREF      endColor;       /* 16,  24 */
    uint32_t            steps;          /* 20,  28: 2 to 256 */
    uint32_t            flags;          /* 24,  32: GRF_ */
    QVDLG_HELPCALLBACK  helpCallback;   /* 28,  40 */
    void*               helpUserData;   /* 32,  48 */
} GRADIENTPARAMS;

/* ---- Paint effect (Q_DlgGetEffect) --------------------------------------- */

#define PEF_CONTEXTHELP      0x00000001u
#define PEF_SHOWPREVIEW      0x00000002u
#define PEF_AUTOPREVIEW      0x00000004u
#define PEF_SHOWDELAY        0x00000008u
#define PEF_SHOWGRAIN        0x00000010u
#define PEF_SHOWPASSES       0x00000020u
#define PEF_SHOWTRANSPARENT  0x00000040u
#define PEF_SHOWWAND         0x00000080u
#define PEF_CATEGORY1        0x00000200u
#define PEF_CATEGORY2        0x00000400u
#define PEF_CATEGORY3        0x00000800u
#define PEF_CATEGORY4        0x00001000u
#define PEF_CATEGORY5        0x00002000u
#define PEF_CATEGORY6        0x00004000u
#define PEF_CATEGORY7        0x00008000u
#define PEF_CATEGORY8        0x00010000u
#define PEF_CATEGORY9        0x00020000u
#define PEF_CATEGORY10       0x00040000u
#define PEF_CATEGORY11       0x00080000u
#define PEF_CATEGORY12       0x00100000u
#define PEF_CATEGORY13       0x00200000u
#define PEF_CATEGORY14       0x00400000u
#define PEF_CATEGORY15       0x00800000u
#define PEF_CATEGORY16       0x01000000u
#define PEF_ALLCATEGORIES    0x01FFFE00u

typedef struct PAINTEFFECTPARAMS {
    uint32_t            structSize;       /*  0,   0: 52 or 72 */
    QVBITMAPHANDLE*     bitmap;           /*  4,   8 */
    uint32_t            effect;           /*  8,  16 */
    uint32_t            grain;            /* 12,  20: 1 to 256 */
    uint32_t            delay;            /* 16,  24: 0 to 999 */
    uint32_t            passes;           /* 20,  28: 1 to 64 */
    int32_t             transparent;      /* 24,  32: boolean */
    QVDLG_COLORREF      transparentColor; /* 28,  36 */
    uint32_t            wandSize;         /* 32,  40: 0 to 256 */
    QVDLG_COLORREF      wandColor;        /* 36,  44 */
    uint32_t            flags;            /* 40,  48: PEF_ */
    QVDLG_HELPCALLBACK  helpCallback;     /* 44,  56 */
    void*               helpUserData;     /* 48,  64 */
} PAINTEFFECTPARAMS;

/* ---- Transition (Q_DlgGetTransition) ------------------------------------- */

#define TRF_CONTEXTHELP      0x00000001u
#define TRF_SHOWPREVIEW      0x00000002u
#define TRF_AUTOPREVIEW      0x00000004u
#define TRF_SHOWFORECOLOR    0x00000008u
#define TRF_SHOWBACKCOLOR    0x00000010u
#define TRF_SHOWDELAY        0x00000020u
#define TRF_SHOWGRAIN        0x00000040u
#define TRF_SHOWEFFECT       0x00000080u
#define TRF_SHOWPASSES       0x00000100u
#define TRF_SHOWWAND         0x00000200u
#define TRF_SHOWTRANSPARENT  0x00000400u
#define TRF_SHOWGRADIENT     0x00000800u

typedef struct TRANSITIONPARAMS {
    uint32_t            structSize;       /*  0,   0: 68 or 88 */
    QVBITMAPHANDLE*     bitmap;           /*  4,   8 */
    uint32_t            fillStyle;        /*  8,  16: 0 to 6 pattern, >= 1000 gradient */
    QVDLG_COLORREF      backColor;        /* 12,  20 */
    QVDLG_COLORREF      foreColor;        /* 16,  24 */
    uint32_t            gradientSteps;    /* 20,  28 */
    uint32_t            effect;           /* 24,  32 */
    uint32_t            grain;            /* 28,  36: 1 to 256 */
    uint32_t            delay;            /* 32,  40: 0 to 999 */
    uint32_t            passes;           /* 36,  44: 1 to 64 */
    int32_t             transparent;      /* 40,  48: boolean */
    QVDLG_COLORREF      transparentColor; /* 44,  52 */
    uint32_t            wandSize;         /* 48,  56: 0 to 256 */
    QVDLG_COLORREF      wandColor;        /* 52,  60 */
    uint32_t            flags;            /* 56,  64: TRF_ */
    QVDLG_HELPCALLBACK  helpCallback;     /* 60,  72 */
    void*               helpUserData;     /* 64,  80 */
} TRANSITIONPARAMS;

/* ---- 3D shape (Q_DlgGetShape) ------------------------------------------- */

#define SHF_CONTEXTHELP       0x00000001u
#define SHF_AUTOPREVIEW       0x00000002u  /* note: bit 1 here, bit 2 in the other records */
#define SHF_SHOWPREVIEW       0x00000004u
#define SHF_SHOWBACKSTYLE     0x00000008u
#define SHF_SHOWFILLSTYLE     0x00000010u
#define SHF_SHOWCOLORS        0x00000020u
#define SHF_SHOWBORDERSTYLE   0x00000040u
#define SHF_SHOWBORDERWIDTH   0x00000080u
#define SHF_SHOWBORDERCOLOR   0x00000100u
#define SHF_SHOWINNERSTYLE    0x00000200u
#define SHF_SHOWINNERWIDTH    0x00000400u
#define SHF_SHOWINNERCOLORS   0x00000800u
#define SHF_SHOWOUTERSTYLE    0x00001000u
#define SHF_SHOWOUTERWIDTH    0x00002000u
#define SHF_SHOWOUTERCOLORS   0x00004000u
#define SHF_SHOWSHADOWCOLOR   0x00008000u
#define SHF_SHOWSHADOWOFFSET  0x00010000u
#define SHF_SHOWBACKIMAGE     0x00020000u
#define SHF_HIDESHAPETREE     0x00040000u
#define SHF_CATEGORY1         0x00080000u
#define SHF_CATEGORY2         0x00100000u
#define SHF_CATEGORY3         0x00200000u
#define SHF_CATEGORY4         0x00400000u
#define SHF_CATEGORY5         0x00800000u
#define SHF_CATEGORY6         0x01000000u
#define SHF_CATEGORY7         0x02000000u
#define SHF_CATEGORY8         0x04000000u
#define SHF_CATEGORY9         0x08000000u
#define SHF_CATEGORY10        0x10000000u
#define SHF_CATEGORY11        0x20000000u
#define SHF_ALLCATEGORIES     0x3FF80000u

typedef struct SHAPEPARAMS {
    uint32_t            structSize;        /*  0,   0: 100 or 120 */
    QVBITMAPHANDLE*     bitmap;            /*  4,   8 */
    QVBITMAPHANDLE*     backBitmap;        /*  8,  16 */
    uint32_t            shape;             /* 12,  24 */
    QVDLG_COLORREF      backColor;         /* 16,  28 */
    uint32_t            backStyle;         /* 20,  32: 0 to 4 */
    QVDLG_COLORREF      foreColor;         /* 24,  36 */
    uint32_t            fillStyle;         /* 28,  40: 0 to 7 */
    QVDLG_COLORREF      borderColor;       /* 32,  44 */
    uint32_t            borderStyle;       /* 36,  48: 0 to 5 */
    uint32_t            borderWidth;       /* 40,  52: 0 to 5000 */
    QVDLG_COLORREF      innerHiliteColor;  /* 44,  56 */
    QVDLG_COLORREF      innerShadowColor;  /* 48,  60 */
    uint32_t            innerStyle;        /* 52,  64: 0 to 2 */
    uint32_t            innerWidth;        /* 56,  68: 0 to 5000 */
    QVDLG_COLORREF      outerHiliteColor;  /* 60,  72 */
    QVDLG_COLORREF      outerShadowColor;  /* 64,  76 */
    uint32_t            outerStyle;        /* 68,  80: 0 to 2 */
    uint32_t            outerWidth;        /* 72,  84: 0 to 5000 */
    int32_t             shadowX;           /* 76,  88: -5000 to 5000 */
    int32_t             shadowY;           /* 80,  92: -5000 to 5000 */
    QVDLG_COLORREF      shadowColor;       /* 84,  96 */
    uint32_t            flags;             /* 88, 100: SHF_ */
    QVDLG_HELPCALLBACK  helpCallback;      /* 92, 104 */
    void*               helpUserData;      /* 96, 112 */
} SHAPEPARAMS;

/* ---- Rotated 3D text (Q_DlgGetText) -------------------------------------- */

#define TXF_CONTEXTHELP          0x00000001u
#define TXF_SHOWPREVIEW          0x00000002u
#define TXF_AUTOPREVIEW          0x00000004u
#define TXF_SHOWTEXT             0x00000008u
#define TXF_SHOWSTYLE            0x00000010u
#define TXF_SHOWTEXTCOLOR        0x00000020u
#define TXF_SHOWBORDERCOLOR      0x00000040u
#define TXF_SHOWALIGNMENT        0x00000080u
#define TXF_SHOWANGLE            0x00000100u
#define TXF_SHOWWORDWRAP         0x00000200u
#define TXF_SHOWFONT             0x00000400u
#define TXF_SHOWFOREIMAGE        0x00000800u
#define TXF_SHOWFOREIMAGEBUTTON  0x00001000u
#define TXF_SHOWSHADOWCOLOR      0x00002000u
#define TXF_SHOWSHADOWOFFSET     0x00004000u

typedef struct TEXTPARAMS {
    uint32_t            structSize;    /*  0,   0: 76 or 112 */
    QVBITMAPHANDLE*     bitmap;        /*  4,   8 */
    QVBITMAPHANDLE*     foreBitmap;    /*  8,  16 */
    char*               text;          /* 12,  24: zero-terminated, written on OK */
    uint32_t            textMax;       /* 16,  32: size of text in bytes */
    int32_t             angle;         /* 20,  36: tenths of a degree */
    uint32_t            style;         /* 24,  40: 0 to 11 */
    uint32_t            alignment;     /* 28,  44 */
    int32_t             wordWrap;      /* 32,  48: boolean */
    QVDLG_HFONT         font;          /* 36,  56 */
    QVDLG_COLORREF      textColor;     /* 40,  64 */
    QVDLG_COLORREF      borderColor;   /* 44,  68 */
    QVDLG_COLORREF      shadowColor;   /* 48,  72 */
    int32_t             shadowX;       /* 52,  76 */
    int32_t             shadowY;       /* 56,  80 */
    int32_t             useForeImage;  /* 60,  84: boolean */
    uint32_t            flags;         /* 64,  88: TXF_ */
    QVDLG_HELPCALLBACK  helpCallback;  /* 68,  96 */
    void*               helpUserData;  /* 72, 104 */
} TEXTPARAMS;

/* ---- Exported functions (export numbers 100 to 104) ----------------------- */

int32_t QVDLG_API Q_DlgGetShape(QVDLG_HWND parent, SHAPEPARAMS* params);            /* @100 */
int32_t QVDLG_API Q_DlgGetEffect(QVDLG_HWND parent, PAINTEFFECTPARAMS* params);     /* @101 */
int32_t QVDLG_API Q_DlgGetTransition(QVDLG_HWND parent, TRANSITIONPARAMS* params);  /* @102 */
int32_t QVDLG_API Q_DlgGetGradient(QVDLG_HWND parent, GRADIENTPARAMS* params);      /* @103 */
int32_t QVDLG_API Q_DlgGetText(QVDLG_HWND parent, TEXTPARAMS* params);              /* @104 */

typedef int32_t (QVDLG_API *PFN_Q_DLGGETSHAPE)(QVDLG_HWND, SHAPEPARAMS*);
typedef int32_t (QVDLG_API *PFN_Q_DLGGETEFFECT)(QVDLG_HWND, PAINTEFFECTPARAMS*);
typedef int32_t (QVDLG_API *PFN_Q_DLGGETTRANSITION)(QVDLG_HWND, TRANSITIONPARAMS*);
typedef int32_t (QVDLG_API *PFN_Q_DLGGETGRADIENT)(QVDLG_HWND, GRADIENTPARAMS*);
typedef int32_t (QVDLG_API *PFN_Q_DLGGETTEXT)(QVDLG_HWND, TEXTPARAMS*);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* ---- Layout pinned for 32-bit and 64-bit processes ---------------------- */

/* QVDLG_PIN(T, field, 32-bit offset, 64-bit offset) and QVDLG_SIZE(T, 32-bit
 * size, 64-bit size), used by qvtoolkit.h too. */
#if defined(__cplusplus) && (UINTPTR_MAX == 0xFFFFFFFFu || UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu)
#include <cstddef>
#if UINTPTR_MAX == 0xFFFFFFFFu
#define QVDLG_LAYOUT(size32, size64) (size32)
#else
#define QVDLG_LAYOUT(size32, size64) (size64)
#endif
#define QVDLG_PIN(T, f, off32, off64) \
    static_assert(offsetof(T, f) == QVDLG_LAYOUT(off32, off64), #T "." #f " offset")
#define QVDLG_SIZE(T, size32, size64) static_assert(sizeof(T) == QVDLG_LAYOUT(size32, size64), #T " size")

QVDLG_SIZE(QVBITMAPHANDLE, 164, 168);
QVDLG_PIN(QVBITMAPHANDLE, reserved0, 0, 0);
QVDLG_PIN(QVBITMAPHANDLE, reserved4, 4, 4);
QVDLG_PIN(QVBITMAPHANDLE, reserved8, 8, 8);
QVDLG_PIN(QVBITMAPHANDLE, width, 12, 12);
QVDLG_PIN(QVBITMAPHANDLE, height, 16, 16);
QVDLG_PIN(QVBITMAPHANDLE, bitsPerPixel, 20, 20);
QVDLG_PIN(QVBITMAPHANDLE, reserved22, 22, 22);
QVDLG_PIN(QVBITMAPHANDLE, bytesPerLine, 24, 24);
QVDLG_PIN(QVBITMAPHANDLE, reserved28, 28, 28);
QVDLG_PIN(QVBITMAPHANDLE, reserved32, 32, 32);
QVDLG_PIN(QVBITMAPHANDLE, flags, 36, 36);
QVDLG_PIN(QVBITMAPHANDLE, reserved37, 37, 37);
QVDLG_PIN(QVBITMAPHANDLE, reserved40, 40, 40);
QVDLG_PIN(QVBITMAPHANDLE, reserved44, 44, 44);
QVDLG_PIN(QVBITMAPHANDLE, viewPerspective, 48, 48);
QVDLG_PIN(QVBITMAPHANDLE, colorOrder, 52, 52);
QVDLG_PIN(QVBITMAPHANDLE, paintSetting, 56, 56);
QVDLG_PIN(QVBITMAPHANDLE, imageSeal, 68, 68);
QVDLG_PIN(QVBITMAPHANDLE, image, 72, 72);
QVDLG_PIN(QVBITMAPHANDLE, reserved80, 80, 80);

QVDLG_SIZE(GRADIENTPARAMS, 36, 56);
QVDLG_PIN(GRADIENTPARAMS, structSize, 0, 0);
QVDLG_PIN(GRADIENTPARAMS, bitmap, 4, 8);
QVDLG_PIN(GRADIENTPARAMS, gradientStyle, 8, 16);
QVDLG_PIN(GRADIENTPARAMS, startColor, 12, 20);
QVDLG_PIN(GRADIENTPARAMS, endColor, 16, 24);
QVDLG_PIN(GRADIENTPARAMS, steps, 20, 28);
QVDLG_PIN(GRADIENTPARAMS, flags, 24, 32);
QVDLG_PIN(GRADIENTPARAMS, helpCallback, 28, 40);
QVDLG_PIN(GRADIENTPARAMS, helpUserData, 32, 48);

QVDLG_SIZE(PAINTEFFECTPARAMS, 52, 72);
QVDLG_PIN(PAINTEFFECTPARAMS, structSize, 0, 0);
QVDLG_PIN(PAINTEFFECTPARAMS, bitmap, 4, 8);
QVDLG_PIN(PAINTEFFECTPARAMS, effect, 8, 16);
QVDLG_PIN(PAINTEFFECTPARAMS, grain, 12, 20);
QVDLG_PIN(PAINTEFFECTPARAMS, delay, 16, 24);
QVDLG_PIN(PAINTEFFECTPARAMS, passes, 20, 28);
QVDLG_PIN(PAINTEFFECTPARAMS, transparent, 24, 32);
QVDLG_PIN(PAINTEFFECTPARAMS, transparentColor, 28, 36);
QVDLG_PIN(PAINTEFFECTPARAMS, wandSize, 32, 40);
QVDLG_PIN(PAINTEFFECTPARAMS, wandColor, 36, 44);
QVDLG_PIN(PAINTEFFECTPARAMS, flags, 40, 48);
QVDLG_PIN(PAINTEFFECTPARAMS, helpCallback, 44, 56);
QVDLG_PIN(PAINTEFFECTPARAMS, helpUserData, 48, 64);

QVDLG_SIZE(TRANSITIONPARAMS, 68, 88);
QVDLG_PIN(TRANSITIONPARAMS, structSize, 0, 0);
QVDLG_PIN(TRANSITIONPARAMS, bitmap, 4, 8);
QVDLG_PIN(TRANSITIONPARAMS, fillStyle, 8, 16);
QVDLG_PIN(TRANSITIONPARAMS, backColor, 12, 20);
QVDLG_PIN(TRANSITIONPARAMS, foreColor, 16, 24);
QVDLG_PIN(TRANSITIONPARAMS, gradientSteps, 20, 28);
QVDLG_PIN(TRANSITIONPARAMS, effect, 24, 32);
QVDLG_PIN(TRANSITIONPARAMS, grain, 28, 36);
QVDLG_PIN(TRANSITIONPARAMS, delay, 32, 40);
QVDLG_PIN(TRANSITIONPARAMS, passes, 36, 44);
QVDLG_PIN(TRANSITIONPARAMS, transparent, 40, 48);
QVDLG_PIN(TRANSITIONPARAMS, transparentColor, 44, 52);
QVDLG_PIN(TRANSITIONPARAMS, wandSize, 48, 56);
QVDLG_PIN(TRANSITIONPARAMS, wandColor, 52, 60);
QVDLG_PIN(TRANSITIONPARAMS, flags, 56, 64);
QVDLG_PIN(TRANSITIONPARAMS, helpCallback, 60, 72);
QVDLG_PIN(TRANSITIONPARAMS, helpUserData, 64, 80);

QVDLG_SIZE(SHAPEPARAMS, 100, 120);
QVDLG_PIN(SHAPEPARAMS, structSize, 0, 0);
QVDLG_PIN(SHAPEPARAMS, bitmap, 4, 8);
QVDLG_PIN(SHAPEPARAMS, backBitmap, 8, 16);
QVDLG_PIN(SHAPEPARAMS, shape, 12, 24);
QVDLG_PIN(SHAPEPARAMS, backColor, 16, 28);
QVDLG_PIN(SHAPEPARAMS, backStyle, 20, 32);
QVDLG_PIN(SHAPEPARAMS, foreColor, 24, 36);
QVDLG_PIN(SHAPEPARAMS, fillStyle, 28, 40);
QVDLG_PIN(SHAPEPARAMS, borderColor, 32, 44);
QVDLG_PIN(SHAPEPARAMS, borderStyle, 36, 48);
QVDLG_PIN(SHAPEPARAMS, borderWidth, 40, 52);
QVDLG_PIN(SHAPEPARAMS, innerHiliteColor, 44, 56);
QVDLG_PIN(SHAPEPARAMS, innerShadowColor, 48, 60);
QVDLG_PIN(SHAPEPARAMS, innerStyle, 52, 64);
QVDLG_PIN(SHAPEPARAMS, innerWidth, 56, 68);
QVDLG_PIN(SHAPEPARAMS, outerHiliteColor, 60, 72);
QVDLG_PIN(SHAPEPARAMS, outerShadowColor, 64, 76);
QVDLG_PIN(SHAPEPARAMS, outerStyle, 68, 80);
QVDLG_PIN(SHAPEPARAMS, outerWidth, 72, 84);
QVDLG_PIN(SHAPEPARAMS, shadowX, 76, 88);
QVDLG_PIN(SHAPEPARAMS, shadowY, 80, 92);
QVDLG_PIN(SHAPEPARAMS, shadowColor, 84, 96);
QVDLG_PIN(SHAPEPARAMS, flags, 88, 100);
QVDLG_PIN(SHAPEPARAMS, helpCallback, 92, 104);
QVDLG_PIN(SHAPEPARAMS, helpUserData, 96, 112);

QVDLG_SIZE(TEXTPARAMS, 76, 112);
QVDLG_PIN(TEXTPARAMS, structSize, 0, 0);
QVDLG_PIN(TEXTPARAMS, bitmap, 4, 8);
QVDLG_PIN(TEXTPARAMS, foreBitmap, 8, 16);
QVDLG_PIN(TEXTPARAMS, text, 12, 24);
QVDLG_PIN(TEXTPARAMS, textMax, 16, 32);
QVDLG_PIN(TEXTPARAMS, angle, 20, 36);
QVDLG_PIN(TEXTPARAMS, style, 24, 40);
QVDLG_PIN(TEXTPARAMS, alignment, 28, 44);
QVDLG_PIN(TEXTPARAMS, wordWrap, 32, 48);
QVDLG_PIN(TEXTPARAMS, font, 36, 56);
QVDLG_PIN(TEXTPARAMS, textColor, 40, 64);
QVDLG_PIN(TEXTPARAMS, borderColor, 44, 68);
QVDLG_PIN(TEXTPARAMS, shadowColor, 48, 72);
QVDLG_PIN(TEXTPARAMS, shadowX, 52, 76);
QVDLG_PIN(TEXTPARAMS, shadowY, 56, 80);
QVDLG_PIN(TEXTPARAMS, useForeImage, 60, 84);
QVDLG_PIN(TEXTPARAMS, flags, 64, 88);
QVDLG_PIN(TEXTPARAMS, helpCallback, 68, 96);
QVDLG_PIN(TEXTPARAMS, helpUserData, 72, 104);
#endif

#endif /* QVDLGEFX14N_H */
