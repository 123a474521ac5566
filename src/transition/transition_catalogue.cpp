/*
 * Converts a transition record into the fill style list and into the records of the two nested
 * dialogs, and takes the results back. A Make function starts from a zeroed record and its Take
 * partner copies the same fields back in the same pairing; if one side changes alone, a value
 * edited in the nested dialog is lost or lands in the wrong field. The Take functions report only
 * a change of effect or of style, which the dialog uses to decide on a new preview.
 */
#include "transition_catalogue.h"

#include "effect/effect_catalogue.h"

const FillStyleEntry kFillStyles[kFillStyleCount] = {
    {3640, 0}, {3641, 1}, {3642, 2}, {3643, 3}, {3644, 4}, {3645, 5}, {3646, 6}, {3647, kFirstGradientStyle},
};

void NormaliseTransitionParams(TRANSITIONPARAMS& params) { NormaliseEffectNumbers(params); }

// Code 3 selects position 3. Code 1005 matches no entry, so position 7 takes 1005 as its code and
// is selected. Code 42 is neither in the table nor a gradient, so position 0 is selected.
FillStyleList BuildFillStyleList(uint32_t fillStyle) {
    FillStyleList list{};
    bool matched = false;
    for (size_t i = 0; i < kFillStyleCount; ++i) {
        list.entries[i] = kFillStyles[i];
        if (kFillStyles[i].code == fillStyle && !matched) {
            list.selected = i;
            matched = true;
        }
    }
    if (IsGradientStyle(fillStyle)) {
        // Only the copy in the list changes; kFillStyles keeps 1000. Without this, selecting the
        // entry again would replace the record's own gradient style by 1000.
        list.entries[kGradientFillPosition].code = fillStyle;
        list.selected = kGradientFillPosition;
    } else if (!matched) {
        list.selected = 0;
    }
    return list;
}

namespace {

struct FlagMapping {
    uint32_t transitionFlag;
    uint32_t nestedFlag;
};

constexpr FlagMapping kPaintEffectFlags[] = {
    {TRF_SHOWPREVIEW, PEF_SHOWPREVIEW},   {TRF_AUTOPREVIEW, PEF_AUTOPREVIEW},
    {TRF_SHOWDELAY, PEF_SHOWDELAY},       {TRF_SHOWGRAIN, PEF_SHOWGRAIN},
    {TRF_SHOWPASSES, PEF_SHOWPASSES},     {TRF_SHOWTRANSPARENT, PEF_SHOWTRANSPARENT},
    {TRF_SHOWWAND, PEF_SHOWWAND},
};

constexpr FlagMapping kGradientFlags[] = {
    {TRF_SHOWPREVIEW, GRF_SHOWPREVIEW},
    {TRF_AUTOPREVIEW, GRF_AUTOPREVIEW},
};

// Flags without a row in the table are dropped: TRF_SHOWDELAY with TRF_SHOWFORECOLOR gives
// PEF_SHOWDELAY alone from kPaintEffectFlags.
template <size_t N>
uint32_t MapFlags(uint32_t flags, const FlagMapping (&table)[N]) {
    uint32_t mapped = 0;
    for (const FlagMapping& m : table)
        if (flags & m.transitionFlag) mapped |= m.nestedFlag;
    return mapped;
}

// The fields the transition and paint effect records share, copied from one
// to the other.
template <class To, class From>
void CopyEffectFields(To& to, const From& from) {
    to.effect = from.effect;
    to.grain = from.grain;
    to.delay = from.delay;
    to.passes = from.passes;
    to.transparent = from.transparent;
    to.transparentColor = from.transparentColor;
    to.wandSize = from.wandSize;
    to.wandColor = from.wandColor;
}

}  // namespace

PAINTEFFECTPARAMS MakeNestedPaintEffectParams(const TRANSITIONPARAMS& params, QVBITMAPHANDLE* miniature,
                                              QVDLG_HELPCALLBACK help, void* helpUserData) {
    PAINTEFFECTPARAMS nested{};
    nested.structSize = sizeof(PAINTEFFECTPARAMS);
    // The pointer is stored, not the image, so the miniature must outlive the nested dialog's run.
    nested.bitmap = miniature;
    CopyEffectFields(nested, params);
    nested.flags = PEF_ALLCATEGORIES | MapFlags(params.flags, kPaintEffectFlags);
    nested.helpCallback = help;
    nested.helpUserData = helpUserData;
    return nested;
}

bool TakeNestedPaintEffectResult(TRANSITIONPARAMS& params, const PAINTEFFECTPARAMS& nested) {
    // Compared before the copy, which makes the two equal.
    const bool effectChanged = params.effect != nested.effect;
    CopyEffectFields(params, nested);
    return effectChanged;
}

GRADIENTPARAMS MakeNestedGradientParams(const TRANSITIONPARAMS& params, QVDLG_HELPCALLBACK help,
                                        void* helpUserData) {
    GRADIENTPARAMS nested{};
    nested.structSize = sizeof(GRADIENTPARAMS);
    nested.bitmap = params.bitmap;
    nested.gradientStyle = params.fillStyle;
    // The start colour is the back colour and the end colour the fore colour;
    // TakeNestedGradientResult relies on the same pairing.
    nested.startColor = params.backColor;
    nested.endColor = params.foreColor;
    nested.steps = params.gradientSteps;
    nested.flags = GRF_ALLCATEGORIES | GRF_SHOWSTARTCOLOR | GRF_SHOWENDCOLOR | GRF_SHOWSTEPS |
                   MapFlags(params.flags, kGradientFlags);
    nested.helpCallback = help;
    nested.helpUserData = helpUserData;
    return nested;
}

bool TakeNestedGradientResult(TRANSITIONPARAMS& params, const GRADIENTPARAMS& nested) {
    const bool styleChanged = params.fillStyle != nested.gradientStyle;
    params.fillStyle = nested.gradientStyle;
    params.backColor = nested.startColor;
    params.foreColor = nested.endColor;
    params.gradientSteps = nested.steps;
    return styleChanged;
}
