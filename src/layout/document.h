#pragma once

// THtDocument: the root element of a laid-out page. It parses HTML into
// itself, collects the page's style sheets, computes the styles and lays the
// tree out for a viewport width, measuring text through a canvas kind.
//
// This is the part of the document that layout needs; painting, input,
// loading and saving join it in files of their own (document_*.cpp).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "css/cascade.h"
#include "css/running_animations.h"
#include "graphics/canvas_kind.h"
#include "graphics/font.h"
#include "layout/element.h"
#include "layout/flow.h"
#include "layout/resource_reader.h"
#include "layout/scroll_bars.h"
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
    static constexpr int32_t kMaxExtraLayouts = 1000;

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
    void LoadText(THtmlText Text);
    // Declarations, quirks mode and title of a freshly parsed page.
    void AfterParse(const std::vector<UString>& Declarations);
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
    int32_t FExtraLayouts = 0;
    uint32_t FResolvePass = 1;
};

} // namespace qb
