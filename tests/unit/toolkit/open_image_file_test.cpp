// The image file dialog Q_DlgOpenImageFile, natively (the headless backend
// answers the open-file dialog, stb decodes) and under Wine as a client of
// QVDLGFILE14N.DLL (the real open-file dialog is driven: its file name box
// typed into and Open pressed; Windows Imaging Component decodes). Files of
// every kind that users have (palette, grey, 16-bit, transparent) load with
// their colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
        // On Windows both counts stay zero, so comparisons with before_ have an effect only in the
        // native build.
        return {};
#else
        return {qv::headless::LiveGlobalBlockCount(), qv::kernel::RegisteredImageBlocks()};
#endif
    }
    bool operator==(const Leftovers& other) const {
        return globalBlocks == other.globalBlocks && imageBlocks == other.imageBlocks;
    }
};

// Open builds a fresh description and fresh options, prepares the user's answer and makes the
// call; a test then looks at the returned status and at options_.info. A result has to go through
// ReleaseInfo before the counts are compared with before_, since what it still holds would be
// counted as left over.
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
        // Everything is zeroed for each call, so no field carries over from an earlier one and
        // info starts as null. Tests of failing calls rely on that to see that nothing was handed
        // out.
        std::memset(&openFile_, 0, sizeof openFile_);
        std::memset(fileName_, 0, sizeof fileName_);
        openFile_.lStructSize = QV_OPENFILENAME_SIZE;
        // Pairs of name and pattern, each part closed by a zero byte. The literal's own terminator
        // adds the second zero that ends the list.
        openFile_.lpstrFilter = "ALL\0*.*\0";
        openFile_.lpstrFile = fileName_;
        // The size is that of the whole array, 264 bytes; the test with a path of 300 letters
        // depends on this limit.
        openFile_.nMaxFile = sizeof fileName_;
        openFile_.lpstrTitle = "Open a test image";
        std::memset(&options_, 0, sizeof options_);
        options_.structSize = QVOPENIMAGEOPTIONS_SIZE;
        options_.options = options;
        return OpenAnswered(path);
    }

    int32_t OpenAnswered(const std::optional<std::string>& path) {
#if defined(QV_WIN32_BACKEND)
        // The answer is set up before the call because Q_DlgOpenImageFile returns only after its
        // dialog has been dealt with. An empty path stands for Cancel.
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
        // Drops an answer that the call did not use, which could otherwise reach the dialog of a
        // later call.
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

// Reads a pixel of a 24-bit bitmap as 0x00BBGGRR, with y counted from the top. Rows are stored
// from the bottom up, hence height - 1 - y: in a 13 x 7 bitmap with 40 bytes per line, pixel (2,
// 1) lies at 5 * 40 + 2 * 3 = 206. The 3 bytes per pixel are fixed, so this does not fit 32-bit
// bitmaps.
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
        // Compared as paths, so on Windows a slash and a backslash count as the same separator.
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
        // At 13 pixels a row has 39 bytes and needs padding, and width and height differ, so a
        // wrong row length or exchanged axes would show in the colours.
        for (uint32_t y = 0; y < 7; ++y)
            for (uint32_t x = 0; x < 13; ++x)
                ASSERT_EQ(StoredColor(*bitmap, x, y), qv::fixtures::PatternColor(x, y)) << x << ", " << y;
        ReleaseInfo();
        EXPECT_TRUE(Leftovers::Now() == before_);
    }
}

// ---- the kinds of image files that users have ----------------------------------------

using qv::fixtures::IndexedImage;
using Rows = std::vector<std::vector<uint32_t>>;

// The width is odd, so rows of 1, 2 and 4 bits per pixel take 11, 22 and 44 bits and end inside a
// byte.
constexpr uint32_t kWidth = 11, kHeight = 6;

