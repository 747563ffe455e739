#pragma once

// THtDocument: the root element of a laid-out page. It parses HTML into
// itself, collects the page's style sheets, computes the styles and lays the
// tree out for a viewport width, measuring text through a canvas kind.
//
// This is the part of the document that layout needs; painting, input,
// loading and saving join it in files of their own (document_*.cpp).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "css/cascade.h"
#include "css/animation_thread.h"
#include "css/running_animations.h"
#include "graphics/canvas.h"
#include "graphics/canvas_kind.h"
#include "graphics/font.h"
#include "layout/control_factory.h"
#include "layout/data_images.h"
#include "layout/document_input.h"
#include "layout/element.h"
#include "layout/flow.h"
#include "layout/image_cache.h"
#include "layout/image_loader.h"
#include "layout/resource_reader.h"
#include "layout/scroll_bars.h"
#include "layout/selection.h"
#include "layout/script_adapter.h"
#include "markup/html_encoding.h"

namespace qb {

class THtDocument : public TElement {
public:
    // Measures with AKind (DefaultCanvasKind() when none; a document needs one).
    explicit THtDocument(const THtCanvasKind* AKind = nullptr);
    ~THtDocument() override;

    THtNodeClass NodeClass() const override { return &NewNodeOf<TElement>; }

    // Replaces the content with parsed HTML text or bytes (encoding detected).
    void LoadHTML(UStringView Text);
    void LoadBytes(std::string_view Bytes);
    // Adds style text to the page's sheet.
    void ParseStyles(UStringView StyleText);

    // Computes the styles and lays the page out for a viewport of Width x
    // Height CSS pixels.
    void Layout(float Width, float Height);
    // Computes the styles that are not current; true when a new layout is needed.
    bool CalcStyles();

    TElement* Body() const;
    bool QuirksMode() const override { return FQuirks; }
    const float* RootWidthRef() const override { return &FClientWidth; }
    const float* RootHeightRef() const override { return &FClientHeight; }
    UString DefaultFontFamily() const override { return DefaultFontName; }

    const THtCanvasKind& CanvasKind() const { return *FKind; }
    THtFontCollection& Fonts() const { return FKind->SharedFontCollection(); }
    float Zoom = 1;
    float CanvasScale = 1;
    UString DefaultFontName = u"Times New Roman";
    bool GenerateContent = true;
    // Transitions and key-frame animations run (in Animations) when on and
    // the document is not painting pages.
    bool EnableAnimations = true;
    bool Paged = false;
    TRunningAnimations Animations;
    TCSSCascade Cascade;
    // Whether the cascade is computing styles now.
    bool InCascade() const { return FInCascade; }
    float ClientWidth() const { return FClientWidth; }
    float ClientHeight() const { return FClientHeight; }
    // The pass that values resolved from styles belong to (TElementStyle):
    // each cascade run and each layout starts a new one.
    uint32_t ResolvePass() const { return FResolvePass; }

    // --- Coordinates and hit testing (document_hit.cpp) ---
    // How far the view scrolled the page, in document pixels.
    float DocOffsetX = 0, DocOffsetY = 0;
    // A viewport point (device pixels) in document coordinates.
    TPointF ViewportToDocument(TPointF P) const;
    // The element at a viewport point (mapped and rounded), or its nearest
    // ancestor with tag ATag and style class AStyleClass ("*" for any);
    // nullptr when nothing matching is there. See ElementAtPoint.
    TElement* GetElementAt(float X, float Y, UStringView ATag = u"*", UStringView AStyleClass = u"*");
    // The topmost element painted at P (document coordinates): boxes are
    // tested in the reverse of painting order (hidden elements and those
    // with pointer-events none are skipped, transparent ones are not;
    // clipped content is hit only inside its clip, scrolled content where
    // it shows); a box holds the points of [Left, Right) x [Top, Bottom), so
    // neighbours never share one; text gives the element it is in.
    TElement* ElementAtPoint(TPointF P);

