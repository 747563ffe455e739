/*
 * Parses decoded HTML into a page root and writes a page back out. ParseHtmlInto splits leading
 * declarations off before the tree is built, ParseHtmlPage creates and owns the root, and
 * WriteHtmlPage writes the declarations ahead of the tree.
 */
#include "markup/html_page.h"

#include "markup/html_parser.h"
#include "markup/implied_end.h"

namespace qb {

std::vector<UString> ParseHtmlInto(THtmlNode* Root, THtmlText Text, THtmlEncoding* AEncoding, uint32_t* ACodepage)
{
    std::vector<UString> declarations;
    THtmlParser HP(std::move(Text));
    HP.SetRoot(Root);
    HP.SetGlobalRoot(Root);
    if (HP.NextItem()) {
        // Leading declarations are collected, and one whitespace item after each is skipped.
        while (HP.TagType() == htCustom) {
            declarations.emplace_back(HP.Value());
            if (!HP.NextItem())
                break;
            if (HP.IsWhiteSpaceItem() && !HP.NextItem())
                break;
        }
        if (HP.TagType() != htCustom) {
            // NextItem has already read the current item, so the parser is told to repeat it for
            // InternalParse. If the text ended on a declaration, no tree is built.
            HP.SetRepeatCurrent(true);
            Root->InternalParse(HP);
        }
    }
    // Read after the parse, so these are the parser's values when it finished.
    if (AEncoding)
        *AEncoding = HP.Encoding();
    if (ACodepage)
        *ACodepage = HP.Codepage();
    bool hasDocumentElement = false;
    for (int32_t i = 0; i < Root->Count(); ++i) {
        THtTagId tag = Root->ChildNodes(i)->TagId();
        hasDocumentElement |= tag == THtTagId::Html || tag == THtTagId::Body;
    }
    // Same rule as THtmlNode::Parse: without a top-level html or body child, the root itself
    // becomes body.
    if (!hasDocumentElement)
        Root->SetTag(u"body");
    return declarations;
}

THtmlPage ParseHtmlPage(THtmlText Text, THtNodeClass RootClass)
{
    THtmlPage page;
    // Without RootClass the root is a THtRepairNode, and the page owns it.
    THtNode* root = (RootClass ? RootClass : THtRepairNode::Class())();
    page.Root.reset(static_cast<THtmlNode*>(root));
    page.Declarations = ParseHtmlInto(page.Root.get(), std::move(Text));
    return page;
}

bool DeclarationsAskQuirks(const std::vector<UString>& Declarations)
{
    // The page is in quirks mode unless some declaration starts with doctype; a page with no
    // declarations at all is in quirks mode.
    for (const UString& declaration : Declarations)
        if (AsciiStartsText(declaration, u"doctype"))
            return false;
    return true;
}

bool THtmlPage::QuirksMode() const
{
    return DeclarationsAskQuirks(Declarations);
}

THtmlPage ParseHtmlBytes(std::string_view Bytes, THtNodeClass RootClass)
{
    return ParseHtmlPage(DecodeHtmlBytes(Bytes), RootClass);
}

UString WriteHtmlPage(const THtmlPage& Page, UStringView Charset)
{
    TFastString FS(65500);
    FS.Charset = Charset;
    // Each declaration is written as <!declaration> on its own line, followed by the root with its
    // own tags.
    for (const UString& declaration : Page.Declarations)
        FS.Add(u"<!").Add(declaration).Add(u">\n");
    Page.Root->FastInnerHTML(FS);
    return FS.AsString();
}

} // namespace qb
