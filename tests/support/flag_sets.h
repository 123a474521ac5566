// The flag combinations tests and benchmarks open the dialogs with, named
// once from the public header's flags.
#pragma once
#include <cstdint>

#include "qvdlgefx14n.h"

namespace qv::testing {

// ---- gradient ----------------------------------------------------------------------
// Every optional row: start colour, end colour, steps.
constexpr uint32_t kGradientRows = GRF_SHOWSTARTCOLOR | GRF_SHOWENDCOLOR | GRF_SHOWSTEPS;
// Every row and category, no preview.
constexpr uint32_t kGradientAllRows = kGradientRows | GRF_ALLCATEGORIES;
// Every row and category, the preview repainted at every change.
constexpr uint32_t kGradientFull = kGradientAllRows | GRF_SHOWPREVIEW | GRF_AUTOPREVIEW;
// Every flag the record defines.
constexpr uint32_t kGradientEveryFlag = GRF_CONTEXTHELP | kGradientFull;

// ---- paint effect --------------------------------------------------------------------
// Every optional row: delay, grain, passes, transparency, wand.
constexpr uint32_t kEffectRows = PEF_SHOWDELAY | PEF_SHOWGRAIN | PEF_SHOWPASSES | PEF_SHOWTRANSPARENT | PEF_SHOWWAND;
constexpr uint32_t kEffectEveryFlag = PEF_CONTEXTHELP | PEF_SHOWPREVIEW | PEF_AUTOPREVIEW | kEffectRows |
                                      PEF_ALLCATEGORIES;

// ---- transition ----------------------------------------------------------------------
// Every optional row: colours, delay, grain, effect, passes, wand, transparency, gradient.
constexpr uint32_t kTransitionRows = TRF_SHOWFORECOLOR | TRF_SHOWBACKCOLOR | TRF_SHOWDELAY | TRF_SHOWGRAIN |
                                     TRF_SHOWEFFECT | TRF_SHOWPASSES | TRF_SHOWWAND | TRF_SHOWTRANSPARENT |
                                     TRF_SHOWGRADIENT;
// Every row and the preview, played on request only.
constexpr uint32_t kTransitionPreviewOnRequest = kTransitionRows | TRF_SHOWPREVIEW;
constexpr uint32_t kTransitionEveryFlag = TRF_CONTEXTHELP | kTransitionPreviewOnRequest | TRF_AUTOPREVIEW;

// ---- shape ---------------------------------------------------------------------------
// Every optional row from the back style to the shadow offset (the background
// image's button apart).
constexpr uint32_t kShapeRows = SHF_SHOWBACKSTYLE | SHF_SHOWFILLSTYLE | SHF_SHOWCOLORS | SHF_SHOWBORDERSTYLE |
                                SHF_SHOWBORDERWIDTH | SHF_SHOWBORDERCOLOR | SHF_SHOWINNERSTYLE |
                                SHF_SHOWINNERWIDTH | SHF_SHOWINNERCOLORS | SHF_SHOWOUTERSTYLE |
                                SHF_SHOWOUTERWIDTH | SHF_SHOWOUTERCOLORS | SHF_SHOWSHADOWCOLOR |
                                SHF_SHOWSHADOWOFFSET;
// Every row and the background image's button, the preview repainted at every change.
constexpr uint32_t kShapeRowsAutoPreview = kShapeRows | SHF_SHOWBACKIMAGE | SHF_SHOWPREVIEW | SHF_AUTOPREVIEW;
// The same with every category.
constexpr uint32_t kShapeFull = kShapeRowsAutoPreview | SHF_ALLCATEGORIES;
constexpr uint32_t kShapeEveryFlag = SHF_CONTEXTHELP | kShapeFull | SHF_HIDESHAPETREE;

// ---- text ----------------------------------------------------------------------------
// Every optional row: text, style, colours, alignment, angle, word wrap,
// font, foreground image and its button, shadow.
constexpr uint32_t kTextRows = TXF_SHOWTEXT | TXF_SHOWSTYLE | TXF_SHOWTEXTCOLOR | TXF_SHOWBORDERCOLOR |
                               TXF_SHOWALIGNMENT | TXF_SHOWANGLE | TXF_SHOWWORDWRAP | TXF_SHOWFONT |
                               TXF_SHOWFOREIMAGE | TXF_SHOWFOREIMAGEBUTTON | TXF_SHOWSHADOWCOLOR |
                               TXF_SHOWSHADOWOFFSET;
// Every row, the preview repainted at every change.
constexpr uint32_t kTextFull = kTextRows | TXF_SHOWPREVIEW | TXF_AUTOPREVIEW;
constexpr uint32_t kTextEveryFlag = TXF_CONTEXTHELP | kTextFull;

}  // namespace qv::testing