// A picture of `colors` palette entries, each index in several places.
IndexedImage Picture(uint32_t colors) {
    IndexedImage image;
    image.width = kWidth;
    image.height = kHeight;
    // The factors are odd, so within a channel no value repeats in the first 256 entries and a
    // wrong index gives a wrong colour. Entry 0 is red 10, green 200, blue 77; entry 1 is red 63,
    // green 297 - 256 = 41, blue 108.
    for (uint32_t i = 0; i < colors; ++i)
        image.palette.push_back(uint32_t((i * 53 + 10) & 0xFF) | uint32_t((i * 97 + 200) & 0xFF) << 8 |
                                uint32_t((i * 31 + 77) & 0xFF) << 16);
    // Each row starts three indices further on than the one above, so neighbouring rows differ.
    // With 16 colours pixel (10, 5) gets 25 % 16 = 9.
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) image.index.push_back((x + 3 * y) % colors);
    return image;
}

uint32_t Grey(uint32_t v) { return v | v << 8 | v << 16; }

// What a pixel of straight (not premultiplied) alpha shows over white.
uint32_t OverWhite(uint32_t color, uint32_t alpha) {
    uint32_t shown = 0;
    // Each channel is blended on its own and rounded to the nearest number. A channel of 100 with
    // alpha 128 gives 100 * 128 / 255 + 127 = 177.2, so 177; alpha 0 gives 255 and alpha 255 the
    // channel itself.
    for (int shift = 0; shift < 24; shift += 8) {
        const double channel = double((color >> shift) & 0xFF);
        shown |= uint32_t(std::lround(channel * alpha / 255 + 255.0 * (255 - alpha) / 255)) << shift;
    }
    return shown;
}

// Rows of samples from a function of (x, y) that gives a pixel's samples.
Rows SampleRows(const std::function<std::vector<uint32_t>(uint32_t, uint32_t)>& samples) {
    Rows rows(kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const std::vector<uint32_t> pixel = samples(x, y);
            // The samples of a pixel follow one another in a flat row, so a row has 11 entries for
            // grey, 22 for grey with alpha, 33 for RGB and 44 for RGBA.
            rows[y].insert(rows[y].end(), pixel.begin(), pixel.end());
        }
    return rows;
}

uint32_t Alpha(uint32_t x, uint32_t y) {
    // Has both ends, 0 and 255, and values between them. Pixel (0, 0) gets 0, (1, 0) gets 128 and
    // (0, 1), at index 2, gets 255.
    static constexpr uint32_t kAlphas[] = {0, 128, 255, 40, 220};
    return kAlphas[(x + 2 * y) % 5];
}

struct ImageKind {
    const char* name;
    qv::fixtures::Bytes bytes;
    uint32_t width, height;
    std::function<uint32_t(uint32_t, uint32_t)> expected;  // 0x00BBGGRR
    int tolerance = 0;  // per channel
    bool nativeCodec = true;  // the native build's codec reads the format
};

