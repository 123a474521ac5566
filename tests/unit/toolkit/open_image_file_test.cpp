// The image file dialog Q_DlgOpenImageFile, natively (the headless backend
// answers the open-file dialog, stb decodes) and under Wine as a client of
// QVDLGFILE14N.DLL (the real open-file dialog is driven: its file name box
// typed into and Open pressed; Windows Imaging Component decodes).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "../../support/image_fixtures.h"
#include "../../support/test_directory.h"
#include "qv/filedlg/image_file_info.h"
#include "qvtoolkit.h"

#if defined(QV_WIN32_BACKEND)
#include <dlgs.h>
#include <objbase.h>

#include "qv/win32/open_file_answer.h"
#else
#include "image_blocks.h"
#include "qv/headless/headless.h"
#include "qv/platform/system.h"
#endif

namespace {

namespace fs = std::filesystem;
using qv::fixtures::Bytes;

// What must be back where it was after a call that failed or was released.
struct Leftovers {
    size_t globalBlocks = 0;
    size_t imageBlocks = 0;
    static Leftovers Now() {
#if defined(QV_WIN32_BACKEND)
        return {};
#else
        return {qv::headless::LiveGlobalBlockCount(), qv::kernel::RegisteredImageBlocks()};
#endif
    }
    bool operator==(const Leftovers& other) const {
        return globalBlocks == other.globalBlocks && imageBlocks == other.imageBlocks;
    }
};

class OpenImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = Leftovers::Now();
    }
    std::string Fixture(const std::string& name, const Bytes& bytes) { return files_.Write(name, bytes); }
    std::string Missing() const { return files_.PathOf("missing.png"); }

    // Opens the file dialog, which the user answers with path (or cancels
    // without one), on a description as the dialogs build it.
    int32_t Open(const std::optional<std::string>& path, uint32_t options = QVOPEN_LOADIMAGE) {
        std::memset(&openFile_, 0, sizeof openFile_);
        std::memset(fileName_, 0, sizeof fileName_);
        openFile_.lStructSize = QV_OPENFILENAME_SIZE;
        openFile_.lpstrFilter = "ALL\0*.*\0";
        openFile_.lpstrFile = fileName_;
        openFile_.nMaxFile = sizeof fileName_;
        openFile_.lpstrTitle = "Open a test image";
        std::memset(&options_, 0, sizeof options_);
        options_.structSize = QVOPENIMAGEOPTIONS_SIZE;
        options_.options = options;
        return OpenAnswered(path);
    }

    int32_t OpenAnswered(const std::optional<std::string>& path) {
#if defined(QV_WIN32_BACKEND)
        qv::win32::OpenFileAnswer answer(nullptr, path ? *path : std::string());
        const int32_t status = Q_DlgOpenImageFile(nullptr, &openFile_, &options_);
        EXPECT_TRUE(answer.Answered()) << "the open-file dialog was not seen";
        return status;
#else
        if (path)
            qv::headless::AnswerNextOpenFile(*path);
        else
            qv::headless::CancelNextOpenFile();
        const int32_t status = Q_DlgOpenImageFile(nullptr, &openFile_, &options_);
        qv::headless::ClearOpenFileAnswers();
        return status;
#endif
    }

    void ReleaseInfo() {
        qv::ReleaseImageFileInfo(options_.info);
        options_.info = nullptr;
    }

    qv::fixtures::TestDirectory files_{"qv_open_image_"};
    Leftovers before_;
    QV_OPENFILENAME openFile_;
    char fileName_[264];
    QVOPENIMAGEOPTIONS options_;
};

uint32_t StoredColor(const QVBITMAPHANDLE& bitmap, uint32_t x, uint32_t y) {
    const uint8_t* pixel = bitmap.image.bits + size_t(bitmap.height - 1 - y) * bitmap.bytesPerLine + size_t(x) * 3;
    return uint32_t(pixel[2]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[0]) << 16;  // B, G, R in memory
}

struct GoodFile {
    const char* name;
    Bytes bytes;
    uint32_t format;
    const char* formatName;
};

