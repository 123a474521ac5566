// The five dialogs from the keyboard alone and as assistive technology reads
// them, on either backend: Enter and Space on every colour picker open its
// chooser, Tab walks the shown controls, every mnemonic is unique and lands
// on its control, a picker disabled in any way looks disabled, and pickers,
// trees and edit boxes have names; on Win32 also at the screen's pixels per
// inch, whatever they are (run at 96, 120 and 144): no text cut without a
// way to read it, no control over another, previews that fill their areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "effect/paint_effect_dlg.h"
#include "gradient/gradient_dlg.h"
#include "qv/platform/dialog_template.h"
#include "qv/platform/font.h"
#include "qv/platform/mnemonic.h"
#include "qv/platform/system.h"
#include "scenario_support.h"
#include "shape/shape_dlg.h"
#include "text/text_dlg.h"
#include "transition/transition_dlg.h"

#if defined(QV_WIN32_BACKEND)
#include <objbase.h>

#include "qv/win32/dialog_window.h"
#endif

namespace {

using Driver = std::function<void(qv::UserRobot&)>;

enum class Dialog { Gradient, Effect, Transition, Shape, Text };

const char* NameOf(Dialog dialog) {
    switch (dialog) {
    case Dialog::Gradient: return "gradient";
    case Dialog::Effect: return "paint effect";
    case Dialog::Transition: return "transition";
    case Dialog::Shape: return "shape";
    case Dialog::Text: return "text";
    }
    return "?";
}

void QVDLG_API IgnoreHelp(uint32_t, int32_t, void*) {}

// One record of each dialog with every row shown, every picker usable (a
// wand effect, Transparent ticked, bevels and a text style that use every
// colour) and the Help button shown; no automatic preview, so that no
// animation takes the keys.
struct Records {
    qv::testing::TestBitmap image{qv::testing::BitmapSettings::Size(64, 48).Fill(0x3080C0)};
    GRADIENTPARAMS gradient{};
    PAINTEFFECTPARAMS effect{};
    TRANSITIONPARAMS transition{};
    SHAPEPARAMS shape{};
    TEXTPARAMS text{};
    char textBuffer[64] = "Sample";
    qv::testing::TestBitmap fore;

