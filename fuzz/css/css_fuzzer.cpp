// Parses arbitrary text as a style sheet and as a style attribute, matches
// the rules against a small tree, and writes the rules back as text.

#include <cstdint>
#include <cstdlib>

#include "css/css_style_sheet.h"
#include "css/selector_matching.h"
#include "markup/html_page.h"
#include "markup/tree_walk.h"

namespace {

const qb::THtmlPage& Page()
{
    // Parsed once and kept as a const static shared by every input, so each input is matched
    // against the same tree.
    static const qb::THtmlPage page = qb::ParseHtmlPage(
        qb::THtmlText{u"<html><body><div id=a class='x y'><p lang=en-US title='a b'>t<span>u</span></p>"
                      u"<ul><li>1<li class=z>2</ul></div><a href=x>k</a></body></html>"},
        qb::TStyledHTMLNode::Class());
    return page;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qb::UString text = qb::FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
    qb::TCSSStyleSheet sheet;
    sheet.Parse(text);
    sheet.TestMediaSets(qb::cmScreen, 800, 0);
    qb::TCSSStyleSheet own;
    // The input is wrapped as declarations of a universal rule. A second rule is then parsed into
    // the same sheet.
    own.Parse(u"*{" + text + u"}", 0xFF000000);
    own.Parse(u"*{color:red}", 0xFF000000);

    qb::WalkTree(Page().Root.get(), [&](qb::THtNode* n) {
        // Nodes that are not elements are skipped; returning true keeps the walk going.
        if (n->TagType != qb::htIdent)
            return true;
        auto* e = static_cast<qb::TStyledHTMLNode*>(n);
        qb::TCSSWeightList wl;
        sheet.GetElementSelectors(e, wl, sheet.Main);
        // Both sheets add to one weight list, so the sort check below also covers entries merged
        // from the two sheets.
        own.GetElementSelectors(e, wl, own.Main);
        qb::TCSSPseudo pseudo = 0;
        sheet.GetElementPseudoClasses(e, pseudo);
        for (int32_t i = 1; i < wl.Count(); ++i)
            if (wl.GetWeight(i - 1) > wl.GetWeight(i))
                std::abort(); // the list must stay sorted
        for (int32_t i = 0; i < wl.Count(); ++i) {
            const qb::TCSSValue* v = wl.GetValue(i);
            if (v->PropID->PropType == qb::cptLength)
                (void)qb::MeasureToPx(v->M);
        }
        return true;
    }, [](qb::THtNode*) {});
    (void)sheet.Minify();
    (void)own.AsInlineString();
    return 0;
}
