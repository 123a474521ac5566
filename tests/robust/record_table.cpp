/*
 * Tables of offsets, sizes, kinds and bounds drive everything here. FillRecord walks a record's
 * table and writes values drawn from a Chooser; once a dialog has run, CheckWrittenRecord walks
 * the same table and judges each field whose bytes changed by its kind. ReadField and WriteField
 * carry the values between raw bytes and numbers. Draws happen in table order, so moving a row or
 * adding a draw changes what an existing seed or input produces.
 */
#include "record_table.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "../support/flag_sets.h"

namespace robust {

// The state only ever advances by an odd constant, so it passes through all 2^64 values before
// repeating, and a seed of 0 works like any other. The mixing is done on a copy, and bits 16 to 47
// of the result are returned.
uint32_t SeededChooser::Next32() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}

// Two bytes a choice, spread over 32 bits: inputs stay short, so that a
// fuzzer's input holds many events, and wide values still come up.
uint32_t BytesChooser::Next32() {
    uint32_t value = 0;
    // The first byte lands in the low bits, so Below(16) reads the low four bits of that byte: an
    // input byte 0x0A makes choice 10. With one byte left only that byte is used.
    for (int i = 0; i < 2 && used_ < size_; ++i) value |= uint32_t(data_[used_++]) << (8 * i);
    // The low half stays exactly as the input gave it and the upper half comes from the wrapped
    // product: 1 becomes 0x9E370001. Once the input is used up, value is 0 and so is the result,
    // which makes each later Below return 0.
    return value | ((value * 0x9E3779B1u) & 0xFFFF0000u);
}