std::vector<ImageKind> ImageKinds() {
    std::vector<ImageKind> kinds;
    auto paletteColor = [](const IndexedImage& image) {
        // The image is copied into the returned function, which is called after ImageKinds has
        // returned and its local images are gone. The other functions stored as expected copy what
        // they need for the same reason. Capture by reference is kept to the functions given to
        // SampleRows, which runs them at once.
        return [image](uint32_t x, uint32_t y) { return image.palette[image.At(x, y)]; };
    };
    for (uint32_t bits : {1u, 2u, 4u, 8u}) {
        // Depths below 8 bits use all their 2, 4 or 16 entries; at 8 bits the palette has 40
        // entries, fewer than the 256 that an index could name.
        const IndexedImage image = Picture(bits == 8 ? 40 : 1u << bits);
        Rows rows;
        for (uint32_t y = 0; y < kHeight; ++y) rows.push_back(image.Row(y));
        // The number after the depth is PNG's colour type: 0 grey, 2 RGB, 3 palette, 4 grey with
        // alpha, 6 RGBA.
        kinds.push_back({"palette PNG", qv::fixtures::MakePngFrom(kWidth, kHeight, uint8_t(bits), 3, rows, image.palette),
                         kWidth, kHeight, paletteColor(image)});
    }
    {
        // tRNS: entry 0 transparent, entry 1 half, the rest (not listed) opaque.
        const IndexedImage image = Picture(16);
        Rows rows;
        for (uint32_t y = 0; y < kHeight; ++y) rows.push_back(image.Row(y));
        kinds.push_back({"palette PNG with transparent entries",
                         qv::fixtures::MakePngFrom(kWidth, kHeight, 8, 3, rows, image.palette, {0, 128}), kWidth,
                         kHeight,
                         [image](uint32_t x, uint32_t y) {
                             const uint32_t index = image.At(x, y);
                             // Entry 0 comes out white, entry 1 about half blended with white, the
                             // others unchanged. Blending can round differently from one codec to
                             // another, so the PNG kinds with partial alpha are compared with a
                             // tolerance of 1.
                             return OverWhite(image.palette[index], index == 0 ? 0 : index == 1 ? 128 : 255);
                         },
                         1});
    }
    for (uint32_t bits : {1u, 2u, 4u}) {
        // The largest sample, 1, 3 or 15. It divides 255, so scaling to 8 bits is exact: with 2
        // bits the samples 0 to 3 become 0, 85, 170 and 255.
        const uint32_t top = (1u << bits) - 1;
        kinds.push_back({"grey PNG of few bits",
                         qv::fixtures::MakePngFrom(kWidth, kHeight, uint8_t(bits), 0,
                                                   SampleRows([top](uint32_t x, uint32_t y) {
                                                       return std::vector<uint32_t>{(x + y) % (top + 1)};
                                                   })),
                         kWidth, kHeight, [top](uint32_t x, uint32_t y) { return Grey((x + y) % (top + 1) * 255 / top); }});
    }
    auto grey = [](uint32_t x, uint32_t y) { return (x * 23 + y * 41) & 0xFF; };
    kinds.push_back({"grey PNG",
                     qv::fixtures::MakePngFrom(kWidth, kHeight, 8, 0,
                                               SampleRows([&](uint32_t x, uint32_t y) { return std::vector<uint32_t>{grey(x, y)}; })),
                     kWidth, kHeight, [grey](uint32_t x, uint32_t y) { return Grey(grey(x, y)); }});
    kinds.push_back({"grey PNG with alpha",
                     qv::fixtures::MakePngFrom(kWidth, kHeight, 8, 4, SampleRows([&](uint32_t x, uint32_t y) {
                                                   return std::vector<uint32_t>{grey(x, y), Alpha(x, y)};
                                               })),
                     kWidth, kHeight, [grey](uint32_t x, uint32_t y) { return OverWhite(Grey(grey(x, y)), Alpha(x, y)); },
                     1});
    // 16-bit samples whose two bytes are equal: every way of taking them to
    // 8 bits gives that byte.
    kinds.push_back({"16-bit grey PNG",
                     qv::fixtures::MakePngFrom(kWidth, kHeight, 16, 0, SampleRows([&](uint32_t x, uint32_t y) {
                                                   // 257 is 0x101, so the product repeats the byte:
                                                   // 0xAB becomes 0xABAB.
                                                   return std::vector<uint32_t>{grey(x, y) * 257};
                                               })),
                     kWidth, kHeight, [grey](uint32_t x, uint32_t y) { return Grey(grey(x, y)); }});
    auto channels = [](uint32_t color) {
        return std::vector<uint32_t>{(color & 0xFF) * 257, ((color >> 8) & 0xFF) * 257, ((color >> 16) & 0xFF) * 257};
    };
    kinds.push_back({"16-bit RGB PNG",
                     qv::fixtures::MakePngFrom(kWidth, kHeight, 16, 2, SampleRows([&](uint32_t x, uint32_t y) {
                                                   return channels(qv::fixtures::PatternColor(x, y));
                                               })),
                     kWidth, kHeight, qv::fixtures::PatternColor});
    kinds.push_back({"16-bit RGBA PNG",
                     qv::fixtures::MakePngFrom(kWidth, kHeight, 16, 6, SampleRows([&](uint32_t x, uint32_t y) {
                                                   std::vector<uint32_t> pixel = channels(qv::fixtures::PatternColor(x, y));
                                                   pixel.push_back(Alpha(x, y) * 257);
                                                   return pixel;
                                               })),
                     kWidth, kHeight,
                     [](uint32_t x, uint32_t y) { return OverWhite(qv::fixtures::PatternColor(x, y), Alpha(x, y)); }, 1});
    kinds.push_back({"RGBA PNG",
                     qv::fixtures::MakePngFrom(kWidth, kHeight, 8, 6, SampleRows([&](uint32_t x, uint32_t y) {
                                                   const uint32_t color = qv::fixtures::PatternColor(x, y);
                                                   // The colour has red in its lowest byte and PNG
                                                   // stores red first, so the channels are taken from
                                                   // the low end upwards.
                                                   return std::vector<uint32_t>{color & 0xFF, (color >> 8) & 0xFF,
                                                                                (color >> 16) & 0xFF, Alpha(x, y)};
                                               })),
                     kWidth, kHeight,
                     [](uint32_t x, uint32_t y) { return OverWhite(qv::fixtures::PatternColor(x, y), Alpha(x, y)); }, 1});
    for (uint32_t colors : {2u, 40u}) {
        const IndexedImage image = Picture(colors);
        kinds.push_back({"GIF", qv::fixtures::MakeGif(image), kWidth, kHeight, paletteColor(image)});
    }
    {
        const IndexedImage image = Picture(16);
        kinds.push_back({"GIF with a transparent colour", qv::fixtures::MakeGif(image, 3), kWidth, kHeight,
                         [image](uint32_t x, uint32_t y) {
                             // A GIF pixel is either opaque or fully transparent, so index 3
                             // becomes plain white and no tolerance is needed.
                             return image.At(x, y) == 3 ? 0xFFFFFFu : image.palette[image.At(x, y)];
                         }});
    }
    for (uint32_t bits : {1u, 4u, 8u}) {
        const IndexedImage image = Picture(bits == 8 ? 40 : 1u << bits);
        kinds.push_back({"palette BMP", qv::fixtures::MakeIndexedBmp(image, bits), kWidth, kHeight, paletteColor(image)});
    }
    // The fourth byte of a pixel must not be taken as alpha here: being zero, it would turn the
    // whole picture white.
    kinds.push_back({"32-bit BMP with zero fourth bytes", qv::fixtures::MakeBmp32(kWidth, kHeight), kWidth, kHeight,
                     qv::fixtures::PatternColor});
    // Wider than the pieces that a row is decoded in, as it is and converted.
    kinds.push_back({"BMP of one very long row", qv::fixtures::MakeBmp(300007, 2), 300007, 2, qv::fixtures::PatternColor});
    {
        IndexedImage image = Picture(40);
        image.width = 300007;
        image.height = 2;
        image.index.clear();
        // Replaces the index list of the small picture to suit the new size. The period of 37
        // stays below the 40 palette entries and, being prime, does not fit pieces whose size is a
        // power of two, so a misplaced piece gives wrong colours. Row 1 starts at 300007 % 37 =
        // 11.
        for (uint32_t i = 0; i < 2 * image.width; ++i) image.index.push_back(i % 37);
        kinds.push_back({"palette BMP of one very long row", qv::fixtures::MakeIndexedBmp(image, 8), image.width,
                         image.height, paletteColor(image)});
    }
    const std::vector<uint8_t> blockGreys = {40, 90, 160, 220, 128, 10};
    // Six blocks of 8 x 8 pixels, three to a row, each of one grey. Pixel (17, 9) lies in block 1
    // * 3 + 2 = 5 and has grey 10. JPEG is lossy, hence the tolerance of 2.
    kinds.push_back({"grey JPEG", qv::fixtures::MakeGreyJpeg(3, 2, blockGreys), 24, 16,
                     [blockGreys](uint32_t x, uint32_t y) { return Grey(blockGreys[(y / 8) * 3 + x / 8]); }, 2});
    // The native build's codec (stb) reads no TIFF.
    for (uint32_t bits : {4u, 8u}) {
        const IndexedImage image = Picture(bits == 8 ? 40 : 16);
        kinds.push_back({"palette TIFF", qv::fixtures::MakePaletteTiff(image, bits), kWidth, kHeight,
                         paletteColor(image), 0, false});
    }
    return kinds;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    // The channels are compared as signed numbers, since an unsigned difference would wrap around
    // when b is the larger. The top byte is ignored.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

TEST_F(OpenImageFileTest, PaletteGreySixteenBitAndTransparentImagesOfEveryFormatLoadWithTheirColours) {
    // A function of its own because a failed ASSERT leaves just the function it stands in. The
    // loop then still releases the result and goes on to the next kind.
    auto check = [&](const ImageKind& kind, const std::string& path) {
        ASSERT_EQ(Open(path), DLG_STATUS_OK);
        ASSERT_NE(options_.info, nullptr);
        const QVBITMAPHANDLE* bitmap = options_.info->bitmap;
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->bitsPerPixel, 24);
        ASSERT_EQ(bitmap->width, kind.width);
        ASSERT_EQ(bitmap->height, kind.height);
        for (uint32_t y = 0; y < kind.height; ++y)
            for (uint32_t x = 0; x < kind.width; ++x) {
                const uint32_t expected = kind.expected(x, y);
                ASSERT_TRUE(Near(StoredColor(*bitmap, x, y), expected, kind.tolerance))
                    << std::hex << StoredColor(*bitmap, x, y) << " instead of " << expected << std::dec << " at " << x
                    << ", " << y;
            }
    };
    int index = 0;
    for (const ImageKind& kind : ImageKinds()) {
        // Counted before the skip, so a number means the same kind in both builds. It also keeps
        // the files apart, as several kinds share a name. The files get no extension, so the
        // format has to be recognised from their contents.
        ++index;
        SCOPED_TRACE(kind.name + std::string(", file ") + std::to_string(index));
#if !defined(QV_WIN32_BACKEND)
        if (!kind.nativeCodec) continue;
#endif
        check(kind, Fixture("kind" + std::to_string(index), kind.bytes));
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
    // The remaining half still begins like a PNG, so a codec can recognise the format and fail
    // only when the data runs out.
    truncated.resize(truncated.size() / 2);
    const std::string text = "This is a text file, not an image.\r\n";
    // At 24 bits the 100000 x 100000 pixels of huge.bmp would need 30,000,000,000 bytes, so the
    // size has to be judged before memory for the pixels is asked for.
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
        // A failed call hands out no info block, so there is nothing to release before the counts
        // are compared.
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
    // The width and height still come from the file; it is the bitmap that is left out.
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
    // The 300 letters do not fit the 264 bytes of fileName_. The dialog is opened all the same, as
    // the count below shows, and the call fails on its answer.
    EXPECT_EQ(Open(std::string(300, 'a')), QV_ERR_DIALOG);
    EXPECT_EQ(qv::headless::TotalOpenFileDialogCount(), shown + 1);
    EXPECT_EQ(qv::headless::LastOpenFileDialog().title, "Open a test image");
    EXPECT_EQ(qv::headless::LastOpenFileDialog().bufferSize, 264u);
    EXPECT_EQ(options_.info, nullptr);
}
#endif

TEST_F(OpenImageFileTest, BadArgumentsAreRefusedBeforeTheDialogOpens) {
    char name[16] = {};
    // Built by hand because Open would pass a complete description. Each spoiled field is put back
    // before the next is tried, so one thing is wrong at a time and the status can be tied to it.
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
// Global, because the callback is a plain function and its userData argument is itself under test.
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
    // Open clears options_, so the callback has to be set after it, and the dialog is then called
    // directly instead of through Open.
    options_.helpCallback = RecordHelp;
    options_.helpUserData = &userData;
    gHelp = HelpCall();
    qv::win32::OpenFileAnswer answer(nullptr, path);
    // Help is pressed first and the path given afterwards, so a single call both reports help and
    // loads the file.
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
        // Each mode gets a new thread, as a thread that has entered one apartment cannot simply
        // enter the other. Status and width are copied out because the result is released before
        // the thread ends, and they are read only after join.
        std::thread host([&] {
            const HRESULT entered = ::CoInitializeEx(nullptr, mode);
            status = Open(path);
            if (options_.info && options_.info->bitmap) width = options_.info->bitmap->width;
            ReleaseInfo();
            // Only a successful CoInitializeEx needs a matching CoUninitialize, and it comes last,
            // after the image has been released.
            if (SUCCEEDED(entered)) ::CoUninitialize();
        });
        host.join();
        EXPECT_EQ(status, DLG_STATUS_OK);
        EXPECT_EQ(width, 6u);
    }
}
#endif

}  // namespace
