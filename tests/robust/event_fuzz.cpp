// Event-sequence fuzzing of the dialog controllers on the headless backend.
//
// One input is one dialog run: its first bytes choose the dialog and fill
// its record (numbers, colours, flags, the image), the rest is a sequence of
// user and automation events (typing, clicks, colour choices, tree
// selections, scrolling, queued input, time passing, commands and scroll
// messages sent straight to the dialog, repaint requests). After every event
// the run is checked: the bytes around the record are untouched, every field
// holds its old value or one the dialog may write, the caller's bitmap keeps
// everything but its paint settings. At the end: a status the call may give,
// the caller's status callback, paint settings and pixels back as they were,
// and no device context, GDI object, library load or dialog left behind.
// A broken check prints what broke and aborts, so that the fuzzer keeps the
// input.
//
// Built two ways: with clang's libFuzzer (-fsanitize=fuzzer) for the long
// runs, and with a main of its own (QV_EVENT_REPLAY) that runs a seeded list
// of inputs and the files given on the command line, for ctest.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/preview_frame.h"
#include "effect/effect_catalogue.h"
#include "frame/module.h"
#include "gradient/gradient_catalogue.h"
#include "qv/platform/font.h"
#include "qv/headless/headless.h"
#include "qv/platform/robot.h"
#include "qvdlgefx14n.h"
#include "qvefx14n_module.h"
#include "qvtoolkit.h"
#include "record_table.h"
#include "res/templates.h"
#include "shape/shape_catalogue.h"

#include "../support/test_bitmap.h"

namespace {

using robust::BytesChooser;
using robust::Chooser;
using robust::Field;
using robust::RecordKind;

// ---- the dialogs -------------------------------------------------------------

bool GradientStyleAllowed(const Field&, uint32_t value, const uint8_t* record) {
    GRADIENTPARAMS params;
    std::memcpy(&params, record, sizeof params);
    for (const GradientCategory& category : kGradientCategories) {
        if (!(category.mask & params.flags)) continue;
        for (size_t i = 0; i < category.itemCount; ++i)
            if (category.items[i].code == value) return true;
    }
    return false;
}

bool EffectAllowed(const Field&, uint32_t value, const uint8_t* record) {
    PAINTEFFECTPARAMS params;
    std::memcpy(&params, record, sizeof params);
    return FindEffect(value, params.flags).item != nullptr;
}

// The transition's effect may be any code of the catalogue; its fill style is
// a pattern (0 to 6) or a gradient style.
bool TransitionCodeAllowed(const Field& field, uint32_t value, const uint8_t*) {
    if (std::strcmp(field.name, "effect") == 0) return FindEffect(value, PEF_ALLCATEGORIES).item != nullptr;
    if (value <= 6) return true;
    GRADIENTPARAMS all{};
    all.flags = GRF_ALLCATEGORIES;
    uint8_t record[sizeof all];
    std::memcpy(record, &all, sizeof all);
    return GradientStyleAllowed(field, value, record);
}

bool ShapeAllowed(const Field&, uint32_t value, const uint8_t*) {
    for (const ShapeCategory& category : kShapeCategories)
        if (value >= category.firstCode && value <= category.lastCode) return true;
    return false;
}

struct DialogEntry {
    const RecordKind* record;
    const qv::DialogTemplate* dialogTemplate;
    int32_t (*run)(uint8_t* record);
    robust::CodeCheck codeAllowed;  // null: any value of a code field
};

// One entry per dialog.
const DialogEntry kDialogs[] = {
    {&robust::kGradientRecord, &kGradientTemplate,
     [](uint8_t* r) { return Q_DlgGetGradient(nullptr, reinterpret_cast<GRADIENTPARAMS*>(r)); },
     GradientStyleAllowed},
    {&robust::kEffectRecord, &kPaintEffectTemplate,
     [](uint8_t* r) { return Q_DlgGetEffect(nullptr, reinterpret_cast<PAINTEFFECTPARAMS*>(r)); },
     EffectAllowed},
    {&robust::kTransitionRecord, &kTransitionTemplate,
     [](uint8_t* r) { return Q_DlgGetTransition(nullptr, reinterpret_cast<TRANSITIONPARAMS*>(r)); },
     TransitionCodeAllowed},
    {&robust::kShapeRecord, &kShapeTemplate,
     [](uint8_t* r) { return Q_DlgGetShape(nullptr, reinterpret_cast<SHAPEPARAMS*>(r)); }, ShapeAllowed},
    {&robust::kTextRecord, &kTextTemplate,
     [](uint8_t* r) { return Q_DlgGetText(nullptr, reinterpret_cast<TEXTPARAMS*>(r)); }, nullptr},
};
constexpr size_t kDialogCount = std::size(kDialogs);

// ---- figures -------------------------------------------------------------------

struct Figures {
    uint64_t runs = 0;
    uint64_t events = 0;
    std::map<int32_t, uint64_t> statuses;
};
Figures g_figures[kDialogCount];
uint64_t g_sleptMilliseconds;  // painters' waits that took no time (see nanosleep below)
std::string g_where;  // the run and event being checked, for failure messages
int g_failures;

void PrintFigures() {
    for (size_t i = 0; i < kDialogCount; ++i) {
        const Figures& f = g_figures[i];
        std::fprintf(stderr, "events %-10s runs %llu events %llu statuses", kDialogs[i].record->name,
                     (unsigned long long)f.runs, (unsigned long long)f.events);
        for (const auto& [status, count] : f.statuses)
            std::fprintf(stderr, " %d:%llu", status, (unsigned long long)count);
        std::fprintf(stderr, " failures %d\n", g_failures);
    }
    std::fprintf(stderr, "events painters' waits skipped: %llu ms\n", (unsigned long long)g_sleptMilliseconds);
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "event fuzz: %s\n  at %s\n", what.c_str(), g_where.c_str());
    g_failures = 1;
    PrintFigures();
    std::abort();
}

