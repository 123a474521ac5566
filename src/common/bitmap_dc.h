// A toolkit bitmap's device context (Q_CreateBitmapDC) for the time of one
// scope: deleted at its end, which writes what was drawn back into the
// bitmap. Null when the context could not be made.
#pragma once
#include <utility>

#include "qvtoolkit.h"

namespace qv {

class BitmapDC {
public:
    BitmapDC() = default;
    explicit BitmapDC(QVBITMAPHANDLE* bitmap) : dc_(Q_CreateBitmapDC(bitmap)) {}
    ~BitmapDC() {
        if (dc_) Q_DeleteBitmapDC(dc_);
    }
    BitmapDC(BitmapDC&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}
    BitmapDC& operator=(BitmapDC&& other) noexcept {
        std::swap(dc_, other.dc_);
        return *this;
    }

    QV_HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    QV_HDC dc_ = nullptr;
};

}  // namespace qv
