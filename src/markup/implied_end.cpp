#include "markup/implied_end.h"

#include <initializer_list>

namespace qb {

namespace {

using TTags = std::initializer_list<UStringView>;

bool In(const THtName& tag, TTags tags)
{
    for (UStringView t : tags)
        if (tag == t)
            return true;
    return false;
}

bool In(UStringView tag, TTags tags)
{
    for (UStringView t : tags)
        if (tag == t)
            return true;
    return false;
}

bool IsTablePart(const THtName& tag)
{
    if (tag.size() == 2)
        return tag[0] == u't' && (tag[1] == u'd' || tag[1] == u'h' || tag[1] == u'r');
    return tag == u"table" || tag == u"tbody" || tag == u"thead";
}

THtmlNode* Up(THtmlNode* node)
{
    THtmlNode* parent = node->Parent();
    return parent == node ? nullptr : parent;
}

// The node just below the nearest container, none when N is the container
// or there is none.
THtmlNode* CloseUpTo(THtmlNode* N, THtmlNode* Root, TTags containers)
{
    THtmlNode* below = nullptr;
    for (THtmlNode* node = N; node && node != Root; node = Up(node)) {
        if (In(node->Tag(), containers))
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
        if (In(node->Tag(), tags))
            return node;
        if (stopAtTables && IsTablePart(node->Tag()))
            return nullptr;
    }
    return nullptr;
}

bool IsParagraphCloser(UStringView t)
{
    switch (t.size()) {
    case 1:
        return t[0] == u'p';
    case 2:
        return (t[0] == u'h' && t[1] >= u'1' && t[1] <= u'6') || t == u"dl" || t == u"ol" || t == u"ul";
    case 3:
        return t == u"dir" || t == u"div" || t == u"nav" || t == u"pre";
    case 4:
        return t == u"menu";
    case 5:
        return t == u"aside";
    case 6:
        return t == u"center" || t == u"figure" || t == u"footer" || t == u"header" || t == u"hgroup";
    case 7:
        return t == u"address" || t == u"article" || t == u"details" || t == u"section" || t == u"summary";
    case 8:
        return t == u"fieldset";
    case 10:
        return t == u"blockquote" || t == u"figcaption";
    default:
        return false;
    }
}


THtmlNode* TableStart(THtmlNode* N, UStringView T, THtmlNode* Root);

} // namespace

THtmlNode* HtmlImpliedClose(THtmlNode* N, UStringView T, THtmlNode* Root)
{
    const THtName& tag = N->Tag();
    if (tag == u"tr" && !In(T, {u"tr", u"tbody", u"thead", u"tfoot", u"caption", u"td", u"th", u"font"}))
        return CloseNearest(N, Root, {u"table"}, false);
    if (T.empty())
        return nullptr;
    if (T[0] == u't')
        return TableStart(N, T, Root);
    if (T == u"li")
        return CloseUpTo(N, Root, {u"ul", u"ol"});
    if (T == u"dt" || T == u"dd")
        return CloseUpTo(N, Root, {u"dl"});
    if (T == u"body")
        return CloseNearest(N, Root, {u"head"}, true);
    if (T == u"a")
        return CloseNearest(N, Root, {u"a"}, true);
    if (tag == u"head"
        && !In(T, {u"base", u"basefont", u"bgsound", u"link", u"meta", u"script", u"style", u"title", u"noscript"}))
        return CloseNearest(N, Root, {u"head"}, true);
    if (IsParagraphCloser(T))
        return CloseNearest(N, Root, {u"p"}, true);
    return nullptr;
}

namespace {

// The rules for start tags beginning with "t": table parts close up to their container.
THtmlNode* TableStart(THtmlNode* N, UStringView T, THtmlNode* Root)
{
    const THtName& tag = N->Tag();
    if (T == u"thead" || T == u"tbody")
        return CloseUpTo(N, Root, {u"table"});
    if (T == u"tr") {
        THtmlNode* r = CloseUpTo(N, Root, {u"thead", u"tbody", u"tfoot", u"table"});
        if (!r && !In(tag, {u"thead", u"tbody", u"tfoot", u"table"}))
            r = CloseNearest(N, Root, {u"tr"}, false);
        return r;
    }
    if (T == u"td" || T == u"th")
        return CloseUpTo(N, Root, {u"tr"});
    if (T == u"table" && tag == u"table")
        return N;
    return nullptr;
}

} // namespace

void RenameParsedNode(THtmlNode& N, TColorApplier ApplyColor)
{
    const THtName& tag = N.Tag();
    if (tag.size() < 3 || (tag[0] != u'b' && tag[0] != u'h' && tag[0] != u'c'))
        return;
    THtmlNode* parent = N.Parent();
    if (tag == u"body") {
        if (parent && parent->Tag() != u"foreignobject"
            && (N.Root()->Tag() == u"body" || N.HasParentTag(u"body")))
            N.SetTag(u"xbody");
    } else if (tag == u"html") {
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

THtmlNode* THtRepairNode::FindImpliedClose(UStringView ATag, THtmlNode* ARoot)
{
    return HtmlImpliedClose(this, ATag, ARoot);
}

void THtRepairNode::AfterInternalParse()
{
    RenameParsedNode(*this, [](THtmlNode& node, UStringView color) { node.SetAttribute(u"color", color); });
}

} // namespace qb