    Records() {
        EXPECT_TRUE(image.Made());
        gradient = {sizeof gradient, image.get(), 1000, 0x0000FF, 0xFF0000, 16,
                    GRF_SHOWPREVIEW | GRF_SHOWSTARTCOLOR | GRF_SHOWENDCOLOR | GRF_SHOWSTEPS | GRF_ALLCATEGORIES,
                    IgnoreHelp, nullptr};
        effect = {sizeof effect, image.get(), 2000, 8, 0, 1, 1, 0xFFFFFF, 4, 0xFF00FF,
                  PEF_SHOWPREVIEW | PEF_SHOWDELAY | PEF_SHOWGRAIN | PEF_SHOWPASSES | PEF_SHOWTRANSPARENT |
                      PEF_SHOWWAND | PEF_ALLCATEGORIES,
                  IgnoreHelp, nullptr};
        transition.structSize = sizeof transition;
        transition.bitmap = image.get();
        transition.fillStyle = 3;
        transition.backColor = 0x000080;
        transition.foreColor = 0x00FFFF;
        transition.gradientSteps = 32;
        transition.effect = 2000;
        transition.grain = 8;
        transition.passes = 1;
        transition.transparent = 1;
        transition.wandSize = 4;
        transition.wandColor = 0xFF00FF;
        transition.transparentColor = 0xFFFFFF;
        transition.flags = TRF_SHOWFORECOLOR | TRF_SHOWBACKCOLOR | TRF_SHOWDELAY | TRF_SHOWGRAIN | TRF_SHOWEFFECT |
                           TRF_SHOWPASSES | TRF_SHOWWAND | TRF_SHOWTRANSPARENT | TRF_SHOWGRADIENT | TRF_SHOWPREVIEW;
        transition.helpCallback = IgnoreHelp;
        shape.structSize = sizeof shape;
        shape.shape = 1000;
        shape.backStyle = 1;
        shape.borderStyle = 1;
        shape.borderWidth = 2;
        shape.innerStyle = 1;
        shape.innerWidth = 3;
        shape.outerStyle = 2;
        shape.outerWidth = 4;
        shape.shadowX = 5;
        shape.shadowY = -6;
        shape.flags = qv::testing::kShapeRows | SHF_SHOWPREVIEW | SHF_SHOWBACKIMAGE | SHF_ALLCATEGORIES;
        shape.helpCallback = IgnoreHelp;
        text.structSize = sizeof text;
        text.text = textBuffer;
        text.textMax = sizeof textBuffer;
        text.foreBitmap = fore.get();
        text.style = 7;
        text.flags = qv::testing::kTextRows | TXF_SHOWPREVIEW;
        text.helpCallback = IgnoreHelp;
    }
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    int32_t Run(Dialog dialog, Driver driver) {
        switch (dialog) {
        case Dialog::Gradient: return RunDialog(gradient, std::move(driver));
        case Dialog::Effect: return RunDialog(effect, std::move(driver));
        case Dialog::Transition: return RunDialog(transition, std::move(driver));
        case Dialog::Shape: return RunDialog(shape, std::move(driver));
        case Dialog::Text: return RunDialog(text, std::move(driver));
        }
        return 0;
    }
};

const Dialog kDialogs[] = {Dialog::Gradient, Dialog::Effect, Dialog::Transition, Dialog::Shape, Dialog::Text};

// Every colour picker: the label that names it (0 where it has none), the
// name a screen reader says, and the record field it edits.
struct Picker {
    Dialog dialog;
    int32_t id;
    int32_t label;
    const char* name;
    QVDLG_COLORREF (*field)(Records&);
};

#define FIELD(record, member) [](Records& r) { return r.record.member; }
const Picker kPickers[] = {
    {Dialog::Gradient, CQVGradientDlg::kStartColorPicker, CQVGradientDlg::kStartColorLabel, "Start Color:",
     FIELD(gradient, startColor)},
    {Dialog::Gradient, CQVGradientDlg::kEndColorPicker, CQVGradientDlg::kEndColorLabel, "End Color:",
     FIELD(gradient, endColor)},
    {Dialog::Effect, CQVPaintEffectDlg::kWandColorPicker, 0, "Wand color", FIELD(effect, wandColor)},
    {Dialog::Effect, CQVPaintEffectDlg::kTransparentColorPicker, 0, "Transparent color",
     FIELD(effect, transparentColor)},
    {Dialog::Transition, CQVTransitionDlg::kForeColorPicker, CQVTransitionDlg::kForeColorLabel, "ForeColor:",
     FIELD(transition, foreColor)},
    {Dialog::Transition, CQVTransitionDlg::kBackColorPicker, CQVTransitionDlg::kBackColorLabel, "BackColor:",
     FIELD(transition, backColor)},
    {Dialog::Transition, CQVTransitionDlg::kTransparentColorPicker, 0, "Transparent color",
     FIELD(transition, transparentColor)},
    {Dialog::Transition, CQVTransitionDlg::kWandColorPicker, 0, "Wand color", FIELD(transition, wandColor)},
    {Dialog::Shape, CQVShapeDlg::kForeColorPicker, CQVShapeDlg::kForeColorLabel, "ForeColor:", FIELD(shape, foreColor)},
    {Dialog::Shape, CQVShapeDlg::kBackColorPicker, CQVShapeDlg::kBackColorLabel, "BackColor:", FIELD(shape, backColor)},
    {Dialog::Shape, CQVShapeDlg::kBorderColorPicker, CQVShapeDlg::kBorderColorLabel, "BorderColor:",
     FIELD(shape, borderColor)},
    {Dialog::Shape, CQVShapeDlg::kInnerHilitePicker, CQVShapeDlg::kInnerHiliteLabel, "InnerHilite:",
     FIELD(shape, innerHiliteColor)},
    {Dialog::Shape, CQVShapeDlg::kInnerShadowPicker, CQVShapeDlg::kInnerShadowLabel, "InnerShadow:",
     FIELD(shape, innerShadowColor)},
    {Dialog::Shape, CQVShapeDlg::kOuterHilitePicker, CQVShapeDlg::kOuterHiliteLabel, "OuterHilite:",
     FIELD(shape, outerHiliteColor)},
    {Dialog::Shape, CQVShapeDlg::kOuterShadowPicker, CQVShapeDlg::kOuterShadowLabel, "OuterShadow:",
     FIELD(shape, outerShadowColor)},
    {Dialog::Shape, CQVShapeDlg::kShadowColorPicker, CQVShapeDlg::kShadowColorLabel, "Color:",
     FIELD(shape, shadowColor)},
    {Dialog::Text, CQVTextDlg::kTextColorPicker, CQVTextDlg::kTextColorLabel, "Text Color:", FIELD(text, textColor)},
    {Dialog::Text, CQVTextDlg::kBorderColorPicker, CQVTextDlg::kBorderColorLabel, "Border Color:",
     FIELD(text, borderColor)},
    {Dialog::Text, CQVTextDlg::kShadowColorPicker, CQVTextDlg::kShadowColorLabel, "Color:", FIELD(text, shadowColor)},
};
#undef FIELD

// ---- Enter and Space on a picker ---------------------------------------------------

TEST(KeyboardScenario, EnterAndSpaceOnEveryPickerOpenItsChooserAndLeaveTheDialogOpen) {
    uint32_t color = 0x102030;
    for (const Picker& picker : kPickers) {
        for (const bool space : {false, true}) {
            SCOPED_TRACE(std::string(NameOf(picker.dialog)) + " picker " + std::to_string(picker.id) +
                         (space ? " Space" : " Enter"));
            Records records;
            color += 0x010101;
            bool open = false;
            const int32_t status = records.Run(picker.dialog, [&](qv::UserRobot& user) {
                user.PickColorByKey(picker.id, space, color);
                open = !user.Ended();
                user.Click(qv::kIdOk);
            });
            EXPECT_TRUE(open) << "the key confirmed the dialog";
            EXPECT_EQ(status, 100);
            EXPECT_EQ(picker.field(records), color) << "the chooser did not open from the key";
        }
    }
}

// Enter elsewhere still confirms: on an edit box it goes to OK.
TEST(KeyboardScenario, EnterInAnEditBoxConfirmsTheDialog) {
    Records records;
    const int32_t status = records.Run(Dialog::Gradient, [](qv::UserRobot& user) {
        user.FocusItem(CQVGradientDlg::kStepsEdit);
        user.PressEnter();
    });
    EXPECT_EQ(status, 100);
}

// ---- a disabled picker looks disabled --------------------------------------------

// Pixels of the colour in the picker's window as it is painted now.
int PixelsOfColor(qv::UserRobot& user, int32_t picker, uint32_t color) {
    qv::DialogView& view = user.View();
    view.RepaintItem(picker);
    const qv::Rect window = view.GetItemWindowRect(picker);
    const qv::Rect area{0, 0, window.Width(), window.Height()};
    std::vector<uint8_t> pixels;
    qv::DrawContext* dc = view.GetItemDC(picker);
    const bool read = dc && dc->ReadImageTopDown(area, pixels);
    view.ReleaseItemDC(picker, dc);
    EXPECT_TRUE(read);
    int count = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const uint32_t pixel = pixels[i + 2] | (pixels[i + 1] << 8) | (uint32_t(pixels[i]) << 16);
        if (pixel == color) ++count;
    }
    return count;
}