// ---- the caller's side ------------------------------------------------------------

int32_t QVDLG_API CallerStatusCallback(int32_t, void*) { return 1; }
int g_callerData;
int g_helpCalls;
void QVDLG_API CallerHelp(uint32_t, int32_t, void*) { ++g_helpCalls; }

constexpr size_t kGuardSize = 32;
constexpr uint8_t kGuardByte = 0xA5;

// The record between guard bytes, as a caller's buffer.
class GuardedRecord {
public:
    explicit GuardedRecord(size_t size) : size_(size), bytes_(kGuardSize + size + kGuardSize, kGuardByte) {
        std::memset(Record(), 0, size);
    }
    uint8_t* Record() { return bytes_.data() + kGuardSize; }
    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuardSize; ++i)
            if (bytes_[i] != kGuardByte || bytes_[kGuardSize + size_ + i] != kGuardByte) return false;
        return true;
    }

private:
    size_t size_;
    std::vector<uint8_t> bytes_;
};

// The record's own bytes: natively the struct has tail padding after them.
constexpr size_t kBitmapBytes = offsetof(QVBITMAPHANDLE, reserved80) + sizeof(QVBITMAPHANDLE::reserved80);

enum class ImageKind { Valid, None, Freed, Forged, Count };
const char* const kImageKindNames[] = {"valid", "none", "freed", "forged"};

// The caller's bitmap record and a copy of what it held before the call.
struct CallerImage {
    ImageKind kind = ImageKind::None;
    QVBITMAPHANDLE bitmap{};
    QVBITMAPHANDLE before{};
    std::vector<uint8_t> pixelsBefore;

    // Every byte cleared, padding included: the records are compared bytewise.
    CallerImage() {
        std::memset(&bitmap, 0, sizeof bitmap);
        std::memset(&before, 0, sizeof before);
    }
    QVBITMAPHANDLE* Pointer() { return kind == ImageKind::None ? nullptr : &bitmap; }
    size_t PixelBytes() const {
        return kind == ImageKind::Valid ? size_t(bitmap.bytesPerLine) * bitmap.height : 0;
    }
    // Frees what the record holds now: its own image, or one a dialog loaded
    // into it (a record without an image of this kernel is only cleared).
    ~CallerImage() {
        if (kind != ImageKind::None) Q_FreeBitmap(&bitmap);
    }
};

