// Loading a 4000 x 3000 PNG through the image file dialog Q_DlgOpenImageFile
// (the real open-file dialog, answered as soon as it shows, then decoding
// into a toolkit bitmap) against decoding the same file with Windows
// Imaging Component alone into a 24-bit buffer. Prints figures, asserts
// nothing. Runs under Wine.
#include <windows.h>
#include <wincodec.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "qv/filedlg/image_file_info.h"
#include "qv/win32/open_file_answer.h"
#include "qvtoolkit.h"

namespace {

constexpr UINT kWidth = 4000;
constexpr UINT kHeight = 3000;
constexpr int kRuns = 7;

// Holds one COM reference and releases it at scope exit. operator& hands out the raw address
// without releasing what is there, so each holder is filled only once; a copy would release the
// same reference twice.
template <typename T>
struct Com {
    T* p = nullptr;
    ~Com() {
        if (p) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

// Made on the first call and kept for the rest of the process, so COM must already be initialised
// on the thread. A failed creation stays null for good; WritePng tests for that, and main stops
// there before DecodeWithCodec uses the factory untested.
IWICImagingFactory* Factory() {
    static IWICImagingFactory* factory = [] {
        IWICImagingFactory* made = nullptr;
        ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(&made));
        return made;
    }();
    return factory;
}

// A photo-like gradient with some texture, PNG-compressed by the codec.
bool WritePng(const std::wstring& path) {
    IWICImagingFactory* factory = Factory();
    if (!factory) return false;
    std::vector<BYTE> pixels(size_t(kWidth) * kHeight * 3);
    for (UINT y = 0; y < kHeight; ++y)
        for (UINT x = 0; x < kWidth; ++x) {
            // Three bytes per pixel, rows packed without padding: x = 1, y = 2 starts at byte (2 *
            // 4000 + 1) * 3 = 24003.
            BYTE* p = &pixels[(size_t(y) * kWidth + x) * 3];
            // Scales the column to 0..254: x = 2000 gives 127, and the last column, 3999, gives
            // 254.
            p[0] = BYTE(x * 255 / kWidth);
            p[1] = BYTE(y * 255 / kHeight);
            // The low six bits of x ^ y, 0..63, vary from pixel to pixel: x = 5, y = 3 gives 6.
            p[2] = BYTE((x ^ y) & 0x3F);
        }
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    // SetPixelFormat takes a pointer it may write through, so the constant GUID is copied into a
    // variable.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The chain stops at the first failure. The frame has to be committed before the encoder,
    // which finishes the file.
    return SUCCEEDED(factory->CreateStream(&stream)) &&
           SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
           SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
           SUCCEEDED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) &&
           SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
           SUCCEEDED(frame->SetSize(kWidth, kHeight)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
           SUCCEEDED(frame->WritePixels(kHeight, kWidth * 3, UINT(pixels.size()), pixels.data())) &&
           SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// The codec alone: decoder, first frame, conversion to 24-bit BGR, one copy.
std::optional<double> DecodeWithCodec(const std::wstring& path) {
    // The clock starts before the file is opened, but the factory is not counted, as WritePng has
    // already made it.
    const qvbench::Clock::time_point start = qvbench::Clock::now();
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    if (FAILED(Factory()->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(Factory()->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    std::vector<BYTE> pixels(size_t(kWidth) * kHeight * 3);
    // A null rectangle means the whole image. The converter works on demand, so the decoding
    // itself happens largely in this call, into rows of 12000 bytes.
    if (FAILED(converter->CopyPixels(nullptr, kWidth * 3, UINT(pixels.size()), pixels.data()))) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, qvbench::Clock::now());
}

// Through the file dialog, answered as soon as it shows; with answerOnly,
// the same dialog cancelled (what the dialog itself costs).
std::optional<double> OpenThroughFileDialog(const std::string& path, bool answerOnly) {
    char fileName[264] = {};
    QV_OPENFILENAME openFile;
    std::memset(&openFile, 0, sizeof openFile);
    openFile.lStructSize = QV_OPENFILENAME_SIZE;
    // Pairs of label and pattern, each ended by a null; the literal's own terminator adds the
    // second null that closes the list.
    openFile.lpstrFilter = "ALL\0*.*\0";
    openFile.lpstrFile = fileName;
    openFile.nMaxFile = sizeof fileName;
    QVOPENIMAGEOPTIONS options;
    std::memset(&options, 0, sizeof options);
    options.structSize = QVOPENIMAGEOPTIONS_SIZE;
    options.options = QVOPEN_LOADIMAGE;

    const qvbench::Clock::time_point start = qvbench::Clock::now();
    int32_t status;
    {
        // The answer has to exist before the call, which does not return until the dialog is
        // closed. An empty optional stands for cancelling. The inner block destroys the answer
        // before the clock is read, so its teardown is part of the figure.
        qv::win32::OpenFileAnswer answer(nullptr, answerOnly ? std::optional<std::string>() : path, 20000, 1);
        status = Q_DlgOpenImageFile(nullptr, &openFile, &options);
    }
    const double elapsed = qvbench::MicrosecondsBetween(start, qvbench::Clock::now());
    // Read before the release below, which gives up the info this looks into. Matching the width
    // shows that the benchmark's own image was loaded.
    const bool loaded = options.info && options.info->bitmap && options.info->bitmap->width == kWidth;
    qv::ReleaseImageFileInfo(options.info);
    // A run counts only if it ended as intended: cancelled here, or accepted with the bitmap
    // loaded below.
    if (answerOnly) return status == DLG_STATUS_CANCEL ? std::optional<double>(elapsed) : std::nullopt;
    return status == DLG_STATUS_OK && loaded ? std::optional<double>(elapsed) : std::nullopt;
}

}  // namespace

int main() {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    char directory[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, directory);
    // GetTempPath's result ends in a backslash, so the name is appended directly.
    const std::string path = std::string(directory) + "qv_filedlg_bench.png";
    const std::wstring widePath(path.begin(), path.end());
    if (!WritePng(widePath)) {
        std::printf("could not write the %u x %u PNG\n", kWidth, kHeight);
        return 1;
    }
    // Zeroed first, so the table's heading shows 0 bytes if the query fails.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);

    // The order of the lambdas fixes the indices used below: 0 the full dialog, 1 the codec, 2 the
    // cancelled dialog.
    const std::vector<std::optional<double>> medians = qvbench::MediansOfRunsInTurn(
        {[&] { return OpenThroughFileDialog(path, false); }, [&] { return DecodeWithCodec(widePath); },
         [&] { return OpenThroughFileDialog(path, true); }},
        1, kRuns);
    auto value = [](const std::optional<double>& median) { return median ? *median : qvbench::kNotMeasured; };
    std::printf("\nPNG of %u x %u pixels, %lu bytes\n", kWidth, kHeight, (unsigned long)data.nFileSizeLow);
    qvbench::PrintFigureTable(
        "Image file dialog under Wine", kRuns,
        {{"Q_DlgOpenImageFile, 4000 x 3000 PNG", value(medians[0]), "WIC decode alone", value(medians[1])},
         {"the open-file dialog alone (cancelled)", value(medians[2]), "WIC decode alone", value(medians[1])}});
    ::DeleteFileA(path.c_str());
    return 0;
}
