// CQVImageViewer: a child window that shows a bitmap it does not own, fitted
// to its window and aligned as asked, over a hatched background.
#pragma once
#include <cstdint>

#include "qv/platform/dialog.h"
#include "qvdlgefx14n.h"

// Where the fitted image sits in the window.
enum class ContentsAlignment : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    CenterLeft = 3,
    Center = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
// How the zoom to the window is rounded: 0 none (1:1), 1 fit width, 2 fit
// height, 3 fit the whole image keeping its aspect ratio.
enum class ZoomAlignment : int32_t { None = 0, FitWidth = 1, FitHeight = 2, FitWhole = 3 };

struct VIEWREGIONSETTINGS {
    int32_t values[4];
};

class CQVImageViewer : public qv::ChildWindowHandler {
public:
    static constexpr int32_t kScrollBarHorz = 0;  // SB_HORZ
    static constexpr int32_t kScrollBarVert = 1;  // SB_VERT
    static constexpr int32_t kScrollBarBoth = 3;  // SB_BOTH

    CQVImageViewer();
    ~CQVImageViewer() override;

    // Creates the (hidden) child window with the identifier in the dialog's
    // client rectangle.
    bool Create(qv::DialogView& dialog, int32_t id, const qv::Rect& clientRect, bool staticEdge);
    bool IsCreated() const { return m_pView != nullptr; }
    void Destroy();

    void ShowScrollBar(int32_t bars, bool show);
    void SetDragScroll(bool enable) { m_bDragScroll = enable; }
    void SetUseMouseWheel(bool use) { m_bMouseWheel = use; }
    void SetBkgndBrush(int32_t hatchStyle, qv::ColorRef color, bool copy);
    void SetViewRegionSettings(const VIEWREGIONSETTINGS* settings);
    void ZoomToWindow(bool zoom);
    void SetContentsAlign(ContentsAlignment alignment) { m_contentsAlign = alignment; }
    void SetZoomAlign(ZoomAlignment alignment) { m_zoomAlign = alignment; }
    // The image shown; null shows only the background. The flag marks the
    // window for painting: at the next UpdateImage, or when the loop is next
    // idle, so that a set-image followed by a refresh paints once.
    virtual void SetImage(const QVBITMAPHANDLE* bitmap, int32_t reserved, bool repaint);
    virtual void ClearImage(int32_t reserved1, int32_t reserved2);
    // Refreshes the window: painted at once, or with false when the loop is
    // next idle.
    void UpdateImage(bool now);
    // Where the image lies in the viewer's client area.
    void GetDestRect(qv::Rect& rect) const;

    // Settings set directly by the dialog: whether the image is fitted on
    // every repaint, and whether it may be shown larger than 1:1.
    bool m_bAutoFit = false;
    bool m_bAllowZoomIn = true;

    void OnPaint(qv::DrawContext& dc, const qv::Rect& clientRect) override;

    bool DragScroll() const { return m_bDragScroll; }
    bool UsesMouseWheel() const { return m_bMouseWheel; }
    bool ScrollBarsShown() const { return m_bHorzBar || m_bVertBar; }

private:
    qv::Rect ClientRect() const;

    qv::DialogView* m_pView = nullptr;
    int32_t m_nId = 0;
    bool m_bStaticEdge = false;
    const QVBITMAPHANDLE* m_pImage = nullptr;
    bool m_bZoomToWindow = false;
    bool m_bDragScroll = false;
    bool m_bMouseWheel = true;
    bool m_bHorzBar = true;
    bool m_bVertBar = true;
    int32_t m_nHatchStyle = -1;
    qv::ColorRef m_backColor = 0xFFFFFF;
    VIEWREGIONSETTINGS m_region{{0, 0, 0, 0}};
    ContentsAlignment m_contentsAlign = ContentsAlignment::TopLeft;
    ZoomAlignment m_zoomAlign = ZoomAlignment::None;
};