    // Where scroll bars come from: headless bars unless the view sets its
    // own. Setting another frees the bars made so far (the next layout makes
    // new ones).
    IHtScrollBarFactory* ScrollBars() const { return FScrollBars.get(); }
    void SetScrollBars(std::shared_ptr<IHtScrollBarFactory> AFactory);
    // Native form controls: the view's factory (none headless) and the
    // elements holding one (control_factory.h).
    THtNativeControls NativeControls;
    // The scrolling elements, kept by their OverflowData.
    void RegisterOverflow(class TOverflowData* O);
    void UnregisterOverflow(class TOverflowData* O);
    const std::vector<class TOverflowData*>& Overflows() const { return FOverflows; }
    // Something changed that shows (a scroll offset): the view repaints.
    bool NeedRepaint = false;
    // Whether an element may lay its content out once more in this pass (a
    // scroll bar appeared, a height came from top and bottom): a budget per
    // pass, so that nested cases cannot multiply the work without bound.
    bool TakeExtraLayout() { return FExtraLayouts++ < kMaxExtraLayouts; }
    // The decoded pictures of data: backgrounds, for painting.
    TDataImages DataImages;
    static constexpr int32_t kMaxExtraLayouts = 1000;

    // --- Painting and animation (document_draw.cpp, document_animation.cpp) ---
    // Paints the part ClipRect of ViewPort (device pixels) onto Canvas, the
    // backend's device (a QPaintDevice for Qt; none for a recording
    // surface), with the page moved by (ADocOffsetX, ADocOffsetY) document
    // pixels (minus the scroll position) and scaled by Zoom. A Draw while a
    // paint runs only sets NeedRepaint; pending styles and layout are
    // brought up to date first (NeedRecalc lays out for the last viewport).
    void Draw(void* Canvas, const TRect& ViewPort, const TRect& ClipRect, float ADocOffsetX, float ADocOffsetY,
        uintptr_t AWindow = 0);
    // Paints DrawRect with no offsets (its negative corner clamped to 0 as clip).
    void Draw(void* Canvas, const TRect& DrawRect);
    // Asks for a new paint: OnRepaint when set (the view invalidates itself
    // there), else NeedRepaint stays for the host's next paint.
    virtual void Repaint();
    // The surface paints go through, made by the document's kind on first use.
    THtCanvas& Surface();
    bool Painting() const { return FPainting; }
    // Layout is out of date: the next paint (or animation update) lays out again.
    bool NeedRecalc = true;
    // Elements were marked for a new cascade: the next paint computes them.
    bool StylesChanged = false;
    int32_t PaintCount = 0;
    // Overall opacity of the painted page, 1 opaque.
    float Opacity = 1;
    // Painted over the visible area first, where the page sets no background;
    // transparent paints nothing.
    TAlphaColor DefaultBackgroundColor = 0x00FFFFFF;
    std::function<void(THtDocument&)> BeforePaint;
    std::function<void(THtDocument&)> OnRepaint;
    // Lays the page out again for the last viewport (Layout's).
    void Recalc();
    // Runs a pending cascade (StylesChanged) and layout (NeedRecalc).
    void ApplyPendingChanges();

    // Registers with the animation thread (the process's, or the one set with
    // SetAnimationThread); a cascade that starts animations does it.
    void SubscribetoAnimation();
    bool SubscribedtoAnimation() const { return FSubscribed; }
    // Any thread: advances the running animations by Step milliseconds.
    // Only the animation list and atomic flags are touched; true when the
    // main thread has something to apply (UpdateAnimations).
    bool Animate(int32_t Step);
    // Main thread: restyles what animations changed, reports the ended
    // ones, lays out when an animation asked for it, and repaints.
    void UpdateAnimations();
    // An animation ended (on the main thread, from UpdateAnimations).
    std::function<void(THtDocument&, const TAbstractAnimation&)> OnAnimationEnd;
    // The thread that steps this document (a host's, e.g. on a virtual
    // clock); none uses the process's. The document leaves the old one.
    void SetAnimationThread(TBaseAnimationThread* AThread);
    // For the thread: whether to keep stepping this document (false once
    // nothing runs; the next animation subscribes it again).
    bool KeepAnimating();

