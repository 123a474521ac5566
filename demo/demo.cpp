// qvdemo: a sample application of the effects dialog library.
//
//   qvdemo DIALOG [--flags N] [--set FIELD=VALUE ...] [--image FILE.bmp]
//          [--no-image] [--back-image FILE] [--screenshot FILE.bmp] [--delay MS]
//          [--click ID]
//
// DIALOG is gradient, effect, transition, shape or text. The dialog opens
// over a sample image (or the given BMP); afterwards the status and the whole
// record are printed as one JSON object. With --screenshot the open dialog is
// captured into a BMP file and closed with OK; with --click as well, its
// button ID is clicked first and the nested dialog it opens (the transition
// dialog's Effect... is 12515) is captured over it, and both are closed. With --back-image the shape
// dialog's "..." button is clicked as it opens and the file chosen in the
// image file dialog (any format the platform's codecs read; the back style
// must be 3 or 4 for the button to be enabled).
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qvdlgefx14n.h"
#include "qvtoolkit.h"
#include "sample_image.h"
#include "screenshot.h"

namespace {

// Decides how a field is printed and whether --set may write it. Pointer and Text fields hold a
// native pointer, so their values are moved with a pointer-sized memcpy instead of the 32-bit
// helpers below.
enum class FieldKind { Unsigned, Signed, Color, Boolean, Pointer, Text };

// One member of a dialog's record, located by its byte offset. This lets the same code fill and
// print records of unrelated struct types held in a plain byte buffer.
struct Field {
    const char* name;
    size_t offset;
    FieldKind kind;
};

struct DialogInfo {
    const char* name;
    uint32_t size;
    // Goes into the record's flags field before the command line is read, so --flags replaces the
    // whole mask and does not add bits to it.
    uint32_t defaultFlags;
    std::vector<Field> fields;
};

// The member's own spelling becomes both the name that --set accepts and the key in the JSON
// output, so renaming a struct member changes the command line and the output too.
#define F(T, f, k) Field{#f, offsetof(T, f), FieldKind::k}

// The table is built on the first call and lives until the program ends, so the pointers into it
// that main and FindField hand around stay valid. The order of the fields is the order of the JSON
// output, and a member left out can be neither set nor printed. A new dialog also needs a branch
// in CallDialog, which treats a name it does not know as the text dialog.
const std::vector<DialogInfo>& Dialogs() {
    static const std::vector<DialogInfo> dialogs = {
        {"gradient", sizeof(GRADIENTPARAMS), 0x00000FBE,
         {F(GRADIENTPARAMS, structSize, Unsigned), F(GRADIENTPARAMS, bitmap, Pointer),
          F(GRADIENTPARAMS, gradientStyle, Unsigned), F(GRADIENTPARAMS, startColor, Color),
          F(GRADIENTPARAMS, endColor, Color), F(GRADIENTPARAMS, steps, Unsigned),
          F(GRADIENTPARAMS, flags, Unsigned), F(GRADIENTPARAMS, helpCallback, Pointer),
          F(GRADIENTPARAMS, helpUserData, Pointer)}},
        {"effect", sizeof(PAINTEFFECTPARAMS), 0x01FFFEFE,
         {F(PAINTEFFECTPARAMS, structSize, Unsigned), F(PAINTEFFECTPARAMS, bitmap, Pointer),
          F(PAINTEFFECTPARAMS, effect, Unsigned), F(PAINTEFFECTPARAMS, grain, Unsigned),
          F(PAINTEFFECTPARAMS, delay, Unsigned), F(PAINTEFFECTPARAMS, passes, Unsigned),
          F(PAINTEFFECTPARAMS, transparent, Boolean), F(PAINTEFFECTPARAMS, transparentColor, Color),
          F(PAINTEFFECTPARAMS, wandSize, Unsigned), F(PAINTEFFECTPARAMS, wandColor, Color),
          F(PAINTEFFECTPARAMS, flags, Unsigned), F(PAINTEFFECTPARAMS, helpCallback, Pointer),
          F(PAINTEFFECTPARAMS, helpUserData, Pointer)}},
        {"transition", sizeof(TRANSITIONPARAMS), 0x00000FFE,
         {F(TRANSITIONPARAMS, structSize, Unsigned), F(TRANSITIONPARAMS, bitmap, Pointer),
          F(TRANSITIONPARAMS, fillStyle, Unsigned), F(TRANSITIONPARAMS, backColor, Color),
          F(TRANSITIONPARAMS, foreColor, Color), F(TRANSITIONPARAMS, gradientSteps, Unsigned),
          F(TRANSITIONPARAMS, effect, Unsigned), F(TRANSITIONPARAMS, grain, Unsigned),
          F(TRANSITIONPARAMS, delay, Unsigned), F(TRANSITIONPARAMS, passes, Unsigned),
          F(TRANSITIONPARAMS, transparent, Boolean), F(TRANSITIONPARAMS, transparentColor, Color),
          F(TRANSITIONPARAMS, wandSize, Unsigned), F(TRANSITIONPARAMS, wandColor, Color),
          F(TRANSITIONPARAMS, flags, Unsigned), F(TRANSITIONPARAMS, helpCallback, Pointer),
          F(TRANSITIONPARAMS, helpUserData, Pointer)}},
        {"shape", sizeof(SHAPEPARAMS), 0x3FFBFFFE,
         {F(SHAPEPARAMS, structSize, Unsigned), F(SHAPEPARAMS, bitmap, Pointer), F(SHAPEPARAMS, backBitmap, Pointer),
          F(SHAPEPARAMS, shape, Unsigned), F(SHAPEPARAMS, backColor, Color), F(SHAPEPARAMS, backStyle, Unsigned),
          F(SHAPEPARAMS, foreColor, Color), F(SHAPEPARAMS, fillStyle, Unsigned), F(SHAPEPARAMS, borderColor, Color),
          F(SHAPEPARAMS, borderStyle, Unsigned), F(SHAPEPARAMS, borderWidth, Unsigned),
          F(SHAPEPARAMS, innerHiliteColor, Color), F(SHAPEPARAMS, innerShadowColor, Color),
          F(SHAPEPARAMS, innerStyle, Unsigned), F(SHAPEPARAMS, innerWidth, Unsigned),
          F(SHAPEPARAMS, outerHiliteColor, Color), F(SHAPEPARAMS, outerShadowColor, Color),
          F(SHAPEPARAMS, outerStyle, Unsigned), F(SHAPEPARAMS, outerWidth, Unsigned),
          F(SHAPEPARAMS, shadowX, Signed), F(SHAPEPARAMS, shadowY, Signed), F(SHAPEPARAMS, shadowColor, Color),
          F(SHAPEPARAMS, flags, Unsigned), F(SHAPEPARAMS, helpCallback, Pointer),
          F(SHAPEPARAMS, helpUserData, Pointer)}},
        {"text", sizeof(TEXTPARAMS), 0x00007FFE,
         {F(TEXTPARAMS, structSize, Unsigned), F(TEXTPARAMS, bitmap, Pointer), F(TEXTPARAMS, foreBitmap, Pointer),
          F(TEXTPARAMS, text, Text), F(TEXTPARAMS, textMax, Unsigned), F(TEXTPARAMS, angle, Signed),
          F(TEXTPARAMS, style, Unsigned), F(TEXTPARAMS, alignment, Unsigned), F(TEXTPARAMS, wordWrap, Boolean),
          F(TEXTPARAMS, font, Pointer), F(TEXTPARAMS, textColor, Color), F(TEXTPARAMS, borderColor, Color),
          F(TEXTPARAMS, shadowColor, Color), F(TEXTPARAMS, shadowX, Signed), F(TEXTPARAMS, shadowY, Signed),
          F(TEXTPARAMS, useForeImage, Boolean), F(TEXTPARAMS, flags, Unsigned),
          F(TEXTPARAMS, helpCallback, Pointer), F(TEXTPARAMS, helpUserData, Pointer)}},
    };
    return dialogs;
}
#undef F

// Starting values that show each dialog with something to look at.
struct Default {
    const char* name;
    uint32_t value;
};
// Matched by field name alone: main writes a value into whichever dialog has such a field and
// skips the names it lacks. One entry can therefore serve several dialogs, as "effect" does for
// both the effect and the transition record.
const std::vector<Default> kDefaults = {
    {"gradientStyle", 1000}, {"startColor", 0x0000FF}, {"endColor", 0xFF0000}, {"steps", 32},
    {"effect", 2000}, {"grain", 4}, {"delay", 5}, {"passes", 1}, {"wandSize", 8}, {"wandColor", 0x00FFFF},
    {"transparentColor", 0xFFFFFF}, {"fillStyle", 1000}, {"backColor", 0x202080}, {"foreColor", 0x40C0FF},
    {"gradientSteps", 32}, {"shape", 1000}, {"borderWidth", 4}, {"borderColor", 0x000000},
    {"innerWidth", 4}, {"outerWidth", 4}, {"innerHiliteColor", 0xFFFFFF}, {"innerShadowColor", 0x404040},
    {"outerHiliteColor", 0xFFFFFF}, {"outerShadowColor", 0x404040}, {"shadowX", 6}, {"shadowY", 6},
    {"shadowColor", 0x606060}, {"textColor", 0x00FFFF}, {"angle", 150}, {"style", 4}, {"alignment", 0x110},
};

// Starting values of one dialog where the shared ones above do not suit it.
struct DialogDefault {
    const char* dialog;
    const char* name;
    uint32_t value;
};
// Applied after the shared values and so wins over them: the shape dialog's fillStyle is first set
// to 1000 and then to 7. The names here must exist in the dialog's field list, because main uses
// the result of FindField without a null check.
const std::vector<DialogDefault> kDialogDefaults = {
    {"shape", "fillStyle", 7},   {"shape", "backStyle", 0},  {"shape", "borderStyle", 1},
    {"shape", "borderWidth", 2}, {"shape", "outerStyle", 1}, {"shape", "innerStyle", 2},
};

// Compares the exact spelling, including case, and gives null for an unknown name. Callers that
// dereference the result at once rely on the table: structSize, flags and bitmap are listed for
// each of the dialogs.
const Field* FindField(const DialogInfo& dialog, const std::string& name) {
    for (const Field& f : dialog.fields)
        if (name == f.name) return &f;
    return nullptr;
}

// Copies exactly four bytes. Going through memcpy avoids treating the byte buffer as an array of
// integers. A pointer must not be stored this way, since in a 64-bit process only half of it would
// be written.
void WriteField(uint8_t* record, const Field& field, uint32_t value) {
    std::memcpy(record + field.offset, &value, sizeof value);
}

uint32_t ReadField(const uint8_t* record, const Field& field) {
    uint32_t value;
    std::memcpy(&value, record + field.offset, sizeof value);
    return value;
}

void PrintJsonString(const char* text) {
    std::putchar('"');
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '"' || *p == '\\') std::printf("\\%c", *p);
        else if (*p < 0x20) std::printf("\\u%04x", *p);
        else std::putchar(*p);
    }
    std::putchar('"');
}

