#pragma once

// TElement: the laid-out HTML element. The parsed tree is the render tree:
// the parser creates elements of the classes registered for their tags
// (element_classes.h), the cascade styles them, and block and inline layout
// size and place them through flows (flow.h).
//
// The class spans several files: element.cpp (tree, document order, events),
// element_style_calc.cpp (after the cascade: display fix-ups and the
// pseudo-elements), generated_content.cpp (the content property),
// block_layout.cpp (CalcBoxes, sizes), block_content.cpp (CalcLayout),
// margin_collapse.cpp and floats.cpp.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "css/styled_node.h"
#include "layout/line_block.h"

namespace qb {

class THtDocument;
class TFlow;
class THtCanvas;
class THtCanvasKind;
class THtPath;
class TBlockFloats;

// Size-definiteness bits of SizeFlags: per dimension a pair, the low bit
// "fixed" (does not depend on the container), the high bit "definite".
enum TSizeFlag : uint32_t {
    sfWidthFixed = 1u << 0,
    sfWidthDefinite = 1u << 1,
    sfHEdgesFixed = 1u << 2,
    sfHEdgesDefinite = 1u << 3,
    sfHeightFixed = 1u << 8,
    sfHeightDefinite = 1u << 9,
    sfVEdgesFixed = 1u << 10,
    sfVEdgesDefinite = 1u << 11,
};

// A handler registered by AddEventListener; the script engine supplies it.
class IHtEventHandler {
public:
    virtual ~IHtEventHandler() = default;
    virtual void RunFunction(class TElement* Element, UStringView Event) = 0;
};

class TElement : public TStyledHTMLNode {
public:
    TElement();
    ~TElement() override;

    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<TElement>; }

    // --- Tree ---
    TElement* ElementParent() const { return static_cast<TElement*>(FParent); }
    TElement* Child(int32_t Index) const { return static_cast<TElement*>(ChildNodes(Index)); }
    void SetParent(THtNode* AParent) override;
    THtNodeClass GetElementClass(UStringView ATag, THtNode* ARoot) override;
    // Creates the child with the next document-order key.
    THtNode* AddChild(THtNodeClass NodeClass) override;
    // Inserts E right after EAfter (first when none); raises "Element not found"
    // when EAfter is no child.
    TElement* InsertAfter(TElement* EAfter, TElement* E);
    TElement* InsertBefore(TElement* EBefore, TElement* E);
    TElement* AppendChild(TElement* E) { return InsertAfter(nullptr, E); }
    TElement* Add(TElement* E);
    void SetInnerHTML(UStringView s) override;

    // --- Document order ---
    TElement* Next() const { return static_cast<TElement*>(NextSibling()); }
    TElement* Previous() const { return static_cast<TElement*>(PreviousSibling()); }
    TElement* NextElement() const { return static_cast<TElement*>(NextNode()); }
    TElement* PreviousElement() const;
    TElement* CommonParentWith(const TElement* AElement) const;
    // Compares document order by the index keys: negative, 0, positive.
    static int CompareOrder(const TElement* A, const TElement* B);

    // --- Events ---
    void AddEventListener(UStringView Event, std::shared_ptr<IHtEventHandler> AHandler);
    // Runs the "on" + Event attribute through the document's script adapter
    // and the first handler registered for Event (false when none), unless
    // the document is dispatching its queued events.
    bool RunImmediateEvent(UStringView Event);
    // The first listener registered for Event; none when there is none.
    std::shared_ptr<IHtEventHandler> EventListener(UStringView Event) const;

    // --- Style, after the cascade (element_style_calc.cpp) ---
    // Display fix-ups, stacking contexts and z-index, pseudo-elements, flags.
    virtual void AfterCascade();
    void BindStyle() override;
    // Makes, updates or frees ::before and ::after from the sheets' rules.
    void UpdatePseudoElements();
    TElement* BeforeElement() const { return static_cast<TElement*>(Before()); }
    // Pushes ::after, the children and ::before onto a walk's stack, so
    // that they come off it in document order.
    void PushContent(std::vector<TElement*>& Stack) const;
    TElement* AfterElement() const { return static_cast<TElement*>(After()); }

