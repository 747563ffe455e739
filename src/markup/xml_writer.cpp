// Writing data nodes as XML: compact, indented, and as UTF-8 files.

#include <fstream>
#include <vector>

#include "core/ansi_codepage.h"
#include "markup/html_escape.h"
#include "markup/xml_node.h"

namespace qb {

namespace {

struct TXMLWriteOptions {
    bool Indented = false;
    // Indented output breaks the line before the top node's start tag too.
    bool BreakBeforeTop = false;
};

void BreakLine(TFastString& FS, size_t depth)
{
    FS.Add2Char(u'\r', u'\n').AddSpaces(int32_t(depth * 2));
}

// Writes what comes before the children of node; returns whether it has
// children to write and an end tag.
bool WriteOpen(TFastString& FS, const THtNode* node, bool breakLine, size_t depth)
{
    switch (node->TagType) {
    case htComment:
        FS.Add(u"<!--").Add(node->Content()).Add(u"-->");
        return false;
    case htDirective:
        FS.Add(u"<?").Add(node->Content()).Add(u"?>");
        return false;
    case htCData:
        FS.Add(u"<![CDATA[").Add(node->Content()).Add(u"]]>");
        return false;
    default:
        break;
    }
    if (node->Tag().empty()) {
        AppendHtmlText(FS, node->Content());
        return false;
    }
    if (breakLine)
        BreakLine(FS, depth);
    FS.AddChar(u'<').Add(node->Tag().View());
    if (const THtAttributes* attributes = node->Attributes()) {
        for (const THtAttribute& a : attributes->List) {
            FS.AddChar(u' ').Add(a.Name.View()).Add(u"=\"");
            AppendHtmlAttribute(FS, a.Value);
            FS.AddChar(u'"');
        }
    }
    if (node->Content().empty() && !node->ChildNodeList()) {
        FS.Add(u"/>");
        return false;
    }
    FS.AddChar(u'>');
    AppendHtmlText(FS, node->Content());
    return true;
}

bool HasElementChild(const THtNode* node)
{
    if (const THtNodeList* children = node->ChildNodeList())
        for (const THtNode* child : *children)
            if (child->TagType == htIdent)
                return true;
    return false;
}

void WriteClose(TFastString& FS, const THtNode* node, bool indented, size_t depth)
{
    if (indented && HasElementChild(node))
        BreakLine(FS, depth);
    FS.Add(u"</").Add(node->Tag().View()).AddChar(u'>');
}

// Writes top and its subtree with a stack of open nodes.
void WriteNode(TFastString& FS, const THtNode* top, const TXMLWriteOptions& options)
{
    struct TFrame {
        const THtNode* Node;
        int32_t Next;
    };
    if (!WriteOpen(FS, top, options.Indented && options.BreakBeforeTop, 0))
        return;
    std::vector<TFrame> open{{top, 0}};
    while (!open.empty()) {
        TFrame& frame = open.back();
        const THtNodeList* children = frame.Node->ChildNodeList();
        if (!children || frame.Next >= children->Count()) {
            const THtNode* done = frame.Node;
            open.pop_back();
            WriteClose(FS, done, options.Indented, open.size());
            continue;
        }
        const THtNode* child = children->GetNode(frame.Next++);
        size_t depth = open.size();
        if (WriteOpen(FS, child, options.Indented, depth))
            open.push_back({child, 0});
    }
}

void WriteInstructions(TFastString& FS, const std::vector<UString>* instructions)
{
    if (!instructions)
        return;
    for (const UString& pi : *instructions)
        FS.Add(u"<?").Add(pi).Add(u"?>\r\n");
}

void WriteFile(const std::string& FileName, std::string_view prefix, const std::string& bytes)
{
    std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
    if (!file)
        throw EHtXML("Cannot create file " + FileName);
    file.write(prefix.data(), std::streamsize(prefix.size()));
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file)
        throw EHtXML("Cannot write file " + FileName);
}

} // namespace

UString THtXMLNode::Code() const
{
    TFastString FS;
    WriteInstructions(FS, FProcessingInstructions.get());
    WriteNode(FS, this, {});
    return FS.AsString();
}

UString THtXMLNode::FormattedCode() const
{
    TFastString FS;
    WriteInstructions(FS, FProcessingInstructions.get());
    WriteNode(FS, this, {true, false});
    return FS.AsString();
}

UString THtXMLNode::InnerCode() const
{
    if (FTag.empty())
        return UString();
    TFastString FS;
    FS.Add(FContent);
    if (FNodes)
        for (const THtNode* child : *FNodes)
            WriteNode(FS, child, {});
    return FS.AsString();
}

std::string THtXMLNode::UTF8Code(bool AddHeader) const
{
    TFastString FS;
    WriteNode(FS, this, {});
    std::string out;
    if (AddHeader) {
        out.append(kUTF8Declaration);
        out += '\n';
    }
    AppendUTF8(out, FS.AsString());
    return out;
}

std::string THtXMLNode::UTF8FormattedCode(bool AddHeader) const
{
    TFastString FS;
    WriteNode(FS, this, {true, true});
    std::string out;
    if (AddHeader)
        out.append(kUTF8Declaration);
    AppendUTF8(out, FS.AsString());
    return out;
}

void THtXMLNode::SaveToFileANSI(const std::string& FileName) const
{
    WriteFile(FileName, {}, EncodeAnsi(Code()));
}

void THtXMLNode::SaveToFileUTF8(const std::string& FileName) const
{
    WriteFile(FileName, "\xEF\xBB\xBF", UTF8Code(true));
}

void THtXMLNode::SaveToFileUTF8Format(const std::string& FileName) const
{
    WriteFile(FileName, "\xEF\xBB\xBF", UTF8FormattedCode(true));
}

} // namespace qb
