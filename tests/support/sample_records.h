// Records that open a dialog with its rows and a preview of the caller's
// image, as the robustness programs open them over and over (each program
// changes what its cases need: a help callback, the automatic preview), and
// a holder of a record over its own image.
#pragma once
#include <cstdint>

#include "flag_sets.h"
#include "test_bitmap.h"
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

namespace qv::testing {

// structSize and the caller's image; everything else zero.
template <class Record>
Record NewRecord(QVBITMAPHANDLE* image) {
    Record record{};
    record.structSize = sizeof record;
    record.bitmap = image;
    return record;
}

// A record over its own image, freed with it, as a benchmark or a test
// opens a dialog on it; a dialog's holder derives from it and fills the
// record's other fields.
template <class Record>
class RecordOverImage {
public:
    explicit RecordOverImage(const BitmapSettings& image) : image_(image), params_(NewRecord<Record>(image_.get())) {}
    RecordOverImage(const RecordOverImage&) = delete;
    RecordOverImage& operator=(const RecordOverImage&) = delete;

    bool HasImage() const { return image_.Made(); }
    Record& Params() { return params_; }

protected:
    TestBitmap image_;
    Record params_;
};

// A red-to-blue linear gradient of 32 steps; every row and category, the preview.
inline GRADIENTPARAMS SampleGradient(QVBITMAPHANDLE* image) {
    GRADIENTPARAMS p = NewRecord<GRADIENTPARAMS>(image);
    p.gradientStyle = 1003;
    p.startColor = 0x000000FF;
    p.endColor = 0x00FF0000;
    p.steps = 32;
    p.flags = kGradientAllRows | GRF_SHOWPREVIEW;
    return p;
}

// A navy and yellow fill revealed by one pass of effect 2000 at grain 8;
// the preview and the rows of the colours, the effect and the gradient.
inline TRANSITIONPARAMS SampleTransition(QVBITMAPHANDLE* image) {
    TRANSITIONPARAMS p = NewRecord<TRANSITIONPARAMS>(image);
    p.fillStyle = 3;
    p.backColor = 0x00000080;
    p.foreColor = 0x0000FFFF;
    p.gradientSteps = 32;
    p.effect = 2000;
    p.grain = 8;
    p.passes = 1;
    p.flags = TRF_SHOWPREVIEW | TRF_SHOWFORECOLOR | TRF_SHOWBACKCOLOR | TRF_SHOWEFFECT | TRF_SHOWGRAIN |
              TRF_SHOWPASSES | TRF_SHOWGRADIENT;
    return p;
}

// Shape 2000 over an image back style (its "..." button enabled), a border
// of style 2 and width 3, a shadow at (5, 5); the caller's back bitmap.
inline SHAPEPARAMS SampleShape(QVBITMAPHANDLE* image, QVBITMAPHANDLE* back) {
    SHAPEPARAMS p = NewRecord<SHAPEPARAMS>(image);
    p.backBitmap = back;
    p.shape = 2000;
    p.backStyle = 3;
    p.borderStyle = 2;
    p.borderWidth = 3;
    p.shadowX = 5;
    p.shadowY = 5;
    return p;
}

// Style 1 in red with a blue border and a green shadow at (3, 4), in the
// caller's text buffer; every row and the preview.
inline TEXTPARAMS SampleText(QVBITMAPHANDLE* image, QVBITMAPHANDLE* fore, char* text, uint32_t textMax) {
    TEXTPARAMS p = NewRecord<TEXTPARAMS>(image);
    p.foreBitmap = fore;
    p.text = text;
    p.textMax = textMax;
    p.style = 1;
    p.textColor = 0x000000FF;
    p.borderColor = 0x00FF0000;
    p.shadowColor = 0x0000FF00;
    p.shadowX = 3;
    p.shadowY = 4;
    p.flags = kTextRows | TXF_SHOWPREVIEW;
    return p;
}

}  // namespace qv::testing
