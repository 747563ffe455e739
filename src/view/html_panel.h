#pragma once

// THtPanel: the scrolling widget that shows one HTML page. It owns a
// THtDocument built from its HTML (and Styles) text, lays it out for the
// viewport's width at ContentScale, paints it through the Qt canvas at the
// scroll position, and turns mouse, wheel, keyboard and gesture input into
// document input, scrolling, zooming, selection and clipboard copies.
// Clicks reach the host through OnUrlClick / OnElementClick /
// OnElementClickEx; the panel never follows a link itself.
//
// Offsets (OffsetX, OffsetY) are device pixels of the viewport; the page is
// painted at -Offset / ContentScale document pixels. Everything runs on the
// GUI thread; no handler lets an exception out into Qt's event loop.

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "core/ustring.h"
#include "graphics/canvas_types.h"
#include "layout/document.h"

class QGestureEvent;
class QMenu;
class QTimer;

namespace qb {

class THtInetClient;

// Directions in which the view may scroll.
enum THtScrollingDirection : uint8_t {
    hsdHorizontal = 1u << 0,
    hsdVertical = 1u << 1,
};
using THtScrollingDirections = uint8_t;

class THtPanel : public QAbstractScrollArea {
public:
    explicit THtPanel(QWidget* AParent = nullptr);
    ~THtPanel() override;

    // --- The page ---
    // The page text; every change rebuilds the document (after the input
    // being handled, when there is some).
    const UString& HTML() const { return FHTML; }
    void SetHTML(UStringView AHTML);
    // Extra style text parsed into every new document before the page.
    const UString& Styles() const { return FStyles; }
    void SetStyles(UStringView AStyles);
    // The base address of the page (a file or a web address), for the
    // documents built from now on.
    const UString& CurrentFile() const { return FCurrentFile; }
    void SetCurrentFile(UStringView AFile) { FCurrentFile = UString(AFile); }
    // CurrentFile as an address: as it is when it begins with "http:",
    // "https:" or "file:", else "file://" followed by it.
    UString Location() const;
    // Reads a file (http and https names go to LoadFromURL) into HTML with
    // the encoding its bytes declare; raises EHtException when it cannot
    // be read.
    void LoadFromFile(const UString& FileName);
    // Fetches a web page into HTML with the panel's HTTP client, whatever
    // WebLoading says (it is the host's own request; WebLoading governs
    // what the page fetches); raises EHtInetException when the fetch
    // fails, EHtException for an address that is not http or https.
    void LoadFromURL(const UString& AURL);
    // The text at Url for the document (style sheets): the host's
    // OnGetURL when set, else the document's reader under its rules (local
    // files only beside a page loaded from a file, the web only with
    // WebLoading). Any failure gives empty text.
    UString GetURL(UStringView Url, TElement* Element = nullptr);