// Prints the record as it stands after the dialog has returned, so changes the dialog made show up
// here. The "screenshot" key appears only when a capture was asked for; its value then tells
// whether the file was made.
void PrintRecord(const DialogInfo& dialog, const uint8_t* record, int32_t status, bool screenshot) {
    std::printf("{\"dialog\":\"%s\",\"status\":%d,", dialog.name, status);
    if (screenshot) std::printf("\"screenshot\":%s,", ScreenshotTaken() ? "true" : "false");
    std::printf("\"record\":{");
    bool first = true;
    for (const Field& f : dialog.fields) {
        std::printf("%s\"%s\":", first ? "" : ",", f.name);
        first = false;
        // Read for every kind, but the two pointer kinds ignore it and fetch their full width
        // again below.
        const uint32_t value = ReadField(record, f);
        switch (f.kind) {
        case FieldKind::Unsigned: std::printf("%u", value); break;
        // The same 32 bits seen as signed: 0xFFFFFFFA prints as -6.
        case FieldKind::Signed: std::printf("%d", int32_t(value)); break;
        case FieldKind::Color: std::printf("\"0x%06X\"", value); break;
        case FieldKind::Boolean: std::printf("%s", value ? "true" : "false"); break;
        case FieldKind::Pointer: {
            const void* pointer = nullptr;  // the whole pointer: in a 64-bit process more than the 32 bits read above
            std::memcpy(&pointer, record + f.offset, sizeof pointer);
            // Only whether the pointer is set is shown, because an address would differ from run
            // to run and make outputs hard to compare.
            std::printf("%s", pointer ? "\"set\"" : "null");
            break;
        }
        case FieldKind::Text: {
            const char* text = nullptr;
            std::memcpy(&text, record + f.offset, sizeof text);
            if (text) PrintJsonString(text);
            else std::printf("null");
            break;
        }
        }
    }
    std::printf("}}\n");
}

