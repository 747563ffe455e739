// Reading XML into data nodes, over the HTML parser in its XML mode.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ansi_codepage.h"
#include "core/text_files.h"
#include "markup/html_parser.h"
#include "markup/xml_node.h"

namespace qb {

namespace {

// As deep as the HTML tree builder nests: elements below this depth are
// still read, but as further children of the deepest element.
constexpr size_t kMaxOpenElements = 1024;

bool IsUTF8Declaration(UStringView pi)
{
    if (pi.size() < 4 || pi.substr(0, 4) != u"xml ")
        return false;
    return AsciiFindText(pi, u"utf-8") != UStringView::npos;
}

// Keeps a processing instruction's text and, for an XML declaration that
// names UTF-8, has the parser read the rest of the text as UTF-8.
UString TakeDirective(THtmlParser& HP)
{
    UString text(HP.Value());
    if (IsUTF8Declaration(text))
        HP.ChangeEncoding(heUTF8, 0);
    return text;
}

[[noreturn]] void TagOrderError(const THtName& expected, const THtName& found, int32_t position)
{
    std::string message = "Tag order error: /";
    AppendUTF8(message, expected.View());
    message += " expected, /";
    AppendUTF8(message, found.View());
    message += " found at position " + std::to_string(position);
    throw EHtXML(message);
}

} // namespace

void THtXMLNode::ReadXMLText(THtmlText Text)
{
    THtmlParser HP(std::move(Text), true);
    HP.SetCaseSensitive(true);
    while (HP.NextItem()) {
        if (HP.TagType() == htIdent && !HP.IsCloseTag()) {
            ReadXMLElement(HP);
            return;
        }
        if (HP.TagType() == htDirective)
            AddProcessingInstruction(TakeDirective(HP));
    }
}

void THtXMLNode::ReadXMLElement(THtmlParser& HP)
{
    // Takes the tag, kind and attributes of the current start tag; false
    // when the element is self-closed.
    auto begin = [&HP](THtXMLNode* node) {
        node->SetTag(HP.Tag());
        node->TagType = HP.TagType();
        if (HP.Attributes() && HP.Attributes()->Count() > 0) {
            node->TakeAttributes(HP.ExtractAttributes());
            node->FPreserveSpace = node->GetAttribute(u"xml:space") == u"preserve";
        }
        return !HP.TagClosed();
    };
    auto newChild = [](THtXMLNode* parent, THTMLTokenType type) {
        auto* child = static_cast<THtXMLNode*>(parent->AddChild(Class()));
        child->TagType = type;
        return child;
    };

    if (!begin(this))
        return;
    // The open elements: the node that receives content, and the end tag
    // that closes the element (they differ only past the depth limit).
    struct TFrame {
        THtXMLNode* Node;
        THtName Tag;
    };
    std::vector<TFrame> open{{this, FTag}};
    size_t depth = 1; // frames whose node is their own element
    while (!open.empty() && HP.NextItem()) {
        THtXMLNode* N = open.back().Node;
        if (HP.IsCloseTag()) {
            if (!(HP.Tag() == open.back().Tag))
                TagOrderError(open.back().Tag, HP.Tag(), HP.StartPos());
            if (open.size() == depth)
                --depth;
            open.pop_back();
            continue;
        }
        switch (HP.TagType()) {
        case htIdent: {
            THtXMLNode* child = newChild(N, htIdent);
            if (!begin(child))
                break;
            if (depth == open.size() && depth < kMaxOpenElements) {
                open.push_back({child, child->FTag});
                ++depth;
            } else {
                open.push_back({N, child->FTag});
            }
            break;
        }
        case htString:
        case htSpace:
            if (!N->FPreserveSpace && HP.IsWhiteSpaceItem()) {
                N->FContent.append(HP.Value());
            } else if (N->Count() == 0 && N->FContent.empty()) {
                N->FContent.assign(HP.Value());
            } else {
                newChild(N, HP.TagType())->FContent.assign(HP.Value());
            }
            break;
        case htDirective: {
            UString text = TakeDirective(HP);
            newChild(N, htDirective)->FContent = std::move(text);
            break;
        }
        default:
            newChild(N, HP.TagType())->FContent.assign(HP.Value());
            break;
        }
    }
}

THtmlText DecodeXMLBytes(std::string_view Bytes, THtmlEncoding Encoding)
{
    auto starts = [&](std::string_view mark) { return Bytes.substr(0, mark.size()) == mark; };
    if (Encoding == heUTF8 || starts("\xEF\xBB\xBF")) {
        if (starts("\xEF\xBB\xBF"))
            Bytes.remove_prefix(3);
        return THtmlText{FromUTF8(Bytes), heUTF8, 0};
    }
    if (starts("\xFF\xFE"))
        return THtmlText{DecodeUTF16Bytes(Bytes.substr(2), false), heUTF16, 0};
    if (starts("\xFE\xFF"))
        return THtmlText{DecodeUTF16Bytes(Bytes.substr(2), true), heUTF16, 0};
    if (Encoding == heUTF16 || (!Bytes.empty() && Bytes[0] == '\0'))
        return THtmlText{DecodeUTF16Bytes(Bytes, false), heUTF16, 0};
    // ANSI text: an XML declaration naming UTF-8 can still switch to UTF-8.
    return THtmlText{DecodeAnsi(Bytes), heDefault, 0};
}

std::unique_ptr<THtXMLNode> THtXMLNode::CreateFromFile(const std::string& FileName, THtmlEncoding Encoding)
{
    std::ifstream file(FileName, std::ios::binary);
    if (!file)
        throw EHtXML("Cannot open file " + FileName);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw EHtXML("Cannot read file " + FileName);
    if (bytes.size() < 3)
        throw EHtXML("Incorrect XML file " + FileName);
    return CreateFromBytes(bytes, Encoding);
}

std::unique_ptr<THtXMLNode> THtXMLNode::CreateFromBytes(std::string_view Bytes, THtmlEncoding Encoding)
{
    auto node = std::make_unique<THtXMLNode>();
    node->ReadXMLText(DecodeXMLBytes(Bytes, Encoding));
    return node;
}

} // namespace qb
