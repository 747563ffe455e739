#pragma once

// TStyledHTMLNode: the HTML node that carries a style. It owns its computed
// style, its own style sheet (built from its style attribute and from its
// presentational attributes), its classes with their hashes for quick
// selector tests, its CSS counters, and the box fields that layout fills.
// The laid-out element derives from it.
//
// The class spans several files: styled_node.cpp (classes, structure, style
// hooks), styled_node_attributes.cpp (presentational attributes and the own
// style sheet), styled_node_box.cpp (edges, containers, geometry) and
// styled_node_queries.cpp (queries by selector, counters).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "css/element_flags.h"
#include "css/element_style.h"
#include "markup/html_node.h"
#include "markup/html_page.h"

namespace qb {

class TCSSStyleSheet;
class TCSSSection;

// Parses a page into styled nodes, its root set to the quirks mode that the
// page's document type asks for (THtmlPage::QuirksMode).
THtmlPage ParseStyledPage(THtmlText Text);
THtmlPage ParseStyledBytes(std::string_view Bytes);

// A query by selector: the first rule of "query{}"; a query that reads as
// no selector matches nothing.
class TJQueryProcessor {
public:
    explicit TJQueryProcessor(UStringView Query);
    ~TJQueryProcessor();
    // Whether any selector of the query accepts Node.
    bool Matches(const class TStyledHTMLNode* Node) const;

    bool Root = false; // search from the tree's root instead of the node
    UString Value;
    std::unique_ptr<TCSSSection> Section;
};

struct TCSSClassRec {
    UString s;     // lower case
    uint32_t hash; // HashStringRS of s
};
using TClassesArray = std::vector<TCSSClassRec>;

struct TCSSCounter {
    UString Name;
    int32_t Value = 0;
};

// Takes a reference to a shared own-style sheet / drops one (freeing the
// sheet with the last).
void StyleSheetAddRef(TCSSStyleSheet* Sheet);
void StyleSheetRelease(TCSSStyleSheet* Sheet);

class TStyledHTMLNode : public THtmlNode {
public:
    TStyledHTMLNode();
    ~TStyledHTMLNode() override;

    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<TStyledHTMLNode>; }

    TStyledHTMLNode* StyledParent() const { return static_cast<TStyledHTMLNode*>(FParent); }
    // The node's style; none for text, comments and the like until one is made.
    TBaseElementStyle* Style() const { return FStyle.get(); }
    // The style, made on first use.
    TBaseElementStyle* EnsureStyle();
    // An element as the cascade and selectors see it: a tagged node, or a
    // root with a tag (a page without html and body is rooted in "body").
    bool IsElement() const { return TagType == htIdent || (!FParent && !FTag.empty()); }

    // --- Classes ---
    const TClassesArray& ClassHashes() const { return FClassHashes; }
    void UpdateClassHashes();
    void SetStyleClass(UStringView Value) override;
    void AddClass(UStringView CSSClass) override;
    void RemoveClass(UStringView CSSClass) override;
    bool HasClass(UStringView CSSClass) override;

    // --- Place among the element siblings (kept by the cascade) ---
    int32_t ElementIndex() const { return FElementIndex; }
    TStyledHTMLNode* PreviousElementSibling() const;
    // Numbers the element children, links each to the one before, and works
    // out their structural pseudo-classes.
    void UpdateChildPositions();
    // first-child, last-child, only-child, first-of-type, only-of-type as the last update found them.
    TCSSPseudo StructuralPseudo() const { return FStructural; }

    // --- Parsing: the repair rules of HTML trees ---
    THtmlNode* FindImpliedClose(const THtName& ATag, THtmlNode* ARoot) override;
    void AfterInternalParse() override;