    // --- Mouse input, element events, scripts, finding text
    //     (document_mouse.cpp, document_drag.cpp, document_events.cpp, document_find.cpp) ---
    // A press (Down) or release at a viewport point (device pixels); the
    // shift state holds the button.
    void OnMouseDown(float X, float Y, bool Down, TShiftState Shift);
    // The pointer moved: hover, cursor, dragging and sizing.
    void OnMouseMove(float X, float Y, TShiftState State);
    // Scrolls the scrollable element under the pointer; true when one moved.
    bool OnMouseWheel(TShiftState Shift, int32_t WheelDelta, TPointF MousePos);
    THtMouseEvent Event;
    // The cursor the last mouse move asked for; Default over no cursor of its own.
    THtCursor Cursor = THtCursor::Default;
    THtCursor DefaultCursor = THtCursor::Default;
    // Elements with a CSS resize (and an overflow other than visible) may be
    // resized by the user from their bottom-right corner.
    bool EnableResize = true;
    static constexpr float kResizeGrip = 12;
    // The element being dragged or resized by the user (none most of the time).
    TElement* DragElement = nullptr;
    TElement* SizingElement = nullptr;
    // Starts dragging E from viewport point P: E follows the pointer (as a
    // relatively positioned element) until the left button is released.
    void BeginDrag(TElement& E, TPointF P);
    // The element under the pointer after the last move (none outside all).
    TElement* HoverElement() const { return FInput.Hover; }
    // The host's handlers.
    std::function<void(TElement&)> OnClick;
    std::function<void(TElement&)> OnURLEnter, OnURLExit;
    std::function<void(TElement&)> OnElementEnter, OnElementExit;
    std::function<void(TElement&, TPoint)> OnElementDragMoved, OnElementDragEnd;
    std::function<void(TElement&)> OnElementResizeEnd;
    std::function<void(THtCursor)> OnCursorChange; // the view shows another pointer
    // Queues an element event; DispatchEvents runs the queue at the end of
    // every mouse action.
    void QueueEvent(TElement& E, UStringView Name, TShiftState Shift);
    void DispatchEvents();
    bool DispatchingEvents() const { return FInput.Dispatching; }
    // The adapter that runs "on..." attributes: the inert base one unless
    // the host sets another.
    THtScriptAdapter& ScriptAdapter();
    void SetScriptAdapter(std::unique_ptr<THtScriptAdapter> AAdapter) { FScriptAdapter = std::move(AAdapter); }
    // The functions a "form.Name" attribute handler may call: none until
    // the host registers one under its name.
    void RegisterHostFunction(UStringView Name, std::function<void(TElement&)> F);
    // Calls the host function registered as Name with E; false when none is.
    bool RunHostFunction(UStringView Name, TElement& E);
    // Searches the text elements from StartElement on (the first or the
    // last one when none), forwards or backwards, for Text. Forwards the
    // first element is searched from 1-based TextPos on, backwards for an
    // occurrence that ends before TextPos (TextPos < 1: the whole text).
    // Returns the text element and the 1-based position in TextPos, or
    // nullptr with TextPos 0.
    TElement* FindText(UStringView Text, int32_t& TextPos, TElement* StartElement, bool Down, bool CaseSensitive);
    // An element is going away: input state moves off it.
    void ForgetElement(TElement* E);
    // Layouts that input asked for (a hover changed a size, a resize).
    int32_t InputLayouts = 0;