TEST_F(OpenImageFileTest, PngAndBmpLoadAs24BitBitmapsWithTheirPixelsAndAreReleasedCompletely) {
    const GoodFile files[] = {
        {"pattern.png", qv::fixtures::MakePng(13, 7), QVFILE_PNG, "PNG"},
        {"pattern.bmp", qv::fixtures::MakeBmp(13, 7), QVFILE_BMP, "BMP"},
    };
    for (const GoodFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = Fixture(file.name, file.bytes);
        ASSERT_EQ(Open(path), DLG_STATUS_OK);
        const QVIMAGEFILEINFO* info = options_.info;
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->structSize, sizeof(QVIMAGEFILEINFO));
        EXPECT_EQ(fs::path(info->fileName), fs::path(path));
        EXPECT_EQ(info->format, file.format);
        ASSERT_NE(info->formatName, nullptr);
        EXPECT_STREQ(info->formatName, file.formatName);
        ASSERT_NE(info->description, nullptr);
        EXPECT_NE(std::string(info->description).find("13 x 7"), std::string::npos) << info->description;
        EXPECT_EQ(info->width, 13u);
        EXPECT_EQ(info->height, 7u);
        EXPECT_EQ(info->frameCount, 1u);
        EXPECT_EQ(info->fileSizeLow, file.bytes.size());

        const QVBITMAPHANDLE* bitmap = info->bitmap;
        ASSERT_NE(bitmap, nullptr);
        EXPECT_TRUE(bitmap->flags & QVBITMAP_FLAG_ALLOCATED);
        EXPECT_EQ(bitmap->width, 13u);
        EXPECT_EQ(bitmap->height, 7u);
        EXPECT_EQ(bitmap->bitsPerPixel, 24);
        EXPECT_EQ(bitmap->colorOrder, uint32_t(QV_COLORORDER_BGR));
        for (uint32_t y = 0; y < 7; ++y)
            for (uint32_t x = 0; x < 13; ++x)
                ASSERT_EQ(StoredColor(*bitmap, x, y), qv::fixtures::PatternColor(x, y)) << x << ", " << y;
        ReleaseInfo();
        EXPECT_TRUE(Leftovers::Now() == before_);
    }
}

struct BrokenFile {
    const char* what;
    std::optional<Bytes> bytes;  // none: the file does not exist
    int32_t status;
    // Codecs that read the whole stream as they open it (Wine's PNG decoder)
    // turn a cut-short file down as no file of theirs.
    int32_t alternative = 0;
};

TEST_F(OpenImageFileTest, BrokenMissingAndOversizedFilesFailAndLeaveNothingAllocated) {
    Bytes truncated = qv::fixtures::MakePng(40, 30);
    truncated.resize(truncated.size() / 2);
    const std::string text = "This is a text file, not an image.\r\n";
    const BrokenFile files[] = {
        {"truncated.png", truncated, QV_ERR_FILE_CORRUPT, QV_ERR_FILE_FORMAT},
        {"text.png", Bytes(text.begin(), text.end()), QV_ERR_FILE_FORMAT},
        {"empty.png", Bytes(), QV_ERR_FILE_FORMAT},
        {"huge.bmp", qv::fixtures::MakeBmp(4, 4, 100000, 100000), QV_ERR_IMAGE_TOO_LARGE},
        {"missing.png", std::nullopt, QV_ERR_FILE_NOT_FOUND},
    };
    for (const BrokenFile& file : files) {
        SCOPED_TRACE(file.what);
        const std::string path = file.bytes ? Fixture(file.what, *file.bytes) : Missing();
        const int32_t status = Open(path);
        if (status != file.alternative) EXPECT_EQ(status, file.status);
        EXPECT_EQ(options_.info, nullptr);
        EXPECT_TRUE(Leftovers::Now() == before_);
    }
}

TEST_F(OpenImageFileTest, CancelGives101AndNoBlock) {
    EXPECT_EQ(Open(std::nullopt), DLG_STATUS_CANCEL);
    EXPECT_EQ(options_.info, nullptr);
    EXPECT_TRUE(Leftovers::Now() == before_);
}

TEST_F(OpenImageFileTest, WithoutLoadBitmapTheFileIsDescribedButNotDecoded) {
    const std::string path = Fixture("only.bmp", qv::fixtures::MakeBmp(5, 3));
    ASSERT_EQ(Open(path, QVOPEN_FILEINFO), DLG_STATUS_OK);
    ASSERT_NE(options_.info, nullptr);
    EXPECT_EQ(options_.info->bitmap, nullptr);
    EXPECT_EQ(options_.info->width, 5u);
    EXPECT_EQ(options_.info->height, 3u);
    ReleaseInfo();
    EXPECT_TRUE(Leftovers::Now() == before_);
}

#if !defined(QV_WIN32_BACKEND)
TEST_F(OpenImageFileTest, TheDialogGetsTheCallersTitleAndBufferAndAPathTooLongForItFails) {
    const int shown = qv::headless::TotalOpenFileDialogCount();
    EXPECT_EQ(Open(std::string(300, 'a')), QV_ERR_DIALOG);
    EXPECT_EQ(qv::headless::TotalOpenFileDialogCount(), shown + 1);
    EXPECT_EQ(qv::headless::LastOpenFileDialog().title, "Open a test image");
    EXPECT_EQ(qv::headless::LastOpenFileDialog().bufferSize, 264u);
    EXPECT_EQ(options_.info, nullptr);
}
#endif

