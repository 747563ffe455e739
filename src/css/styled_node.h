#pragma once

// TStyledHTMLNode: the HTML node that carries a style. It keeps its classes
// with their hashes for quick selector tests, its place among its element
// siblings, and its computed style.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "css/element_flags.h"
#include "css/element_style.h"
#include "markup/html_node.h"

namespace qb {

struct TCSSClassRec {
    UString s;     // lower case
    uint32_t hash; // HashStringRS of s
};
using TClassesArray = std::vector<TCSSClassRec>;

class TStyledHTMLNode : public THtmlNode {
public:
    TStyledHTMLNode();
    ~TStyledHTMLNode() override;

    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<TStyledHTMLNode>; }

    TStyledHTMLNode* StyledParent() const { return static_cast<TStyledHTMLNode*>(FParent); }
    TBaseElementStyle* Style() const { return FStyle.get(); }
    bool IsElement() const { return TagType == htIdent; }

    // --- Classes ---
    const TClassesArray& ClassHashes() const { return FClassHashes; }
    // Reads the class attribute into the class list.
    void UpdateClassHashes();

    // --- Place among the element siblings (kept by the cascade) ---
    // Position among the parent's element children, from 1; 0 when not known yet.
    int32_t ElementIndex() const { return FElementIndex; }
    // The nearest preceding sibling that is an element.
    TStyledHTMLNode* PreviousElementSibling() const;
    // Numbers the element children of this node and links each to the one before.
    void UpdateChildPositions();

    // --- Parsing: the repair rules of HTML trees ---
    THtmlNode* FindImpliedClose(UStringView ATag, THtmlNode* ARoot) override;
    void AfterInternalParse() override;

    // --- Attributes ---
    void ParseAttributes(THtmlParser& HP) override;
    bool SetAttribute(UStringView Name, UStringView Value) override;
    // Reacts to a parsed or changed attribute.
    virtual void ParseAttribute(UStringView Param, UStringView Value);

    // --- What the document supplies (defaults for a tree without document) ---
    virtual TRectF ViewportRect() const { return TRectF{}; }
    virtual float DeviceScale() const { return 1; }
    // The nearest ancestor tagged html, or the topmost node.
    TStyledHTMLNode* RootElement() const;

    TElementFlags Flags = 0;
    bool HasFlag(TElementFlag f) const { return Flags & FlagBit(f); }
    void SetFlagBit(TElementFlag f, bool on) { Flags = on ? Flags | FlagBit(f) : Flags & ~FlagBit(f); }

protected:
    std::unique_ptr<TBaseElementStyle> FStyle;
    TClassesArray FClassHashes;
    TStyledHTMLNode* FPrevElement = nullptr;
    int32_t FElementIndex = 0;
};

} // namespace qb
