// Frames: the rules of what a frame loads, and the child document it shows.

#include "layout/frame_rules.h"

#include <algorithm>

#include "core/ascii_text.h"
#include "core/url_functions.h"
#include "graphics/canvas.h"
#include "layout/document.h"
#include "layout/flow.h"
#include "layout/paint.h"

namespace qb {

namespace {

const THtDocument* ParentDocument(const THtDocument& Doc)
{
    // Null for a top-level page, since only a frame's document has an owner frame.
    return Doc.OwnerFrame ? Doc.OwnerFrame->Document : nullptr;
}

const THtDocument& TopDocument(const THtDocument& Doc)
{
    const THtDocument* d = &Doc;
    while (const THtDocument* p = ParentDocument(*d))
        d = p;
    return *d;
}

// The frame documents inside Doc, at every depth.
int32_t CountFrameDocuments(const THtDocument& Doc)
{
    int32_t n = 0;
    // Counts each loaded child and, recursively, that child's own frames: a page with two frames
    // that each hold one frame gives 4.
    for (const TElement* e = Doc.NextElement(); e; e = e->NextElement())
        if (auto* f = dynamic_cast<const TChildDocumentElement*>(e); f && f->ChildDocument())
            n += 1 + CountFrameDocuments(*f->ChildDocument());
    return n;
}

bool IsDataURL(UStringView Url) { return AsciiStartsText(Url, u"data:"); }

} // namespace

UString DocumentAddress(const THtDocument& Doc)
{
    // A frame's document is known by the address it was loaded from. A top-level local file is
    // known by the path LocalFile resolves, or by its name as given when that fails.
    if (Doc.OwnerFrame)
        return Doc.FrameAddress;
    if (Doc.CurrentFile.empty() || THtResourceReader::IsWebURL(Doc.CurrentFile))
        return Doc.CurrentFile;
    std::string path;
    return Doc.ResourceReader().LocalFile(Doc.CurrentFile, path) ? FromUTF8(path) : Doc.CurrentFile;
}

int32_t FrameDepth(const THtDocument& Doc)
{
    int32_t depth = 0;
    for (const THtDocument* d = ParentDocument(Doc); d; d = ParentDocument(*d))
        ++depth;
    return depth;
}

TChildDocumentElement::~TChildDocumentElement() = default;

UString TChildDocumentElement::Source() const
{
    const UString& src = GetAttribute(u"src");
    size_t first = src.find_first_not_of(u" \t\r\n\f");
    size_t last = src.find_last_not_of(u" \t\r\n\f");
    // A src made only of blanks yields an empty string, which Load rejects.
    return first == UString::npos ? UString() : src.substr(first, last - first + 1);
}

std::unique_ptr<THtDocument> TChildDocumentElement::Load(const UString& Src)
{
    THtDocument* parent = Document;
    // The depth is the parent's, so a parent already at kMaxFrameDepth loads nothing. The count
    // covers the whole top-level page, not just this branch.
    if (!parent || Src.empty() || FrameDepth(*parent) >= kMaxFrameDepth
        || CountFrameDocuments(TopDocument(*parent)) >= kMaxFrameDocuments)
        return nullptr;
    UString url = parent->CurrentFile.empty() ? Src : CombineURL(parent->CurrentFile, Src);
    std::string path;
    // The address is resolved the same way DocumentAddress resolves a local file, so the
    // comparison below matches a file however it was named.
    UString address = parent->ResourceReader().LocalFile(url, path) ? FromUTF8(path) : url;
    // Walking up from the parent stops a page that frames itself or any of its ancestors.
    for (const THtDocument* d = parent; d; d = ParentDocument(*d))
        if (DocumentAddress(*d) == address)
            return nullptr;
    UString text = parent->GetURL(url, this);
    // An empty result is treated as a failed load, and no document is made.
    if (text.empty())
        return nullptr;
    auto child = std::make_unique<THtDocument>(&parent->CanvasKind());
    child->OwnerFrame = this;
    child->FrameAddress = address;
    child->WebLoading = parent->WebLoading;
    child->OnGetUrl = parent->OnGetUrl;
    child->DefaultFontName = parent->DefaultFontName;
    child->HighlightColor = parent->HighlightColor;
    // Repaint requests from the child go to the parent document's Repaint.
    child->OnRepaint = [parent](THtDocument&) { parent->Repaint(); };
    child->LoadHTML(text);
    // Its own resources resolve against its address; a page from a data:
    // address has no folder and reads no local file.
    child->CurrentFile = IsDataURL(url) ? UString() : url;
    return child;
}

void TChildDocumentElement::CalcBoxes(TFlow& Flow)
{
    // The base pass runs first; the flow it made for the inline content is then reset and dropped,
    // and every child skips layout.
    TElement::CalcBoxes(Flow);
    // What is written inside a frame element is not shown: it shows its
    // document.
    if (SelfFlow)
        SelfFlow->Reset();
    for (int32_t i = 0; i < Count(); ++i)
        Child(i)->SkipLayout();
    SelfFlow.reset();
}

bool TChildDocumentElement::CalcLayout()
{
    bool again = TElement::CalcLayout();
    LayoutChild();
    return again;
}

void TChildDocumentElement::LayoutChild()
{
    UString src = Source();
    // A failed load is remembered with its source, so it is not retried on each layout, only when
    // src changes.
    if (!FTried || src != FTriedSource) {
        FTried = true;
        FTriedSource = src;
        // The old child is destroyed before loading, so it is not counted against
        // kMaxFrameDocuments by the new load.
        FChild.reset();
        FChild = Load(src);
    }
    if (!FChild)
        return;
    // Negative inner sizes are clamped to 0; the child is laid out again only when it is dirty or
    // the size changed.
    float w = std::max(0.f, InnerWidth), h = std::max(0.f, InnerHeight);
    if (FChild->NeedRecalc || FChild->StylesChanged || w != FChild->ClientWidth() || h != FChild->ClientHeight())
        FChild->Layout(w, h);
}

TRectF TChildDocumentElement::ContentBox(const TRectF& BorderBox) const
{
    return TRectF{BorderBox.Left + BorderLeft + PaddingLeft, BorderBox.Top + BorderTop + PaddingTop,
        BorderBox.Right - BorderRight - PaddingRight, BorderBox.Bottom - BorderBottom - PaddingBottom};
}

bool TChildDocumentElement::PaintChild(THtCanvas& Canvas, const TRectF& BorderBox)
{
    if (!FChild)
        return false;
    TRectF c = ContentBox(BorderBox);
    // An empty content box still reports true: there is a child, just nothing to show.
    if (c.Width() <= 0 || c.Height() <= 0)
        return true;
    // A flex container may have resized the frame after laying it out.
    if (c.Width() != FChild->ClientWidth() || c.Height() != FChild->ClientHeight())
        FChild->Layout(c.Width(), c.Height());
    FChild->ApplyPendingChanges();
    const float ox = FChild->DocOffsetX, oy = FChild->DocOffsetY;
    Canvas.SaveState();
    Canvas.IntersectClip(c);
    // With c at (10,20) and zero offsets, the child's point (0,0) lands at (10,20) and the painted
    // rect is (0,0,w,h); the offsets shift both by the child's scroll.
    Canvas.TranslateTransform(c.Left + ox, c.Top + oy);
    // The state is restored before the exception is rethrown, so SaveState and RestoreState stay
    // paired on every path.
    try {
        PaintDocument(*FChild, Canvas, TRectF{-ox, -oy, -ox + c.Width(), -oy + c.Height()});
    } catch (...) {
        Canvas.RestoreState();
        throw;
    }
    Canvas.RestoreState();
    return true;
}

} // namespace qb