TEST_F(OpenImageFileTest, BadArgumentsAreRefusedBeforeTheDialogOpens) {
    char name[16] = {};
    QV_OPENFILENAME openFile;
    std::memset(&openFile, 0, sizeof openFile);
    openFile.lStructSize = QV_OPENFILENAME_SIZE;
    openFile.lpstrFile = name;
    openFile.nMaxFile = sizeof name;
    QVOPENIMAGEOPTIONS options;
    std::memset(&options, 0, sizeof options);
    options.structSize = QVOPENIMAGEOPTIONS_SIZE;
    options.options = QVOPEN_LOADIMAGE;
#if !defined(QV_WIN32_BACKEND)
    const int shown = qv::headless::TotalOpenFileDialogCount();
#endif

    EXPECT_EQ(Q_DlgOpenImageFile(nullptr, nullptr, &options), QV_ERR_INVALID_ARG);
    EXPECT_EQ(Q_DlgOpenImageFile(nullptr, &openFile, nullptr), QV_ERR_INVALID_ARG);
    options.structSize = 39;
    EXPECT_EQ(Q_DlgOpenImageFile(nullptr, &openFile, &options), QV_ERR_BAD_SIZE);
    options.structSize = QVOPENIMAGEOPTIONS_SIZE;
    openFile.lStructSize = 80;
    EXPECT_EQ(Q_DlgOpenImageFile(nullptr, &openFile, &options), QV_ERR_BAD_SIZE);
    openFile.lStructSize = QV_OPENFILENAME_SIZE;
    openFile.lpstrFile = nullptr;
    EXPECT_EQ(Q_DlgOpenImageFile(nullptr, &openFile, &options), QV_ERR_INVALID_ARG);
    openFile.lpstrFile = name;
    openFile.nMaxFile = 0;
    EXPECT_EQ(Q_DlgOpenImageFile(nullptr, &openFile, &options), QV_ERR_INVALID_ARG);
#if !defined(QV_WIN32_BACKEND)
    EXPECT_EQ(qv::headless::TotalOpenFileDialogCount(), shown);
#endif
}

#if defined(QV_WIN32_BACKEND)
struct HelpCall {
    int count = 0;
    uint32_t kind = 0;
    int32_t control = 0;
    void* userData = nullptr;
};
HelpCall gHelp;
void QVDLG_API RecordHelp(uint32_t kind, int32_t control, void* userData) {
    ++gHelp.count;
    gHelp.kind = kind;
    gHelp.control = control;
    gHelp.userData = userData;
}

// Given a help callback, the open-file dialog has a Help button that calls it.
TEST_F(OpenImageFileTest, TheDialogsHelpButtonCallsTheHelpCallbackWithItsUserData) {
    const std::string path = Fixture("help.bmp", qv::fixtures::MakeBmp(2, 2));
    Open(std::nullopt);  // fills the description
    int userData = 0;
    options_.helpCallback = RecordHelp;
    options_.helpUserData = &userData;
    gHelp = HelpCall();
    qv::win32::OpenFileAnswer answer(nullptr, path);
    answer.PressHelpFirst();
    EXPECT_EQ(Q_DlgOpenImageFile(nullptr, &openFile_, &options_), DLG_STATUS_OK);
    EXPECT_TRUE(answer.HelpPressed());
    EXPECT_EQ(gHelp.count, 1);
    EXPECT_EQ(gHelp.kind, QVOPEN_HELP_KIND);
    EXPECT_EQ(gHelp.control, pshHelp);
    EXPECT_EQ(gHelp.userData, &userData);
    ASSERT_NE(options_.info, nullptr);
    EXPECT_EQ(fs::path(options_.info->fileName), fs::path(path));
    ReleaseInfo();
}

// A host may have entered COM on its thread already, in either apartment.
TEST_F(OpenImageFileTest, LoadsWhenTheHostHasEnteredEitherComApartment) {
    const std::string path = Fixture("com.png", qv::fixtures::MakePng(6, 4));
    for (DWORD mode : {DWORD(COINIT_APARTMENTTHREADED), DWORD(COINIT_MULTITHREADED)}) {
        SCOPED_TRACE(mode);
        int32_t status = 0;
        uint32_t width = 0;
        std::thread host([&] {
            const HRESULT entered = ::CoInitializeEx(nullptr, mode);
            status = Open(path);
            if (options_.info && options_.info->bitmap) width = options_.info->bitmap->width;
            ReleaseInfo();
            if (SUCCEEDED(entered)) ::CoUninitialize();
        });
        host.join();
        EXPECT_EQ(status, DLG_STATUS_OK);
        EXPECT_EQ(width, 6u);
    }
}
#endif

}  // namespace
