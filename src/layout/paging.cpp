#include "layout/paging.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/atomic_file.h"
#include "graphics/canvas.h"
#include "graphics/canvas_kind.h"
#include "graphics/meta_canvas.h"
#include "layout/document.h"
#include "layout/line_block.h"
#include "layout/paint.h"
#include "layout/text_element.h"

namespace qb {

namespace {

struct TSpan {
    float Top, Bottom;
};

bool ByTop(const TSpan& a, const TSpan& b) { return a.Top < b.Top; }

// What the cuts look at: the lines of text and the forced breaks of the
// displayed elements, and the content's bottom.
struct TPrintContent {
    std::vector<TSpan> Lines;
    // Boxes a cut should not run through when they fit on a page: pictures
    // and other replaced elements, elements with page-break-inside: avoid.
    std::vector<TSpan> Keeps;
    std::vector<float> Breaks;
    // Where something is drawn: lines of text and elements without element
    // children (pictures, empty boxes); sorted.
    std::vector<float> Starts;
    float Bottom = 0;
};

bool Forces(TCSSPageBreak Break) { return Break == pbAlways || Break == pbLeft || Break == pbRight; }

void AddTextLines(TTextElement& T, TPrintContent& Content)
{
    TElement* owner = T.LayoutContainer();
    if (!owner)
        return;
    TPointF o = owner->AbsoluteContentOrigin();
    TPointF shift = T.InlineShift(owner, false);
    for (int32_t i = 0; i < T.LineBlocks.Count(); ++i) {
        THtLineBlock* b = T.LineBlocks[i];
        if (!b->Flow || b->IsLineBreak() || b->Count <= 0 || b->LogicalHeight <= 0)
            continue;
        float top = b->Top + o.Y + shift.Y;
        float bottom = top + b->LogicalHeight;
        if (std::isfinite(top) && std::isfinite(bottom)) {
            Content.Lines.push_back({top, bottom});
            Content.Starts.push_back(top);
            Content.Bottom = std::max(Content.Bottom, bottom);
        }
    }
}

TPrintContent CollectContent(THtDocument& Doc)
{
    TPrintContent content;
    std::vector<TElement*> stack;
    Doc.PushContent(stack);
    while (!stack.empty()) {
        TElement* e = stack.back();
        stack.pop_back();
        if (e->IsText()) {
            AddTextLines(static_cast<TTextElement&>(*e), content);
            continue;
        }
        const TBaseElementStyle* s = e->Style();
        if (!s || s->Display() == dsNone)
            continue;
        if (e->LineBlocks.Count() > 0) {
            TRectF r = e->AbsoluteBorderRect();
            if (std::isfinite(r.Top) && std::isfinite(r.Bottom)) {
                content.Bottom = std::max(content.Bottom, r.Bottom);
                if (e->Count() == 0)
                    content.Starts.push_back(r.Top);
                if (Forces(s->PageBreakBefore()))
                    content.Breaks.push_back(r.Top);
                if (Forces(s->PageBreakAfter()))
                    content.Breaks.push_back(r.Bottom);
                if ((e->IsReplacedElement() || s->PageBreakInside() == pbAvoid) && r.Bottom > r.Top)
                    content.Keeps.push_back({r.Top, r.Bottom});
            }
        }
        e->PushContent(stack);
    }
    std::sort(content.Lines.begin(), content.Lines.end(), ByTop);
    std::sort(content.Breaks.begin(), content.Breaks.end());
    std::sort(content.Starts.begin(), content.Starts.end());
    return content;
}

// Whether anything is drawn from Top on, above Bottom.
bool HasContent(const TPrintContent& Content, float Top, float Bottom)
{
    auto first = std::lower_bound(Content.Starts.begin(), Content.Starts.end(), Top);
    return first != Content.Starts.end() && *first < Bottom;
}

// What a page end must not cut: the lines of text, and the kept boxes that
// fit on a page (a taller one is cut like any box), sorted by their tops.
std::vector<TSpan> UncutSpans(const TPrintContent& Content, float PageHeight)
{
    std::vector<TSpan> spans = Content.Lines;
    for (const TSpan& keep : Content.Keeps)
        if (keep.Bottom - keep.Top <= PageHeight)
            spans.push_back(keep);
    std::stable_sort(spans.begin(), spans.end(), ByTop);
    return spans;
}

// The end of the page that starts at Top: the first forced break inside it
// below some content (a break above everything on the page would leave it
// empty), else the printable bottom moved up above every span it would cut.
float PageEnd(const TPrintContent& Content, const std::vector<TSpan>& Uncut, float Top, float PageHeight)
{
    float end = Top + PageHeight;
    for (auto forced = std::upper_bound(Content.Breaks.begin(), Content.Breaks.end(), Top);
         forced != Content.Breaks.end() && *forced < end; ++forced)
        if (HasContent(Content, Top, *forced))
            return *forced;
    // Moving the end above one span can make it cut an earlier, taller one;
    // repeat until no span that starts below Top is cut.
    for (bool moved = true; moved;) {
        moved = false;
        for (const TSpan& line : Uncut) {
            if (line.Top >= end)
                break;
            if (line.Top > Top && line.Bottom > end) {
                end = line.Top;
                moved = true;
                break;
            }
        }
    }
    return end > Top ? end : Top + PageHeight;
}

} // namespace

float PrintContentBottom(THtDocument& Doc) { return CollectContent(Doc).Bottom; }

std::vector<float> PageTops(THtDocument& Doc, float PageHeight)
{
    std::vector<float> tops{0};
    if (!(PageHeight >= 1) || !std::isfinite(PageHeight))
        return tops;
    TPrintContent content = CollectContent(Doc);
    std::vector<TSpan> uncut = UncutSpans(content, PageHeight);
    float top = 0;
    while (tops.size() < kMaxPrintPages) {
        top = PageEnd(content, uncut, top, PageHeight);
        if (top >= content.Bottom)
            break;
        tops.push_back(top);
    }
    return tops;
}

void GeneratePagesForPrint(THtDocument& Doc, THtCanvas& Canvas, const TPrintSetup& Setup)
{
    constexpr int32_t kDPI = 96;
    auto px = [](float MM) { return std::isfinite(MM) && MM > 0 ? MM * kDPI / 25.4f : 0.0f; };
    Canvas.BeginPaging(Setup.PageWidthMM, Setup.PageHeightMM, kDPI);
    float pageWidth = float(Canvas.PageWidthPixels()), pageHeight = float(Canvas.PageHeightPixels());
    float left = px(Setup.MarginLeftMM), top = px(Setup.MarginTopMM);
    float printWidth = std::max(1.0f, pageWidth - left - px(Setup.MarginRightMM));
    float printHeight = std::max(1.0f, pageHeight - top - px(Setup.MarginBottomMM));
    float width = Setup.LayoutWidth > 0 && std::isfinite(Setup.LayoutWidth) ? Setup.LayoutWidth : printWidth;
    float scale = width > printWidth ? printWidth / width : 1;
    float docPageHeight = printHeight / scale;

    bool paged = Doc.Paged;
    Doc.Paged = true;
    Doc.Layout(width, docPageHeight);
    std::vector<float> tops = PageTops(Doc, docPageHeight);
    for (size_t i = 0; i < tops.size(); ++i) {
        float bottom = i + 1 < tops.size() ? tops[i + 1] : tops[i] + docPageHeight;
        if (i > 0)
            Canvas.NewPage(coDefault);
        Canvas.SaveState();
        Canvas.TranslateTransform(left, top);
        Canvas.ScaleTransform(scale, scale);
        Canvas.TranslateTransform(0, -tops[i]);
        TRectF area{0, tops[i], width, bottom};
        Canvas.IntersectClip(area);
        PaintDocument(Doc, Canvas, area);
        Canvas.RestoreState();
    }
    Canvas.EndPaging();
    Doc.Paged = paged;
}

TBytes HTMLtoPDF(UStringView AHTML, UStringView AStyles, const TPrintSetup& Setup)
{
    const THtCanvasKind* kind = DefaultCanvasKind();
    if (!kind)
        throw EHtException("FMX default canvas class is null: add fmx.htcanvasfmx to uses list");
    const THtCanvasKind& printKind = kind->PrintCanvasKind();
    THtDocument doc(&printKind);
    if (!AStyles.empty())
        doc.ParseStyles(AStyles);
    doc.LoadHTML(AHTML);
    THtMetaCanvasKind recording(printKind);
    std::unique_ptr<THtCanvas> canvas = recording.CreateCanvas();
    auto& meta = static_cast<THtMetaCanvas&>(*canvas);
    meta.Title = doc.Title;
    meta.BeginScene(THtCanvasScene{});
    GeneratePagesForPrint(doc, meta, Setup);
    meta.EndScene();
    std::ostringstream pdf;
    meta.SavetoPDFStream(pdf);
    std::string data = std::move(pdf).str();
    return TBytes(data.begin(), data.end());
}

void HTMLtoPDFFile(UStringView AHTML, UStringView FileName, UStringView AStyles, const TPrintSetup& Setup)
{
    TBytes pdf = HTMLtoPDF(AHTML, AStyles, Setup);
    WriteFileAtomically(ToUTF8(FileName),
        std::string_view(reinterpret_cast<const char*>(pdf.data()), pdf.size()));
}

} // namespace qb