    // --- Layout (block_layout.cpp, block_content.cpp) ---
    virtual void CalcBoxes(TFlow& Flow);
    virtual void BeforeCalcLayout();
    // Lays the element out at the place its first box got; true when
    // another layout pass is needed.
    virtual bool CalcLayout();
    virtual void SkipLayout();
    virtual float MinContentWidth() const;
    virtual float MaxContentWidth() const;
    // Intrinsic size of a replaced element; false for others.
    virtual bool GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const;
    void CalcElementHeight();
    // Places the element at its first box: floats, relative offsets; an
    // absolutely or fixed positioned element goes to its static position.
    void PlaceElement(TFlow& Flow);

    // --- Painting and input hooks of element classes ---
    // Paints what the class draws inside its box (form controls' faces and
    // values) after the background and border; BorderBox is where the
    // element's border box is painted.
    virtual void PaintContent(THtCanvas& Canvas, const TRectF& BorderBox, float Opacity)
    {
        (void)Canvas, (void)BorderBox, (void)Opacity;
    }
    // A clip the border is painted through (a field set's legend breaks it);
    // none for most elements.
    virtual std::unique_ptr<THtPath> BorderClipPath(const THtCanvasKind& Kind, const TRectF& BorderBox) const;
    // A left press (Down) or release on the element or inside it, after the
    // document's own handling; true when the element acted on it (its
    // ancestors are then not asked).
    virtual bool DoMouseDown(bool Down)
    {
        (void)Down;
        return false;
    }

    // --- Positioning (positioning.cpp) ---
    // The offset of a relatively positioned element (0, 0 for others).
    TPointF RelativeOffset() const;
    // The shift that relatively positioned inline ancestors (up to the flow's
    // owner) and, for an opening or closing box, the element itself give a box.
    TPointF InlineShift(const TElement* FlowOwner, bool Self) const;
    // Absolutely or fixed positioned (not running).
    bool IsAbsolutelyPositioned() const;
    // Whether the rules give the margin (cspMarginLeft...) as auto.
    bool MarginIsAuto(TCSSProperty Margin) const;
    // Whether an absolutely positioned element that was inline-level before
    // it was taken out of the flow (its static position is in the line).
    bool StaticPositionInline() const;
    // The nearest ancestor that is positioned (or transformed): the
    // containing block of absolutely positioned descendants; none for the
    // initial containing block.
    TElement* PositionedAncestor() const;
    // The width and (when known, else -1) height of the containing block's
    // padding box of an absolutely or fixed positioned element.
    float PositionedReferenceWidth() const;
    float PositionedReferenceHeight() const;
    // The containing block's padding box in document coordinates.
    TRectF PositionedReferenceRect() const;
    // Moves an absolutely or fixed positioned element against its containing
    // block's padding box R (document coordinates); a height from top and
    // bottom lays the content out again.
    void PlaceAbsolute(const TRectF& R);
    // Places the absolutely positioned descendants whose containing block
    // this element is (or an inline inside it), once its own layout is done;
    // the root places those of the initial containing block and the fixed ones.
    void PlacePositionedDescendants();
    // The union of the element's boxes (less its own margins) and those of
    // its inline content, in its container's flow coordinates; false when it
    // has none.
    bool FragmentsRect(TRectF& R) const;
    // --- Scrolling (overflow.cpp) ---
    // Makes or frees OverflowData as the overflow asks, before the size is
    // resolved: a bar that always shows takes its room from the start.
    void PrepareOverflow();
    // Sets up the scroll range of an overflow other than visible from the
    // content's extent, after the content was laid out; true when a bar
    // appeared or went and the content must be laid out again. Without
    // AllowHide a bar that shows stays (no flip-flopping between passes).
    bool SetupOverflow(float ExtentWidth, float ExtentHeight, bool AllowHide);
    float VScrollBarWidth() const override;
    float HScrollBarHeight() const override;
    int32_t ScrollLeft() const;
    int32_t ScrollTop() const;
    void SetScrollLeft(int32_t Value);
    void SetScrollTop(int32_t Value);
    // The flow the element's boxes go into: its container's own flow.
    TFlow* ContainerFlow() const;
    // Whether the element starts a block formatting context for floats.
    bool StartsFloatContext() const;
    TBlockFloats* FloatMap() const { return FFloatMap.get(); }
    TBlockFloats& EnsureFloatMap();
    // Left and right float intrusion over [y1, y2) of the content box.
    float GetLeft(float y1, float y2) const;
    float GetRight(float y1, float y2) const;
    // The collapsed amount of a positive top margin (margin_collapse.cpp).
    float CollapsedTopMargin(class TFlow& Flow, int32_t LineIndex);
    // The amount this element's top collapses through into its own parent.
    float CollapseThroughTop(float m);
    bool CanCollapseTop() const;
    bool CanCollapseBottom() const;
    // The element's border box relative to the document's top-left.
    TRectF AbsoluteBorderRect() const;
    // The origin of the content box, relative to the document's top-left.
    TPointF AbsoluteContentOrigin() const;