void MakeImage(CallerImage& image, Chooser& choose) {
    image.kind = ImageKind(choose.Below(uint32_t(ImageKind::Count)));
    if (image.kind != ImageKind::None && image.kind != ImageKind::Forged) {
        const int width = 1 + int(choose.Below(40));
        const int height = 1 + int(choose.Below(40));
        const int bits = choose.OneIn(2) ? 24 : 32;
        const int perspective = 1 + int(choose.Below(8));
        const qv::testing::BitmapSettings settings = qv::testing::BitmapSettings::Size(width, height)
                                                         .Depth(bits)
                                                         .View(perspective)
                                                         .Fill(choose.Next32() & 0xFFFFFF);
        if (qv::testing::AllocateBitmap(&image.bitmap, settings) != QV_SUCCESS) Fail("no caller image");
        Q_SetPaintSetting1(&image.bitmap, int32_t(choose.Below(300)) - 50);
        Q_SetPaintSetting2(&image.bitmap, int32_t(choose.Below(200)) - 100);
        Q_SetPaintSetting3(&image.bitmap, int32_t(choose.Below(200)) - 100);
        if (image.kind == ImageKind::Freed) Q_FreeBitmap(&image.bitmap);
    } else if (image.kind == ImageKind::Forged) {
        // A record that claims an image no kernel made.
        image.bitmap.width = 1 + choose.Below(64);
        image.bitmap.height = 1 + choose.Below(64);
        image.bitmap.bitsPerPixel = 24;
        image.bitmap.bytesPerLine = (image.bitmap.width * 3 + 3) & ~3u;
        image.bitmap.flags = QVBITMAP_FLAG_ALLOCATED;
        image.bitmap.viewPerspective = 1;
        image.bitmap.imageSeal = choose.Next32();
    }
    image.before = image.bitmap;
    if (image.PixelBytes()) image.pixelsBefore.assign(image.bitmap.image.bits, image.bitmap.image.bits + image.PixelBytes());
}

// ---- events --------------------------------------------------------------------------

std::vector<int32_t> ControlsOf(const qv::DialogTemplate& dialogTemplate, std::initializer_list<qv::ControlKind> kinds) {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < dialogTemplate.controlCount; ++i)
        for (qv::ControlKind kind : kinds)
            if (dialogTemplate.controls[i].kind == kind) ids.push_back(dialogTemplate.controls[i].id);
    return ids;
}

// The controls of a dialog by what can be done to them.
struct Targets {
    std::vector<int32_t> all, edits, bars, buttons, pickers, trees, lists;
    // OK and Cancel are left out: the events that end the dialog come
    // rarely, on their own, so that a run holds many events.
    explicit Targets(const qv::DialogTemplate& t) {
        using K = qv::ControlKind;
        all = ControlsOf(t, {K::Static, K::GroupBox, K::PushButton, K::DefPushButton, K::OwnerDrawButton, K::CheckBox,
                             K::Edit, K::TreeView, K::ScrollBarHorz, K::ComboBoxList, K::ListBox, K::Custom});
        all.push_back(0);
        all.push_back(0x7FFF);  // no such control
        edits = ControlsOf(t, {K::Edit});
        bars = ControlsOf(t, {K::ScrollBarHorz});
        buttons = ControlsOf(t, {K::PushButton, K::OwnerDrawButton, K::CheckBox});
        pickers = ControlsOf(t, {K::OwnerDrawButton});
        trees = ControlsOf(t, {K::TreeView});
        lists = ControlsOf(t, {K::ComboBoxList, K::ListBox});
        for (std::vector<int32_t>* list : {&all, &buttons}) {
            std::vector<int32_t> kept;
            for (int32_t id : *list)
                if (id != qv::kIdOk && id != qv::kIdCancel) kept.push_back(id);
            list->swap(kept);
        }
    }
};

int32_t Pick(const std::vector<int32_t>& ids, Chooser& choose) {
    return ids.empty() ? 0x7FFF : ids[choose.Below(uint32_t(ids.size()))];
}

// Some tree item reached by a random walk from the root.
bool SelectSomeTreeItem(qv::UserRobot& user, int32_t tree, Chooser& choose) {
    qv::DialogView& view = user.View();
    qv::TreeItem item = view.TreeGetRoot(tree);
    for (uint32_t steps = choose.Below(40); item && steps; --steps) {
        const qv::TreeItem next = choose.OneIn(3) ? view.TreeGetChild(tree, item) : view.TreeGetNextSibling(tree, item);
        if (!next) break;
        item = next;
    }
    return item && user.SelectTreeItemByData(tree, view.TreeGetItemData(tree, item));
}