    // --- Selection (selection.h; selection_document.cpp) ---
    TDocSelection& Selection() { return *FSelection; }
    // The mouse places the selection's ends; HideSelection paints no
    // highlight (the selection stays); BlendedSelection outlines selected
    // pictures as one overlay.
    bool EnableSelection = true;
    bool HideSelection = false;
    bool BlendedSelection = false;
    // Touch: the selection's ends show handles (selection_paint.h), drawn
    // as squares (shWindows, also for shPlatform) or circles (shiOS).
    bool TouchEnabled = false;
    enum TSelectHandleStyle : uint8_t { shPlatform, shiOS, shWindows };
    TSelectHandleStyle SelectHandleStyle = shPlatform;
    // The highlight behind selected text, filled at a quarter of its alpha:
    // a fixed blue headless; the view sets the system's highlight colour.
    TAlphaColor HighlightColor = 0xFF3399FF;
    UString GetSelectedText() const;
    UString GetSelectedHTML() const;
    // The element and caret nearest to a document point; false when none.
    bool GetNearestElement(TPointF P, TElement*& E, int32_t& CharPos);
    // The element holding an absolute position (SelectRight: at an
    // element's end, the next line element); none for -1 or past the end.
    TElement* GetElementbyAbsolutePosition(int32_t Value, bool SelectRight);
    // The box of the character at an absolute position; CharPos becomes its
    // index in the text element's display text. None outside text.
    THtLineBlock* GetLineBlockbyAbsoluteCharPosition(int32_t& CharPos);
    // Replaces word W (inside one text element) with NewText, lays the page
    // out again, and moves W to the first word at or after the place of the
    // old one: true when there is one (selection_words.cpp).
    bool ReplaceWord(THtWord& W, UStringView NewText);
    // The words of the page in document order (none at the end).
    THtWord GetFirstWord();
    THtWord GetNextWord(const THtWord& W);

    // --- Loading and saving (document_load.cpp, document_save.cpp) ---
    // Parses decoded text as if it came in AEncoding and ACodePage (a meta
    // element then changes nothing), replacing the content.
    void Parse(UStringView HTML, THtmlEncoding AEncoding = heDefault, uint32_t ACodePage = 0);
    // Reads a file, detecting its encoding; the file becomes CurrentFile,
    // the base of relative URLs and the folder local resources may come from.
    // Raises EHtException when the file cannot be read.
    void LoadfromFile(const UString& FileName);
    // Parses bytes: after a byte-order mark in its encoding, else as UTF-16
    // for heUTF16, in code page ACodePage for heANSI, as UTF-8 otherwise.
    void LoadfromStream(std::string_view Bytes, THtmlEncoding AEncoding = heDefault, uint32_t ACodePage = 0);
    // The page as bytes: heUTF16 as UTF-16LE after FF FE, heDefault and heUTF8
    // as UTF-8 after EF BB BF, heANSI in code page ACodePage (the ANSI code
    // page for 0) without a mark, where a character the code page lacks
    // becomes a character reference. The declarations come first; a page
    // without an html element is wrapped in one.
    std::string SavetoStream(THtmlEncoding AEncoding, uint32_t ACodePage = 0);
    // Writes SavetoStream's bytes to a file atomically (all or nothing).
    void SavetoFile(const UString& FileName, THtmlEncoding AEncoding, uint32_t ACodePage = 0);
    void SaveToFileUTF8(const UString& FileName) { SavetoFile(FileName, heUTF8); }
    void SavetoFileUnicode(const UString& FileName) { SavetoFile(FileName, heUTF16); }
    void SaveToFileANSI(const UString& FileName, uint32_t ACodePage = 0) { SavetoFile(FileName, heANSI, ACodePage); }
    // The declarations before the root, each as written: "<!DOCTYPE html>".
    std::vector<UString> ProcessingInstructins;
    // Whether a document type turns quirks mode off (qmAuto), never
    // (qmQuirks), or whether it is off regardless (qmDocType).
    enum TQuirksModeSelector : uint8_t { qmAuto, qmDocType, qmQuirks };
    TQuirksModeSelector QuirksModeSelector = qmAuto;
    // The text of the first title element.
    UString Title;
    // What the last parse read the text as (a meta element may change it).
    THtmlEncoding Encoding = heUTF16;
    uint32_t Codepage = 0;
    // The file the page was loaded from; empty for a page made in memory
    // (every load but LoadfromFile clears it; a host may set it after).
    UString CurrentFile;

