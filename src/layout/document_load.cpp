// The document: parsing text, bytes and files, and what a parse records
// besides the tree (declarations, quirks mode, title, encoding).

#include "core/text_files.h"
#include "layout/document.h"
#include "layout/ht_global.h"
#include "markup/html_page.h"
#include "markup/tree_walk.h"

namespace qb {

void THtDocument::Parse(UStringView HTML, THtmlEncoding AEncoding, uint32_t ACodePage)
{
    LoadText(THtmlText{UString(HTML), AEncoding, ACodePage});
}

void THtDocument::RecordParse(const std::vector<UString>& Declarations)
{
    // Each declaration is kept with its markup around it again: "DOCTYPE html" becomes "<!DOCTYPE
    // html>".
    ProcessingInstructins.clear();
    for (const UString& declaration : Declarations)
        ProcessingInstructins.push_back(u"<!" + declaration + u">");
    switch (QuirksModeSelector) {
    case qmAuto: FQuirks = DeclarationsAskQuirks(Declarations); break;
    case qmDocType: FQuirks = false; break;
    case qmQuirks: FQuirks = true; break;
    }
    Title.clear();
    // A page starts from the process's global style lines as they are now.
    Cascade.GlobalStyles = HtGlobal().StyleText();
    bool found = false;
    // The walk stops at the first title element; found makes every later visit return false.
    WalkTree(this, [&](THtNode* n) {
        if (found)
            return false;
        if (n->TagId() == THtTagId::Title) {
            if (auto* title = dynamic_cast<THtmlNode*>(n))
                Title = title->InnerText();
            found = true;
            return false;
        }
        return true;
    }, [](THtNode*) {});
}

void THtDocument::LoadfromFile(const UString& FileName)
{
    std::string bytes = ReadFileBytes(FileName);
    LoadText(DecodeHtmlBytes(bytes));
    CurrentFile = FileName;
}

void THtDocument::LoadfromStream(std::string_view Bytes, THtmlEncoding AEncoding, uint32_t ACodePage)
{
    THtmlText text;
    // A byte order mark wins over AEncoding and is stripped before decoding.
    if (Bytes.starts_with("\xEF\xBB\xBF")) {
        text = {FromUTF8(Bytes.substr(3)), heUTF8, 0};
    } else if (Bytes.starts_with("\xFF\xFE") || Bytes.starts_with("\xFE\xFF")) {
        // The second argument is true only for the FE FF mark.
        text = {DecodeUTF16Bytes(Bytes.substr(2), Bytes[0] == '\xFE'), heUTF16, 0};
    } else if (AEncoding == heUTF16) {
        // Without a mark, UTF-16 is decoded with the same flag as the FF FE mark.
        text = {DecodeUTF16Bytes(Bytes, false), heUTF16, 0};
    } else if (AEncoding == heANSI) {
        text = {DecodeCodepage(Bytes, ACodePage), heANSI, ACodePage};
    } else {
        // Anything not named UTF-16 or ANSI, and without a mark, is read as UTF-8.
        text = {FromUTF8(Bytes), heUTF8, 0};
    }
    LoadText(std::move(text));
}

} // namespace qb
