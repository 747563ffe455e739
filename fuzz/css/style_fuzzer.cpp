// Styles a page made of the input: the text before the first NUL byte is a
// style sheet, the rest is HTML (which may carry style elements and
// attributes of its own). Every element's computed values are read, a hover
// change is restyled, the transitions and key-frame animations that started
// are stepped for a while, and a selector query runs.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "css/cascade.h"
#include "css/computed_value_text.h"
#include "markup/html_page.h"
#include "markup/node_list.h"
#include "markup/tree_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view css = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    std::string_view html = split == std::string_view::npos ? input : input.substr(split + 1);

    qb::TRunningAnimations running; // outlives the page's styles
    qb::THtmlPage page = qb::ParseStyledBytes(html);
    auto* root = static_cast<qb::TStyledHTMLNode*>(page.Root.get());
    // Both modes, whatever the page's document type says.
    root->SetQuirksMode(size % 2 == 1);
    qb::TCSSCascade cascade;
    cascade.Animations = &running;
    cascade.OnGetURL = [](qb::UStringView, qb::UString& text) {
        text = u"@import url(again.css); p { color: red }";
        return true;
    };
    cascade.ParseStyles(qb::FromUTF8(css));
    cascade.CollectStyleSheets(root);
    cascade.CalcStyles(root);

    static const char16_t* kProps[] = {u"display", u"width", u"margin-left", u"padding-top", u"color",
        u"background-color", u"font-size", u"line-height", u"font-family", u"border-top-width",
        u"border-left-color", u"text-align", u"vertical-align", u"z-index", u"opacity", u"transform",
        u"box-shadow", u"counter-reset"};
    qb::TStyledHTMLNode* hovered = nullptr;
    qb::WalkTree(root, [&](qb::THtNode* n) {
        auto* e = static_cast<qb::TStyledHTMLNode*>(n);
        if (const qb::TBaseElementStyle* s = e->Style()) {
            for (const char16_t* p : kProps)
                (void)qb::ComputedValueText(*s, p);
            qb::TTransform t;
            s->GetTransform(t, false);
            (void)s->BoxShadow();
            (void)s->TextShadow();
            (void)e->ColumnCount();
            if (!hovered && n->TagType == qb::htIdent)
                hovered = e;
        }
        return true;
    }, [](qb::THtNode*) {});
    if (hovered) {
        cascade.SetPseudoClass(hovered, qb::pcHover, true);
        cascade.CalcStyles(root);
        hovered->AddCSS(u"color: blue; margin: 1px", true);
        cascade.CalcStyles(root);
    }
    for (int step = 0; step < 40 && !running.Empty(); ++step) {
        running.Step(step % 7 == 0 ? 250 : 10);
        for (qb::TStyledHTMLNode* e : running.TakeRestyles())
            e->StyleChanged(true);
        cascade.CalcStyles(root);
        if (hovered && hovered->Style()) {
            qb::TTransform t;
            hovered->Style()->GetTransform(t, true);
            (void)qb::ComputedValueText(*hovered->Style(), u"opacity");
            (void)hovered->Style()->MarginPx(qb::bsdTop);
        }
    }
    std::unique_ptr<qb::THtNodeList> found(root->GetJQueryList(qb::FromUTF8(css.substr(0, 64)), false));
    (void)found;
    return 0;
}
