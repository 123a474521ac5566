// The transition record's normalisation, the fill style catalogue as
// constant data, and the records of the two nested dialogs made from a
// transition record and taken back into it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "qvdlgefx14n.h"

struct FillStyleEntry {
    uint32_t stringId;
    uint32_t code;
};

constexpr size_t kFillStyleCount = 8;
extern const FillStyleEntry kFillStyles[kFillStyleCount];
// The last entry stands for every gradient style; its code is the bound.
constexpr size_t kGradientFillPosition = 7;
constexpr uint32_t kFirstGradientStyle = 1000;

// Delay above 999 becomes 20, grain and passes outside 1..256 and 1..64
// become 1, wand size above 256 becomes 0 (unsigned comparisons).
void NormaliseTransitionParams(TRANSITIONPARAMS& params);

inline bool IsGradientStyle(uint32_t fillStyle) { return fillStyle >= kFirstGradientStyle; }
// The pattern number the pattern painter takes for fill style k: 0 for 0,
// k + 1 otherwise.
inline uint32_t ToPatternStyle(uint32_t fillStyle) { return fillStyle == 0 ? 0 : fillStyle + 1; }

// The fill style list as the dialog shows it for a fillStyle: the
// catalogue's texts and codes, the gradient entry carrying a gradient
// fillStyle, and the position to select.
struct FillStyleList {
    FillStyleEntry entries[kFillStyleCount];
    size_t selected;
};
FillStyleList BuildFillStyleList(uint32_t fillStyle);

// The nested paint effect dialog's record: the effect fields, the prepared
// miniature as its image, every category and the rows that the transition
// shows; help as the transition dialog runs with.
PAINTEFFECTPARAMS MakeNestedPaintEffectParams(const TRANSITIONPARAMS& params, QVBITMAPHANDLE* miniature,
                                              QVDLG_HELPCALLBACK help, void* helpUserData);
// Copies the effect fields back; true when effect changed.
bool TakeNestedPaintEffectResult(TRANSITIONPARAMS& params, const PAINTEFFECTPARAMS& nested);

// The nested gradient dialog's record: the fill fields as style, colours and
// steps, the caller's bitmap, every category and its three rows.
GRADIENTPARAMS MakeNestedGradientParams(const TRANSITIONPARAMS& params, QVDLG_HELPCALLBACK help,
                                        void* helpUserData);
// Copies the fill fields back; true when fillStyle changed.
bool TakeNestedGradientResult(TRANSITIONPARAMS& params, const GRADIENTPARAMS& nested);