// Each picker once disabled by the dialog (through its window or through the
// picker object) and once enabled, with a colour no other part of it has.
struct DisabledCase {
    const char* what;
    Dialog dialog;
    int32_t picker;
    std::function<void(Records&, bool enabled)> arrange;
};

const DisabledCase kDisabledCases[] = {
    {"transition wand picker, not a wand effect", Dialog::Transition, CQVTransitionDlg::kWandColorPicker,
     [](Records& r, bool enabled) { r.transition.effect = enabled ? 2000 : 1000; r.transition.wandColor = 0x3399CC; }},
    {"transition transparent picker, not transparent", Dialog::Transition, CQVTransitionDlg::kTransparentColorPicker,
     [](Records& r, bool enabled) { r.transition.transparent = enabled; r.transition.transparentColor = 0x3399CC; }},
    {"effect wand picker, not a wand effect", Dialog::Effect, CQVPaintEffectDlg::kWandColorPicker,
     [](Records& r, bool enabled) { r.effect.effect = enabled ? 2000 : 1000; r.effect.wandColor = 0x3399CC; }},
    {"effect transparent picker, not transparent", Dialog::Effect, CQVPaintEffectDlg::kTransparentColorPicker,
     [](Records& r, bool enabled) { r.effect.transparent = enabled; r.effect.transparentColor = 0x3399CC; }},
    {"shape inner shadow picker, a shape without inner bevel", Dialog::Shape, CQVShapeDlg::kInnerShadowPicker,
     [](Records& r, bool enabled) { r.shape.shape = enabled ? 1000 : 6001; r.shape.innerShadowColor = 0x3399CC; }},
    {"text border picker, a style without border", Dialog::Text, CQVTextDlg::kBorderColorPicker,
     [](Records& r, bool enabled) { r.text.style = enabled ? 7 : 0; r.text.borderColor = 0x3399CC; }},
};

TEST(KeyboardScenario, APickerDisabledInAnyWayShowsNoColour) {
    for (const DisabledCase& c : kDisabledCases) {
        for (const bool enabled : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (enabled ? " (enabled)" : " (disabled)"));
            Records records;
            c.arrange(records, enabled);
            int shown = -1;
            bool isEnabled = !enabled;
            records.Run(c.dialog, [&](qv::UserRobot& user) {
                isEnabled = user.View().IsItemEnabled(c.picker);
                shown = PixelsOfColor(user, c.picker, 0x3399CC);
                user.Click(qv::kIdCancel);
            });
            EXPECT_EQ(isEnabled, enabled);
            if (enabled) EXPECT_GT(shown, 20);
            else EXPECT_EQ(shown, 0);
        }
    }
}

// ---- the focus on a picker --------------------------------------------------------

// The picker's pixels as painted now (rows top-down, B, G, R, 0).
std::vector<uint8_t> PickerPixels(qv::UserRobot& user, int32_t picker) {
    qv::DialogView& view = user.View();
    view.RepaintItem(picker);
    const qv::Rect window = view.GetItemWindowRect(picker);
    std::vector<uint8_t> pixels;
    qv::DrawContext* dc = view.GetItemDC(picker);
    if (dc) dc->ReadImageTopDown(qv::Rect{0, 0, window.Width(), window.Height()}, pixels);
    view.ReleaseItemDC(picker, dc);
    return pixels;
}

