// The panel's document: building it from HTML and Styles, its settings,
// layout for the viewport, painting, and the screenshot.

#include "view/html_panel.h"

#include <QInputDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/ascii_text.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "net/inet_client.h"
#include "view/page_extent.h"
#include "view/native_controls.h"

namespace qb {

THtPanel::THtPanel(QWidget* AParent)
    : QAbstractScrollArea(AParent)
{
    // DocumentClass is the factory that BuildDocument calls. Replacing it before the HTML is set
    // changes the type of document built.
    DocumentClass = [](const THtCanvasKind* AKind) { return std::make_unique<THtDocument>(AKind); };
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // The document paints every pixel of the viewport.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->grabGesture(Qt::PanGesture);
    viewport()->grabGesture(Qt::PinchGesture);
    viewport()->grabGesture(Qt::TapAndHoldGesture);
    // One factory is shared by every document built later; BuildDocument hands it to each.
    FNativeControls = std::make_shared<TQtControlFactory>(viewport());
    FDoubleClickTime.start();
    // Touch is turned on when a touch screen is among the devices present at construction.
    for (const QInputDevice* d : QInputDevice::devices())
        if (d->type() == QInputDevice::DeviceType::TouchScreen)
            FTouchEnabled = true;
    ApplyScrollBarPolicies();
}

THtPanel::~THtPanel()
{
    // The timer is stopped before the document is freed, so no tick reaches a document being
    // destroyed.
    if (FImageTimer)
        FImageTimer->stop();
    FDoc.reset();
}

// --- Building the document ---

void THtPanel::SetHTML(UStringView AHTML)
{
    // New HTML resets the encoding and codepage to their defaults, then rebuilds the document.
    FHTML = UString(AHTML);
    FHTMLEncoding = heDefault;
    FHTMLCodepage = 0;
    BuildDocument();
}

void THtPanel::SetStyles(UStringView AStyles)
{
    // Styles take effect only through a rebuild, because they become the host styles set before
    // parsing.
    FStyles = UString(AStyles);
    BuildDocument();
}

void THtPanel::BuildDocument()
{
    // Building now would free the elements the input being handled still
    // works with: the change waits for its end.
    if (InDocumentEvent()) {
        // The flag records that a rebuild is still owed.
        FHTMLChangedMeanwhile = true;
        return;
    }
    FHTMLChangedMeanwhile = false;
    ++FBuilds;
    HideHint();
    // Queued clicks point at elements of the old document, so they are dropped before that
    // document is freed.
    FClicks.clear();
    FDoc.reset();
    // The offsets return to the top left unless FPreservePosition keeps the scroll position for
    // the new page.
    if (!FPreservePosition)
        SetOffsets(0, 0);
    // FCanvasClass, when set, overrides the Qt canvas kind.
    const THtCanvasKind* kind = FCanvasClass ? FCanvasClass : &QtCanvasKind();
    std::unique_ptr<THtDocument> doc = DocumentClass(kind);
    InstallHandlers(*doc);
    doc->NativeControls.SetFactory(FNativeControls);
    // Each setting is copied from the panel's fields, so changes made while no document existed
    // take effect here.
    doc->DefaultBackgroundColor = FBackgroundColor;
    doc->EnableSelection = FEnableSelection;
    doc->TouchEnabled = FTouchEnabled;
    doc->SelectHandleStyle = FSelectHandleStyle;
    doc->AdaptiveZoom = FAdaptiveZoom;
    doc->QuirksModeSelector = FQuirksModeSelector;
    doc->Zoom = FContentScale;
    // Media queries on the device's width see the screen's.
    if (QScreen* s = screen())
        doc->Cascade.DeviceWidth = s->geometry().width();
    doc->HighlightColor = palette().color(QPalette::Highlight).rgba();
    if (OnDocumentCreated) {
        // A page or styles set here are the ones parsed below.
        ++FInDocumentEvent;
        try {
            OnDocumentCreated(*this, *doc);
        } catch (...) {
            // The counter is restored on an exception as well, so later builds are not deferred
            // forever.
            --FInDocumentEvent;
            throw;
        }
        --FInDocumentEvent;
        // Clearing the flag is correct here, since the HTML and styles set by the handler are the
        // ones read just below.
        FHTMLChangedMeanwhile = false;
    }
    doc->Cascade.HostStyles = FStyles;
    doc->Parse(TrimRightBlanks(FHTML), FHTMLEncoding, FHTMLCodepage);
    // Parsing starts a page without a file; the base comes after.
    doc->CurrentFile = FCurrentFile;
    doc->WebLoading = FWebLoading;
    doc->BackgroundImageLoading = FBackgroundImageLoading;
    doc->LazyImageLoading = FLazyImageLoading;
    FDoc = std::move(doc);
    // These values force a full layout and a fresh reading of the size, so nothing measured on the
    // old document is reused.
    FLastClientWidth = -1;
    FSizePass = 0;
    // Auto height goes first, so that the layout below is done for the viewport's final height.
    if (FAutoHeight)
        UpdateAutoHeight();
    UpdateLayout(true);
    viewport()->update();
    if (FBackgroundImageLoading)
        StartImageTimer();
    if (OnDocumentChanged)
        OnDocumentChanged(*this, *FDoc);
}

void THtPanel::InstallHandlers(THtDocument& D)
{
    D.OnGetUrl = [this](THtDocument&, UStringView Url, TElement* E) { return GetURL(Url, E); };
    D.OnRepaint = [this](THtDocument&) { viewport()->update(); };
    // Clicks are queued with the current event's button and shift state. FDoc is null until the
    // new document is stored, so a click raised during the build gets 0 for both.
    D.OnClick = [this](TElement& E) {
        FClicks.push_back(TClick{&E, FDoc ? FDoc->Event.Button : 0, FDoc ? FDoc->Event.Shift : 0});
    };
    D.OnURLEnter = [this](TElement& E) {
        if (OnURLEnter)
            OnURLEnter(*this, E);
    };
    D.OnURLExit = [this](TElement& E) {
        if (OnURLExit)
            OnURLExit(*this, E);
    };
    D.OnElementEnter = [this](TElement& E) {
        if (OnElementEnter)
            OnElementEnter(*this, E);
    };
    D.OnElementExit = [this](TElement& E) {
        if (OnElementExit)
            OnElementExit(*this, E);
        // The hint of an element going away goes with it.
        if (&E == FHintElement)
            HideHint();
    };
    D.OnElementDragEnd = [this](TElement& E, TPoint P) {
        if (OnElementDragEnd)
            OnElementDragEnd(*this, E, P);
    };
    D.OnElementResizeEnd = [this](TElement& E) {
        if (OnElementResizeEnd)
            OnElementResizeEnd(*this, E);
    };
    // Each document cursor maps to a Qt cursor on the viewport. Default removes the viewport's own
    // cursor, so the inherited one shows.
    D.OnCursorChange = [this](THtCursor C) {
        switch (C) {
        case THtCursor::Default: viewport()->unsetCursor(); break;
        case THtCursor::Arrow: viewport()->setCursor(Qt::ArrowCursor); break;
        case THtCursor::CrossHair: viewport()->setCursor(Qt::CrossCursor); break;
        case THtCursor::HandPoint: viewport()->setCursor(Qt::PointingHandCursor); break;
        case THtCursor::IBeam: viewport()->setCursor(Qt::IBeamCursor); break;
        case THtCursor::Help: viewport()->setCursor(Qt::WhatsThisCursor); break;
        case THtCursor::SizeWE: viewport()->setCursor(Qt::SizeHorCursor); break;
        case THtCursor::SizeNS: viewport()->setCursor(Qt::SizeVerCursor); break;
        case THtCursor::SizeNWSE: viewport()->setCursor(Qt::SizeFDiagCursor); break;
        }
    };
}

// --- Settings that reach the current document ---

void THtPanel::SetAutoHeight(bool AValue)
{
    if (FAutoHeight == AValue)
        return;
    FAutoHeight = AValue;
    ApplyScrollBarPolicies();
    if (!AValue) {
        // The height is the host's again.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // Turning auto height off makes UpdateAutoHeight return at once; the forced layout then fits
    // the freed height.
    UpdateAutoHeight();
    UpdateLayout(true);
}

void THtPanel::SetBackgroundColor(TAlphaColor AValue)
{
    FBackgroundColor = AValue;
    if (FDoc) {
        FDoc->DefaultBackgroundColor = AValue;
        viewport()->update();
    }
}

void THtPanel::SetContentScale(float AValue)
{
    // Rejects zero, negative, NaN (the comparison is false) and infinite scales, as well as an
    // unchanged one.
    if (!(AValue > 0) || !std::isfinite(AValue) || AValue == FContentScale)
        return;
    // The offsets keep pointing at the same place of the page.
    float ratio = AValue / FContentScale;
    FContentScale = AValue;
    // For example, offset 300 at scale 1 becomes 450 at scale 1.5, and is then clamped to the new
    // maximums.
    int32_t x = int32_t(std::lround(float(FOffsetX) * ratio));
    int32_t y = int32_t(std::lround(float(FOffsetY) * ratio));
    if (FDoc)
        FDoc->Zoom = AValue;
    if (FAutoHeight)
        UpdateAutoHeight();
    UpdateLayout();
    SetOffsets(std::clamp(x, 0, MaxOffsetX()), std::clamp(y, 0, MaxOffsetY()));
    UpdateScrollBars();
    ViewChanged();
}

void THtPanel::SetAdaptiveZoom(bool AValue)
{
    FAdaptiveZoom = AValue;
    if (FDoc) {
        FDoc->AdaptiveZoom = AValue;
        // AdaptiveZoom changes how the document is laid out, so the layout is forced.
        UpdateLayout(true);
    }
}

void THtPanel::SetTouchEnabled(bool AValue)
{
    FTouchEnabled = AValue;
    if (FDoc) {
        FDoc->TouchEnabled = AValue;
        viewport()->update();
    }
}

void THtPanel::SetSelectHandleStyle(THtDocument::TSelectHandleStyle AValue)
{
    FSelectHandleStyle = AValue;
    if (FDoc) {
        FDoc->SelectHandleStyle = AValue;
        viewport()->update();
    }
}

void THtPanel::SetEnableSelection(bool AValue)
{
    FEnableSelection = AValue;
    // Dragging selects now; it no longer scrolls.
    if (AValue)
        FTouchScroll = false;
    if (FDoc) {
        FDoc->EnableSelection = AValue;
        if (!AValue)
            FDoc->Selection().Clear();
        viewport()->update();
    }
}

void THtPanel::SetWebLoading(bool AValue)
{
    FWebLoading = AValue;
    if (FDoc)
        FDoc->WebLoading = AValue;
}

void THtPanel::SetScrollingDirections(THtScrollingDirections AValue)
{
    FScrollingDirections = AValue;
    ApplyScrollBarPolicies();
    UpdateScrollBars();
}

void THtPanel::SetQuirksModeSelector(THtDocument::TQuirksModeSelector AValue)
{
    FQuirksModeSelector = AValue;
    if (FDoc)
        FDoc->QuirksModeSelector = AValue;
}

void THtPanel::SetOpacity(float AValue)
{
    // Opacity is kept within 0..1. Below 0.001, paintEvent draws nothing.
    FOpacity = std::clamp(AValue, 0.0f, 1.0f);
    viewport()->update();
}

void THtPanel::SetVirtualKeyboardOffset(int32_t AValue)
{
    // Negative values count as 0. The offset shortens the visible height that MaxOffsetY uses, so
    // the page can scroll that much further.
    FVirtualKeyboardOffset = std::max(AValue, 0);
    UpdateScrollBars();
}

void THtPanel::ApplyScrollBarPolicies()
{
    setHorizontalScrollBarPolicy(FScrollingDirections & hsdHorizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A control as high as its content has nothing to scroll vertically.
    setVerticalScrollBarPolicy(
        (FScrollingDirections & hsdVertical) && !FAutoHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// --- Layout for the viewport ---

int32_t THtPanel::InnerWidth() const
{
    return viewport()->width();
}

int32_t THtPanel::InnerHeight() const
{
    return viewport()->height();
}

void THtPanel::LayoutDocument()
{
    // FInLayout blocks UpdateLayout from re-entering while CalcSize runs, and it is reset on an
    // exception as well.
    FInLayout = true;
    try {
        FDoc->Zoom = FContentScale;
        FDoc->CalcSize(float(InnerWidth()), float(InnerHeight()));
    } catch (...) {
        FInLayout = false;
        throw;
    }
    FInLayout = false;
    // The size and zoom laid out for are remembered, so UpdateLayout can tell when a new layout is
    // needed.
    FLastClientWidth = InnerWidth();
    FLastClientHeight = InnerHeight();
    FLastZoom = FContentScale;
}

void THtPanel::UpdateLayout(bool Force)
{
    if (!FDoc || FInLayout)
        return;
    // The layout follows the viewport's size (heights in percent and the
    // root's box depend on its height too); with AdaptiveZoom the zoom too.
    bool zoomChanged = FAdaptiveZoom && !FGestureRunning && FLastZoom != FContentScale;
    if (Force || FLastClientWidth != InnerWidth() || FLastClientHeight != InnerHeight() || zoomChanged)
        LayoutDocument();
    // The order matters: the bars need the content size, and they clamp the offsets that the
    // document then takes.
    UpdateContentSize();
    UpdateScrollBars();
    UpdateDocOffsets();
}

void THtPanel::UpdateContentSize()
{
    if (!FDoc)
        return;
    // Any layout, the document's own ones for hover or pictures included,
    // starts a new resolve pass.
    if (FSizePass == FDoc->ResolvePass())
        return;
    // PageExtent is walked once per resolve pass. Setting FSizePass to 0 forces a new reading.
    TPageExtent extent = PageExtent(*FDoc);
    FDocWidth = extent.Width;
    FDocHeight = extent.Height;
    FSizePass = FDoc->ResolvePass();
}

int32_t THtPanel::ScaledContentWidth()
{
    UpdateContentSize();
    // The scaled size is rounded up with 0.01 of slack, so 100.004 at scale 1 gives 100 rather
    // than 101.
    return FDoc ? int32_t(std::ceil(FDocWidth * FContentScale - 0.01f)) : 0;
}

int32_t THtPanel::ScaledContentHeight()
{
    UpdateContentSize();
    return FDoc ? int32_t(std::ceil(FDocHeight * FContentScale - 0.01f)) : 0;
}

int32_t THtPanel::MaxOffsetX()
{
    return std::max(0, ScaledContentWidth() - InnerWidth());
}

int32_t THtPanel::MaxOffsetY()
{
    // For example, content 1000 high, a viewport of 400 and a keyboard offset of 150 give a
    // maximum of 1000 - 250 = 750.
    return std::max(0, ScaledContentHeight() - (InnerHeight() - FVirtualKeyboardOffset));
}

void THtPanel::UpdateScrollBars()
{
    if (FSyncingBars)
        return;
    // The guard keeps this method from re-entering while the bars are being set.
    FSyncingBars = true;
    try {
        QScrollBar* h = horizontalScrollBar();
        QScrollBar* v = verticalScrollBar();
        h->setPageStep(std::max(1, InnerWidth()));
        v->setPageStep(std::max(1, InnerHeight()));
        h->setSingleStep(10);
        v->setSingleStep(10);
        // A direction that is turned off gets range 0, so its bar cannot move.
        h->setRange(0, FScrollingDirections & hsdHorizontal ? MaxOffsetX() : 0);
        v->setRange(0, FScrollingDirections & hsdVertical ? MaxOffsetY() : 0);
        // Content that shrank pulls the view back.
        FOffsetX = std::clamp(FOffsetX, 0, MaxOffsetX());
        FOffsetY = std::clamp(FOffsetY, 0, MaxOffsetY());
        h->setValue(FOffsetX);
        v->setValue(FOffsetY);
    } catch (...) {
    }
    // Exceptions while syncing are dropped, so the guard is always released.
    FSyncingBars = false;
    UpdateDocOffsets();
}

void THtPanel::UpdateDocOffsets()
{
    if (!FDoc)
        return;
    // Document offsets are in unscaled page units: 300 pixels at scale 1.5 gives -200.
    FDoc->DocOffsetX = -float(FOffsetX) / FContentScale;
    FDoc->DocOffsetY = -float(FOffsetY) / FContentScale;
}

void THtPanel::UpdateAutoHeight()
{
    // FInAutoHeight stops a nested pass, for example one started by the resize that setFixedHeight
    // causes.
    if (!FAutoHeight || !FDoc || FInAutoHeight)
        return;
    FInAutoHeight = true;
    try {
        // Laid out with no height, the page is as high as its content.
        FInLayout = true;
        FDoc->Zoom = FContentScale;
        FDoc->CalcSize(float(InnerWidth()), 0);
        FInLayout = false;
        // FSizePass 0 makes ScaledContentHeight read the extent of this layout, which has no
        // height.
        FSizePass = 0;
        int32_t h = ScaledContentHeight();
        // frame is what the widget adds around the viewport. A widget 210 high with a viewport of
        // 200 gives 10, so a 500-pixel page makes the widget 510.
        int32_t frame = height() - viewport()->height();
        if (height() != h + frame)
            setFixedHeight(h + frame);
        // The viewport now has its height: the next pass lays out for it.
        FLastClientWidth = -1;
    } catch (...) {
        FInLayout = false;
        FInAutoHeight = false;
        throw;
    }
    FInAutoHeight = false;
}

void THtPanel::ViewChanged()
{
    if (OnViewChanged)
        OnViewChanged(*this);
}

void THtPanel::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    // Exceptions are dropped so that none leaves a Qt event handler.
    try {
        if (FDoc) {
            // Only a width change alters the content height. The height changes caused by
            // setFixedHeight do not start another auto-height pass.
            if (FAutoHeight && Event->size().width() != Event->oldSize().width())
                UpdateAutoHeight();
            UpdateLayout();
            ViewChanged();
        }
    } catch (...) {
    }
}

void THtPanel::showEvent(QShowEvent* Event)
{
    QAbstractScrollArea::showEvent(Event);
    try {
        if (FDoc && FAutoHeight)
            UpdateAutoHeight();
        UpdateLayout();
    } catch (...) {
    }
}

// --- Painting ---

void THtPanel::paintEvent(QPaintEvent*)
{
    // Nothing is painted while the panel is hidden, nearly transparent, or while the document is
    // already inside a paint.
    if (!FDoc || !isVisible() || FOpacity < 0.001f || FDoc->Painting())
        return;
    const int32_t w = InnerWidth(), h = InnerHeight();
    try {
        // In screenshot mode the stored image is stretched over the current viewport instead of
        // drawing the page.
        if (FScreenshotMode && !FScreenshot.isNull()) {
            QPainter painter(viewport());
            painter.setOpacity(FOpacity);
            painter.drawImage(QRect(0, 0, w, h), FScreenshot);
            return;
        }
        // The layout is brought up to date first, so a change of viewport size shows in this
        // paint.
        UpdateLayout();
        FDoc->Zoom = FContentScale;
        FDoc->Opacity = FOpacity;
        TRect view{0, 0, w, h};
        FDoc->Draw(static_cast<QPaintDevice*>(viewport()), view, view, -float(FOffsetX) / FContentScale,
            -float(FOffsetY) / FContentScale);
        // A paint may have laid the page out again (styles, pictures).
        if (FSizePass != FDoc->ResolvePass())
            QTimer::singleShot(0, this, [this] {
                try {
                    UpdateLayout();
                    ViewChanged();
                } catch (...) {
                }
            });
    } catch (...) {
        // A page that cannot be painted leaves the view as it was.
    }
}

void THtPanel::SetScreenshotMode(bool AValue)
{
    if (AValue == FScreenshotMode)
        return;
    FScreenshotMode = AValue;
    if (AValue)
        TakeScreenshot();
    else
        FScreenshot = QImage();
    viewport()->update();
}

// Captures the current view at the current offsets, with the same Draw as paintEvent but into an
// image. An empty viewport or no document leaves it null, and paintEvent then draws the page.
void THtPanel::TakeScreenshot()
{
    FScreenshot = QImage();
    if (!FDoc || InnerWidth() <= 0 || InnerHeight() <= 0)
        return;
    UpdateLayout();
    QImage image(InnerWidth(), InnerHeight(), QImage::Format_ARGB32_Premultiplied);
    // A background that is not fully opaque (alpha byte below 0xFF) is drawn over white, so the
    // image has no transparent pixels.
    if ((FDoc->DefaultBackgroundColor >> 24) != 0xFF)
        image.fill(Qt::white);
    TRect view{0, 0, image.width(), image.height()};
    FDoc->Zoom = FContentScale;
    FDoc->Draw(static_cast<QPaintDevice*>(&image), view, view, -float(FOffsetX) / FContentScale,
        -float(FOffsetY) / FContentScale);
    FScreenshot = std::move(image);
    FScreenshotOffsets = QPoint(FOffsetX, FOffsetY);
}

// --- The timer of pictures loading in the background ---

void THtPanel::StartImageTimer()
{
    if (!FImageTimer) {
        // The timer is created once, parented to the panel so that Qt deletes it with the panel,
        // and ticks every 200 ms.
        FImageTimer = new QTimer(this);
        FImageTimer->setInterval(200);
        QObject::connect(FImageTimer, &QTimer::timeout, this, [this] { ImageTimerTick(); });
    }
    FImageTimer->start();
}

void THtPanel::ImageTimerTick()
{
    // A tick with no document stops the timer; the next BuildDocument with background loading
    // starts it again.
    if (!FDoc) {
        FImageTimer->stop();
        return;
    }
    // Loader threads only hand pictures over; taking them in marks the page
    // for layout and repaint.
    FDoc->ProcessImageLoads();
    if (FDoc->NeedRepaint)
        viewport()->update();
    // The timer stops only when every picture is in and lazy loading is off; otherwise it keeps
    // polling.
    if (FDoc->AllImagesLoaded() && !FLazyImageLoading)
        FImageTimer->stop();
}

} // namespace qb