    // --- Attributes and the own style sheet ---
    void ParseAttributes(THtmlParser& HP) override;
    bool SetAttribute(UStringView Name, UStringView Value) override;
    // Maps a presentational attribute to CSS (see styled_node_attributes.cpp).
    virtual void ParseAttribute(UStringView Param, UStringView Value);
    void CSS(UStringView Value) override { AddVirtualCSS(Value); }
    void AddVirtualCSS(UStringView css);
    void AddVirtualCSS2(UStringView CSSName, UStringView CSSValue);
    // Adds declarations to the own sheet at AWeight (0: 0xFF000000).
    void AddCSS(UStringView css, bool UpdateStyleAttr, uint32_t AWeight = 0);
    void ClearCSS(UStringView PropName, bool UpdateStyleAttr);
    void ClearCSSRecursive(UStringView PropName, bool UpdateStyleAttr);
    void UniqueSelfStyle();
    virtual void FreeSelfStyleSheet();
    void SetSelfStyle(UStringView Value) override;
    void SetOuterHTML(UStringView s) override;
    const UString& VirtualSelfStyle() const { return FVirtualSelfStyle; }
    TCSSStyleSheet* SelfStyleSheet() const { return FSelfStyleSheet; }
    // Builds the own sheet from the virtual own style and the style
    // attribute; Cache (may be none) shares sheets between equal texts.
    void BuildSelfStyleSheet(const std::function<TCSSStyleSheet*(const UString& Key)>& Cache);
    // Forgets the computed style: the next cascade recomputes this node.
    virtual void StyleChanged(bool ForceRecalc);

    // --- Counters ---
    void ResetCounter(UStringView Name, int32_t Value);
    void IncrementCounter(UStringView Name);
    // The value of the nearest counter of that name, this node first; false when none.
    bool FindCounter(UStringView Name, int32_t& Value) const;
    static UString FormatCounter(TListStyleType ListStyle, int32_t N);
    const std::vector<TCSSCounter>& Counters() const { return FCounters; }

    // --- After the cascade (styled_node_box.cpp) ---
    void ComputeBoxEdges();
    void UpdateRelativeEdges();
    virtual TStyledHTMLNode* FindContainer();
    virtual void BindStyle();
    virtual void ResetStyle();

    // --- Tree and geometry queries ---
    TStyledHTMLNode* BlockContainer() const;
    TStyledHTMLNode* NearestBlockParent() const;
    TStyledHTMLNode* AbsoluteContainer() const;
    TStyledHTMLNode* RootElement() const;
    bool IsRoot() const { return Container == this || !FParent; }
    bool IsBlock() const;
    bool IsBlockOrInlineBlock() const;
    bool IsBlockContainer() const;
    bool IsAbsoluteContainer() const;
    bool OutofFlow() const;
    bool InFlow() const { return !OutofFlow(); }
    bool RelativeWidth() const;
    bool RelativeHeight() const;
    void CalcRects();
    TRectF BorderRect() const;
    TRectF PaddingRect() const;
    TRectF InnerRect() const;
    virtual TRectF Rects(int32_t Line) const { (void)Line; return BorderRect(); }
    void OffsetRects(float dy, float dx);
    float InnerDeltaX() const;
    float InnerDeltaY() const;
    float OuterDeltaX() const;
    float OuterDeltaY() const;
    float LeftDelta() const;
    float TopDelta() const;
    float RightDelta() const;
    float BottomDelta() const;
    int32_t MinWidth() const;
    int32_t MaxWidth() const;
    int32_t MinHeight() const;
    int32_t MaxHeight() const;
    int32_t ColumnCount() const;
    float RTLInc(float X, float Value) const;
    uint32_t BackgroundColor() const;
    UString Lang() const;
    THtNode* FirstNonEmptyChild() const;
    THtNode* LastNonEmptyChild() const;
    void SetFlag(TElementFlag Flag, bool Value, TStyledHTMLNode* StopNode, bool Down, bool Up);
    bool IsLineBreak() const { return HasFlag(efLineBreak); }
    int32_t StyleHeight() const;

    // Readable text: nothing for a node that is not displayed; a list item
    // begins with its marker.
    void AdjustInnerText(UString& Text, size_t Start) override;

    // --- Queries by selector (styled_node_queries.cpp) ---
    THtNodeList* GetJQueryList(UStringView Query, bool FirstOnly) override;
    // Calls Proc for every match in document order until it sets Continue to false.
    void JQuery(UStringView Query, const std::function<void(TStyledHTMLNode*, bool& Continue)>& Proc);