double Luminance(uint8_t b, uint8_t g, uint8_t r) {
    const auto linear = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Reached with Tab, as a keyboard user reaches it, each dialog's first
// picker shows its focus in pixels of at least 3 : 1 contrast against what
// they were without it, and enough of them to be seen.
TEST(KeyboardScenario, APickersFocusIsDrawnInContrastWithItsFace) {
    for (const Dialog dialog : kDialogs) {
        const Picker* first = nullptr;
        for (const Picker& picker : kPickers)
            if (picker.dialog == dialog && !first) first = &picker;
        SCOPED_TRACE(std::string(NameOf(dialog)) + " picker " + std::to_string(first->id));
        Records records;
        std::vector<uint8_t> focused, unfocused;
        records.Run(dialog, [&](qv::UserRobot& user) {
            for (int i = 0; i < 60 && user.View().GetFocusItem() != first->id; ++i) user.PressTab();
            ASSERT_EQ(user.View().GetFocusItem(), first->id);
            focused = PickerPixels(user, first->id);
            user.PressTab();
            ASSERT_NE(user.View().GetFocusItem(), first->id);
            unfocused = PickerPixels(user, first->id);
            user.Click(qv::kIdCancel);
        });
        ASSERT_EQ(focused.size(), unfocused.size());
        int changed = 0, faint = 0;
        for (size_t i = 0; i + 3 < focused.size(); i += 4) {
            if (std::memcmp(&focused[i], &unfocused[i], 3) == 0) continue;
            ++changed;
            const double with = Luminance(focused[i], focused[i + 1], focused[i + 2]);
            const double without = Luminance(unfocused[i], unfocused[i + 1], unfocused[i + 2]);
            if (Contrast(with, without) < 3.0) ++faint;
        }
        EXPECT_GT(changed, 40) << "no focus to be seen";
        EXPECT_EQ(faint, 0) << "of " << changed << " focus pixels";
    }
}

// ---- Tab and mnemonics --------------------------------------------------------------

const qv::DialogTemplate& TemplateOf(Dialog dialog) {
    static const std::map<Dialog, int32_t> kIds = {{Dialog::Gradient, 6800}, {Dialog::Effect, 4600},
                                                   {Dialog::Transition, 12500}, {Dialog::Shape, 6500},
                                                   {Dialog::Text, 6600}};
    return *qv::FindDialogTemplate(kIds.at(dialog));
}

TEST(KeyboardScenario, TabVisitsEveryShownControlOnceInTemplateOrderAndShiftTabGoesBack) {
    for (const Dialog dialog : kDialogs) {
        SCOPED_TRACE(NameOf(dialog));
        Records records;
        std::vector<int32_t> expected, forward, backward;
        records.Run(dialog, [&](qv::UserRobot& user) {
            qv::DialogView& view = user.View();
            const qv::DialogTemplate& t = TemplateOf(dialog);
            for (size_t i = 0; i < t.controlCount; ++i) {
                const int32_t id = t.controls[i].id;
                if ((t.controls[i].style & qv::kTabStop) && view.IsItemVisible(id) && view.IsItemEnabled(id))
                    expected.push_back(id);
            }
            user.FocusItem(qv::kIdOk);
            for (size_t i = 0; i < expected.size(); ++i) {
                user.PressTab();
                forward.push_back(view.GetFocusItem());
            }
            for (size_t i = 0; i < expected.size(); ++i) {
                backward.push_back(view.GetFocusItem());
                user.PressTab(true);
            }
            user.Click(qv::kIdCancel);
        });
        ASSERT_FALSE(expected.empty());
        // From OK on, round the end back to OK.
        std::vector<int32_t> fromOk = expected;
        const auto ok = std::find(fromOk.begin(), fromOk.end(), qv::kIdOk);
        ASSERT_NE(ok, fromOk.end());
        std::rotate(fromOk.begin(), ok + 1, fromOk.end());
        EXPECT_EQ(forward, fromOk);
        std::vector<int32_t> back(fromOk.rbegin(), fromOk.rend());
        EXPECT_EQ(backward, back);
    }
}

// The marked letter in upper case, as the dialog manager compares it.
char MnemonicOf(const std::string& text) {
    return char(std::toupper(static_cast<unsigned char>(qv::MnemonicOf(text))));
}

uint32_t& FlagsOf(Records& records, Dialog dialog) {
    switch (dialog) {
    case Dialog::Gradient: return records.gradient.flags;
    case Dialog::Effect: return records.effect.flags;
    case Dialog::Transition: return records.transition.flags;
    case Dialog::Shape: return records.shape.flags;
    case Dialog::Text: break;
    }
    return records.text.flags;
}

void DropHelp(Records& r) {
    r.gradient.helpCallback = nullptr;
    r.effect.helpCallback = nullptr;
    r.transition.helpCallback = nullptr;
    r.shape.helpCallback = nullptr;
    r.text.helpCallback = nullptr;
}

// The flags that show a row, a button or the preview.
uint32_t RowFlags(Dialog dialog) {
    switch (dialog) {
    case Dialog::Gradient: return qv::testing::kGradientRows | GRF_SHOWPREVIEW;
    case Dialog::Effect: return qv::testing::kEffectRows | PEF_SHOWPREVIEW;
    case Dialog::Transition: return qv::testing::kTransitionRows | TRF_SHOWPREVIEW;
    case Dialog::Shape: return qv::testing::kShapeRows | SHF_SHOWPREVIEW | SHF_SHOWBACKIMAGE;
    case Dialog::Text: return qv::testing::kTextRows | TXF_SHOWPREVIEW;
    }
    return 0;
}

// The controls that the mnemonic of each letter reaches: shown labels,
// group boxes and buttons marking it.
std::map<char, std::vector<int32_t>> ShownMnemonics(qv::UserRobot& user, Dialog dialog) {
    std::map<char, std::vector<int32_t>> owners;
    const qv::DialogTemplate& t = TemplateOf(dialog);
    for (size_t i = 0; i < t.controlCount; ++i) {
        const qv::ControlKind kind = t.controls[i].kind;
        const int32_t id = t.controls[i].id;
        if (kind == qv::ControlKind::Edit || kind == qv::ControlKind::ComboBoxList ||
            kind == qv::ControlKind::TreeView || !user.View().IsItemVisible(id))
            continue;  // an edit's or a list's text is no label
        if (const char letter = MnemonicOf(user.View().GetItemText(id))) owners[letter].push_back(id);
    }
    return owners;
}

// Everything shown, each row or button left out in turn, none shown, and
// the Help button left out: the mnemonics of what is shown are unique in
// each.
TEST(KeyboardScenario, EveryMnemonicIsUniqueWithinItsDialogForEachCombinationOfRowsAndButtons) {
    for (const Dialog dialog : kDialogs) {
        std::vector<std::pair<std::string, std::function<void(Records&)>>> combinations = {
            {"everything", [](Records&) {}},
            {"no rows", [dialog](Records& r) { FlagsOf(r, dialog) &= ~RowFlags(dialog); }},
            {"no Help", [](Records& r) { DropHelp(r); }},
        };
        for (uint32_t bit = 1; bit; bit <<= 1)
            if (RowFlags(dialog) & bit)
                combinations.push_back({"without flag " + std::to_string(bit),
                                        [dialog, bit](Records& r) { FlagsOf(r, dialog) &= ~bit; }});
        for (const auto& [what, arrange] : combinations) {
            SCOPED_TRACE(std::string(NameOf(dialog)) + ", " + what);
            Records records;
            arrange(records);
            std::map<char, std::vector<int32_t>> owners;
            records.Run(dialog, [&](qv::UserRobot& user) {
                owners = ShownMnemonics(user, dialog);
                user.Click(qv::kIdCancel);
            });
            EXPECT_GE(owners.size(), 1u);
            for (const auto& [letter, ids] : owners) {
                std::string list;
                for (int32_t id : ids) list += " " + std::to_string(id);
                EXPECT_EQ(ids.size(), 1u) << "'" << letter << "' marks" << list;
            }
        }
    }
}

// Each label's mnemonic gives the focus to the control it names.
struct LabelledControl {
    Dialog dialog;
    int32_t label;
    int32_t control;
};

const LabelledControl kLabelled[] = {
    {Dialog::Gradient, 6804, 6803}, {Dialog::Gradient, 6805, 6806}, {Dialog::Gradient, 6807, 6808},
    {Dialog::Gradient, 6809, 6810},
    {Dialog::Effect, 4604, 4603},   {Dialog::Effect, 4605, 4606},   {Dialog::Effect, 4608, 4609},
    {Dialog::Effect, 4611, 4612},   {Dialog::Effect, 4614, 4615},
    {Dialog::Transition, 12525, 12504}, {Dialog::Transition, 12505, 12506}, {Dialog::Transition, 12507, 12508},
    {Dialog::Transition, 12509, 12510}, {Dialog::Transition, 12518, 12519}, {Dialog::Transition, 12512, 12513},
    {Dialog::Transition, 12521, 12522},
    {Dialog::Shape, 6502, 6501}, {Dialog::Shape, 6504, 6505}, {Dialog::Shape, 6508, 6509}, {Dialog::Shape, 6510, 6511},
    {Dialog::Shape, 6512, 6513}, {Dialog::Shape, 6514, 6515}, {Dialog::Shape, 6518, 6519}, {Dialog::Shape, 6516, 6517},
    {Dialog::Shape, 6520, 6521}, {Dialog::Shape, 6522, 6523}, {Dialog::Shape, 6526, 6527}, {Dialog::Shape, 6524, 6525},
    {Dialog::Shape, 6528, 6529}, {Dialog::Shape, 6530, 6531}, {Dialog::Shape, 6534, 6535}, {Dialog::Shape, 6532, 6533},
    {Dialog::Shape, 6537, 6538}, {Dialog::Shape, 6539, 6541}, {Dialog::Shape, 6540, 6542},
    {Dialog::Text, 6603, 6604}, {Dialog::Text, 6605, 6606}, {Dialog::Text, 6607, 6608}, {Dialog::Text, 6609, 6610},
    {Dialog::Text, 6611, 6612}, {Dialog::Text, 6615, 6616}, {Dialog::Text, 6621, 6622}, {Dialog::Text, 6623, 6625},
    {Dialog::Text, 6624, 6626},
};

TEST(KeyboardScenario, EveryLabelsMnemonicGivesTheFocusToItsControl) {
    for (const Dialog dialog : kDialogs) {
        SCOPED_TRACE(NameOf(dialog));
        Records records;
        records.Run(dialog, [&](qv::UserRobot& user) {
            for (const LabelledControl& row : kLabelled) {
                if (row.dialog != dialog) continue;
                const char letter = MnemonicOf(user.View().GetItemText(row.label));
                ASSERT_NE(letter, 0) << "label " << row.label << " has no mnemonic";
                user.FocusItem(qv::kIdOk);
                user.PressMnemonic(letter);
                EXPECT_EQ(user.View().GetFocusItem(), row.control) << "Alt+" << letter << " of label " << row.label;
            }
            user.Click(qv::kIdCancel);
        });
    }
}

// A check box's mnemonic ticks or clears it, and gives it the focus.
TEST(KeyboardScenario, ACheckBoxsMnemonicTogglesIt) {
    const struct {
        Dialog dialog;
        int32_t check;
    } kChecks[] = {{Dialog::Effect, CQVPaintEffectDlg::kTransparentCheck},
                   {Dialog::Transition, CQVTransitionDlg::kTransparentCheck},
                   {Dialog::Text, CQVTextDlg::kWordWrapCheck},
                   {Dialog::Text, CQVTextDlg::kUseForeImageCheck}};
    for (const auto& row : kChecks) {
        SCOPED_TRACE(std::string(NameOf(row.dialog)) + " check box " + std::to_string(row.check));
        Records records;
        records.Run(row.dialog, [&](qv::UserRobot& user) {
            const char letter = MnemonicOf(user.View().GetItemText(row.check));
            ASSERT_NE(letter, 0);
            const bool before = user.View().GetCheck(row.check);
            user.FocusItem(qv::kIdOk);
            user.PressMnemonic(letter);
            EXPECT_NE(user.View().GetCheck(row.check), before);
            EXPECT_EQ(user.View().GetFocusItem(), row.check);
            user.Click(qv::kIdCancel);
        });
    }
}

// ---- keys during an animation -------------------------------------------------------

// The two animated previews, made long enough to be cut short (a wand
// effect of grain 1 in three passes).
struct Animated {
    Dialog dialog;
    int32_t previewButton;
};
const Animated kAnimated[] = {{Dialog::Effect, CQVPaintEffectDlg::kPreviewButton},
                              {Dialog::Transition, CQVTransitionDlg::kPreviewButton}};

void MakeLong(Records& r) {
    r.effect.grain = 1;
    r.effect.passes = 3;
    r.transition.grain = 1;
    r.transition.passes = 3;
}

// Queue pumps while the preview plays, after the queued keys.
int PumpsOfPreview(qv::UserRobot& user, int32_t previewButton, const std::function<void()>& keys) {
    const int before = user.View().PumpCount();
    keys();
    user.Click(previewButton);
    return user.View().PumpCount() - before;
}

// An animation moves the focus to OK: Enter there acts as OK does (the
// animation stops, then the dialog confirms); Tab moves the focus to
// Cancel, where Enter only stops the animation.
TEST(KeyboardScenario, DuringAnAnimationEnterOnOkConfirmsAndTabMovesToCancel) {
    for (const Animated& animated : kAnimated) {
        SCOPED_TRACE(NameOf(animated.dialog));
        int full = 0;
        {
            Records records;
            MakeLong(records);
            records.Run(animated.dialog, [&](qv::UserRobot& user) {
                full = PumpsOfPreview(user, animated.previewButton, [] {});
                user.Click(qv::kIdCancel);
            });
        }
        ASSERT_GE(full, 9) << "the whole animation has several steps per pass";

        Records confirmed;
        MakeLong(confirmed);
        int pumps = -1;
        const int32_t status = confirmed.Run(animated.dialog, [&](qv::UserRobot& user) {
            pumps = PumpsOfPreview(user, animated.previewButton, [&] { user.PostEnter(); });
            user.Wait(100);
        });
        EXPECT_EQ(status, 100);
        EXPECT_GE(pumps, 1);
        EXPECT_LT(pumps, full / 3) << "Enter did not stop the animation (" << full << " pumps for all of it)";

        Records stopped;
        MakeLong(stopped);
        bool ended = true;
        pumps = -1;
        stopped.Run(animated.dialog, [&](qv::UserRobot& user) {
            pumps = PumpsOfPreview(user, animated.previewButton, [&] {
                user.PostTab();
                user.PostEnter();
            });
            user.Wait(100);
            ended = user.Ended();
            user.Click(qv::kIdCancel);
        });
        EXPECT_FALSE(ended) << "Enter went to OK, not to Cancel";
        EXPECT_GE(pumps, 1);
        EXPECT_LT(pumps, full / 3) << "Enter on Cancel did not stop the animation";
    }
}

// ---- names for assistive technology ---------------------------------------------

std::string ColorWords(uint32_t color) {
    return "red " + std::to_string(color & 0xFF) + ", green " + std::to_string((color >> 8) & 0xFF) + ", blue " +
           std::to_string((color >> 16) & 0xFF);
}

#if defined(QV_WIN32_BACKEND)
// A screen reader's objects come through COM.
struct ComForTheTest {
    ComForTheTest() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComForTheTest() { ::CoUninitialize(); }
};
#else
struct ComForTheTest {};
#endif

// Every picker answers WM_GETTEXT and the accessibility name with its
// label's text, or its own name where it has no label, and says its colour
// as its value, also after a new one is picked.
TEST(AccessibilityScenario, EveryPickerHasANameAndSaysItsColour) {
    const ComForTheTest com;
    for (const Dialog dialog : kDialogs) {
        SCOPED_TRACE(NameOf(dialog));
        Records records;
        records.Run(dialog, [&](qv::UserRobot& user) {
            uint32_t picked = 0x0A141E;
            for (const Picker& picker : kPickers) {
                if (picker.dialog != dialog) continue;
                SCOPED_TRACE(picker.id);
                EXPECT_EQ(user.View().GetItemText(picker.id), picker.name);
                EXPECT_EQ(user.AccessibleName(picker.id), picker.name);
                EXPECT_EQ(user.AccessibleValue(picker.id), ColorWords(picker.field(records)));
                picked += 0x030201;
                user.PickColor(picker.id, picked);
                EXPECT_EQ(user.AccessibleValue(picker.id), ColorWords(picked));
            }
            user.Click(qv::kIdCancel);
        });
    }
}

// Trees take their labels' texts instead of the template's placeholder;
// the paint effect dialog's edit boxes are named after the labels before
// them.
TEST(AccessibilityScenario, TreesAndTheEffectDialogsEditBoxesAreNamedAfterTheirLabels) {
    const ComForTheTest com;
    const struct {
        Dialog dialog;
        int32_t control;
        const char* name;
    } kNamed[] = {
        {Dialog::Gradient, CQVGradientDlg::kStyleTree, "Gradient Style:"},
        {Dialog::Effect, CQVPaintEffectDlg::kEffectTree, "Effect Style:"},
        {Dialog::Shape, CQVShapeDlg::kShapeTree, "Shape Style:"},
        {Dialog::Effect, CQVPaintEffectDlg::kDelayEdit, "Delay:"},
        {Dialog::Effect, CQVPaintEffectDlg::kGrainEdit, "Grain:"},
        {Dialog::Effect, CQVPaintEffectDlg::kPassesEdit, "Passes:"},
        {Dialog::Effect, CQVPaintEffectDlg::kWandEdit, "Wand:"},
    };
    for (const auto& row : kNamed) {
        SCOPED_TRACE(std::string(NameOf(row.dialog)) + " control " + std::to_string(row.control));
        Records records;
        std::string name;
        records.Run(row.dialog, [&](qv::UserRobot& user) {
            name = user.AccessibleName(row.control);
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(name, row.name);
    }
}

// ---- texts that do not fit ------------------------------------------------------------

#if defined(QV_WIN32_BACKEND)
// How wide a text is in a control's font.
int TextWidth(HWND control, const std::string& text) {
    HDC dc = ::GetDC(control);
    HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return size.cx;
}

// The open part of every drop-down list is wide enough for each entry (its
// frame and scroll bar besides), also where the closed field cuts it.
TEST(TextFitScenario, EveryDropDownListOpensWideEnoughForEachEntry) {
    int wider = 0;
    for (const Dialog dialog : kDialogs) {
        SCOPED_TRACE(NameOf(dialog));
        Records records;
        records.Run(dialog, [&](qv::UserRobot& user) {
            const qv::DialogTemplate& t = TemplateOf(dialog);
            for (size_t i = 0; i < t.controlCount; ++i) {
                if (t.controls[i].kind != qv::ControlKind::ComboBoxList) continue;
                const int32_t id = t.controls[i].id;
                HWND list = qv::win32::ItemWindow(user.View(), id);
                const int open = int(::SendMessageA(list, CB_GETDROPPEDWIDTH, 0, 0));
                RECT field{};
                ::GetWindowRect(list, &field);
                const int room = open - 2 * ::GetSystemMetrics(SM_CXEDGE) - ::GetSystemMetrics(SM_CXVSCROLL);
                for (int32_t entry = 0; entry < int32_t(user.View().ListGetCount(id)); ++entry) {
                    const std::string text = user.View().ListGetEntryText(id, entry);
                    const int width = TextWidth(list, text);
                    EXPECT_LE(width, room) << "list " << id << " entry \"" << text << "\"";
                    if (width > field.right - field.left - ::GetSystemMetrics(SM_CXVSCROLL)) ++wider;
                }
            }
            user.Click(qv::kIdCancel);
        });
    }
    EXPECT_GE(wider, 1) << "no entry is wider than its field: the check above proves nothing";
}

// The items of the gradient tree and of the paint effect tree's first
// category (scrolling through all 2034 items would take long), asked for their
// info tips as the tree asks its parent: the whole text where the item is
// cut at the tree's edge, nothing where it fits.
TEST(TextFitScenario, TreeItemsCutAtTheEdgeGiveTheirWholeTextAsInfoTip) {
    int fittingInAll = 0;
    struct TreeCase {
        Dialog dialog;
        int32_t tree;
        int categories;
    };
    for (const auto& [dialog, treeId, categories] : {TreeCase{Dialog::Gradient, CQVGradientDlg::kStyleTree, 100},
                                                     TreeCase{Dialog::Effect, CQVPaintEffectDlg::kEffectTree, 1}}) {
        SCOPED_TRACE(NameOf(dialog));
        Records records;
        int cut = 0, fitting = 0;
        records.Run(dialog, [&](qv::UserRobot& user) {
            HWND tree = qv::win32::ItemWindow(user.View(), treeId);
            ASSERT_TRUE(::GetWindowLongA(tree, GWL_STYLE) & TVS_INFOTIP);
            RECT client{};
            ::GetClientRect(tree, &client);
            int walked = 0;
            for (HTREEITEM category = TreeView_GetRoot(tree); category && walked++ < categories;
                 category = TreeView_GetNextSibling(tree, category)) {
                TreeView_Expand(tree, category, TVE_EXPAND);
                for (HTREEITEM item = TreeView_GetChild(tree, category); item; item = TreeView_GetNextSibling(tree, item)) {
                    TreeView_EnsureVisible(tree, item);
                    RECT rect{};
                    std::memcpy(&rect, &item, sizeof item);  // TVM_GETITEMRECT's item goes in the rectangle
                    ASSERT_TRUE(::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
                    char text[256] = {};
                    TVITEMA query{};
                    query.mask = TVIF_TEXT;
                    query.hItem = item;
                    query.pszText = text;
                    query.cchTextMax = sizeof text;
                    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
                    char tip[256] = "?";
                    NMTVGETINFOTIPA request{};
                    request.hdr.hwndFrom = tree;
                    request.hdr.idFrom = UINT_PTR(treeId);
                    request.hdr.code = TVN_GETINFOTIPA;
                    request.pszText = tip;
                    request.cchTextMax = sizeof tip;
                    request.hItem = item;
                    ::SendMessageA(::GetParent(tree), WM_NOTIFY, WPARAM(treeId), reinterpret_cast<LPARAM>(&request));
                    const bool fits = rect.right <= client.right;
                    EXPECT_EQ(std::string(tip), fits ? std::string() : std::string(text)) << text;
                    ++(fits ? fitting : cut);
                }
            }
            user.Click(qv::kIdCancel);
        });
        EXPECT_GE(cut, 1);
        fittingInAll += fitting;
    }
    EXPECT_GE(fittingInAll, 1);
}

// ---- at the screen's pixels per inch -----------------------------------------------------

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// A run at another setting names it in QV_PIXELS_PER_INCH: the prefix must
// give it, or the checks below would check 96 again.
TEST(DpiScenario, TheScreenHasThePixelsPerInchTheRunAsksFor) {
    const char* asked = std::getenv("QV_PIXELS_PER_INCH");
    EXPECT_EQ(qv::ScreenPixelsPerInch(), asked ? std::atoi(asked) : 96);
}

// Every shown label, check box and button shows its whole text, and no two
// shown controls lie over each other (a group box holds the controls inside
// it; the preview lies over nothing else).
TEST(DpiScenario, EveryShownTextIsWholeAndNoControlLiesOverAnother) {
    const int32_t pixelsPerInch = qv::ScreenPixelsPerInch();
    SCOPED_TRACE(std::to_string(pixelsPerInch) + " pixels per inch");
    for (const Dialog dialog : kDialogs) {
        SCOPED_TRACE(NameOf(dialog));
        Records records;
        records.Run(dialog, [&](qv::UserRobot& user) {
            const qv::DialogTemplate& t = TemplateOf(dialog);
            struct Shown {
                int32_t id;
                qv::ControlKind kind;
                RECT rect;
            };
            std::vector<Shown> shown;
            for (size_t i = 0; i < t.controlCount; ++i) {
                HWND item = qv::win32::ItemWindow(user.View(), t.controls[i].id);
                if (!item || !::IsWindowVisible(item)) continue;
                Shown control{t.controls[i].id, t.controls[i].kind, {}};
                ::GetWindowRect(item, &control.rect);
                shown.push_back(control);
                const bool labelled = control.kind == qv::ControlKind::Static ||
                                      control.kind == qv::ControlKind::CheckBox ||
                                      control.kind == qv::ControlKind::PushButton ||
                                      control.kind == qv::ControlKind::DefPushButton;
                const std::string text = user.View().GetItemText(control.id);
                if (!labelled || text.empty()) continue;
                RECT client{};
                ::GetClientRect(item, &client);
                int room = client.right;
                if (control.kind == qv::ControlKind::CheckBox) room -= ::GetSystemMetrics(SM_CXMENUCHECK) + 2;
                if (control.kind != qv::ControlKind::Static) room -= 2 * ::GetSystemMetrics(SM_CXEDGE);
                HDC dc = ::GetDC(item);
                HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(item, WM_GETFONT, 0, 0)));
                RECT needed{0, 0, 0, 0};
                ::DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE);
                ::SelectObject(dc, previous);
                ::ReleaseDC(item, dc);
                EXPECT_LE(needed.right, room) << "control " << control.id << " \"" << text << "\" is cut";
                EXPECT_LE(needed.bottom, client.bottom) << "control " << control.id << " \"" << text << "\" is cut";
            }
            for (size_t a = 0; a < shown.size(); ++a)
                for (size_t b = a + 1; b < shown.size(); ++b) {
                    const bool group = shown[a].kind == qv::ControlKind::GroupBox || shown[b].kind == qv::ControlKind::GroupBox;
                    if (group && (Inside(shown[a].rect, shown[b].rect) || Inside(shown[b].rect, shown[a].rect))) continue;
                    EXPECT_FALSE(Overlap(shown[a].rect, shown[b].rect))
                        << "controls " << shown[a].id << " and " << shown[b].id << " lie over each other";
                }
            user.Click(qv::kIdCancel);
        });
    }
}

// A picker's frame and focus rectangle are as many pixels wide as the
// setting's lines (one up to 143 pixels per inch, two from 144), read along
// the middle row from the left edge.
TEST(DpiScenario, APickersFrameAndFocusGrowWithThePixelsPerInch) {
    const int32_t pixelsPerInch = qv::ScreenPixelsPerInch();
    const int line = std::max(1, (pixelsPerInch + 48) / 96);
    Records records;
    std::vector<uint8_t> focused, unfocused;
    int width = 0, height = 0;
    records.Run(Dialog::Gradient, [&](qv::UserRobot& user) {
        const int32_t picker = CQVGradientDlg::kStartColorPicker;
        const qv::Rect window = user.View().GetItemWindowRect(picker);
        width = window.Width();
        height = window.Height();
        for (int i = 0; i < 20 && user.View().GetFocusItem() != picker; ++i) user.PressTab();
        focused = PickerPixels(user, picker);
        user.PressTab();
        unfocused = PickerPixels(user, picker);
        user.Click(qv::kIdCancel);
    });
    ASSERT_EQ(focused.size(), size_t(width) * height * 4);
    ASSERT_EQ(unfocused.size(), focused.size());
    const size_t row = size_t(height / 2) * size_t(width) * 4;
    const auto pixel = [](const std::vector<uint8_t>& p, size_t at) { return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16); };
    const uint32_t frame = pixel(unfocused, row);
    int frameWidth = 0;
    while (frameWidth < width && uint32_t(pixel(unfocused, row + size_t(frameWidth) * 4)) == frame) ++frameWidth;
    EXPECT_EQ(frameWidth, line);
    // The dotted rectangle inverts every other pixel of a line: the middle
    // row crosses each of its vertical lines in a pixel or in a gap, so the
    // row below it is read as well.
    int columns = 0, firstChanged = -1;
    for (int x = 0; x < width / 2; ++x) {
        bool any = false;
        for (int dy = 0; dy < 2; ++dy) {
            const size_t at = size_t(height / 2 + dy) * size_t(width) * 4 + size_t(x) * 4;
            if (pixel(focused, at) != pixel(unfocused, at)) any = true;
        }
        if (!any) continue;
        ++columns;
        if (firstChanged < 0) firstChanged = x;
    }
    EXPECT_EQ(columns, line) << "focus columns in the left half";
    EXPECT_GE(firstChanged, line) << "the focus lies inside the frame";
}