std::string TypedText(Chooser& choose) {
    static const char kKeys[] = "0123456789012345678-+ a.";
    std::string text;
    for (uint32_t n = 1 + choose.Below(4); n; --n) text += kKeys[choose.Below(sizeof kKeys - 1)];
    return text;
}

// Files for the open-file dialog: an image, a file that is none, one that
// lies about its size, and names of nothing.
std::string ImagePath(Chooser& choose) {
    static const std::vector<std::string> paths = [] {
        const std::string directory = "/tmp/qv_event_fuzz_" + std::to_string(long(getpid()));
        std::string made = "mkdir -p " + directory;
        if (std::system(made.c_str()) != 0) return std::vector<std::string>{""};
        // A 2 x 2 24-bit BMP.
        const uint8_t bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                               1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0};
        auto write = [](const std::string& path, const void* data, size_t size) {
            if (FILE* file = std::fopen(path.c_str(), "wb")) {
                std::fwrite(data, 1, size, file);
                std::fclose(file);
            }
        };
        write(directory + "/image.bmp", bmp, sizeof bmp);
        write(directory + "/short.bmp", bmp, 30);
        write(directory + "/text.bmp", "not an image at all", 19);
        return std::vector<std::string>{directory + "/image.bmp", directory + "/short.bmp", directory + "/text.bmp",
                                        directory + "/missing.bmp", "", std::string(400, 'x')};
    }();
    return paths[choose.Below(uint32_t(paths.size()))];
}

// One event; its name for the failure messages.
const char* PlayEvent(qv::UserRobot& user, const Targets& targets, Chooser& choose) {
    using qv::headless::SendDialogMessage;
    switch (choose.Below(28)) {
    case 0: case 1: case 2: user.TypeChars(TypedText(choose)); return "type";
    case 3: user.PressBackspace(); return "backspace";
    case 4: case 5: case 6: user.FocusItem(Pick(choose.OneIn(4) ? targets.all : targets.edits, choose)); return "focus";
    case 7: case 8: user.Click(Pick(targets.buttons, choose)); return "click";
    case 9: user.PickColor(Pick(targets.pickers, choose), choose.Next32() & 0xFFFFFF); return "pick colour";
    case 10: case 11: SelectSomeTreeItem(user, Pick(targets.trees, choose), choose); return "tree";
    case 12: case 13: case 14:
        user.Scroll(Pick(targets.bars, choose), int32_t(choose.Below(9)), int32_t(choose.Below(1100)) - 50);
        return "scroll";
    case 15: user.PostClick(Pick(choose.OneIn(3) ? targets.all : targets.buttons, choose)); return "posted click";
    case 16: user.Wait(choose.Below(2500)); return "wait";
    case 17: {  // a command from any control, shown or not, as automation sends it
        static const uint32_t kCodes[] = {0, 0x0300, 0x0200, 1, 0x0100};
        const uint32_t code = kCodes[choose.Below(5)];
        SendDialogMessage(qv::Msg::Command, uintptr_t(uint16_t(Pick(targets.all, choose))) | (code << 16), 0);
        return "sent command";
    }
    case 18:  // a scroll message that no scroll bar sent
        SendDialogMessage(qv::Msg::HScroll, uintptr_t(choose.Below(9)) | (uintptr_t(choose.Below(1100)) << 16), 0);
        return "sent scroll";
    case 19: qv::headless::InvalidateItem(Pick(targets.all, choose)); user.Wait(0); return "invalidate";
    case 20: SendDialogMessage(qv::Msg::Help, uintptr_t(Pick(targets.all, choose)), 0); return "help";
    case 24: {
        const int32_t button = Pick(targets.buttons, choose);
        if (choose.OneIn(3)) user.CancelFileChoice(button);
        else user.ChooseFile(button, ImagePath(choose));
        return "file";
    }
    case 25: {
        qv::LogFont font{};
        font.height = int32_t(choose.Below(200)) - 100;
        font.weight = int32_t(choose.Below(1000));
        font.escapement = int32_t(choose.Below(7200)) - 3600;
        font.italic = uint8_t(choose.Below(2));
        static const char* const kFaces[] = {"Arial", "Tahoma", "", "No Such Font At All", "MS Sans Serif"};
        std::snprintf(font.faceName, sizeof font.faceName, "%s", kFaces[choose.Below(5)]);
        user.ChooseFontWith(Pick(targets.buttons, choose), choose.Below(3) != 0, font, choose.Next32() & 0xFFFFFF);
        return "font";
    }
    case 26: user.ChooseListEntry(Pick(targets.lists, choose), int32_t(choose.Below(24)) - 2); return "list";
    case 27: user.PostMouseMove(Pick(targets.all, choose)); return "mouse move";
    case 21: if (choose.Below(8) == 7) user.PostEscape(); return "posted escape";
    case 22: if (choose.Below(8) == 7) user.PressEnter(); return "enter";
    default:
        if (choose.Below(8) != 7) return "nothing";
        switch (choose.Below(3)) {
        case 0: user.PressEscape(); return "escape";
        case 1: user.ClickCloseBox(); return "close box";
        default: user.Click(choose.OneIn(2) ? qv::kIdOk : qv::kIdCancel); return "ok/cancel";
        }
    }
}

