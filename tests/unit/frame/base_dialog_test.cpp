// The base dialog class: initialisation order, OK and Cancel, the help
// button and context help, message-map routing, and the string service.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "qv/framework/base_dialog.h"
#include "qv/platform/robot.h"

namespace {

constexpr int32_t kTemplateId = 701;
constexpr int32_t kApply = 100;

const qv::ControlTemplate kControls[] = {
    {1, qv::ControlKind::DefPushButton, "OK", 10, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {2, qv::ControlKind::PushButton, "Cancel", 70, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {9, qv::ControlKind::PushButton, "&Help", 130, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {kApply, qv::ControlKind::PushButton, "Apply", 190, 10, 50, 14, qv::kVisible | qv::kTabStop},
};
const qv::DialogTemplate kTemplate = {kTemplateId, "Base", 250, 40, "MS Sans Serif", 8,
                                      qv::kDialogCaption, kControls, std::size(kControls)};
const qv::DialogTemplate* const kTemplates[] = {&kTemplate};
const qv::TemplateModule kModule = {"base_dialog_tests", nullptr, kTemplates, 1};

struct HelpCall {
    uint32_t kind;
    int32_t control;
    void* userData;
};
std::vector<HelpCall> gHelpCalls;
void QVDLG_API RecordHelp(uint32_t kind, int32_t control, void* userData) {
    gHelpCalls.push_back({kind, control, userData});
}

class CQVProbeDlg : public CQVBaseDialog {
public:
    CQVProbeDlg() : CQVBaseDialog(kTemplateId, nullptr, 10) {}
    std::vector<std::string> log;

    void DoDataExchange() override { log.push_back("exchange"); }
    void SetDialogStrings() override {
        CQVBaseDialog::SetDialogStrings();
        log.push_back("strings");
        View().SetItemText(kIdOkForTest, GetDlgString(0));
    }
    intptr_t OnApply(const qv::DialogMessage&) {
        log.push_back("apply");
        return 0;
    }
    static constexpr int32_t kIdOkForTest = 1;

    QV_DECLARE_MESSAGE_MAP()
};

QV_DEFINE_MESSAGE_MAP(CQVProbeDlg, CQVBaseDialog,
                      qv::OnCommand(qv::Notify::ButtonClicked, kApply, &CQVProbeDlg::OnApply))

class BaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        gHelpCalls.clear();
        qv::RegisterTemplateModule(&kModule);
    }
    void TearDown() override {
        qv::SetModalDriver(nullptr);
        qv::UnregisterTemplateModule(&kModule);
    }
};

TEST_F(BaseDialogTest, InitRunsDataExchangeThenStringsAndOkEndsWithOne) {
    CQVProbeDlg dialog;
    std::string okText;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        okText = user.View().GetItemText(1);
        user.Click(kApply);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(okText, "OK");
    const std::vector<std::string> expected = {"exchange", "strings", "apply"};
    EXPECT_EQ(dialog.log, expected);
}

TEST_F(BaseDialogTest, CancelEndsWithTwo) {
    CQVProbeDlg dialog;
    qv::SetModalDriver([](qv::UserRobot& user) { user.Click(qv::kIdCancel); });
    EXPECT_EQ(dialog.DoModal(), 2);
}

TEST_F(BaseDialogTest, HelpButtonAndContextHelpCallTheCallbackWithKindControlAndUserData) {
    CQVProbeDlg dialog;
    int userData = 0;
    dialog.SetHelpCallback(RecordHelp);
    dialog.SetHelpCallBackUserData(&userData);
    qv::SetModalDriver([](qv::UserRobot& user) {
        user.Click(qv::kIdHelp);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), 2);

    // Context help on a control (F1 or the title-bar button) arrives as a help message.
    qv::DialogMessage contextHelp;
    contextHelp.message = qv::Msg::Help;
    contextHelp.control = kApply;
    static_cast<qv::DialogController&>(dialog).OnMessage(contextHelp);

    ASSERT_EQ(gHelpCalls.size(), 2u);
    EXPECT_EQ(gHelpCalls[0].kind, 10u);
    EXPECT_EQ(gHelpCalls[0].control, qv::kIdHelp);
    EXPECT_EQ(gHelpCalls[0].userData, &userData);
    EXPECT_EQ(gHelpCalls[1].kind, 10u);
    EXPECT_EQ(gHelpCalls[1].control, kApply);
    EXPECT_EQ(gHelpCalls[1].userData, &userData);
}

TEST_F(BaseDialogTest, HelpWithoutCallbackDoesNothing) {
    CQVProbeDlg dialog;
    qv::SetModalDriver([](qv::UserRobot& user) {
        user.Click(qv::kIdHelp);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(gHelpCalls.empty());
}

TEST(StringServiceTest, KnownIdentifiersHaveTextsAndUnknownOnesAreEmpty) {
    EXPECT_EQ(CQVBaseDialog::GetDlgString(0), "OK");
    EXPECT_EQ(CQVBaseDialog::GetDlgString(1), "Cancel");
    EXPECT_EQ(CQVBaseDialog::GetDlgString(2), "&Help");
    for (uint32_t caption : {3648u, 1585u, 3628u, 1441u, 1552u})
        EXPECT_FALSE(CQVBaseDialog::GetDlgString(caption).empty()) << caption;
    EXPECT_EQ(CQVBaseDialog::GetDlgString(999999), "");
}

}  // namespace