// An image as large as the paint effect preview is at 96 pixels per inch
// fills the preview at any setting, and the default sample font is as many
// points at any setting.
TEST(DpiScenario, PreviewsFillTheirAreasAtAnyPixelsPerInch) {
    const int32_t pixelsPerInch = qv::ScreenPixelsPerInch();
    SCOPED_TRACE(std::to_string(pixelsPerInch) + " pixels per inch");
    {
        // The viewer's size at this setting gives the image's size at 96.
        RECT viewer{};
        {
            Records probe;
            probe.Run(Dialog::Effect, [&](qv::UserRobot& user) {
                ::GetClientRect(qv::win32::ItemWindow(user.View(), CQVPaintEffectDlg::kPreviewArea), &viewer);
                user.Click(qv::kIdCancel);
            });
        }
        ASSERT_GT(viewer.right, 0);
        Records records;
        ASSERT_EQ(records.image.Allocate(qv::testing::BitmapSettings::Size(viewer.right * 96 / pixelsPerInch,
                                                                      viewer.bottom * 96 / pixelsPerInch)
                                             .Fill(0x3080C0)),
                  QV_SUCCESS);
        int hatched = -1;
        records.Run(Dialog::Effect, [&](qv::UserRobot& user) {
            const std::vector<uint8_t> pixels = PickerPixels(user, CQVPaintEffectDlg::kPreviewArea);
            hatched = 0;
            for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
                const uint32_t pixel = pixels[i + 2] | (pixels[i + 1] << 8) | (uint32_t(pixels[i]) << 16);
                if (pixel != 0x3080C0) ++hatched;
            }
            user.Click(qv::kIdCancel);
        });
        // Rounding pixels at the sides at most (the window read is a little
        // larger than its client area, by the viewer's edge).
        EXPECT_LE(hatched, 4 * (viewer.right + viewer.bottom)) << "of " << viewer.right * viewer.bottom;
    }
    {
        Records records;
        records.Run(Dialog::Text, [&](qv::UserRobot& user) { user.Click(qv::kIdOk); });
        qv::LogFont font{};
        ASSERT_TRUE(records.text.font && qv::GetFontDescription(records.text.font, font));
        EXPECT_EQ(font.height, -(12 * pixelsPerInch + 48) / 96);
        qv::DeleteFontObject(records.text.font);
    }
}
#endif

}  // namespace
