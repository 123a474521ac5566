/* The public headers in strict C89, with the record layout that a 32-bit
 * caller must see checked in C (the headers pin it for C++ themselves). */
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

#include <stddef.h>

#define QV_CHECK(name, holds) typedef char name[(holds) ? 1 : -1]

QV_CHECK(bitmap_size, sizeof(QVBITMAPHANDLE) == 164);
QV_CHECK(bitmap_flags, offsetof(QVBITMAPHANDLE, flags) == 36);
QV_CHECK(bitmap_image, offsetof(QVBITMAPHANDLE, image) == 72);
QV_CHECK(gradient_size, sizeof(GRADIENTPARAMS) == 36);
QV_CHECK(gradient_flags, offsetof(GRADIENTPARAMS, flags) == 24);
QV_CHECK(effect_size, sizeof(PAINTEFFECTPARAMS) == 52);
QV_CHECK(effect_wand_color, offsetof(PAINTEFFECTPARAMS, wandColor) == 36);
QV_CHECK(transition_size, sizeof(TRANSITIONPARAMS) == 68);
QV_CHECK(transition_flags, offsetof(TRANSITIONPARAMS, flags) == 56);
QV_CHECK(shape_size, sizeof(SHAPEPARAMS) == 100);
QV_CHECK(shape_shadow_color, offsetof(SHAPEPARAMS, shadowColor) == 84);
QV_CHECK(text_size, sizeof(TEXTPARAMS) == 76);
QV_CHECK(text_font, offsetof(TEXTPARAMS, font) == 36);
QV_CHECK(open_options_size, sizeof(QVOPENIMAGEOPTIONS) == QVOPENIMAGEOPTIONS_SIZE);
QV_CHECK(file_info_size, sizeof(QVIMAGEFILEINFO) == 308);

/* The exports as function pointers of the header's own types. */
PFN_Q_DLGGETSHAPE shapeFunction = Q_DlgGetShape;
PFN_Q_DLGGETEFFECT effectFunction = Q_DlgGetEffect;
PFN_Q_DLGGETTRANSITION transitionFunction = Q_DlgGetTransition;
PFN_Q_DLGGETGRADIENT gradientFunction = Q_DlgGetGradient;
PFN_Q_DLGGETTEXT textFunction = Q_DlgGetText;
