/*
 * Decides which open node a start tag closes implicitly, and renames nodes once they are parsed.
 * HtmlImpliedClose picks a rule from the incoming tag and the current node's tag, then walks
 * upward with CloseUpTo or CloseNearest. Both walks stop at Root or at a node that has no parent.
 * The returned node is N itself or one of its ancestors, or none. THtRepairNode connects these
 * functions to the node's parse hooks.
 */
#include "markup/implied_end.h"

#include <initializer_list>

namespace qb {

namespace {

using enum THtTagId;
using TTags = std::initializer_list<THtTagId>;

bool In(THtTagId tag, TTags tags)
{
    for (THtTagId t : tags)
        if (tag == t)
            return true;
    return false;
}

THtmlNode* Up(THtmlNode* node)
{
    // A node that is its own parent counts as having none, so the upward walks end there.
    THtmlNode* parent = node->Parent();
    return parent == node ? nullptr : parent;
}

// The node just below the nearest container, none when N is the container
// or there is none.
THtmlNode* CloseUpTo(THtmlNode* N, THtmlNode* Root, TTags containers)
{
    THtmlNode* below = nullptr;
    // Example: a new li arriving at text inside li inside ul. below becomes the text, then the li,
    // and the ul returns the li. Arriving at the ul itself returns none, so the new li nests
    // there.
    for (THtmlNode* node = N; node && node != Root; node = Up(node)) {
        if (In(node->TagId(), containers))
            return below;
        below = node;
    }
    return nullptr;
}

// The nearest node tagged one of tags; with stopAtTables, none when a table
// part comes first.
THtmlNode* CloseNearest(THtmlNode* N, THtmlNode* Root, TTags tags, bool stopAtTables)
{
    for (THtmlNode* node = N; node && node != Root; node = Up(node)) {
        if (In(node->TagId(), tags))
            return node;
        // A table, row or cell met first fences off anything outside it, so nothing above it is
        // closed.
        if (stopAtTables && IsTablePart(node->TagId()))
            return nullptr;
    }
    return nullptr;
}

bool IsParagraphCloser(THtTagId t)
{
    switch (t) {
    case P:
    case H1:
    case H2:
    case H3:
    case H4:
    case H5:
    case H6:
    case Dl:
    case Ol:
    case Ul:
    case Dir:
    case Div:
    case Nav:
    case Pre:
    case Menu:
    case Aside:
    case Center:
    case Figure:
    case Footer:
    case Header:
    case HGroup:
    case Address:
    case Article:
    case Details:
    case Section:
    case Summary:
    case FieldSet:
    case BlockQuote:
    case FigCaption:
        return true;
    default:
        return false;
    }
}

// The rules for start tags beginning with "t": table parts close up to their container.
THtmlNode* TableStart(THtmlNode* N, THtTagId T, THtmlNode* Root)
{
    THtTagId tag = N->TagId();
    if (T == THead || T == TBody)
        return CloseUpTo(N, Root, {Table});
    if (T == Tr) {
        // A Td inside a Tr inside a Table returns the Tr, so the new row replaces the open one.
        THtmlNode* r = CloseUpTo(N, Root, {THead, TBody, TFoot, Table});
        // An open row is sought only when no row group or table sits above N and N is not one
        // itself.
        if (!r && !In(tag, {THead, TBody, TFoot, Table}))
            r = CloseNearest(N, Root, {Tr}, false);
        return r;
    }
    if (T == Td || T == Th)
        return CloseUpTo(N, Root, {Tr});
    // A table started directly inside a table closes the outer one.
    if (T == Table && tag == Table)
        return N;
    return nullptr;
}

} // namespace

bool IsTablePart(THtTagId Tag)
{
    return Tag == Table || Tag == Tr || Tag == Td || Tag == Th;
}

THtmlNode* HtmlImpliedClose(THtmlNode* N, const THtName& Tag, THtmlNode* Root)
{
    THtTagId tag = N->TagId();
    THtTagId T = Tag.TagId();
    // A row receiving a tag that does not belong in a row closes its whole nearest table. This is
    // checked before the empty-tag test.
    if (tag == Tr && !In(T, {Tr, TBody, THead, TFoot, Caption, Td, Th, Font}))
        return CloseNearest(N, Root, {Table}, false);
    if (Tag.empty())
        return nullptr;
    // Every tag that begins with "t" follows the table rules, unknown ones included.
    if (Tag[0] == u't')
        return TableStart(N, T, Root);
    if (T == Li)
        return CloseUpTo(N, Root, {Ul, Ol});
    if (T == Dt || T == Dd)
        return CloseUpTo(N, Root, {Dl});
    if (T == Body)
        return CloseNearest(N, Root, {Head}, true);
    if (T == A)
        return CloseNearest(N, Root, {A}, true);
    // Inside head, any tag other than head content closes head.
    if (tag == Head && !In(T, {Base, BaseFont, BgSound, Link, Meta, Script, Style, Title, NoScript}))
        return CloseNearest(N, Root, {Head}, true);
    if (IsParagraphCloser(T))
        return CloseNearest(N, Root, {P}, true);
    return nullptr;
}

void RenameParsedNode(THtmlNode& N, TColorApplier ApplyColor)
{
    const THtName& tag = N.Tag();
    // Tags that cannot be "body", "html" or "c:…" are skipped at once.
    if (tag.size() < 3 || (tag[0] != u'b' && tag[0] != u'h' && tag[0] != u'c'))
        return;
    THtmlNode* parent = N.Parent();
    if (N.TagId() == Body) {
        // A body is renamed only when it is nested, and not when its parent is a foreignObject.
        if (parent && parent->TagId() != ForeignObject
            && (N.Root()->TagId() == Body || N.HasParentTag(u"body")))
            N.SetTag(u"xbody");
    } else if (N.TagId() == Html) {
        if (parent && (N.HasParentTag(u"html") || N.HasParentTag(u"body")))
            N.SetTag(u"xhtml");
    } else if (tag.size() > 2 && tag[0] == u'c' && tag[1] == u':') {
        UString color(tag.View().substr(2));
        N.SetTag(u"span");
        ApplyColor(N, color);
    }
}

THtNodeClass THtRepairNode::NodeClass() const
{
    return Class();
}

THtmlNode* THtRepairNode::FindImpliedClose(const THtName& ATag, THtmlNode* ARoot)
{
    return HtmlImpliedClose(this, ATag, ARoot);
}

void THtRepairNode::AfterInternalParse()
{
    // The lambda captures nothing, so it converts to the plain function pointer that TColorApplier
    // requires.
    RenameParsedNode(*this, [](THtmlNode& node, UStringView color) { node.SetAttribute(u"color", color); });
}

} // namespace qb
