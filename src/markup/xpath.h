#pragma once

// Path queries over node trees, in a small language modelled on XPath:
// steps separated by "/", "//" for a step that also searches all
// descendants, "..", "*", "@name", "text()", "current", and conditions in
// brackets: positions ("[0]" is the first tagged child, "[last()]" the last),
// comparisons (= != < <= > >=, the order ones between integers), "@name" for
// "has the attribute", a relative path for "finds a node", joined with
// "and", "or", "not".
//
// A path is compiled once into a chain of steps (TXPathProcessor) and
// walked without intermediate lists and without recursion over the tree.
// Malformed paths never raise: stray characters become part of names and
// conditions that cannot be compared are false.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ustring.h"
#include "markup/node_list.h"

namespace qb {

enum TXPathNodeKind : uint8_t { xkTag, xkAttr, xkAsterisk, xkParent, xkCurrent };
enum TXConditionType : uint8_t { ctEQ, ctNotEQ, ctLess, ctAbove, ctLessEQ, ctAboveEQ, ctIndex };
// How a condition combines with the ones before it.
enum TXBoolOp : uint8_t { boAnd, boOr, boNot };

class TXPathProcessor;

struct TXCondition {
    UString left, right;
    bool leftstr = false, rightstr = false;   // a quoted literal
    bool leftattr = false, rightattr = false; // written "@name"
    bool hasright = false;                    // an operator and a right operand were written
    TXConditionType ctype = ctEQ;
    int32_t index = 0; // for ctIndex; -1 is the last
    TXBoolOp Op = boAnd;
    // The operands that are relative paths, compiled once.
    std::unique_ptr<TXPathProcessor> leftpath, rightpath;
};

struct TXPathNode {
    TXPathNodeKind Kind = xkTag;
    bool All = false; // written after "//"
    UString Tag;      // tag or attribute name; empty for "text()"
    std::vector<TXCondition> Conditions;
    TXPathNode* Next = nullptr;
    TXPathProcessor* Processor = nullptr;
};

class TXPathProcessor {
public:
    explicit TXPathProcessor(UStringView xpath);
    ~TXPathProcessor();
    TXPathProcessor(const TXPathProcessor&) = delete;
    TXPathProcessor& operator=(const TXPathProcessor&) = delete;

    bool Root = false; // the path began with "/"
    UString Value;     // the result of a value query
    std::vector<TXPathNode> Nodes;
    THtNode* Current = nullptr; // the node "current" designates

    const TXPathNode* First() const { return Nodes.empty() ? nullptr : &Nodes.front(); }

    // Cuts the step at the start of p into PN and moves p past it.
    void ExtractPathPart(UStringView& p, TXPathNode& PN);
    void ParseConditions(UStringView s, TXPathNode& PN);

private:
    TXPathProcessor(UStringView xpath, int32_t Nesting);
    void Compile(UStringView xpath);

    // How deep this path sits inside conditions of other paths.
    int32_t FNesting = 0;
};

// Called for each node a path selects; clearing Continue ends the walk.
using THtNodeProcRef = std::function<void(THtNode* Node, bool& Continue)>;

// The nodes Path selects from Node, in document order and each once (the
// searches of "//a//b" from an a inside another a overlap): a new, non-owning,
// reference-counted list, empty when nothing matches. With FirstOnly the
// walk stops at the first match. "current" designates Current, or Node.
IHtNodeList XPath(THtNode* Node, UStringView Path, bool FirstOnly = false, THtNode* Current = nullptr);
// The text of the first node Path selects (its attribute's value for a
// path ending in "@name"), or the empty string. A path beginning with "/"
// starts at the root of Node's tree.
UString XPathValue(THtNode* Node, UStringView Path, THtNode* Current = nullptr);
// Calls Proc for each node Path selects; for "//" steps a node's
// descendants come before the node itself.
void XPath(THtNode* Node, UStringView Path, const THtNodeProcRef& Proc);

} // namespace qb
