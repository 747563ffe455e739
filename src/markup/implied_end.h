#pragma once

// The repair rules of HTML trees that the parser asks of their nodes: which
// open node a start tag implicitly closes, and how a node renames itself
// once parsed. Styled nodes implement FindImpliedClose and
// AfterInternalParse with these functions; THtRepairNode does so for trees
// that carry no style.

#include "markup/html_node.h"

namespace qb {

// The parts of a table that fence off what is outside the table: an end
// tag found inside one never closes an element outside it, and a start tag
// never implicitly closes one outside it. Row groups are not among them:
// inside a table a row, a cell or the table itself always lies between them
// and anything outside, and a row group met outside any table is an
// ordinary container.
bool IsTablePart(THtTagId Tag);

// The open node that start tag T, arriving at node N, closes (N itself or an
// ancestor), or none. The walks go up from N and stop at Root.
THtmlNode* HtmlImpliedClose(THtmlNode* N, const THtName& T, THtmlNode* Root);

// After N is parsed: a nested body becomes "xbody", a nested html "xhtml",
// and a colour tag "<c:red>" becomes a span, ApplyColor receiving "red".
using TColorApplier = void (*)(THtmlNode& Node, UStringView Color);
void RenameParsedNode(THtmlNode& N, TColorApplier ApplyColor);

// An HTML node that applies the repair rules while parsing; the colour of a
// "c:" tag becomes its "color" attribute.
class THtRepairNode : public THtmlNode {
public:
    using THtmlNode::THtmlNode;

    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<THtRepairNode>; }

    THtmlNode* FindImpliedClose(const THtName& ATag, THtmlNode* ARoot) override;
    void AfterInternalParse() override;
};

} // namespace qb
