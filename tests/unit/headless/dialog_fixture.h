// A test dialog for the headless backend: a template with one control of
// each kind the dialogs use, and a controller that logs every message it is
// given and lets a test react to them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "qv/headless/headless.h"
#include "qv/platform/dialog.h"
#include "qv/platform/robot.h"

namespace headless_test {

enum : int32_t {
    kLabel = 100,
    kTextEdit = 101,
    kNumberEdit = 102,
    kTree = 103,
    kPreview = 104,     // owner-drawn, disabled, visible
    kPicker = 105,      // owner-drawn, hidden
    kCheck = 106,
    kApply = 107,
    kDisabledButton = 108,
    kScrollBar = 109,
    kPlaceholder = 110,  // a static that a child window takes the place of
};

inline const qv::ControlTemplate kControls[] = {
    {kLabel, qv::ControlKind::Static, "&Label:", 3, 4, 40, 9, qv::kVisible | qv::kGroup},
    {kTextEdit, qv::ControlKind::Edit, "abc", 50, 4, 40, 12, qv::kVisible | qv::kTabStop | qv::kBorder},
    {kNumberEdit, qv::ControlKind::Edit, "", 50, 20, 40, 12, qv::kVisible | qv::kTabStop | qv::kNumber},
    {kTree, qv::ControlKind::TreeView, "Tree1", 2, 40, 100, 60, qv::kVisible | qv::kTabStop | qv::kTreeStandard},
    {kPreview, qv::ControlKind::OwnerDrawButton, "", 110, 4, 60, 40, qv::kVisible | qv::kDisabled},
    {kPicker, qv::ControlKind::OwnerDrawButton, "", 110, 50, 30, 14, qv::kTabStop},
    {kCheck, qv::ControlKind::CheckBox, "Check", 110, 70, 50, 10, qv::kVisible | qv::kTabStop},
    {kApply, qv::ControlKind::PushButton, "Apply", 110, 85, 50, 14, qv::kVisible | qv::kTabStop},
    {kDisabledButton, qv::ControlKind::PushButton, "Off", 110, 100, 50, 14,
     qv::kVisible | qv::kTabStop | qv::kDisabled},
    {qv::kIdOk, qv::ControlKind::DefPushButton, "OK", 170, 85, 50, 14, qv::kVisible | qv::kTabStop},
    {qv::kIdCancel, qv::ControlKind::PushButton, "Cancel", 170, 100, 50, 14, qv::kVisible | qv::kTabStop},
    {qv::kIdHelp, qv::ControlKind::PushButton, "&Help", 170, 115, 50, 14, qv::kTabStop},
    {kScrollBar, qv::ControlKind::ScrollBarHorz, "", 2, 105, 100, 10, qv::kVisible},
    {kPlaceholder, qv::ControlKind::Static, "Area", 2, 118, 60, 14, qv::kVisible | qv::kSunken},
};

inline const qv::DialogTemplate kTemplate = {
    900, "Headless test", 230, 135, "MS Sans Serif", 8, qv::kDialogCaption | qv::kDialogSysMenu,
    kControls, std::size(kControls)};

// One line per message: "change 101", "killfocus 101", "clicked 107",
// "selchanged 103", "draw 104", "timer 7", "show", "scroll 109 4 300",
// "message 0x401".
inline std::string Describe(const qv::DialogMessage& m) {
    const std::string control = std::to_string(m.control);
    switch (m.message) {
    case qv::Msg::Command:
        switch (m.code) {
        case qv::Notify::EditChange: return "change " + control;
        case qv::Notify::EditKillFocus: return "killfocus " + control;
        case qv::Notify::ButtonClicked: return "clicked " + control;
        default: return "command " + control + " " + std::to_string(m.code);
        }
    case qv::Msg::Notify:
        return (m.code == qv::Notify::TreeSelChangedA ? "selchanged " : "notify ") + control;
    case qv::Msg::DrawItem: return "draw " + control;
    case qv::Msg::Timer: return "timer " + control;
    case qv::Msg::ShowWindow: return "show";
    case qv::Msg::HScroll:
        return "scroll " + control + " " + std::to_string(m.code) + " " + std::to_string((m.wParam >> 16) & 0xFFFF);
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "message 0x%x", m.message);
        return text;
    }
    }
}

class LoggingController : public qv::DialogController {
public:
    std::vector<std::string> log;
    qv::DialogView* view = nullptr;
    std::function<bool(qv::DialogView&)> onInit;  // returns OnInitDialog's result
    std::function<void(const qv::DialogMessage&)> onMessage;
    bool okAndCancelEnd = true;  // OK and Cancel end the dialog with their identifier
    intptr_t messageResult = 0;  // what OnMessage returns

    void AttachView(qv::DialogView* attached) override {
        view = attached;
        log.push_back(attached ? "attach" : "detach");
    }
    bool OnInitDialog() override {
        log.push_back("init");
        return onInit ? onInit(*view) : true;
    }
    intptr_t OnMessage(const qv::DialogMessage& message) override {
        log.push_back(Describe(message));
        if (onMessage) onMessage(message);
        const bool endButton = message.control == qv::kIdOk || message.control == qv::kIdCancel;
        if (okAndCancelEnd && message.message == qv::Msg::Command &&
            message.code == qv::Notify::ButtonClicked && endButton)
            view->EndDialog(message.control);
        return messageResult;
    }

    // The log from the first entry equal to start on (all of it if absent).
    std::vector<std::string> LogFrom(const std::string& start) const {
        auto it = std::find(log.begin(), log.end(), start);
        return {it == log.end() ? log.begin() : it, log.end()};
    }
    void ClearLog() { log.clear(); }
};

// Runs the test dialog with a driver that acts as the user.
inline int32_t RunWith(LoggingController& controller, std::function<void(qv::UserRobot&)> driver,
                       const qv::DialogTemplate& dialogTemplate = kTemplate) {
    qv::SetModalDriver(std::move(driver));
    return qv::RunModalDialog(dialogTemplate, nullptr, controller);
}

class DialogTest : public ::testing::Test {
protected:
    // The expectations of these tests are worked out for base units 6 x 13.
    void SetUp() override { qv::headless::SetDialogBaseUnits(6, 13); }
    void TearDown() override {
        qv::SetModalDriver(nullptr);
        qv::headless::SetDialogBaseUnits(qv::kTemplateFontBaseUnitX, qv::kTemplateFontBaseUnitY);
    }
    LoggingController controller;
};

using Log = std::vector<std::string>;

}  // namespace headless_test