// ---- one run ----------------------------------------------------------------------------

constexpr int kMaxEvents = 200;

struct Leftovers {
    size_t gdiObjects, rasterDCs, itemDCs;
    int effectsLoads;
    static Leftovers Now() {
        return {qv::headless::LiveGdiObjectCount(), qv::headless::LiveRasterDCCount(),
                qv::headless::UnreleasedItemDCCount(), qv::headless::LoadCount("QVEFX14N.DLL")};
    }
    bool operator==(const Leftovers& o) const {
        return gdiObjects == o.gdiObjects && rasterDCs == o.rasterDCs && itemDCs == o.itemDCs &&
               effectsLoads == o.effectsLoads;
    }
};

std::string Describe(const Leftovers& l) {
    char text[128];
    std::snprintf(text, sizeof text, "gdi %zu raster dcs %zu item dcs %zu effects loads %d", l.gdiObjects,
                  l.rasterDCs, l.itemDCs, l.effectsLoads);
    return text;
}

// The text record's buffer between guard bytes; textMax may be less than
// its room (never more: a caller that lies about its buffer is beyond help).
struct CallerText {
    std::vector<char> bytes;
    std::vector<char> before;
    uint32_t room = 0;
    bool present = false;
    char* Pointer() { return present ? bytes.data() + kGuardSize : nullptr; }
    bool GuardsIntact() const {
        return std::equal(bytes.begin(), bytes.begin() + kGuardSize, before.begin()) &&
               std::equal(bytes.end() - kGuardSize, bytes.end(), before.end() - kGuardSize);
    }
};

// Everything the caller passes besides the record.
struct CallerSide {
    CallerImage image;   // bitmap: only its paint settings change, and only during the call
    CallerImage second;  // backBitmap, foreBitmap: may receive an image the user loads
    CallerText text;
    const Field* secondField = nullptr;
};

void CheckDuring(const DialogEntry& dialog, GuardedRecord& guarded, const std::vector<uint8_t>& before,
                 CallerSide& caller) {
    if (!guarded.GuardsIntact()) Fail("bytes around the record changed");
    const std::string bad = robust::CheckWrittenRecord(*dialog.record, before.data(), guarded.Record(), dialog.codeAllowed);
    if (!bad.empty()) Fail(bad);
    QVBITMAPHANDLE now = caller.image.bitmap;
    std::memcpy(now.paintSetting, caller.image.before.paintSetting, sizeof now.paintSetting);  // suspended meanwhile
    if (std::memcmp(&now, &caller.image.before, kBitmapBytes) != 0) Fail("the caller's bitmap record changed");
    const QVBITMAPHANDLE& second = caller.second.bitmap;
    if (std::memcmp(&second, &caller.second.before, kBitmapBytes) != 0 && !qv::IsAllocated(&second))
        Fail("the second bitmap record changed without receiving an image");
    if (caller.text.present && !caller.text.GuardsIntact()) Fail("bytes around the text buffer changed");
}

