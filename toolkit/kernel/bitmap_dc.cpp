// Bitmap device contexts: Q_CreateBitmapDC and Q_DeleteBitmapDC. The kernel
// keeps every context it made with the image block it belongs to, so that
// deleting a context that drew into a copy writes its drawing back into the
// right memory, and a bitmap freed while a context is open keeps its memory
// until the context goes.
#include <map>
#include <memory>

#include "bitmap_surface.h"
#include "image_blocks.h"
#include "qv/kernel/bitmap_record.h"
#include "qvtoolkit.h"

namespace {

using qv::bitmap::ImageLayout;

struct BitmapDC {
    std::unique_ptr<qv::kernel::BitmapSurface> surface;
    uint8_t* image = nullptr;  // the block the drawing belongs to
    ImageLayout layout;
    bool swapRedBlue = false;  // the image is stored R, G, B

    // The surface draws into a buffer of its own, not into the image.
    bool UsesCopy() const { return !surface->DrawsIntoImage(); }
};

std::map<QV_HDC, BitmapDC>& OpenContexts() {
    static auto* contexts = new std::map<QV_HDC, BitmapDC>;  // lives as long as the process
    return *contexts;
}

}  // namespace

extern "C" {

QV_HDC QVDLG_API Q_CreateBitmapDC(QVBITMAPHANDLE* bitmap) {
    if (!qv::bitmap::HoldsImage(bitmap)) return nullptr;
    try {
        auto lock = qv::kernel::LockKernel();
        BitmapDC context;
        context.image = bitmap->image.bits;
        context.layout = qv::bitmap::LayoutOf(*bitmap);
        if (!qv::kernel::IsLiveImageBlock(context.image, context.layout.ByteCount())) return nullptr;
        context.swapRedBlue = bitmap->colorOrder != QV_COLORORDER_BGR;

        // Contexts draw B, G, R: an RGB image is drawn through a converted copy.
        const qv::kernel::ImageMemory image{context.image,
                                            qv::kernel::ImageBlockBitmap(context.image, context.layout)};
        context.surface = qv::kernel::CreateBitmapSurface(context.layout, context.swapRedBlue ? nullptr : &image);
        if (!context.surface) return nullptr;
        if (context.UsesCopy())
            qv::bitmap::CopyImage(context.image, context.surface->Pixels(), context.layout, context.swapRedBlue);

        const QV_HDC handle = context.surface->Handle();
        OpenContexts().emplace(handle, std::move(context));
        qv::kernel::AttachDrawingContext(bitmap->image.bits);
        return handle;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int32_t QVDLG_API Q_DeleteBitmapDC(QV_HDC dc) {
    if (!dc) return QV_ERR_INVALID_ARG;
    auto lock = qv::kernel::LockKernel();
    auto found = OpenContexts().find(dc);
    if (found == OpenContexts().end()) return QV_ERR_INVALID_ARG;

    BitmapDC& context = found->second;
    context.surface->FinishDrawing();
    // A freed bitmap's block is only waiting for this context: nothing to keep.
    if (context.UsesCopy() && qv::kernel::IsLiveImageBlock(context.image, context.layout.ByteCount()))
        qv::bitmap::CopyImage(context.surface->Pixels(), context.image, context.layout, context.swapRedBlue);
    uint8_t* image = context.image;
    OpenContexts().erase(found);  // releases the surface and every platform object it made
    qv::kernel::DetachDrawingContext(image);
    return QV_SUCCESS;
}

}  // extern "C"