    // --- Resources (document_resources.cpp) ---
    // Supplies the text at a URL (style sheets, imports); when set it alone
    // answers, and an empty text means none.
    std::function<UString(THtDocument& Sender, UStringView Url, TElement* Element)> OnGetUrl;
    // Whether the default reader fetches http and https addresses.
    bool WebLoading = false;
    // Certificate authorities the default reader trusts besides the
    // system's (a PEM file); empty: the system's alone.
    std::string WebCAFile;
    // The text at Url, from OnGetUrl, else from the default reader under
    // its rules (THtResourceReader: local files only beside a page loaded
    // from a file, web addresses only with WebLoading).
    UString GetURL(UStringView Url, TElement* Element = nullptr);
    // The reader of the page's resources under those rules, for the page as
    // it is now (its CurrentFile and WebLoading).
    THtResourceReader ResourceReader() const;
    // Registers the fonts of the sheet's @font-face rules not registered yet
    // with the document's font collection under their family names: "data:"
    // sources decoded, others read by the resource reader under its rules
    // (the collection refuses what is too large or no font). A relative
    // source is taken from the page's folder.
    void RegisterCustomFonts();

    // --- Pictures (document_images.cpp) ---
    // The entry of the picture at Url (nullptr for an empty address): from
    // the cache, else made now. A "data:" address is decoded (at most
    // THtResourceReader::kMaxResourceBytes); a virtual one ("name/item")
    // comes from its source; with BackgroundImageLoading the loader thread
    // fetches it and the entry stays loading meanwhile; otherwise
    // OnGetImageObject, OnGetImage, or the default reader under its rules.
    // A failure is cached too. Element is passed to the host's handlers.
    THtImageEntry* GetImage(UStringView Url, TElement* Element = nullptr);
    // The host's picture sources: a ready picture, or the bytes of one. With
    // background loading OnGetImage runs on the loader thread (without the
    // element) and must be safe there; the document waits for a call in
    // progress when it is destroyed.
    std::function<std::unique_ptr<THtImage>(THtDocument& Sender, UStringView Url, TElement* Element)>
        OnGetImageObject;
    TGetImageEvent OnGetImage;
    // A picture loaded in the background arrived, or came to nothing (main
    // thread, from ProcessImageLoads).
    std::function<void(THtDocument& Sender, UStringView Url, THtImage& Image)> AfterImageLoaded;
    std::function<void(THtDocument& Sender, UStringView Url)> OnImageLoadedFailed;
    bool BackgroundImageLoading = false;
    // Pictures are asked for when first painted, not when styled.
    bool LazyImageLoading = false;
    // Main thread: takes the pictures the loader finished into the cache
    // (NeedRecalc and NeedRepaint follow); true when one arrived. Paints
    // and ApplyPendingChanges call it; a host's timer may too.
    bool ProcessImageLoads();
    // Whether no picture is loading or waits to be taken.
    bool AllImagesLoaded() const;
    // Forgets every picture: the next style calculation asks again.
    void ResetImageCache();
    THtImageCache& Images() { return FImages; }
    // Any thread: steps the animated pictures by Step ms; true when a frame changed.
    bool AnimateImages(int32_t Step);

    // --- Frames (frame_rules.h) ---
    // The frame element showing this document (none for a top-level page)
    // and the resolved address the frame loaded it from.
    TElement* OwnerFrame = nullptr;
    UString FrameAddress;