    // --- What the document supplies (defaults for a tree without document) ---
    virtual TRectF ViewportRect() const { return TRectF{}; }
    virtual const float* RootWidthRef() const { return &InnerWidth; }
    virtual const float* RootHeightRef() const { return &InnerHeight; }
    virtual float DeviceScale() const { return 1; }
    // Quirks mode, a setting of the whole tree kept by its root: a tree
    // without a document is in standards mode until SetQuirksMode on its root
    // (ParseStyledPage sets it from the page's document type); the layout
    // element answers from its document.
    virtual bool QuirksMode() const;
    // Sets the quirks mode of the tree this node is the root of.
    void SetQuirksMode(bool Value) { FQuirksMode = Value; }
    virtual UString DefaultFontFamily() const { return u"Arial"; }
    virtual THAlign DefaultTextAlign() const { return thStart; }
    virtual uint32_t DefaultBorderColor() const { return 0xFF808080; }
    virtual uint32_t DefaultTextColor() const { return 0xFF000000; }
    virtual void UpdateUsedPseudoClasses() {}
    virtual float VScrollBarWidth() const { return 0; }
    virtual float HScrollBarHeight() const { return 0; }
    virtual UString ExpandContent(UStringView Text) { return UString(Text); }
    virtual bool Visible() const { return HasFlag(efVisible); }
    virtual bool IsText() const { return TagType == htUnknown; }
    virtual bool IsReplacedElement() const { return false; }
    virtual int32_t GetUserWidth() const { return 0; }
    virtual int32_t GetUserHeight() const { return 0; }

    bool HasFlag(TElementFlag f) const { return Flags & FlagBit(f); }
    void SetFlagBit(TElementFlag f, bool on) { Flags = on ? Flags | FlagBit(f) : Flags & ~FlagBit(f); }

    double Index = 0; // document-order key
    TRectF OuterRect;
    float MarginTop = 0, MarginRight = 0, MarginBottom = 0, MarginLeft = 0;
    float BorderTop = 0, BorderRight = 0, BorderBottom = 0, BorderLeft = 0;
    float PaddingTop = 0, PaddingRight = 0, PaddingBottom = 0, PaddingLeft = 0;
    float ContentWidth = 0, ContentHeight = 0, InnerWidth = 0, InnerHeight = 0, VDelta = 0;
    TStyledHTMLNode* Container = nullptr;
    TElementFlags Flags = 0;
    uint32_t SizeFlags = 0;
    int32_t StartPage = 0;

    // --- Generated content ---
    // The ::before and ::after pseudo-elements. The node owns them: the
    // layout element makes them (as elements of its own class) and hands
    // them over here, and they are freed with the node or when replaced.
    // They are not among the children; their parent is this node.
    TStyledHTMLNode* Before() const { return FBefore.get(); }
    TStyledHTMLNode* After() const { return FAfter.get(); }
    void SetBefore(std::unique_ptr<TStyledHTMLNode> ABefore);
    void SetAfter(std::unique_ptr<TStyledHTMLNode> AAfter);

protected:
    virtual std::unique_ptr<TBaseElementStyle> CreateStyle();
    void RemoveVirtualProperties(UStringView css);
    // After the own style sheet changed: the style attribute follows it when
    // asked, and the element's resolved properties are dropped.
    void SelfStyleEdited(bool UpdateStyleAttr);

    std::unique_ptr<TBaseElementStyle> FStyle;
    std::unique_ptr<TStyledHTMLNode> FBefore;
    std::unique_ptr<TStyledHTMLNode> FAfter;
    UString FVirtualSelfStyle;
    TClassesArray FClassHashes;
    TCSSStyleSheet* FSelfStyleSheet = nullptr; // one reference held
    std::vector<TCSSCounter> FCounters;
    TStyledHTMLNode* FPrevElement = nullptr;
    int32_t FElementIndex = 0;
    TCSSPseudo FStructural = 0;
    bool FQuirksMode = false; // read on the root only
};

} // namespace qb