// Returns 2, the exit status main also uses for other bad arguments; failures while running give
// 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: qvdemo gradient|effect|transition|shape|text [--flags N] [--set FIELD=VALUE ...]\n"
                 "              [--image FILE.bmp] [--no-image] [--back-image FILE] [--screenshot FILE.bmp]\n"
                 "              [--delay MS] [--click ID]\n");
    return 2;
}

// The record must have been sized and filled for the dialog of this name, since the casts only
// reinterpret its bytes. The copy into a std::string makes == compare the characters and not the
// pointers.
int32_t CallDialog(const char* name, uint8_t* record) {
    const std::string n = name;
    if (n == "gradient") return Q_DlgGetGradient(nullptr, reinterpret_cast<GRADIENTPARAMS*>(record));
    if (n == "effect") return Q_DlgGetEffect(nullptr, reinterpret_cast<PAINTEFFECTPARAMS*>(record));
    if (n == "transition") return Q_DlgGetTransition(nullptr, reinterpret_cast<TRANSITIONPARAMS*>(record));
    if (n == "shape") return Q_DlgGetShape(nullptr, reinterpret_cast<SHAPEPARAMS*>(record));
    return Q_DlgGetText(nullptr, reinterpret_cast<TEXTPARAMS*>(record));
}

}  // namespace