void RunOne(const uint8_t* data, size_t size) {
    static const bool started = [] {
        Q_DlgInit();
        QvDialogLibraryAttach(nullptr);
        QvRegisterEffectsModule();
        std::atexit(PrintFigures);
        return true;
    }();
    (void)started;

    BytesChooser choose(data, size);
    const size_t which = choose.Below(kDialogCount);
    const DialogEntry& dialog = kDialogs[which];
    const RecordKind& kind = *dialog.record;
    Figures& figures = g_figures[which];

    GuardedRecord guarded(kind.size);
    uint8_t* record = guarded.Record();
    robust::FillRecord(kind, record, choose);
    const bool rightSize = choose.Below(8) != 7;
    if (!rightSize) robust::WriteField(record, kind.fields[0], uint32_t(kind.size) + 1 + choose.Below(8));
    CallerSide caller;
    CallerImage& image = caller.image;
    MakeImage(image, choose);
    QVBITMAPHANDLE* bitmap = image.Pointer();
    std::memcpy(record + robust::FindField(kind, "bitmap")->offset, &bitmap, sizeof bitmap);
    caller.secondField = robust::FindField(kind, "backBitmap");
    if (!caller.secondField) caller.secondField = robust::FindField(kind, "foreBitmap");
    if (caller.secondField) {
        MakeImage(caller.second, choose);
        QVBITMAPHANDLE* second = caller.second.Pointer();
        std::memcpy(record + caller.secondField->offset, &second, sizeof second);
    }
    if (const Field* textField = robust::FindField(kind, "text")) {
        CallerText& text = caller.text;
        text.present = choose.Below(6) != 5;
        text.room = 1 + choose.Below(200);
        text.bytes.assign(kGuardSize + text.room + kGuardSize, 'g');
        const std::string initial = TypedText(choose) + TypedText(choose);
        std::snprintf(text.bytes.data() + kGuardSize, text.room, "%s", initial.c_str());
        text.before = text.bytes;
        char* pointer = text.Pointer();
        std::memcpy(record + textField->offset, &pointer, sizeof pointer);
        robust::WriteField(record, *robust::FindField(kind, "textMax"), text.present ? 1 + choose.Below(text.room) : 0);
        // The caller's font, or none (the dialog makes a default one).
        qv::FontHandle font = nullptr;
        if (choose.OneIn(3)) {
            qv::LogFont description{};
            description.height = -13;
            std::snprintf(description.faceName, sizeof description.faceName, "Tahoma");
            font = qv::CreateFontObject(description);
        }
        std::memcpy(record + robust::FindField(kind, "font")->offset, &font, sizeof font);
    }
    QVDLG_HELPCALLBACK help = choose.OneIn(2) ? CallerHelp : nullptr;
    void* helpData = &g_callerData;
    std::memcpy(record + robust::FindField(kind, "helpCallback")->offset, &help, sizeof help);
    std::memcpy(record + robust::FindField(kind, "helpUserData")->offset, &helpData, sizeof helpData);
    const std::vector<uint8_t> before(record, record + kind.size);

    char where[160];
    std::snprintf(where, sizeof where, "%s run %llu, image %s, flags 0x%08X", kind.name,
                  (unsigned long long)figures.runs, kImageKindNames[int(image.kind)],
                  robust::ReadField(record, *robust::FindField(kind, "flags")));
    g_where = where;

    Q_SetStatusCallback(CallerStatusCallback, &g_callerData, nullptr, nullptr);
    const Leftovers leftoversBefore = Leftovers::Now();
    const Targets targets(*dialog.dialogTemplate);
    int events = 0;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        CheckDuring(dialog, guarded, before, caller);
        while (choose.More() && events < kMaxEvents && !user.Ended()) {
            const char* name = PlayEvent(user, targets, choose);
            ++events;
            g_where = std::string(where) + ", event " + std::to_string(events) + " (" + name + ")";
            CheckDuring(dialog, guarded, before, caller);
        }
        g_where = std::string(where) + ", closing";
        if (!user.Ended()) user.PressEscape();  // may only stop an animation
        if (!user.Ended()) user.ClickCloseBox();
        if (!user.Ended()) Fail("the dialog stays open after Escape and its close box");
    });
    const int32_t status = dialog.run(record);
    qv::SetModalDriver(nullptr);
    g_where = std::string(where) + ", after the call";

    ++figures.runs;
    figures.events += uint64_t(events);
    ++figures.statuses[status];

    CheckDuring(dialog, guarded, before, caller);
    if (!rightSize && status != DLG_STATUS_BAD_STRUCT_SIZE) Fail("wrong structSize gave " + std::to_string(status));
    // -150: the flags offer no category, so the dialog cannot start; -13: the
    // text dialog shows the text but the record has no buffer for it.
    const bool refused = status == DLG_STATUS_NO_BITMAP || status == DLG_STATUS_BAD_STRUCT_SIZE ||
                         status == DLG_STATUS_DIALOG_FAILED || status == DLG_STATUS_INVALID_PARAMETER;
    if (status != DLG_STATUS_OK && status != DLG_STATUS_CANCEL && !refused)
        Fail("unexpected status " + std::to_string(status));
    // A dialog that fails to start may already have normalised the record
    // (checked above like any write); the earlier refusals change nothing.
    if (refused && status != DLG_STATUS_DIALOG_FAILED && std::memcmp(before.data(), record, kind.size) != 0)
        Fail("a refused call changed the record");
    if (std::memcmp(&image.bitmap, &image.before, kBitmapBytes) != 0)
        Fail("the caller's paint settings are not restored");
    if (image.PixelBytes() && std::memcmp(image.pixelsBefore.data(), image.bitmap.image.bits, image.PixelBytes()) != 0)
        Fail("the caller's pixels changed");
    if (caller.text.present && caller.text.bytes != caller.text.before) {
        const uint32_t textMax = robust::ReadField(record, *robust::FindField(kind, "textMax"));
        if (status != DLG_STATUS_OK) Fail("the text buffer changed without OK");
        if (!std::memchr(caller.text.Pointer(), 0, textMax)) Fail("the text written has no end within textMax");
    }
    // A font the dialog handed back belongs to the caller, who deletes it.
    if (const Field* fontField = robust::FindField(kind, "font")) {
        qv::FontHandle font = nullptr;
        std::memcpy(&font, record + fontField->offset, sizeof font);
        if (font) qv::DeleteFontObject(font);
    }
    QV_STATUSCALLBACK callback = nullptr;
    void* userData = nullptr;
    Q_GetStatusCallback(&callback, &userData);
    if (callback != CallerStatusCallback || userData != &g_callerData) Fail("the caller's status callback is not restored");
    const Leftovers leftoversAfter = Leftovers::Now();
    if (!(leftoversAfter == leftoversBefore))
        Fail("left behind: before " + Describe(leftoversBefore) + ", after " + Describe(leftoversAfter));
    if (qv::headless::CurrentDialog()) Fail("a dialog is still open");
    if (qv::headless::CurrentCursor() != qv::headless::kArrowCursor) Fail("the wait cursor stays");
}

}  // namespace

