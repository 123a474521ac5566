// The three paint settings, kept in the bitmap record itself so that they
// travel with the bitmap and need no state in the library.
#include "qvtoolkit.h"

namespace {

int32_t GetSetting(const QVBITMAPHANDLE* bitmap, int index) { return bitmap ? bitmap->paintSetting[index] : 0; }

int32_t SetSetting(QVBITMAPHANDLE* bitmap, int index, int32_t value) {
    if (!bitmap) return QV_ERR_INVALID_ARG;
    bitmap->paintSetting[index] = value;
    return QV_SUCCESS;
}

}  // namespace

extern "C" {

int32_t QVDLG_API Q_GetPaintSetting1(const QVBITMAPHANDLE* bitmap) { return GetSetting(bitmap, 0); }
int32_t QVDLG_API Q_GetPaintSetting2(const QVBITMAPHANDLE* bitmap) { return GetSetting(bitmap, 1); }
int32_t QVDLG_API Q_GetPaintSetting3(const QVBITMAPHANDLE* bitmap) { return GetSetting(bitmap, 2); }
int32_t QVDLG_API Q_SetPaintSetting1(QVBITMAPHANDLE* bitmap, int32_t value) { return SetSetting(bitmap, 0, value); }
int32_t QVDLG_API Q_SetPaintSetting2(QVBITMAPHANDLE* bitmap, int32_t value) { return SetSetting(bitmap, 1, value); }
int32_t QVDLG_API Q_SetPaintSetting3(QVBITMAPHANDLE* bitmap, int32_t value) { return SetSetting(bitmap, 2, value); }

}  // extern "C"