// Size of the text buffer in main, terminator included, and therefore also the largest textMax
// that main lets through to the dialog.
constexpr uint32_t kTextBufferSize = 256;

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const DialogInfo* dialog = nullptr;
    for (const DialogInfo& d : Dialogs())
        if (std::strcmp(argv[1], d.name) == 0) dialog = &d;
    if (!dialog) return Usage();

    // Zero filling means that pointers start as null and that fields without a default start at 0.
    // The values are then layered in order: structSize and flags, shared defaults, the dialog's
    // own defaults, and last the command line.
    std::vector<uint8_t> record(dialog->size, 0);
    WriteField(record.data(), *FindField(*dialog, "structSize"), dialog->size);
    WriteField(record.data(), *FindField(*dialog, "flags"), dialog->defaultFlags);
    for (const Default& d : kDefaults)
        if (const Field* f = FindField(*dialog, d.name)) WriteField(record.data(), *f, d.value);
    for (const DialogDefault& d : kDialogDefaults)
        if (std::strcmp(d.dialog, dialog->name) == 0) WriteField(record.data(), *FindField(*dialog, d.name), d.value);

    const char* imagePath = nullptr;
    const char* screenshotPath = nullptr;
    const char* backImagePath = nullptr;
    bool withImage = true;
    unsigned delayMs = 1500;
    int clickButton = 0;
    std::string sampleText = "Rotated 3D text";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches none of the branches below and ends
        // in the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--flags" && hasValue) {
            // Base 0 lets the prefix choose the number system: 0x10 is 16, 10 is ten and 010 is
            // octal 8. The other numeric options are read the same way.
            WriteField(record.data(), *FindField(*dialog, "flags"), uint32_t(std::strtoul(argv[++i], nullptr, 0)));
        } else if (arg == "--set" && hasValue) {
            const std::string assignment = argv[++i];
            // Splits at the first equals sign, so a value may contain more of them: "text=a=b"
            // sets the text to "a=b". Without any equals sign the field stays null and the
            // argument is refused below.
            const size_t eq = assignment.find('=');
            const Field* f = eq == std::string::npos ? nullptr : FindField(*dialog, assignment.substr(0, eq));
            // The record needs a pointer here, not characters, so the string is kept aside and
            // copied into the text buffer once parsing is over.
            if (f && f->kind == FieldKind::Text) {
                sampleText = assignment.substr(eq + 1);
                continue;
            }
            // A number typed for a pointer field would be used as an address, so these are refused
            // together with unknown names.
            if (!f || f->kind == FieldKind::Pointer) {
                std::fprintf(stderr, "qvdemo: cannot set '%s'\n", assignment.c_str());
                return 2;
            }
            // A minus sign is accepted and wraps: "shadowX=-6" stores 0xFFFFFFFA, which a signed
            // field prints as -6 again. Boolean fields want 1 or 0, as a word such as "true"
            // parses to 0.
            WriteField(record.data(), *f, uint32_t(std::strtoul(assignment.c_str() + eq + 1, nullptr, 0)));
        } else if (arg == "--image" && hasValue) {
            imagePath = argv[++i];
        } else if (arg == "--back-image" && hasValue) {
            backImagePath = argv[++i];
        } else if (arg == "--no-image") {
            withImage = false;
        } else if (arg == "--screenshot" && hasValue) {
            screenshotPath = argv[++i];
        } else if (arg == "--delay" && hasValue) {
            delayMs = unsigned(std::strtoul(argv[++i], nullptr, 0));
        } else if (arg == "--click" && hasValue) {
            clickButton = int(std::strtol(argv[++i], nullptr, 0));
        } else {
            return Usage();
        }
    }

    const Field* textMaxField = FindField(*dialog, "textMax");
    // No default table sets textMax, so a value other than zero must come from --set. An explicit
    // 0 counts as not given and later becomes the full buffer size.
    const bool textMaxSet = textMaxField && ReadField(record.data(), *textMaxField) != 0;
    // The dialog is told this number as the size of the buffer, so it must not exceed the real
    // one: 256 passes and 257 is refused.
    if (textMaxSet && ReadField(record.data(), *textMaxField) > kTextBufferSize) {
        std::fprintf(stderr, "qvdemo: textMax is at most %u, the demo's text buffer\n", unsigned(kTextBufferSize));
        return 2;
    }

    Q_DlgInit();
    // The record stores the addresses of these handles and of the text buffer, not copies. They
    // must stay in place until the dialog has returned and PrintRecord has read the text.
    QVBITMAPHANDLE image = {};
    QVBITMAPHANDLE foreImage = {};
    QVBITMAPHANDLE backImage = {};
    char text[kTextBufferSize] = {};
    // Cuts a longer text to 255 characters and always leaves a terminating zero.
    std::snprintf(text, sizeof text, "%s", sampleText.c_str());
    if (withImage) {
        const bool loaded = imagePath ? LoadBmpFile(imagePath, &image) : MakeSampleImage(&image, 320, 240);
        if (!loaded) {
            std::fprintf(stderr, "qvdemo: cannot make or load the image\n");
            return 1;
        }
        QVBITMAPHANDLE* imagePointer = &image;
        // The field holds a pointer to the handle, so the pointer variable itself is copied, at
        // its full width. With --no-image this step is skipped and the field stays null.
        std::memcpy(record.data() + FindField(*dialog, "bitmap")->offset, &imagePointer, sizeof imagePointer);
    }
    if (const Field* f = FindField(*dialog, "foreBitmap")) {
        MakeSampleImage(&foreImage, 64, 64);
        QVBITMAPHANDLE* p = &foreImage;
        std::memcpy(record.data() + f->offset, &p, sizeof p);
    }
    if (const Field* f = FindField(*dialog, "backBitmap")) {
        // Unlike the other two images, this handle is passed in empty; whatever it holds after the
        // dialog is freed at the end.
        QVBITMAPHANDLE* p = &backImage;
        std::memcpy(record.data() + f->offset, &p, sizeof p);
    }
    if (const Field* f = FindField(*dialog, "text")) {
        char* p = text;
        std::memcpy(record.data() + f->offset, &p, sizeof p);
        // The buffer's size, unless --set gave a smaller textMax.
        if (!textMaxSet) WriteField(record.data(), *FindField(*dialog, "textMax"), sizeof text);
    }

    if (backImagePath) {
        // The shape dialog's background image button.
        constexpr int kBackImageButton = 6503;
        if (std::strcmp(dialog->name, "shape") != 0) {
            std::fprintf(stderr, "qvdemo: --back-image is for the shape dialog\n");
            return 2;
        }
        // Has to be set up before CallDialog, because main gets no control back until the dialog
        // has closed.
        ArmImageFileChoice(kBackImageButton, backImagePath, 300);
    }
    // The click is carried out only as part of the screenshot step below, so without a screenshot
    // path the option would have no effect.
    if (clickButton && !screenshotPath) {
        std::fprintf(stderr, "qvdemo: --click goes with --screenshot\n");
        return 2;
    }
    if (screenshotPath) ArmDialogScreenshot(screenshotPath, delayMs, clickButton);
    const int32_t status = CallDialog(dialog->name, record.data());
    PrintRecord(*dialog, record.data(), status, screenshotPath != nullptr);
    // A screenshot asked for and not saved fails the run, so that scripts
    // and users do not look for a file that is not there.
    const bool screenshotMissing = screenshotPath && !ScreenshotTaken();
    if (screenshotMissing)
        std::fprintf(stderr, "qvdemo: could not save the screenshot to %s (a relative path starts in the demo's own directory)\n",
                     screenshotPath);

    // The font the text dialog leaves in the record is the caller's.
    if (const Field* f = FindField(*dialog, "font")) {
        HFONT font = nullptr;
        std::memcpy(&font, record.data() + f->offset, sizeof font);
        // The record is printed first, so the font still shows as set in the output although the
        // handle is gone by the end of the run.
        if (font) ::DeleteObject(font);
    }
    Q_FreeBitmap(&image);
    Q_FreeBitmap(&foreImage);
    Q_FreeBitmap(&backImage);
    Q_DlgFree();
    // The dialog's own status does not affect the exit code and is found only in the JSON output;
    // of what happens after the dialog opens, only a missing screenshot makes the run fail.
    return screenshotMissing ? 1 : 0;
}
