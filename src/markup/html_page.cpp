#include "markup/html_page.h"

#include "markup/html_parser.h"
#include "markup/implied_end.h"

namespace qb {

THtmlPage ParseHtmlPage(THtmlText Text, THtNodeClass RootClass)
{
    THtmlPage page;
    THtNode* root = (RootClass ? RootClass : THtRepairNode::Class())();
    page.Root.reset(static_cast<THtmlNode*>(root));
    THtmlParser HP(std::move(Text));
    HP.SetRoot(page.Root.get());
    HP.SetGlobalRoot(page.Root.get());
    if (HP.NextItem()) {
        while (HP.TagType() == htCustom) {
            page.Declarations.emplace_back(HP.Value());
            if (!HP.NextItem())
                break;
            if (HP.IsWhiteSpaceItem() && !HP.NextItem())
                break;
        }
        if (HP.TagType() != htCustom) {
            HP.SetRepeatCurrent(true);
            page.Root->InternalParse(HP);
        }
    }
    bool hasDocumentElement = false;
    for (int32_t i = 0; i < page.Root->Count(); ++i) {
        THtTagId tag = page.Root->ChildNodes(i)->TagId();
        hasDocumentElement |= tag == THtTagId::Html || tag == THtTagId::Body;
    }
    if (!hasDocumentElement)
        page.Root->SetTag(u"body");
    return page;
}

bool THtmlPage::QuirksMode() const
{
    for (const UString& declaration : Declarations)
        if (AsciiStartsText(declaration, u"doctype"))
            return false;
    return true;
}

THtmlPage ParseHtmlBytes(std::string_view Bytes, THtNodeClass RootClass)
{
    return ParseHtmlPage(DecodeHtmlBytes(Bytes), RootClass);
}

UString WriteHtmlPage(const THtmlPage& Page, UStringView Charset)
{
    TFastString FS(65500);
    FS.Charset = Charset;
    for (const UString& declaration : Page.Declarations)
        FS.Add(u"<!").Add(declaration).Add(u">\n");
    Page.Root->FastInnerHTML(FS);
    return FS.AsString();
}

} // namespace qb
