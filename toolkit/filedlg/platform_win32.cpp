// The image file dialog on Windows: GetOpenFileName, and Windows Imaging
// Component for decoding.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <wincodec.h>

#include <string>

#include "image_codec.h"

namespace qv::filedlg {
namespace {

// ---- the open-file dialog ------------------------------------------------------

struct HelpTarget {
    QVDLG_HELPCALLBACK callback;
    void* userData;
};

// The Help button's click reaches the file dialog's window as a command.
// It is taken there, before the dialog turns it into its own help messages
// (CDN_HELP on Windows, the owner's HELPMSGSTRING), so that the callback is
// called once on every platform.
LRESULT CALLBACK HelpButtonSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR data) {
    if (message == WM_COMMAND && LOWORD(wParam) == pshHelp && HIWORD(wParam) == BN_CLICKED) {
        const auto* target = reinterpret_cast<const HelpTarget*>(data);
        target->callback(QVOPEN_HELP_KIND, pshHelp, target->userData);
        return 0;
    }
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, HelpButtonSubclass, 1);
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// The hook of an Explorer-style dialog: a child of the dialog's window.
UINT_PTR CALLBACK HelpHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* openFile = reinterpret_cast<const OPENFILENAMEA*>(lParam);
        ::SetWindowSubclass(::GetParent(hook), HelpButtonSubclass, 1, DWORD_PTR(openFile->lCustData));
    }
    return 0;
}

}  // namespace

int32_t ShowOpenFileDialog(QV_OPENFILENAME& openFile, QVDLG_HELPCALLBACK helpCallback, void* helpUserData) {
    BOOL chosen;
    if (helpCallback && !(openFile.Flags & OFN_ENABLEHOOK)) {
        // The caller's description with a Help button whose clicks reach the
        // callback; the path comes back into the caller's buffer.
        HelpTarget target{helpCallback, helpUserData};
        OPENFILENAMEA withHelp = openFile;
        withHelp.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_SHOWHELP;
        withHelp.lpfnHook = HelpHook;
        withHelp.lCustData = reinterpret_cast<LPARAM>(&target);
        chosen = ::GetOpenFileNameA(&withHelp);
        openFile.nFileOffset = withHelp.nFileOffset;
        openFile.nFileExtension = withHelp.nFileExtension;
        openFile.nFilterIndex = withHelp.nFilterIndex;
    } else {
        chosen = ::GetOpenFileNameA(&openFile);
    }
    if (chosen) return DLG_STATUS_OK;
    return ::CommDlgExtendedError() == 0 ? DLG_STATUS_CANCEL : QV_ERR_DIALOG;
}

// ---- decoding --------------------------------------------------------------------

namespace {

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

// COM on this thread for the time of one decode. A host may have entered
// either apartment already: a second entry in the same mode is counted and
// left again; the other mode (RPC_E_CHANGED_MODE) is used as it is, since
// the imaging factory works in both.
class ComScope {
public:
    ComScope() {
        const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        entered_ = SUCCEEDED(result);
        usable_ = entered_ || result == RPC_E_CHANGED_MODE;
    }
    ~ComScope() {
        if (entered_) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    bool Usable() const { return usable_; }

private:
    bool entered_ = false;
    bool usable_ = false;
};

int32_t OpenFailure(HRESULT result) {
    switch (result) {
    case HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND):
    case HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND):
    case HRESULT_FROM_WIN32(ERROR_INVALID_NAME):
        return QV_ERR_FILE_NOT_FOUND;
    case HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED):
    case HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION):
        return QV_ERR_FILE_READ;
    case WINCODEC_ERR_COMPONENTNOTFOUND:
    case WINCODEC_ERR_UNKNOWNIMAGEFORMAT:
        return QV_ERR_FILE_FORMAT;
    case E_OUTOFMEMORY:
        return QV_ERR_NO_MEMORY;
    default:
        return QV_ERR_FILE_CORRUPT;
    }
}

uint32_t FormatOf(const GUID& container) {
    if (container == GUID_ContainerFormatBmp) return QVFILE_BMP;
    if (container == GUID_ContainerFormatPng) return QVFILE_PNG;
    if (container == GUID_ContainerFormatJpeg) return QVFILE_JPEG;
    if (container == GUID_ContainerFormatGif) return QVFILE_GIF;
    if (container == GUID_ContainerFormatTiff) return QVFILE_TIFF;
    if (container == GUID_ContainerFormatIco) return QVFILE_ICO;
    return QVFILE_UNKNOWN;
}

uint32_t BitsPerPixelOf(IWICImagingFactory* factory, const WICPixelFormatGUID& pixelFormat) {
    ComPtr<IWICComponentInfo> info;
    if (FAILED(factory->CreateComponentInfo(pixelFormat, info.Out()))) return 0;
    ComPtr<IWICPixelFormatInfo> formatInfo;
    if (FAILED(info->QueryInterface(IID_IWICPixelFormatInfo, reinterpret_cast<void**>(formatInfo.Out()))))
        return 0;
    UINT bits = 0;
    return SUCCEEDED(formatInfo->GetBitsPerPixel(&bits)) ? uint32_t(bits) : 0;
}

bool FileSizeOf(const std::wstring& path, uint64_t& size) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

