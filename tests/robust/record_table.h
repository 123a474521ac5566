// The five records described field by field, for programs that fill them with
// hostile values and check what a dialog left in them afterwards. The table
// uses offsetof, so it holds for the 32-bit layout under Wine and for the
// natural layout of native builds alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "qvdlgefx14n.h"

namespace robust {

// A source of choices: seeded (reproducible runs) or the bytes of a fuzzer's
// input (the fuzzer steers the run).
class Chooser {
public:
    virtual ~Chooser() = default;
    virtual uint32_t Next32() = 0;
    // 0 .. count - 1 (0 for a count of 0).
    uint32_t Below(uint32_t count) { return count ? Next32() % count : 0; }
    bool OneIn(uint32_t count) { return Below(count) == 0; }
};

// splitmix64: the same seed gives the same run on every machine.
class SeededChooser final : public Chooser {
public:
    explicit SeededChooser(uint64_t seed) : state_(seed) {}
    uint32_t Next32() override;

private:
    uint64_t state_;
};

// Takes its choices from a byte string; zeros once it is used up.
class BytesChooser final : public Chooser {
public:
    BytesChooser(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t Next32() override;
    bool More() const { return used_ < size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t used_ = 0;
};

enum class FieldKind : uint8_t {
    Size,     // structSize: never written
    Pointer,  // bitmaps, callbacks, text buffer: never written
    Handle,   // the text dialog's font: it may store its default font or the user's pick
    Flags,    // never written
    Fixed,    // another number the dialog never writes
    Range,    // unsigned number the dialog writes within [low, high]
    Signed,   // signed number the dialog writes within [low, high]
    Color,    // COLORREF the dialog writes as 0x00BBGGRR
    Bool,     // the dialog writes 0 or 1
    Code,     // a catalogue code; [low, high] only guides the values made
};

struct Field {
    const char* name;
    size_t offset;
    size_t size;
    FieldKind kind;
    int64_t low;
    int64_t high;
};

struct RecordKind {
    const char* name;        // "gradient"
    const char* exportName;  // "Q_DlgGetGradient"
    uint16_t ordinal;
    size_t size;             // sizeof the record
    const Field* fields;
    size_t fieldCount;
    uint32_t flagBits;       // every flag the record defines
    uint32_t previewFlag;    // the flag that needs an image
};

extern const RecordKind kGradientRecord;
extern const RecordKind kEffectRecord;
extern const RecordKind kTransitionRecord;
extern const RecordKind kShapeRecord;
extern const RecordKind kTextRecord;
// The five, in export number order.
extern const RecordKind* const kAllRecords[5];

const Field* FindField(const RecordKind& kind, const char* name);
uint32_t ReadField(const uint8_t* record, const Field& field);
void WriteField(uint8_t* record, const Field& field, uint32_t value);

// Fills every number, colour and flag field with hostile or plausible values
// and structSize with the right size; pointer fields are left as they are
// (the caller places bitmaps, buffers and callbacks).
void FillRecord(const RecordKind& kind, uint8_t* record, Chooser& choose);

// A structSize that is usually right and sometimes off by a little or a lot.
uint32_t ChooseStructSize(const RecordKind& kind, Chooser& choose);

// Empty when every field of after holds either its value in before or a
// value the dialog may write there; else the first offending field and its
// values. Code fields are judged by codeAllowed when given.
using CodeCheck = bool (*)(const Field& field, uint32_t value, const uint8_t* record);
std::string CheckWrittenRecord(const RecordKind& kind, const uint8_t* before, const uint8_t* after,
                               CodeCheck codeAllowed = nullptr);

}  // namespace robust