// Time passes at once in this program: the painters wait up to 999 ms
// between animation steps, which would make one input last minutes. The
// waits are only summed up (this definition takes the place of the C
// library's for the whole program).
extern "C" int nanosleep(const struct timespec* request, struct timespec* remaining) {
    if (request) g_sleptMilliseconds += uint64_t(request->tv_sec) * 1000 + uint64_t(request->tv_nsec) / 1000000;
    if (remaining) remaining->tv_sec = remaining->tv_nsec = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunOne(data, size);
    return 0;
}

#ifdef QV_EVENT_REPLAY
// Runs seeded inputs, then the files named on the command line:
//   robust_event_replay [--inputs N] [--seed S] [--max-length L] [FILE...]
int main(int argc, char** argv) {
    uint64_t inputs = 200, seed = 1;
    size_t maxLength = 1200;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--inputs" && i + 1 < argc) inputs = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--max-length" && i + 1 < argc) maxLength = std::strtoull(argv[++i], nullptr, 10);
        else files.push_back(arg);
    }
    robust::SeededChooser source(seed);
    std::vector<uint8_t> input;
    for (uint64_t n = 0; n < inputs; ++n) {
        input.resize(8 + source.Below(uint32_t(maxLength)));
        for (uint8_t& byte : input) byte = uint8_t(source.Next32());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    for (const std::string& file : files) {
        FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 2;
        }
        input.clear();
        for (int c; (c = std::fgetc(f)) != EOF;) input.push_back(uint8_t(c));
        std::fclose(f);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return 0;
}
#endif
