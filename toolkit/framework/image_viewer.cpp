#include "qv/framework/image_viewer.h"

#include <algorithm>

#include "qv/framework/bitmap.h"
#include "qv/platform/draw_scope.h"
#include "qv/platform/system.h"
#include "qvtoolkit.h"

namespace {

// Places a size inside an area by the alignment (0..8: rows top, centre,
// bottom; columns left, centre, right).
qv::Rect Align(const qv::Rect& area, int32_t width, int32_t height, ContentsAlignment alignment) {
    const int32_t index = int32_t(alignment);
    const int32_t column = index % 3;
    const int32_t row = index / 3;
    const int32_t left = area.left + (area.Width() - width) * column / 2;
    const int32_t top = area.top + (area.Height() - height) * row / 2;
    return {left, top, left + width, top + height};
}

}  // namespace

CQVImageViewer::CQVImageViewer() = default;

CQVImageViewer::~CQVImageViewer() { Destroy(); }

bool CQVImageViewer::Create(qv::DialogView& dialog, int32_t id, const qv::Rect& clientRect, bool staticEdge) {
    if (!dialog.CreateChildWindow(id, clientRect, staticEdge, this)) return false;
    m_pView = &dialog;
    m_nId = id;
    m_bStaticEdge = staticEdge;
    return true;
}

void CQVImageViewer::Destroy() {
    // The window goes with the dialog; the viewer only forgets it.
    m_pView = nullptr;
    m_pImage = nullptr;
}

void CQVImageViewer::ShowScrollBar(int32_t bars, bool show) {
    if (bars == kScrollBarHorz || bars == kScrollBarBoth) m_bHorzBar = show;
    if (bars == kScrollBarVert || bars == kScrollBarBoth) m_bVertBar = show;
}

void CQVImageViewer::SetBkgndBrush(int32_t hatchStyle, qv::ColorRef color, bool) {
    m_nHatchStyle = hatchStyle;
    m_backColor = color;
}

void CQVImageViewer::SetViewRegionSettings(const VIEWREGIONSETTINGS* settings) {
    if (settings) m_region = *settings;
}

void CQVImageViewer::ZoomToWindow(bool zoom) { m_bZoomToWindow = zoom; }

void CQVImageViewer::SetImage(const QVBITMAPHANDLE* bitmap, int32_t, bool repaint) {
    m_pImage = (bitmap && (bitmap->flags & QVBITMAP_FLAG_ALLOCATED)) ? bitmap : nullptr;
    if (repaint) UpdateImage(false);
}

void CQVImageViewer::ClearImage(int32_t, int32_t) {
    m_pImage = nullptr;
    if (m_pView) m_pView->RepaintItem(m_nId);
}

void CQVImageViewer::UpdateImage(bool now) {
    if (!m_pView) return;
    if (now)
        m_pView->RepaintItem(m_nId);
    else
        m_pView->InvalidateItem(m_nId);
}

qv::Rect CQVImageViewer::ClientRect() const {
    if (!m_pView) return {};
    // The static edge takes one pixel on each side of the window.
    const qv::Rect window = m_pView->GetItemWindowRect(m_nId);
    const int32_t edge = m_bStaticEdge ? 2 : 0;
    return {0, 0, std::max(0, window.Width() - edge), std::max(0, window.Height() - edge)};
}

void CQVImageViewer::GetDestRect(qv::Rect& rect) const {
    rect = {};
    if (!m_pImage) return;
    const qv::Rect client = ClientRect();
    const DisplayedSize shown = DisplayedSizeOf(*m_pImage);
    int32_t width = shown.width;
    int32_t height = shown.height;
    if (width <= 0 || height <= 0 || client.IsEmpty()) return;
    const bool fit = m_bZoomToWindow && m_zoomAlign != ZoomAlignment::None;
    if (fit) {
        // Largest size with the image's aspect ratio that fits the window.
        const int64_t byWidth = int64_t(client.Width()) * height;
        const int64_t byHeight = int64_t(client.Height()) * width;
        int32_t fittedWidth = client.Width();
        int32_t fittedHeight = client.Height();
        if (m_zoomAlign == ZoomAlignment::FitWidth || (m_zoomAlign == ZoomAlignment::FitWhole && byWidth <= byHeight))
            fittedHeight = int32_t(std::max<int64_t>(1, byWidth / width));
        else
            fittedWidth = int32_t(std::max<int64_t>(1, byHeight / height));
        // Without zooming in, the image is shown at most at its own size in
        // logical inches: its pixels grow with the screen's pixels per inch
        // as the viewer does, so that it fills the viewer alike at any setting.
        const int32_t pixelsPerInch = qv::ScreenPixelsPerInch();
        const int32_t naturalWidth = int32_t(int64_t(width) * pixelsPerInch / 96);
        const int32_t naturalHeight = int32_t(int64_t(height) * pixelsPerInch / 96);
        if (m_bAllowZoomIn || fittedWidth < naturalWidth) {
            width = fittedWidth;
            height = fittedHeight;
        } else {
            width = naturalWidth;
            height = naturalHeight;
        }
    }
    rect = Align(client, width, height, m_contentsAlign);
}

void CQVImageViewer::OnPaint(qv::DrawContext& dc, const qv::Rect& clientRect) {
    {
        const qv::OwnedObject background(dc, m_nHatchStyle >= 0 ? dc.CreateHatchBrush(m_nHatchStyle, m_backColor)
                                                                : dc.CreateSolidBrush(m_backColor));
        dc.FillRect(clientRect, background.get());
    }
    if (!m_pImage) return;
    qv::Rect dest;
    GetDestRect(dest);
    if (dest.IsEmpty()) return;
    const QV_RECT destination = {dest.left, dest.top, dest.right, dest.bottom};
    Q_PaintBitmap(static_cast<QV_HDC>(dc.Handle()), m_pImage, nullptr, nullptr, &destination, nullptr, QV_SRCCOPY);
}
