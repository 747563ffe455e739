// The document written out as HTML bytes in an encoding, to memory or to a
// file.

#include "core/atomic_file.h"
#include "core/fast_string.h"
#include "layout/document.h"
#include "markup/attributes.h"
#include "markup/node_list.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

bool HasHtmlElement(THtDocument& Doc)
{
    if (Doc.TagId() == THtTagId::Html)
        return true;
    for (int32_t i = 0; i < Doc.Count(); ++i)
        if (Doc.ChildNodes(i)->TagId() == THtTagId::Html)
            return true;
    return false;
}

std::string Utf16LEBytes(UStringView Text)
{
    std::string bytes;
    bytes.reserve(Text.size() * 2);
    for (char16_t c : Text) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

// Sets the charset of every meta element that names one, and puts the old
// values back when it goes.
class TCharsetsAsSaved {
public:
    TCharsetsAsSaved(THtDocument& Doc, const UString& Charset)
    {
        WalkTree(&Doc, [&](THtNode* n) {
            if (n->TagId() == THtTagId::Meta && n->HasAttribute(u"charset")) {
                FOld.emplace_back(n, n->GetAttribute(u"charset"));
                n->SetAttribute(u"charset", Charset);
            }
            return true;
        }, [](THtNode*) {});
    }
    ~TCharsetsAsSaved()
    {
        for (auto& [meta, value] : FOld)
            meta->SetAttribute(u"charset", value);
    }
    TCharsetsAsSaved(const TCharsetsAsSaved&) = delete;
    TCharsetsAsSaved& operator=(const TCharsetsAsSaved&) = delete;

private:
    std::vector<std::pair<THtNode*, UString>> FOld;
};

} // namespace

std::string THtDocument::SavetoStream(THtmlEncoding AEncoding, uint32_t ACodePage)
{
    TFastString FS(65500);
    FS.Charset = AEncoding == heUTF16 ? UString(u"utf-16") : AEncoding == heANSI ? CodepagetoCharset(ACodePage) : UString(u"utf-8");
    // The declarations keep the page's document type, and with it its mode.
    for (const UString& declaration : ProcessingInstructins)
        FS.Add(declaration).Add(u"\r\n");
    // The document is the root: its own tag and attributes are written here,
    // its children by the writer.
    // Meta elements name the charset the bytes will be in while they are
    // written (the writer does so itself for the http-equiv form).
    TCharsetsAsSaved charsets(*this, FS.Charset);
    bool wrap = !HasHtmlElement(*this);
    if (wrap)
        FS.Add(u"<html>");
    if (!Tag().empty()) {
        FS.AddChar(u'<').Add(Tag().View());
        if (Attributes())
            Attributes()->FastAsString(FS);
        FS.AddChar(u'>');
    }
    for (int32_t i = 0; i < Count(); ++i)
        if (auto* child = dynamic_cast<THtmlNode*>(ChildNodes(i)))
            child->FastInnerHTML(FS);
    if (!Tag().empty())
        FS.Add(u"</").Add(Tag().View()).AddChar(u'>');
    if (wrap)
        FS.Add(u"</html>");
    UString text = FS.AsString();
    switch (AEncoding) {
    case heUTF16: return "\xFF\xFE" + Utf16LEBytes(text);
    case heANSI: return EncodeCodepageHtml(text, ACodePage);
    default: return "\xEF\xBB\xBF" + ToUTF8(text);
    }
}

void THtDocument::SavetoFile(const UString& FileName, THtmlEncoding AEncoding, uint32_t ACodePage)
{
    WriteFileAtomically(ToUTF8(FileName), SavetoStream(AEncoding, ACodePage));
}

} // namespace qb