std::wstring Widened(const std::string& path) {
    const int length = ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], length);
    wide.resize(size_t(length - 1));
    return wide;
}

// Pixels are decoded in bands through a buffer of this many bytes at most
// (rows, or pieces of a row when one row is larger), so that a large image
// is converted without a second copy of it in memory.
constexpr size_t kBandBytes = 1u << 20;

// Copies the source's pixels into the 24-bit rows: 24-bit B, G, R as they
// are, or 32-bit B, G, R, A (which the codecs produce from every pixel
// format) over white.
int32_t CopyRows(IWICBitmapSource* source, UINT bytesPerPixel, const ImageFacts& facts, PixelTarget& target) {
    const UINT pieceWidth = facts.width < kBandBytes / 4 ? facts.width : UINT(kBandBytes / 4);
    const UINT bandRows = UINT(kBandBytes / (size_t(pieceWidth) * bytesPerPixel));
    std::string band(kBandBytes, '\0');
    for (UINT top = 0; top < facts.height; top += bandRows) {
        const UINT rows = facts.height - top < bandRows ? facts.height - top : bandRows;
        for (UINT left = 0; left < facts.width; left += pieceWidth) {
            const UINT width = facts.width - left < pieceWidth ? facts.width - left : pieceWidth;
            const UINT stride = width * bytesPerPixel;
            const WICRect area{INT(left), INT(top), INT(width), INT(rows)};
            if (FAILED(source->CopyPixels(&area, stride, stride * rows, reinterpret_cast<BYTE*>(&band[0]))))
                return QV_ERR_FILE_CORRUPT;
            for (UINT row = 0; row < rows; ++row) {
                const auto* from = reinterpret_cast<const uint8_t*>(band.data()) + size_t(row) * stride;
                uint8_t* to = target.TopDownRow(top + row) + size_t(left) * 3;
                if (bytesPerPixel == 3) {
                    ::CopyMemory(to, from, stride);
                    continue;
                }
                for (UINT x = 0; x < width; ++x, from += 4, to += 3) {
                    if (from[3] == 255) {
                        to[0] = from[0], to[1] = from[1], to[2] = from[2];
                    } else {
                        to[0] = OverWhite(from[0], from[3]);
                        to[1] = OverWhite(from[1], from[3]);
                        to[2] = OverWhite(from[2], from[3]);
                    }
                }
            }
        }
    }
    return QV_SUCCESS;
}

}  // namespace

int32_t DecodeImageFile(const std::string& path, ImageFacts& facts, PixelTarget* target) {
    const std::wstring widePath = Widened(path);
    if (widePath.empty()) return QV_ERR_FILE_NOT_FOUND;
    if (!FileSizeOf(widePath, facts.fileSize)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
                       error == NO_ERROR
                   ? QV_ERR_FILE_NOT_FOUND
                   : QV_ERR_FILE_READ;
    }
    if (facts.fileSize == 0) return QV_ERR_FILE_FORMAT;  // no codec takes an empty file

    ComScope com;
    if (!com.Usable()) return QV_ERR_CODEC;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(factory.Out()))))
        return QV_ERR_CODEC;

    ComPtr<IWICBitmapDecoder> decoder;
    HRESULT result = factory->CreateDecoderFromFilename(widePath.c_str(), nullptr, GENERIC_READ,
                                                        WICDecodeMetadataCacheOnDemand, decoder.Out());
    if (FAILED(result)) return OpenFailure(result);
    GUID container{};
    if (SUCCEEDED(decoder->GetContainerFormat(&container))) facts.format = FormatOf(container);
    UINT frames = 0;
    if (FAILED(decoder->GetFrameCount(&frames)) || frames == 0) return QV_ERR_FILE_CORRUPT;
    facts.frameCount = frames;

    ComPtr<IWICBitmapFrameDecode> frame;
    // The format is known from here on: a failure now means a broken file.
    if (FAILED(result = decoder->GetFrame(0, frame.Out())))
        return result == E_OUTOFMEMORY ? QV_ERR_NO_MEMORY : QV_ERR_FILE_CORRUPT;
    UINT width = 0, height = 0;
    if (FAILED(frame->GetSize(&width, &height))) return QV_ERR_FILE_CORRUPT;
    facts.width = width;
    facts.height = height;
    WICPixelFormatGUID pixelFormat{};
    if (SUCCEEDED(frame->GetPixelFormat(&pixelFormat))) facts.bitsPerPixel = BitsPerPixelOf(factory.Get(), pixelFormat);
    if (!target) return QV_SUCCESS;

    // The size the header claims is refused before any pixel memory is taken.
    const int32_t allocated = target->Allocate(width, height);
    if (allocated != QV_SUCCESS) return allocated;

    // A frame in the bitmap's own format is copied as it is; any other goes
    // through 32-bit B, G, R, A, the format the converter makes from every
    // other (direct conversions to 24 bits fail for palette, grey and
    // 16-bit images on some platforms).
    if (pixelFormat == GUID_WICPixelFormat24bppBGR) return CopyRows(frame.Get(), 3, facts, *target);
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Out()))) return QV_ERR_CODEC;
    if (FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)))
        return QV_ERR_FILE_FORMAT;
    return CopyRows(converter.Get(), 4, facts, *target);
}

}  // namespace qv::filedlg
