#pragma once

// Frames: elements that show another document in their content box (the
// iframe, the frames of a frame set). What a frame may load keeps the rules
// of the page's resources (THtResourceReader, through THtDocument::GetURL:
// local files only beside a page loaded from a file, the web only with
// WebLoading) and three more of its own:
//  - frames nest at most kMaxFrameDepth deep (a top-level page is depth 0);
//  - a page already on the frame's chain of ancestors (the same resolved
//    address: a local file's canonical path, else the address) is not loaded
//    again, so pages that frame each other end;
//  - a top-level page holds at most kMaxFrameDocuments frame documents in
//    all, so that a few pages each framing the next many times cannot
//    multiply into millions of documents.
// The child document is of the parent's canvas kind, inherits its
// WebLoading and OnGetUrl, and is laid out for the frame's content box.

#include <memory>

#include "layout/element.h"

namespace qb {

class THtCanvas;

constexpr int32_t kMaxFrameDepth = 4;
constexpr int32_t kMaxFrameDocuments = 64;

// The address a document is known by on a frame chain: what loaded it for a
// frame's document, else the canonical path of its file (the page address
// for a web page); empty for a page made in memory.
UString DocumentAddress(const THtDocument& Doc);
// How deep Doc lies in frames: 0 for a top-level page.
int32_t FrameDepth(const THtDocument& Doc);

// The base of the frame elements: the document it shows, loaded under the
// rules above from its "src" when the element is first laid out.
class TChildDocumentElement : public TElement {
public:
    ~TChildDocumentElement() override;
    THtDocument* ChildDocument() const { return FChild.get(); }
    // Whether the child document exists.
    bool Loaded() const { return FChild != nullptr; }
    // The address the frame names ("src", trimmed).
    UString Source() const;
    // The content written inside the element takes no boxes: it is not shown.
    void CalcBoxes(TFlow& Flow) override;
    bool CalcLayout() override;

    // Paints the child into the content box of the frame whose border box
    // is BorderBox (canvas coordinates), clipped to it; false when there is
    // no child to paint.
    bool PaintChild(THtCanvas& Canvas, const TRectF& BorderBox);
    // The content box in the border box's coordinates.
    TRectF ContentBox(const TRectF& BorderBox) const;

protected:
    // Loads the child when the source changed (or was never tried), then
    // lays it out for the content box.
    void LayoutChild();

private:
    std::unique_ptr<THtDocument> Load(const UString& Src);
    std::unique_ptr<THtDocument> FChild;
    UString FTriedSource;
    bool FTried = false;
};

} // namespace qb
