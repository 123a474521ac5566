/* The public headers in strict C89, with the record layout that a 32-bit or
 * a 64-bit caller must see checked in C (the headers pin it for C++ themselves). */
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

#include <stddef.h>

#define QV_CHECK(name, holds) typedef char name[(holds) ? 1 : -1]

/* The size or offset in a 32-bit process, else in a 64-bit one. */
#define QV_LAYOUT(in32, in64) (sizeof(void*) == 4 ? (in32) : (in64))

QV_CHECK(pointer_size, sizeof(void*) == 4 || sizeof(void*) == 8);
QV_CHECK(bitmap_size, sizeof(QVBITMAPHANDLE) == QV_LAYOUT(164, 168));
QV_CHECK(bitmap_flags, offsetof(QVBITMAPHANDLE, flags) == 36);
QV_CHECK(bitmap_image, offsetof(QVBITMAPHANDLE, image) == 72);
QV_CHECK(gradient_size, sizeof(GRADIENTPARAMS) == QV_LAYOUT(36, 56));
QV_CHECK(gradient_flags, offsetof(GRADIENTPARAMS, flags) == QV_LAYOUT(24, 32));
QV_CHECK(effect_size, sizeof(PAINTEFFECTPARAMS) == QV_LAYOUT(52, 72));
QV_CHECK(effect_wand_color, offsetof(PAINTEFFECTPARAMS, wandColor) == QV_LAYOUT(36, 44));
QV_CHECK(transition_size, sizeof(TRANSITIONPARAMS) == QV_LAYOUT(68, 88));
QV_CHECK(transition_flags, offsetof(TRANSITIONPARAMS, flags) == QV_LAYOUT(56, 64));
QV_CHECK(shape_size, sizeof(SHAPEPARAMS) == QV_LAYOUT(100, 120));
QV_CHECK(shape_shadow_color, offsetof(SHAPEPARAMS, shadowColor) == QV_LAYOUT(84, 96));
QV_CHECK(text_size, sizeof(TEXTPARAMS) == QV_LAYOUT(76, 112));
QV_CHECK(text_font, offsetof(TEXTPARAMS, font) == QV_LAYOUT(36, 56));
QV_CHECK(open_options_size, sizeof(QVOPENIMAGEOPTIONS) == QVOPENIMAGEOPTIONS_SIZE);
QV_CHECK(file_info_size, sizeof(QVIMAGEFILEINFO) == QV_LAYOUT(308, 328));

/* The exports as function pointers of the header's own types. */
PFN_Q_DLGGETSHAPE shapeFunction = Q_DlgGetShape;
PFN_Q_DLGGETEFFECT effectFunction = Q_DlgGetEffect;
PFN_Q_DLGGETTRANSITION transitionFunction = Q_DlgGetTransition;
PFN_Q_DLGGETGRADIENT gradientFunction = Q_DlgGetGradient;
PFN_Q_DLGGETTEXT textFunction = Q_DlgGetText;