namespace {

// Bounds for kinds that are neither made nor checked by range. They are 64-bit like Field's own,
// so that low - 1 and high + 1 can be computed without overflow.
constexpr int64_t kNone = 0;

// The name, offset and size all come from the one member token, so they cannot drift apart. The
// values are positional and must follow the member order of Field.
#define QV_FIELD(Record, field, kind, low, high) \
    Field { #field, offsetof(Record, field), sizeof(Record::field), FieldKind::kind, low, high }
#define QV_HEAD(Record) QV_FIELD(Record, structSize, Size, kNone, kNone), QV_FIELD(Record, bitmap, Pointer, kNone, kNone)
#define QV_TAIL(Record)                                  \
    QV_FIELD(Record, flags, Flags, kNone, kNone),        \
    QV_FIELD(Record, helpCallback, Pointer, kNone, kNone), \
    QV_FIELD(Record, helpUserData, Pointer, kNone, kNone)
// Colours are made and checked by their kind, so changing these bounds alters neither ChooseColor
// nor CheckWrittenRecord.
#define QV_COLOR(Record, field) QV_FIELD(Record, field, Color, 0, 0xFFFFFF)

const Field kGradientFields[] = {
    QV_HEAD(GRADIENTPARAMS),
    QV_FIELD(GRADIENTPARAMS, gradientStyle, Code, 1000, 5007),
    QV_COLOR(GRADIENTPARAMS, startColor),
    QV_COLOR(GRADIENTPARAMS, endColor),
    QV_FIELD(GRADIENTPARAMS, steps, Range, 2, 256),
    QV_TAIL(GRADIENTPARAMS),
};

const Field kEffectFields[] = {
    QV_HEAD(PAINTEFFECTPARAMS),
    QV_FIELD(PAINTEFFECTPARAMS, effect, Code, 1000, 16999),
    QV_FIELD(PAINTEFFECTPARAMS, grain, Range, 1, 256),
    QV_FIELD(PAINTEFFECTPARAMS, delay, Range, 0, 999),
    QV_FIELD(PAINTEFFECTPARAMS, passes, Range, 1, 64),
    QV_FIELD(PAINTEFFECTPARAMS, transparent, Bool, 0, 1),
    QV_COLOR(PAINTEFFECTPARAMS, transparentColor),
    QV_FIELD(PAINTEFFECTPARAMS, wandSize, Range, 0, 256),
    QV_COLOR(PAINTEFFECTPARAMS, wandColor),
    QV_TAIL(PAINTEFFECTPARAMS),
};

const Field kTransitionFields[] = {
    QV_HEAD(TRANSITIONPARAMS),
    QV_FIELD(TRANSITIONPARAMS, fillStyle, Code, 0, 5007),
    QV_COLOR(TRANSITIONPARAMS, backColor),
    QV_COLOR(TRANSITIONPARAMS, foreColor),
    QV_FIELD(TRANSITIONPARAMS, gradientSteps, Range, 2, 256),
    QV_FIELD(TRANSITIONPARAMS, effect, Code, 1000, 16999),
    QV_FIELD(TRANSITIONPARAMS, grain, Range, 1, 256),
    QV_FIELD(TRANSITIONPARAMS, delay, Range, 0, 999),
    QV_FIELD(TRANSITIONPARAMS, passes, Range, 1, 64),
    QV_FIELD(TRANSITIONPARAMS, transparent, Bool, 0, 1),
    QV_COLOR(TRANSITIONPARAMS, transparentColor),
    QV_FIELD(TRANSITIONPARAMS, wandSize, Range, 0, 256),
    QV_COLOR(TRANSITIONPARAMS, wandColor),
    QV_TAIL(TRANSITIONPARAMS),
};

// The shadow offsets are Signed because they may be negative: -5 is stored as 0xFFFFFFFB, which an
// unsigned Range check would take for a huge number.
const Field kShapeFields[] = {
    QV_HEAD(SHAPEPARAMS),
    QV_FIELD(SHAPEPARAMS, backBitmap, Pointer, kNone, kNone),
    QV_FIELD(SHAPEPARAMS, shape, Code, 0, 11999),
    QV_COLOR(SHAPEPARAMS, backColor),
    QV_FIELD(SHAPEPARAMS, backStyle, Range, 0, 4),
    QV_COLOR(SHAPEPARAMS, foreColor),
    QV_FIELD(SHAPEPARAMS, fillStyle, Range, 0, 7),
    QV_COLOR(SHAPEPARAMS, borderColor),
    QV_FIELD(SHAPEPARAMS, borderStyle, Range, 0, 5),
    QV_FIELD(SHAPEPARAMS, borderWidth, Range, 0, 5000),
    QV_COLOR(SHAPEPARAMS, innerHiliteColor),
    QV_COLOR(SHAPEPARAMS, innerShadowColor),
    QV_FIELD(SHAPEPARAMS, innerStyle, Range, 0, 2),
    QV_FIELD(SHAPEPARAMS, innerWidth, Range, 0, 5000),
    QV_COLOR(SHAPEPARAMS, outerHiliteColor),
    QV_COLOR(SHAPEPARAMS, outerShadowColor),
    QV_FIELD(SHAPEPARAMS, outerStyle, Range, 0, 2),
    QV_FIELD(SHAPEPARAMS, outerWidth, Range, 0, 5000),
    QV_FIELD(SHAPEPARAMS, shadowX, Signed, -5000, 5000),
    QV_FIELD(SHAPEPARAMS, shadowY, Signed, -5000, 5000),
    QV_COLOR(SHAPEPARAMS, shadowColor),
    QV_TAIL(SHAPEPARAMS),
};

// Angle, alignment and the shadow offsets are Code fields, so their bounds only shape the values
// made. A value written outside them passes unless codeAllowed rejects it.
const Field kTextFields[] = {
    QV_HEAD(TEXTPARAMS),
    QV_FIELD(TEXTPARAMS, foreBitmap, Pointer, kNone, kNone),
    QV_FIELD(TEXTPARAMS, text, Pointer, kNone, kNone),
    QV_FIELD(TEXTPARAMS, textMax, Fixed, kNone, kNone),
    QV_FIELD(TEXTPARAMS, angle, Code, -3600, 3600),
    QV_FIELD(TEXTPARAMS, style, Range, 0, 11),
    QV_FIELD(TEXTPARAMS, alignment, Code, 0, 8),
    QV_FIELD(TEXTPARAMS, wordWrap, Bool, 0, 1),
    QV_FIELD(TEXTPARAMS, font, Handle, kNone, kNone),
    QV_COLOR(TEXTPARAMS, textColor),
    QV_COLOR(TEXTPARAMS, borderColor),
    QV_COLOR(TEXTPARAMS, shadowColor),
    QV_FIELD(TEXTPARAMS, shadowX, Code, -100, 100),
    QV_FIELD(TEXTPARAMS, shadowY, Code, -100, 100),
    QV_FIELD(TEXTPARAMS, useForeImage, Bool, 0, 1),
    QV_TAIL(TEXTPARAMS),
};

#undef QV_COLOR
#undef QV_TAIL
#undef QV_HEAD
#undef QV_FIELD

// Choice 0 is always a plausible value, so that a fuzzer's short or zeroed
// input still opens the dialog.
//
// A number for a field: mostly plausible, often at or just past a bound,
// sometimes anything at all.
uint32_t ChooseNumber(const Field& field, Chooser& choose) {
    // Both ends count: 2 to 256 spans 255 values, and Below(255) adds 0 to 254 to the low bound.
    // Choices 0 to 9 of the sixteen take this path, so an exhausted input yields the low bound
    // itself.
    const int64_t span = field.high - field.low + 1;
    switch (choose.Below(16)) {
    // A low bound of 0 wraps to 0xFFFFFFFF here, and -5000 gives the bit pattern of -5001.
    case 10: return uint32_t(field.low - 1);
    case 11: return uint32_t(field.high + 1);
    case 12: return 0;
    case 13: return 0xFFFFFFFFu;
    case 14: return choose.Next32();
    case 15: return uint32_t(choose.OneIn(2) ? field.low : field.high);
    default: return uint32_t(field.low + int64_t(choose.Below(uint32_t(span))));
    }
}

uint32_t ChooseColor(Chooser& choose) {
    switch (choose.Below(8)) {
    case 6: return choose.Next32();  // palette index or junk in the top byte
    case 7: return choose.OneIn(2) ? 0 : 0xFFFFFF;
    default: return choose.Next32() & 0xFFFFFF;
    }
}

uint32_t ChooseFlags(const RecordKind& kind, Chooser& choose) {
    switch (choose.Below(8)) {
    case 0: return kind.flagBits;
    case 1: return choose.Next32();
    case 2: return 0;
    default: {
        // The mask keeps undefined bits out; only choice 1 lets them in. The preview flag is then
        // forced on half the time, on top of its chance in the random bits.
        uint32_t flags = choose.Next32() & kind.flagBits;
        if (choose.OneIn(2)) flags |= kind.previewFlag;
        return flags;
    }
    }
}

}  // namespace

// The header's extern declarations give these constants external linkage; a const at namespace
// scope would otherwise be local to this source. Pointer and count are taken from the same array,
// so a new row needs no other change here.
const RecordKind kGradientRecord{"gradient", "Q_DlgGetGradient", 103, sizeof(GRADIENTPARAMS),
                                 kGradientFields, std::size(kGradientFields),
                                 qv::testing::kGradientEveryFlag, GRF_SHOWPREVIEW};
const RecordKind kEffectRecord{"effect", "Q_DlgGetEffect", 101, sizeof(PAINTEFFECTPARAMS),
                               kEffectFields, std::size(kEffectFields),
                               qv::testing::kEffectEveryFlag, PEF_SHOWPREVIEW};
const RecordKind kTransitionRecord{"transition", "Q_DlgGetTransition", 102, sizeof(TRANSITIONPARAMS),
                                   kTransitionFields, std::size(kTransitionFields),
                                   qv::testing::kTransitionEveryFlag, TRF_SHOWPREVIEW};
const RecordKind kShapeRecord{"shape", "Q_DlgGetShape", 100, sizeof(SHAPEPARAMS),
                              kShapeFields, std::size(kShapeFields),
                              qv::testing::kShapeEveryFlag, SHF_SHOWPREVIEW};
const RecordKind kTextRecord{"text", "Q_DlgGetText", 104, sizeof(TEXTPARAMS),
                             kTextFields, std::size(kTextFields),
                             qv::testing::kTextEveryFlag, TXF_SHOWPREVIEW};
const RecordKind* const kAllRecords[5] = {&kShapeRecord, &kEffectRecord, &kTransitionRecord,
                                          &kGradientRecord, &kTextRecord};

// The match is exact and case-sensitive. Callers must handle the null returned for an unknown
// name; a found entry lives as long as the program.
const Field* FindField(const RecordKind& kind, const char* name) {
    for (size_t i = 0; i < kind.fieldCount; ++i)
        if (std::strcmp(kind.fields[i].name, name) == 0) return &kind.fields[i];
    return nullptr;
}

uint32_t ReadField(const uint8_t* record, const Field& field) {
    // Starting from zero matters for fields narrower than four bytes, which fill only the low
    // bytes on a little-endian machine. An 8-byte pointer yields just its first four bytes.
    uint32_t value = 0;
    std::memcpy(&value, record + field.offset, field.size < 4 ? field.size : 4);
    return value;
}

void WriteField(uint8_t* record, const Field& field, uint32_t value) {
    std::memcpy(record + field.offset, &value, field.size < 4 ? field.size : 4);
}

void FillRecord(const RecordKind& kind, uint8_t* record, Chooser& choose) {
    for (size_t i = 0; i < kind.fieldCount; ++i) {
        const Field& field = kind.fields[i];
        switch (field.kind) {
        // An off size from ChooseStructSize has to be written after FillRecord, which would
        // overwrite it here.
        case FieldKind::Size: WriteField(record, field, uint32_t(kind.size)); break;
        case FieldKind::Pointer:
        case FieldKind::Handle: break;
        case FieldKind::Flags: WriteField(record, field, ChooseFlags(kind, choose)); break;
        // Three draws in four give 0 to 299, the fourth gives any number. The condition takes its
        // own draw first.
        case FieldKind::Fixed: WriteField(record, field, choose.Below(4) ? choose.Below(300) : choose.Next32()); break;
        case FieldKind::Color: WriteField(record, field, ChooseColor(choose)); break;
        case FieldKind::Bool: WriteField(record, field, choose.Below(4) ? choose.Below(2) : choose.Next32()); break;
        default: WriteField(record, field, ChooseNumber(field, choose)); break;
        }
    }
}

uint32_t ChooseStructSize(const RecordKind& kind, Chooser& choose) {
    const uint32_t size = uint32_t(kind.size);
    switch (choose.Below(16)) {
    case 0: return size - 4;
    case 1: return size + 4;
    case 2: return 0;
    case 3: return choose.Next32();
    case 4: return size - 1;
    default: return size;
    }
}

std::string CheckWrittenRecord(const RecordKind& kind, const uint8_t* before, const uint8_t* after,
                               CodeCheck codeAllowed) {
    for (size_t i = 0; i < kind.fieldCount; ++i) {
        const Field& field = kind.fields[i];
        // Unchanged fields pass even when out of range, since a dialog may leave a hostile value
        // alone. The comparison covers the full size, so a change in the upper half of a pointer
        // is noticed too.
        if (std::memcmp(before + field.offset, after + field.offset, field.size) == 0) continue;
        const uint32_t value = ReadField(after, field);
        bool allowed = false;
        switch (field.kind) {
        // The casts to unsigned need a low bound of 0 or more, which the Range rows in these
        // tables have. A negative bound calls for Signed.
        case FieldKind::Range: allowed = value >= uint64_t(field.low) && value <= uint64_t(field.high); break;
        case FieldKind::Signed: allowed = int32_t(value) >= field.low && int32_t(value) <= field.high; break;
        case FieldKind::Color: allowed = (value >> 24) == 0; break;
        case FieldKind::Bool: allowed = value <= 1; break;
        case FieldKind::Handle: allowed = true; break;
        case FieldKind::Code: allowed = !codeAllowed || codeAllowed(field, value, after); break;
        default: break;  // never written
        }
        if (!allowed) {
            char text[160];
            std::snprintf(text, sizeof text, "%s.%s written: %u (0x%08X) -> %u (0x%08X)", kind.name, field.name,
                          ReadField(before, field), ReadField(before, field), value, value);
            return text;
        }
    }
    return {};
}

}  // namespace robust
