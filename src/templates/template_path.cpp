/*
 * Compiles marker names into value paths and section paths once, when the template is parsed, so
 * rendering only follows the compiled steps.
 */
#include "templates/template_path.h"

namespace qb {

namespace {

bool IsNumberFormat(UStringView format)
{
    if (format.empty())
        return false;
    char16_t c = format[0];
    return c == u'#' || c == u',' || c == u'.' || (c >= u'0' && c <= u'9');
}

} // namespace

THtValuePath CompileValuePath(UStringView Name)
{
    THtValuePath path;
    path.Name.assign(Name);
    // A "%" name is a literal whose text is the marker itself: "%name" gives "{{name}}".
    if (!Name.empty() && Name[0] == u'%') {
        path.Kind = vnLiteral;
        path.Last.assign(u"{{").append(Name.substr(1)).append(u"}}");
        return path;
    }
    if (Name == u"-index") {
        path.Kind = vnIndex;
        return path;
    }
    if (Name == u".") {
        path.Kind = vnContext;
        return path;
    }
    path.HasDot = Name.find(u'.') != UStringView::npos;

    UStringView rest = Name;
    size_t open = rest.find(u'(');
    // Example: "total(#,##0.00)" gives the number format "#,##0.00" and leaves "total".
    if (!rest.empty() && rest.back() == u')' && open != UStringView::npos) {
        path.HasFormat = true;
        path.Format.assign(rest.substr(open + 1, rest.size() - open - 2));
        path.NumberFormat = IsNumberFormat(path.Format);
        rest = rest.substr(0, open);
    }

    // Removing a single "." does not move the walk: the segment after a
    // leading "." is still the first step, looked up in the variables when
    // the context has no such child.
    bool first = true;
    // Example: "a.b.c" gives a first step "a", a step "b" and Last "c"; "..a.b" gives an outward
    // step, a step "a" and Last "b".
    for (size_t dot; (dot = rest.find(u'.')) != UStringView::npos;) {
        if (rest.starts_with(u"..")) {
            path.Steps.push_back({true, false, {}});
            rest.remove_prefix(2);
            first = false;
        } else if (rest[0] == u'.') {
            rest.remove_prefix(1);
        } else {
            path.Steps.push_back({false, first, UString(rest.substr(0, dot))});
            rest.remove_prefix(dot + 1);
            first = false;
        }
    }
    // The "@" is checked only on the final segment, where it marks the path Indirect.
    if (!rest.empty() && rest[0] == u'@') {
        path.Indirect = true;
        rest.remove_prefix(1);
    }
    path.Last.assign(rest);
    path.LastIsPath = path.Last.find(u'/') != UString::npos;
    return path;
}

THtSectionPath CompileSectionPath(UStringView Name)
{
    THtSectionPath path;
    size_t slash = Name.find(u'/');
    // A "/" splits the name at its first slash and ends compiling: "items/row" has head "items"
    // and rest "row".
    if (slash != UStringView::npos) {
        path.Slash = true;
        path.Head.assign(Name.substr(0, slash));
        path.Rest.assign(Name.substr(slash + 1));
        return path;
    }
    size_t open = Name.find(u'(');
    if (open != UStringView::npos) {
        path.Paren = true;
        path.LoadName.assign(Name.substr(0, open));
    }
    // Every name yields at least one segment: "a.b" gives "a" and "b", and any parenthesis stays
    // inside its segment.
    for (;;) {
        size_t dot = Name.find(u'.');
        path.Segments.emplace_back(Name.substr(0, dot));
        if (dot == UStringView::npos)
            break;
        Name.remove_prefix(dot + 1);
    }
    return path;
}

} // namespace qb
