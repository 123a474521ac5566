// Loading an image file through LoadImageFile from a dialog, on both
// backends: natively the headless backend answers the file dialog, under
// Wine the robot types into the real open-file dialog and presses Open (or
// Cancel). A good file replaces the dialog's image; a cancelled choice and
// every broken, empty, oversized or missing file leave it as it was, the
// broken ones with the error message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../support/image_fixtures.h"
#include "../support/test_directory.h"
#include "common/image_file.h"
#include "image_file_probe.h"
#include "qv/platform/robot.h"

#if defined(QV_WIN32_BACKEND)
#include <windows.h>
#endif

namespace {

using image_file_probe::kLoadButton;

// Owns the image in m_image from the first good load until destruction; the scenarios read it
// directly while the dialog runs.
class CQVImageProbeDlg : public CQVBaseDialog {
public:
    // Zeroed flags mean that there is no image yet, which both the load handler and ImageSize test
    // before any file is loaded.
    CQVImageProbeDlg() : CQVBaseDialog(image_file_probe::kTemplateId, nullptr, 9) {
        std::memset(&m_image, 0, sizeof m_image);
    }
    ~CQVImageProbeDlg() override { Q_FreeBitmap(&m_image); }

    QVBITMAPHANDLE m_image;
    // Counts runs of LoadImageFile's second callback; two loads and a cancelled choice are
    // expected to make 3, so a cancelled choice counts too.
    int repaints = 0;

    // As the shape dialog's background image button.
    intptr_t OnLoadClicked(const qv::DialogMessage&) {
        LoadImageFile(
            *this, View(), 1,
            [&](QVBITMAPHANDLE& loaded) {
                // The old image goes first, because the copy overwrites the handle that is needed
                // to free it.
                if (m_image.flags & QVBITMAP_FLAG_ALLOCATED) Q_FreeBitmap(&m_image);
                Q_CopyBitmap(&m_image, &loaded, QV_BITMAPHANDLE_SIZE);
                // The callback releases the loaded handle itself, and only after the copy has read
                // it.
                Q_FreeBitmap(&loaded);
            },
            [&] { ++repaints; });
        return 0;
    }

    QV_DECLARE_MESSAGE_MAP()
};

QV_DEFINE_MESSAGE_MAP(CQVImageProbeDlg, CQVBaseDialog,
                      qv::OnCommand(qv::Notify::ButtonClicked, kLoadButton, &CQVImageProbeDlg::OnLoadClicked))

class ImageFileScenario : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(QV_WIN32_BACKEND)
        // The shared module is const, so the native handle goes into a copy; it is static because
        // module_ and the registration point at it after SetUp returns.
        static qv::TemplateModule module = image_file_probe::kModule;
        module.nativeModule = ::GetModuleHandleA(nullptr);
        module_ = &module;
#else
        module_ = &image_file_probe::kModule;
#endif
        qv::RegisterTemplateModule(module_);
    }
    void TearDown() override {
        // The driver captures locals of the test body by reference, and those are gone by now.
        qv::SetModalDriver(nullptr);
        qv::UnregisterTemplateModule(module_);
    }

    std::string Fixture(const std::string& name, const qv::fixtures::Bytes& bytes) { return files_.Write(name, bytes); }

    const qv::TemplateModule* module_ = nullptr;
    qv::fixtures::TestDirectory files_{"qv_image_file_"};
};

struct Size {
    uint32_t width;
    uint32_t height;
};
// Gives 0 x 0 where no image is allocated, so a lost image fails the size checks instead of
// passing on stale fields.
Size ImageSize(const QVBITMAPHANDLE& image) {
    return (image.flags & QVBITMAP_FLAG_ALLOCATED) ? Size{image.width, image.height} : Size{0, 0};
}

TEST_F(ImageFileScenario, APngThenABmpReplaceTheImageAndACancelledChoiceKeepsIt) {
    const std::string png = Fixture("first.png", qv::fixtures::MakePng(9, 4));
    const std::string bmp = Fixture("second.bmp", qv::fixtures::MakeBmp(5, 6));
    CQVImageProbeDlg dialog;
    Size afterPng{}, afterBmp{}, afterCancel{};
    // Starts at -1 so that a driver that never ran cannot pass for one that saw no message box.
    int boxes = -1;
    // Set before DoModal, which runs it; sizes are taken after each step because the next one may
    // replace the image.
    qv::SetModalDriver([&](qv::UserRobot& user) {
        user.ChooseFile(kLoadButton, png);
        afterPng = ImageSize(dialog.m_image);
        user.ChooseFile(kLoadButton, bmp);
        afterBmp = ImageSize(dialog.m_image);
        user.CancelFileChoice(kLoadButton);
        afterCancel = ImageSize(dialog.m_image);
        boxes = user.MessageBoxCount();
        user.Click(qv::kIdCancel);
    });
    // 2 is the id of the Cancel button in the probe's template.
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(afterPng.width, 9u);
    EXPECT_EQ(afterPng.height, 4u);
    EXPECT_EQ(afterBmp.width, 5u);
    EXPECT_EQ(afterBmp.height, 6u);
    EXPECT_EQ(afterCancel.width, 5u);
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(dialog.repaints, 3);
}

TEST_F(ImageFileScenario, EachBrokenFileShowsTheErrorAndLeavesTheImageAsItWas) {
    const std::string good = Fixture("good.png", qv::fixtures::MakePng(7, 3));
    qv::fixtures::Bytes truncated = qv::fixtures::MakePng(40, 30);
    // Half of the PNG's bytes remain, so the file starts like a good image and breaks off.
    truncated.resize(truncated.size() / 2);
    const std::string text = "plain text, not an image\n";
    const std::string broken[] = {
        Fixture("truncated.png", truncated),
        Fixture("text.png", qv::fixtures::Bytes(text.begin(), text.end())),
        Fixture("empty.png", {}),
        Fixture("huge.bmp", qv::fixtures::MakeBmp(4, 4, 100000, 100000)),
        files_.PathOf("missing.png"),
    };
    CQVImageProbeDlg dialog;
    // The 5 here and in both loops must match the number of entries in broken.
    Size kept[5] = {};
    int boxes[5] = {};
    qv::SetModalDriver([&](qv::UserRobot& user) {
        user.ChooseFile(kLoadButton, good);
        for (int i = 0; i < 5; ++i) {
            // The count runs on through the dialog, so each file is judged by the difference: from
            // 2 to 3 at the third file gives 1.
            const int before = user.MessageBoxCount();
            user.ChooseFile(kLoadButton, broken[i]);
            boxes[i] = user.MessageBoxCount() - before;
            kept[i] = ImageSize(dialog.m_image);
        }
        user.Click(qv::kIdCancel);
    });
    dialog.DoModal();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(broken[i]);
        EXPECT_EQ(boxes[i], 1);
        EXPECT_EQ(kept[i].width, 7u);
        EXPECT_EQ(kept[i].height, 3u);
    }
}

}  // namespace