    // --- Settings ---
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool AValue);
    TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TAlphaColor AValue);
    // Mouse input reaches the document.
    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    // Dragging with the left button scrolls (off once EnableSelection is set).
    bool TouchScroll() const { return FTouchScroll; }
    void SetTouchScroll(bool AValue) { FTouchScroll = AValue; }
    // The zoom; offsets scale with it.
    float ContentScale() const { return FContentScale; }
    void SetContentScale(float AValue);
    static constexpr float kMinContentScale = 0.2f;
    bool AdaptiveZoom() const { return FAdaptiveZoom; }
    void SetAdaptiveZoom(bool AValue);
    bool EnableSelection() const { return FEnableSelection; }
    void SetEnableSelection(bool AValue);
    // The page shows handles at the selection's ends that a finger drags
    // (on by default where a touch screen is present), in this style.
    bool TouchEnabled() const { return FTouchEnabled; }
    void SetTouchEnabled(bool AValue);
    THtDocument::TSelectHandleStyle SelectHandleStyle() const { return FSelectHandleStyle; }
    void SetSelectHandleStyle(THtDocument::TSelectHandleStyle AValue);
    // Web addresses may be fetched (pages, style sheets).
    bool WebLoading() const { return FWebLoading; }
    void SetWebLoading(bool AValue);
    THtScrollingDirections ScrollingDirections() const { return FScrollingDirections; }
    void SetScrollingDirections(THtScrollingDirections AValue);
    // Pictures load in the background / when they come into view; the panel
    // polls the document every 200 ms for a repaint while pictures load.
    bool BackgroundImageLoading() const { return FBackgroundImageLoading; }
    void SetBackgroundImageLoading(bool AValue) { FBackgroundImageLoading = AValue; }
    bool LazyImageLoading() const { return FLazyImageLoading; }
    void SetLazyImageLoading(bool AValue) { FLazyImageLoading = AValue; }
    bool PreservePositionOnHTMLChange() const { return FPreservePosition; }
    void SetPreservePositionOnHTMLChange(bool AValue) { FPreservePosition = AValue; }
    // Ctrl + wheel zooms.
    bool AllowScaling() const { return FAllowScaling; }
    void SetAllowScaling(bool AValue) { FAllowScaling = AValue; }
    // Paints a picture taken when the mode was entered instead of the live page.
    bool ScreenshotMode() const { return FScreenshotMode; }
    void SetScreenshotMode(bool AValue);
    const QImage& Screenshot() const { return FScreenshot; }
    // Kept for hosts that set it; scrolling is never animated.
    bool SmoothScrolling() const { return FSmoothScrolling; }
    void SetSmoothScrolling(bool AValue) { FSmoothScrolling = AValue; }
    THtDocument::TQuirksModeSelector QuirksModeSelector() const { return FQuirksModeSelector; }
    void SetQuirksModeSelector(THtDocument::TQuirksModeSelector AValue);
    // An element's "title" shows as a tool tip while the pointer is on it.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool AValue) { FShowHint = AValue; }
    // The page's overall opacity; nothing is painted near 0.
    float Opacity() const { return FOpacity; }
    void SetOpacity(float AValue);

    // --- The document ---
    THtDocument* Doc() const { return FDoc.get(); }
    THtDocument* Document() const { return FDoc.get(); }
    // The canvas kind of new documents; none is the process default.
    const THtCanvasKind* CanvasClass() const { return FCanvasClass; }
    void SetCanvasClass(const THtCanvasKind* AKind) { FCanvasClass = AKind; }
    // Makes the documents (a THtDocument unless a host needs its own class).
    std::function<std::unique_ptr<THtDocument>(const THtCanvasKind*)> DocumentClass;

    // --- Sizes and scrolling (device pixels) ---
    int32_t InnerWidth() const;  // the viewport
    int32_t InnerHeight() const;
    int32_t OuterWidth() const { return width(); }
    int32_t OuterHeight() const { return height(); }
    int32_t OffsetX() const { return FOffsetX; }
    int32_t OffsetY() const { return FOffsetY; }
    // The page's laid-out size at ContentScale.
    int32_t ScaledContentWidth();
    int32_t ScaledContentHeight();
    // Pixels at the bottom covered by an on-screen keyboard.
    int32_t VirtualKeyboardOffset() const { return FVirtualKeyboardOffset; }
    void SetVirtualKeyboardOffset(int32_t AValue);
    // Scroll position frozen (during a pinch).
    bool ScrollLocked() const { return FScrollLocked; }

    // Moves the view by (DX, DY), each direction only when the content
    // overflows there, kept within [0, content - viewport].
    void Scroll(int32_t DX, int32_t DY, bool AUpdateScrollBars = true);
    void ScrollX(int32_t DX) { Scroll(DX, 0); }
    void ScrollY(int32_t DY) { Scroll(0, DY); }
    void PageUp();
    void PageDown();
    // Scrolls just enough to show E's top (when above) or bottom (below).
    void ScrollIntoView(TElement& E);
    // Scrolls E's top to the top of the view.
    void ScrollIntoTop(TElement& E);
    // Scrolls just enough to show R (document pixels) in both directions.
    void ScrollRectIntoView(const TRectF& R);
    // A viewport point in document pixels.
    TPoint Screen2Doc(int32_t X, int32_t Y) const;
    // A document point in viewport pixels (where hosted widgets go).
    QPointF Doc2Screen(TPointF P) const;

    // Puts the selected HTML and text on the clipboard; nothing without a
    // document or with an empty selection.
    void CopySelectiontoClipboard();

    // --- Hosted widgets ---
    // Native widgets shown over the page (form controls) are children of
    // this widget; OnViewChanged tells them to move after a layout, a
    // scroll or a zoom.
    QWidget* ControlParent() const { return viewport(); }
    std::function<void(THtPanel& Sender)> OnViewChanged;

    // The attached context menu: on opening, the page's "popup-menu" items
    // of the element under the pointer are added to it (without one, a
    // menu of the page's items alone is shown when there are any).
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* AMenu) { FPopupMenu = AMenu; }
    // The tag of the menu actions the panel adds.
    static constexpr int kPopupItemTag = 9928837;
    // Replaces the items added last time in Menu by those of the nearest
    // "popup-menu" child of the element at ViewportPos or an ancestor (a
    // separator first when Menu has items); returns how many were added.
    int32_t AddPageMenuItems(QMenu& Menu, QPoint ViewportPos);

    // --- Events (sender first). Button: 1 left, 2 middle, 3 right. ---
    std::function<void(THtPanel& Sender, TElement& Link)> OnUrlClick;
    std::function<void(THtPanel& Sender, TElement& E)> OnElementClick;
    std::function<void(THtPanel& Sender, TElement& E, int32_t Button, TShiftState Shift)> OnElementClickEx;
    std::function<void(THtPanel& Sender, TElement& Link)> OnURLEnter, OnURLExit;
    std::function<void(THtPanel& Sender, TElement& E)> OnElementEnter, OnElementExit;
    std::function<void(THtPanel& Sender, TElement& E, TPoint P)> OnElementDragEnd;
    std::function<void(THtPanel& Sender, TElement& E)> OnElementResizeEnd;
    // Answers the document's requests for text at a URL instead of the
    // panel's reader; empty text means none.
    std::function<UString(THtPanel& Sender, UStringView Url, TElement* E)> OnGetURL;
    // A new document was made and set up, before the page is parsed into
    // it: where a host installs what the parse needs (element factories,
    // host functions, a script adapter).
    std::function<void(THtPanel& Sender, THtDocument& Doc)> OnDocumentCreated;
    // The panel took a new document (after it was built and laid out).
    std::function<void(THtPanel& Sender, THtDocument& Doc)> OnDocumentChanged;

    // Whether input (a mouse press, move or release, the wheel, a key, a
    // menu item, a scroll) is being handed to the document; an HTML change
    // then waits until it ends, so that no handler frees the elements the
    // document is still working with.
    bool InDocumentEvent() const { return FInDocumentEvent > 0; }
    // Builds the document from HTML and Styles now (after the input being
    // handled, when there is some).
    void BuildDocument();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int DX, int DY) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    struct TClick {
        TElement* Element;
        int32_t Button;
        TShiftState Shift;
    };

    // Runs AHandler as input to the document (see InDocumentEvent), keeps
    // its exceptions from Qt's event loop, and builds a page set meanwhile
    // when the outermost one ends.
    template <class F>
    void DocumentEvent(F&& AHandler);
    void InstallHandlers(THtDocument& D);
    // Lays the page out when the viewport or the zoom changed since the
    // last layout, then brings the scroll bars and document offsets in line.
    void UpdateLayout(bool Force = false);
    void LayoutDocument();
    void UpdateContentSize();
    void UpdateScrollBars();
    void UpdateDocOffsets();
    void UpdateAutoHeight();
    void ApplyScrollBarPolicies();
    void ViewChanged();
    void SetOffsets(int32_t X, int32_t Y);
    int32_t MaxOffsetX();
    int32_t MaxOffsetY();
    void StartImageTimer();
    void ImageTimerTick();
    void TakeScreenshot();
    // Input (html_panel_input.cpp).
    TShiftState ShiftOf(Qt::KeyboardModifiers M, Qt::MouseButtons B) const;
    void HandleMouseDown(QMouseEvent& Event, bool Double);
    void HandleMouseUp(QMouseEvent& Event);
    void HandleMouseMove(QMouseEvent& Event);
    void DrainClicks();
    void HandleWheel(QWheelEvent& Event);
    bool HandleKey(QKeyEvent& Event);
    bool HandleGesture(QGestureEvent& Event);
    void SelectWordAtViewport(QPointF P);
    // Whether viewport point P lies on the selected characters.
    bool OnSelection(QPointF P);
    // Shows the title of the hovered element (or its nearest titled
    // ancestor) as a tool tip, or hides it.
    void UpdateHint();
    void HideHint();
    void ShowPopup(QPoint ViewportPos, QPoint GlobalPos);

    std::unique_ptr<THtDocument> FDoc;
    // Makes the pages' native form controls over the viewport (native_controls.h).
    std::shared_ptr<IHtControlFactory> FNativeControls;
    UString FHTML, FStyles, FCurrentFile;
    // What a loaded file's bytes were read as (the page text came decoded).
    THtmlEncoding FHTMLEncoding = heDefault;
    uint32_t FHTMLCodepage = 0;
    bool FAutoHeight = false;
    TAlphaColor FBackgroundColor = 0xFFFFFFFF;
    bool FActive = true;
    bool FTouchScroll = true;
    float FContentScale = 1;
    bool FAdaptiveZoom = false;
    bool FEnableSelection = false;
    bool FWebLoading = false;
    THtScrollingDirections FScrollingDirections = hsdHorizontal | hsdVertical;
    bool FBackgroundImageLoading = false;
    bool FLazyImageLoading = false;
    bool FPreservePosition = false;
    bool FAllowScaling = true;
    bool FScreenshotMode = false;
    bool FSmoothScrolling = false;
    THtDocument::TQuirksModeSelector FQuirksModeSelector = THtDocument::qmAuto;
    bool FShowHint = false;
    float FOpacity = 1;
    const THtCanvasKind* FCanvasClass = nullptr;
    QImage FScreenshot;
    QPoint FScreenshotOffsets;

    int32_t FOffsetX = 0, FOffsetY = 0;
    int32_t FVirtualKeyboardOffset = 0;
    bool FScrollLocked = false;
    // What the last layout was for; -1 forces the next one.
    int32_t FLastClientWidth = -1, FLastClientHeight = -1;
    float FLastZoom = -1;
    // The laid-out size (document pixels) and the layout pass it is of.
    float FDocWidth = 0, FDocHeight = 0;
    uint32_t FSizePass = 0;
    bool FSyncingBars = false;
    bool FInLayout = false;
    bool FInAutoHeight = false;

    std::unique_ptr<THtInetClient> FInetClient;
    std::vector<TClick> FClicks;
    uint64_t FBuilds = 0; // documents built, for handlers that may build one
    // Mouse state.
    QPointF FDownPos, FLastPos;
    bool FHaveLastPos = false;
    bool FTouchScrolled = false;
    int32_t FInDocumentEvent = 0;
    bool FHTMLChangedMeanwhile = false;
    QElapsedTimer FDoubleClickTime; // since the last double click
    bool FDoubleClickValid = false;
    bool FPendingDouble = false;
    bool FPressByTouch = false; // the last press came from a touch screen
    // A touch that began on the selection moves its end until released.
    bool FTouchSelecting = false;
    bool FTouchEnabled = false;
    THtDocument::TSelectHandleStyle FSelectHandleStyle = THtDocument::shPlatform;
    // Gestures.
    enum TGesture : uint8_t { gsNone, gsPan, gsPinch, gsLongTap };
    TGesture FLastGesture = gsNone;
    bool FGestureRunning = false;
    float FPinchStartZoom = 1;
    QTimer* FImageTimer = nullptr;
    QMenu* FPopupMenu = nullptr;
    TElement* FHintElement = nullptr;
};

template <class F>
void THtPanel::DocumentEvent(F&& AHandler)
{
    ++FInDocumentEvent;
    try {
        AHandler();
    } catch (...) {
    }
    --FInDocumentEvent;
    if (FInDocumentEvent == 0 && FHTMLChangedMeanwhile) {
        try {
            BuildDocument();
        } catch (...) {
        }
    }
}

} // namespace qb
