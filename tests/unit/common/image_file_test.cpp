// LoadImageFile: the description and options it hands the file dialog, what
// it does with each result, and that every part of the information block
// is released on every path.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "../../support/image_fixtures.h"
#include "../../support/test_bitmap.h"
#include "common/image_file.h"
#include "image_blocks.h"
#include "qv/headless/headless.h"
#include "qv/platform/robot.h"
#include "qv/platform/system.h"

namespace {

// Runs LoadImageFile from a small modal dialog and checks its outcome, the order of its callbacks
// and the memory left behind. A scripted user clicks the load button, whose handler calls
// LoadImageFile with a file service and two callbacks, one taking the image and one repainting.
// Most tests pass a fake service that records its arguments in a global and answers by the
// switches set there, so those must be set before the dialog runs. The last test uses the real
// service on files it writes. Block and image counts taken in SetUp are the baseline for the leak
// checks.
constexpr int32_t kTemplateId = 702;
constexpr int32_t kLoadButton = 100;
constexpr uint32_t kTitleString = 1;  // any string with a text: "Cancel"

const qv::ControlTemplate kControls[] = {
    {1, qv::ControlKind::DefPushButton, "OK", 10, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {2, qv::ControlKind::PushButton, "Cancel", 70, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {kLoadButton, qv::ControlKind::PushButton, "...", 130, 10, 20, 14, qv::kVisible | qv::kTabStop},
};
const qv::DialogTemplate kTemplate = {kTemplateId, "Loader", 160, 40, "MS Sans Serif", 8,
                                      qv::kDialogCaption, kControls, std::size(kControls)};
const qv::DialogTemplate* const kTemplates[] = {&kTemplate};
const qv::TemplateModule kModule = {"image_file_tests", nullptr, kTemplates, 1};

// Only its address matters: the test checks that this same pointer reaches the service's options.
void QVDLG_API NoHelp(uint32_t, int32_t, void*) {}

// What the fake service saw and how it answers.
struct FakeService {
    // A member-by-member copy that outlives the call. The title and filter texts are copied into
    // strings as well, so that the checks need not follow these pointers after the service has
    // returned.
    QV_OPENFILENAME openFile;
    std::string title;
    std::string filter;  // the pairs, zeros as '|'
    QVOPENIMAGEOPTIONS options;
    QVDLG_HWND parent = nullptr;
    int calls = 0;

    // The defaults describe a full success: a block with an allocated image and both texts. Each
    // case switches off what it wants absent.
    int32_t result = DLG_STATUS_OK;
    // When false, the fake returns before it builds anything, so the three switches below have no
    // effect.
    bool returnBlock = true;
    bool withBitmap = true;
    // Counts only together with withBitmap; false leaves a bitmap record that has no image
    // allocated in it.
    bool allocateBitmap = true;
    bool withTexts = true;
};
// The service is a plain function with no argument for test state, so it finds its answers here.
// SetUp and the loops over cases replace it with a fresh one, so that counts and switches don't
// carry over.
FakeService gFake;

int32_t QVDLG_API FakeOpenImageFile(QVDLG_HWND parent, QV_OPENFILENAME* openFile, QVOPENIMAGEOPTIONS* options) {
    FakeService& fake = gFake;
    ++fake.calls;
    fake.parent = parent;
    fake.openFile = *openFile;
    fake.title = openFile->lpstrTitle ? openFile->lpstrTitle : "";
    fake.filter.clear();
    // The filter is a run of zero-terminated strings ended by an empty one. Each step skips a
    // string and its zero, so "ALL", "*.*" and the closing empty string become "ALL|*.*|".
    for (const char* at = openFile->lpstrFilter; at && *at; at += std::strlen(at) + 1) fake.filter += std::string(at) + "|";
    fake.options = *options;
    if (!fake.returnBlock) return fake.result;
    // The information block, the bitmap record and the two texts are separate global blocks, so a
    // full answer leaves four for LoadImageFile to release, besides the image itself.
    auto* info = static_cast<QVIMAGEFILEINFO*>(qv::GlobalAllocBlock(sizeof(QVIMAGEFILEINFO)));
    if (fake.withBitmap) {
        info->bitmap = static_cast<QVBITMAPHANDLE*>(qv::GlobalAllocBlock(sizeof(QVBITMAPHANDLE)));
        if (fake.allocateBitmap)
            qv::testing::AllocateBitmap(info->bitmap, qv::testing::BitmapSettings::Size(3, 2));
    }
    if (fake.withTexts) {
        info->formatName = static_cast<char*>(qv::GlobalAllocBlock(8));
        info->description = static_cast<char*>(qv::GlobalAllocBlock(8));
    }
    // The block is handed over whatever the result is, which lets a case pair a failure code with
    // a complete block.
    options->info = info;
    return fake.result;
}

// Puts LoadImageFile behind a button and keeps what its callbacks saw, for reading once DoModal
// has returned. The service comes in through the constructor, so the same dialog runs on the fake
// or on the real one.
class CQVLoaderDlg : public CQVBaseDialog {
public:
    explicit CQVLoaderDlg(OpenImageFileService service) : CQVBaseDialog(kTemplateId, nullptr, 9), service_(service) {}

    // What the dialog-specific step and the repaint saw.
    std::string log;
    uint32_t loadedWidth = 0;
    // Lets a test show that the service's block is still allocated while the dialog repaints.
    size_t blocksAtRepaint = 0;
    bool freeLoaded = true;
    // Starts as Failed, so a case that expects any other outcome can't pass unless Load has run.
    ImageFileOutcome outcome = ImageFileOutcome::Failed;
    // The load button clicked as the dialog closes, or inside an animation.
    bool closeFirst = false;
    bool inAnimation = false;

    intptr_t OnLoad(const qv::DialogMessage&) {
        // EndDialog comes before Load in the same handler, so LoadImageFile meets a dialog that is
        // already closing.
        if (closeFirst) EndDialog(2);
        if (inAnimation) {
            // The scope object has to live across the call, since the animation state lasts only
            // until the end of this block.
            const AnimationScope animation(*this);
            Load();
        } else {
            Load();
        }
        return 0;
    }

    void Load() {
        outcome = LoadImageFile(
            *this, View(), kTitleString,
            [&](QVBITMAPHANDLE& loaded) {
                log += "take ";
                loadedWidth = loaded.width;
                // Only the image is freed here. The record that holds it and the rest of the block
                // are left to LoadImageFile, as the block counts in the tests confirm.
                if (freeLoaded) Q_FreeBitmap(&loaded);
            },
            [&] {
                log += "repaint ";
                blocksAtRepaint = qv::headless::LiveGlobalBlockCount();
            },
            service_);
    }

    QV_DECLARE_MESSAGE_MAP()

private:
    OpenImageFileService service_;
};

QV_DEFINE_MESSAGE_MAP(CQVLoaderDlg, CQVBaseDialog, qv::OnCommand(qv::Notify::ButtonClicked, kLoadButton, &CQVLoaderDlg::OnLoad))

class LoadImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::RegisterTemplateModule(&kModule);
        gFake = FakeService();
        // Both baselines are read before a dialog exists, and the tests compare with them after
        // DoModal, when the dialog has closed.
        blocksBefore_ = qv::headless::LiveGlobalBlockCount();
        imagesBefore_ = qv::kernel::RegisteredImageBlocks();
    }
    void TearDown() override {
        // The last driver refers to local variables of a function that has ended, so it must not
        // be called again.
        qv::SetModalDriver(nullptr);
        qv::UnregisterTemplateModule(&kModule);
    }

    // Clicks the load button once and closes the dialog; the message boxes it showed.
    int RunLoad(CQVLoaderDlg& dialog) {
        int boxes = 0;
        // The driver captures boxes by reference and is valid only during this call; each run
        // installs its own before DoModal. The count is read before the click that closes the
        // dialog.
        qv::SetModalDriver([&](qv::UserRobot& user) {
            user.Click(kLoadButton);
            boxes = user.MessageBoxCount();
            user.Click(qv::kIdCancel);
        });
        dialog.DoModal();
        return boxes;
    }

    size_t blocksBefore_ = 0;
    size_t imagesBefore_ = 0;
};

TEST_F(LoadImageFileTest, TheFileDialogGetsTheShortDescriptionAndTheOptionsWithTheHelpCallback) {
    CQVLoaderDlg dialog(FakeOpenImageFile);
    int userData = 0;
    dialog.SetHelpCallback(NoHelp);
    dialog.SetHelpCallBackUserData(&userData);
    RunLoad(dialog);
    ASSERT_EQ(gFake.calls, 1);
    const QV_OPENFILENAME& openFile = gFake.openFile;
    // OPENFILENAME_SIZE_VERSION_400A and the options' size, in a 32-bit and a 64-bit process.
    const bool is32 = sizeof(void*) == 4;
    EXPECT_EQ(openFile.lStructSize, is32 ? 76u : 136u);
    EXPECT_NE(openFile.hwndOwner, nullptr);
    EXPECT_EQ(gFake.parent, openFile.hwndOwner);
    EXPECT_EQ(gFake.filter, "ALL|*.*|");
    EXPECT_EQ(openFile.lpstrCustomFilter, nullptr);
    EXPECT_EQ(openFile.nFilterIndex, 0u);
    EXPECT_EQ(openFile.nMaxFile, 264u);
    EXPECT_EQ(openFile.lpstrFileTitle, nullptr);
    EXPECT_EQ(openFile.lpstrInitialDir, nullptr);
    EXPECT_EQ(gFake.title, CQVBaseDialog::GetDlgString(kTitleString));
    // Without this, the title check above would also pass if both texts were empty.
    EXPECT_FALSE(gFake.title.empty());
    EXPECT_EQ(openFile.Flags, 0u);
    EXPECT_EQ(openFile.lpstrDefExt, nullptr);
    EXPECT_EQ(openFile.lpfnHook, nullptr);

    const QVOPENIMAGEOPTIONS& options = gFake.options;
    EXPECT_EQ(options.structSize, is32 ? 40u : 56u);
    // The service must find no block on entry, so that one present afterwards can only be its own.
    EXPECT_EQ(options.info, nullptr);
    for (uint32_t word : options.reserved) EXPECT_EQ(word, 0u);
    EXPECT_EQ(options.options, 0x00200060u);
    EXPECT_EQ(options.helpCallback, &NoHelp);
    EXPECT_EQ(options.helpUserData, &userData);
}

TEST_F(LoadImageFileTest, NoFileDialogOpensInsideAnAnimationOrAsTheDialogCloses) {
    const struct {
        const char* what;
        bool closeFirst;
        bool inAnimation;
    } cases[] = {{"closing", true, false}, {"animating", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gFake = FakeService();
        CQVLoaderDlg dialog(FakeOpenImageFile);
        dialog.closeFirst = c.closeFirst;
        dialog.inAnimation = c.inAnimation;
        EXPECT_EQ(RunLoad(dialog), 0) << "no error box either";
        EXPECT_EQ(gFake.calls, 0);
        EXPECT_EQ(dialog.outcome, ImageFileOutcome::NotOpened);
        EXPECT_EQ(dialog.log, "") << "nothing taken, no repaint";
    }
    // The same click opens it otherwise.
    CQVLoaderDlg dialog(FakeOpenImageFile);
    // The control run: with neither flag set the same click reaches the service, so the zero
    // counts above come from the flags and not from a click that went astray.
    RunLoad(dialog);
    EXPECT_EQ(gFake.calls, 1);
    EXPECT_EQ(dialog.outcome, ImageFileOutcome::Loaded);
}

// The four switches match those of FakeService; taken tells whether the image callback is expected
// to run.
struct ResultCase {
    const char* what;
    int32_t result;
    bool returnBlock;
    bool withBitmap;
    bool allocateBitmap;
    bool withTexts;
    ImageFileOutcome outcome;
    bool taken;
};

// Whatever the service answers, the repaint comes after the dialog's step
// and before the block goes, the error box shows for every failure, and
// nothing of the block is left.
TEST_F(LoadImageFileTest, EachResultTakesItsPathAndReleasesTheWholeBlockAfterTheRepaint) {
    // Success needs both a good status and an allocated image: an OK status with an empty bitmap
    // record ends as Failed. In the last case the code -7 outweighs a complete block, so the image
    // isn't taken, yet it must still be released with the block.
    const ResultCase cases[] = {
        {"loaded", DLG_STATUS_OK, true, true, true, true, ImageFileOutcome::Loaded, true},
        {"loaded without texts", DLG_STATUS_OK, true, true, true, false, ImageFileOutcome::Loaded, true},
        {"loaded, bitmap not allocated", DLG_STATUS_OK, true, true, false, true, ImageFileOutcome::Failed, false},
        {"loaded, no bitmap", DLG_STATUS_OK, true, false, false, true, ImageFileOutcome::Failed, false},
        {"loaded, no block", DLG_STATUS_OK, false, false, false, false, ImageFileOutcome::Failed, false},
        {"cancelled", DLG_STATUS_CANCEL, false, false, false, false, ImageFileOutcome::Cancelled, false},
        {"failed", QV_ERR_FILE_CORRUPT, false, false, false, false, ImageFileOutcome::Failed, false},
        {"failed with a block", -7, true, true, true, true, ImageFileOutcome::Failed, false},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.what);
        gFake = FakeService();
        gFake.result = c.result;
        gFake.returnBlock = c.returnBlock;
        gFake.withBitmap = c.withBitmap;
        gFake.allocateBitmap = c.allocateBitmap;
        gFake.withTexts = c.withTexts;
        // The total runs on across the cases, so each one is measured against its own start.
        const int boxesBefore = qv::headless::TotalMessageBoxCount();
        CQVLoaderDlg dialog(FakeOpenImageFile);
        const int boxes = RunLoad(dialog);

        EXPECT_EQ(dialog.outcome, c.outcome);
        // The repaint is expected even after a cancel or a failure; only the step before it
        // depends on the result.
        EXPECT_EQ(dialog.log, c.taken ? "take repaint " : "repaint ");
        if (c.taken) EXPECT_EQ(dialog.loadedWidth, 3u);
        const bool failed = c.outcome == ImageFileOutcome::Failed;
        EXPECT_EQ(boxes, failed ? 1 : 0);
        if (failed) {
            EXPECT_EQ(qv::headless::TotalMessageBoxCount(), boxesBefore + 1);
            EXPECT_EQ(qv::headless::LastMessageBox().text, "Error loading file!");
            EXPECT_EQ(qv::headless::LastMessageBox().caption, "Error");
        }
        if (c.returnBlock) EXPECT_GT(dialog.blocksAtRepaint, blocksBefore_);
        EXPECT_EQ(qv::headless::LiveGlobalBlockCount(), blocksBefore_);
        // Images are counted apart from global blocks, so a freed record whose image was left
        // behind would show here.
        EXPECT_EQ(qv::kernel::RegisteredImageBlocks(), imagesBefore_);
    }
}

// A real file through the real service: the dialog gets the decoded image,
// a cancelled or broken choice leaves it alone.
TEST_F(LoadImageFileTest, ThroughTheFileDialogAPngIsHandedOverAndABrokenFileShowsTheError) {
    namespace fs = std::filesystem;
    const fs::path directory = fs::temp_directory_path() / "qv_load_image_file";
    fs::create_directories(directory);
    const std::string good = (directory / "good.png").string();
    const std::string broken = (directory / "broken.png").string();
    ASSERT_TRUE(qv::fixtures::WriteFile(good, qv::fixtures::MakePng(9, 4)));
    // The file exists and has the right extension, so the failure has to come from its contents.
    ASSERT_TRUE(qv::fixtures::WriteFile(broken, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));

    struct Choice {
        const char* what;
        std::string path;  // empty: cancel
        ImageFileOutcome outcome;
        int boxes;
    };
    const Choice choices[] = {
        {"good", good, ImageFileOutcome::Loaded, 0},
        {"cancelled", "", ImageFileOutcome::Cancelled, 0},
        {"broken", broken, ImageFileOutcome::Failed, 1},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.what);
        CQVLoaderDlg dialog(&Q_DlgOpenImageFile);
        // The value -1 matches no expected count, so a driver that did not run fails the check.
        int boxes = -1;
        qv::SetModalDriver([&](qv::UserRobot& user) {
            if (choice.path.empty())
                user.CancelFileChoice(kLoadButton);
            else
                user.ChooseFile(kLoadButton, choice.path);
            boxes = user.MessageBoxCount();
            user.Click(qv::kIdCancel);
        });
        dialog.DoModal();
        EXPECT_EQ(dialog.outcome, choice.outcome);
        EXPECT_EQ(boxes, choice.boxes);
        if (choice.outcome == ImageFileOutcome::Loaded) EXPECT_EQ(dialog.loadedWidth, 9u);
        EXPECT_EQ(qv::headless::LiveGlobalBlockCount(), blocksBefore_);
        EXPECT_EQ(qv::kernel::RegisteredImageBlocks(), imagesBefore_);
    }
    // The error_code overload keeps a failed removal from throwing; the directory may still be the
    // current one after a file was chosen in it.
    std::error_code ignored;
    fs::remove_all(directory, ignored);
}

}  // namespace