    // --- Viewport and zoom (document_zoom.cpp) ---
    // Dots per inch of the device the viewport is measured in.
    float DPI = 96;
    // Whether the layout width follows the zoom: the page is laid out
    // ceil(width / Zoom) CSS pixels wide and fits the viewport when zoomed.
    // Otherwise it is laid out as wide as the viewport (in CSS pixels, at
    // DPI) and the zoom makes it wider than the view.
    bool AdaptiveZoom = false;
    // Lays the page out for a viewport of AWidth x AHeight device pixels.
    void CalcSize(float AWidth, float AHeight);
    // The viewport in device pixels at Zoom, as the last CalcSize set it.
    int32_t ScaledClientWidth = 0, ScaledClientHeight = 0;

private:
    void AnimationsStarted();
    void LeaveAnimationThread();
    TBaseAnimationThread* AnimationThread();
    void PaintScene(void* Canvas, const TRect& ViewPort, const TRect& ClipRect, uintptr_t AWindow);

    std::unique_ptr<THtCanvas> FSurface;
    bool FPainting = false;
    TBaseAnimationThread* FAnimationThread = nullptr;
    std::atomic<bool> FSubscribed{false};
    std::atomic<bool> FAnimationRepaint{false};
    std::atomic<bool> FAnimationRecalc{false};

    void LoadText(THtmlText Text);
    // Declarations, quirks mode and title of a freshly parsed page.
    void RecordParse(const std::vector<UString>& Declarations);
    // Lets the cascade fetch linked and imported sheets through GetURL.
    void ConnectResources();
    void AfterCascadeAll();
    void NewResolvePass();

    const THtCanvasKind* FKind;
    std::unique_ptr<TFlow> FRootFlow; // the flow that holds the root's own box
    float FClientWidth = 800, FClientHeight = 600;
    bool FQuirks = true;
    bool FSheetsCollected = false;
    bool FInCascade = false;
    std::shared_ptr<IHtScrollBarFactory> FScrollBars;
    std::vector<class TOverflowData*> FOverflows;
    std::unique_ptr<TDocSelection> FSelection;
    int32_t FExtraLayouts = 0;
    uint32_t FResolvePass = 1;
    // Mouse input, element events, scripts (document_mouse.cpp ...).
    // Fills Event for a viewport point; returns the point in the document.
    TPointF SetEventPoint(float X, float Y, TShiftState Shift);
    // The pointer entered (In) or left E: :hover, the host's handlers, the event.
    void SetHovered(TElement& E, bool In);
    // False when a host handler removed content during the update.
    bool UpdateHover(TElement* Hit);
    void ElementMouseDown(TElement& Target);
    void ElementMouseUp(TElement* Hit);
    void ApplyInputState();
    void SetPseudo(TElement& E, TCSSPseudoClass PC, bool Add);
    THtCursor ResizeCursorAt(TElement* Hit, TPointF P) const;
    THtCursor SizingCursor() const;
    bool BeginSizing(TElement* Hit, TPointF P);
    void MoveSizing(TPointF P);
    void EndSizing();
    void MoveDrag(TPointF P);
    void EndDrag(TPointF P);
    void ApplyUserStyle(TElement& E, UStringView Extra);
    THtInputState FInput;
    std::unique_ptr<THtScriptAdapter> FScriptAdapter;
    // Pictures (document_images.cpp).
    THtImageEntry* LoadImageNow(UStringView Url, UStringView Key, TElement* Element);
    void WatchAnimation(const std::shared_ptr<THtImage>& Image);
    void DetachImageLoads();
    THtImageCache FImages;
    std::shared_ptr<TImageLoadState> FImageLoads;
    mutable std::mutex FAnimatedLock;
    std::vector<std::shared_ptr<THtImage>> FAnimatedImages; // guarded by FAnimatedLock
};

} // namespace qb