    // --- What the document supplies ---
    THtDocument* Document = nullptr;
    TElement* LayoutContainer() const { return static_cast<TElement*>(Container); }
    bool QuirksMode() const override;
    // Only text elements are text (an untagged root is not).
    bool IsText() const override { return false; }
    bool IsLayoutRoot() const { return !FParent; }

    std::unique_ptr<TFlow> SelfFlow;
    // Scroll offsets and bars of an overflow other than visible (may be none).
    std::unique_ptr<class TOverflowData> OverflowData;
    THtLineBlocks LineBlocks;
    // The content-box width and height a flex container gave the element as
    // its item; -1 when none (cleared when the element's boxes are built).
    float FlexWidth = -1, FlexHeight = -1;
    TCSSPseudo UsedPseudoClasses = 0;
    std::vector<int32_t> ZIndexList;

protected:
    // Layout elements have a TElementStyle.
    std::unique_ptr<TBaseElementStyle> CreateStyle() override;
    // CalcBlockBoxes and its steps (block_layout.cpp).
    void CalcBlockBoxes(TFlow& Flow);
    void CalcInlineBoxes(TFlow& Flow);
    void CalcSize(float D, float Dv, float AMax, float AMin);
    void ResolveWidth(float D, float AMax, float AMin);
    void CalcSizeFlags();
    void CalcContentWidths(float AMin, float AMax);
    // The element's one box, made afresh for a new layout: its width is the
    // outer box's, its vertical alignment the style's.
    THtLineBlock* ResetOwnBox();
    // Makes the own box one atomic item of its line, with break chances
    // around it unless white space forbids them.
    void MakeAtomicInlineBox(THtLineBlock* Box) const;
    // The first steps of CalcLayout: margins, size flags, the place of the
    // first box, width and height (shrink to fit for inline blocks).
    void SizeForLayout();
    void LayoutContent();
    void PlaceFloat(TFlow& Flow);
    void UpdatePseudoElement(bool IsBefore, const class TCSSWeightList* Rules);

    std::unique_ptr<TBlockFloats> FFloatMap;
    int32_t FOverflowPass = 0; // the extra layouts a scroll bar asked for

private:
    // Gives E a key between its neighbours in document order, renumbering
    // the following keys of the tree when no room is left.
    void AssignIndex(TElement* E);
    std::vector<std::pair<UString, std::shared_ptr<IHtEventHandler>>> FEventHandlers;
    double FNextIndex = 0; // on a root: the last key handed out
    bool FPseudo = false;  // a ::before or ::after element
};

// A length whose percentage refers to Base.
float MeasureToPxAgainst(TMeasure M, float Base);

// The element classes: a process-wide registry of tag name to class, with
// the text class for text nodes and "br", and TElement for other tags.
THtNodeClass GetLayoutElementClass(UStringView Tag);
// Registers a class for a tag ("*": any other tag); tests remove what they add.
void RegisterLayoutElementClass(UStringView Tag, THtNodeClass Class);
void UnregisterLayoutElementClass(UStringView Tag);

} // namespace qb
