// Writing data nodes as XML: compact, indented, and as UTF-8 files.

#include <vector>

#include "core/ansi_codepage.h"
#include "core/atomic_file.h"
#include "markup/html_escape.h"
#include "markup/xml_node.h"

namespace qb {

namespace {

// Value-initialised options ({}) give compact output with no length limit. Code, UTF8Code and
// InnerCode use that; the two formatted writers turn on Indented.
struct TXMLWriteOptions {
    bool Indented = false;
    // Indented output breaks the line before the top node's start tag too.
    bool BreakBeforeTop = false;
    // Checked only before each child is opened, against what has been written so far, so the text
    // can end somewhat past this length. npos turns the check off.
    size_t MaxLength = UString::npos;
};

bool IsNameStartChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':'
        || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D
        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
        || (c >= 0xD800 && c <= 0xDFFF) // the halves of characters past U+FFFF
        || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

bool IsNameChar(char16_t c)
{
    return IsNameStartChar(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// A name as XML allows it. Names come from data (a JSON member can be named
// anything): a character a name cannot hold is written as "_xHHHH_", and so
// is the "_" of an "_xHHHH_" already in the name, so that the output stays
// well-formed and the writing can be undone.
void AddName(TFastString& FS, UStringView name)
{
    // escaped(i) marks a "_" only when it starts a full "_xHHHH_" run. For example, "a_x0041_b" is
    // written as "a_x005F_x0041_b", and "1a" as "_x0031_a" because a digit cannot start a name.
    auto isHex = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); };
    auto escaped = [&](size_t i) {
        char16_t c = name[i];
        if (c == u'_')
            return name.size() - i >= 7 && name[i + 1] == u'x' && isHex(name[i + 2]) && isHex(name[i + 3])
                && isHex(name[i + 4]) && isHex(name[i + 5]) && name[i + 6] == u'_';
        return i == 0 ? !IsNameStartChar(c) : !IsNameChar(c);
    };
    size_t i = 0;
    // The first unit that needs escaping is found first, so a name with none is added in one call.
    // An empty name adds nothing.
    while (i < name.size() && !escaped(i))
        ++i;
    if (i == name.size()) {
        FS.Add(name);
        return;
    }
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    for (size_t k = 0; k < name.size(); ++k) {
        char16_t c = name[k];
        // Units before i were already tested and are copied without testing them again.
        if (k < i || !escaped(k)) {
            FS.AddChar(c);
            continue;
        }
        FS.Add(u"_x");
        // Shifts 12, 8, 4 and 0 give four uppercase hex digits of the 16-bit unit, e.g. '1' (0x31)
        // gives "0031".
        for (int shift = 12; shift >= 0; shift -= 4)
            FS.AddChar(kHex[(c >> shift) & 0xF]);
        FS.AddChar(u'_');
    }
}

void BreakLine(TFastString& FS, size_t depth)
{
    // CRLF, then two spaces for each level of depth.
    FS.Add2Char(u'\r', u'\n').AddSpaces(int32_t(depth * 2));
}

// Writes what comes before the children of node; returns whether it has
// children to write and an end tag.
bool WriteOpen(TFastString& FS, const THtNode* node, bool breakLine, size_t depth)
{
    // Comment, directive and CDATA content is written as it is, and these nodes never get children
    // or an end tag.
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
    // A node with no tag is text. It is escaped and never preceded by a line break, so text stays
    // on the line of its element.
    if (node->Tag().empty()) {
        AppendHtmlText(FS, node->Content());
        return false;
    }
    if (breakLine)
        BreakLine(FS, depth);
    FS.AddChar(u'<');
    AddName(FS, node->Tag().View());
    if (const THtAttributes* attributes = node->Attributes()) {
        for (const THtAttribute& a : attributes->List) {
            FS.AddChar(u' ');
            AddName(FS, a.Name.View());
            FS.Add(u"=\"");
            AppendHtmlAttribute(FS, a.Value);
            FS.AddChar(u'"');
        }
    }
    // A null child list with no content gives "<a/>". An allocated list gives separate start and
    // end tags even when it is empty.
    if (node->Content().empty() && !node->ChildNodeList()) {
        FS.Add(u"/>");
        return false;
    }
    FS.AddChar(u'>');
    AppendHtmlText(FS, node->Content());
    return true;
}

// Only htIdent children count, so "<a>x</a>" closes on its own line while an element with child
// elements closes on a new, indented line.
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
    // depth is the count of open ancestors, the same depth the start tag was given, so each end
    // tag lines up with its start tag.
    if (indented && HasElementChild(node))
        BreakLine(FS, depth);
    FS.Add(u"</");
    AddName(FS, node->Tag().View());
    FS.AddChar(u'>');
}

// Writes top and its subtree with a stack of open nodes.
void WriteNode(TFastString& FS, const THtNode* top, const TXMLWriteOptions& options)
{
    struct TFrame {
        const THtNode* Node;
        int32_t Next;
    };
    // The top node is written at depth 0. When it needs no end tag, nothing else is written.
    if (!WriteOpen(FS, top, options.Indented && options.BreakBeforeTop, 0))
        return;
    std::vector<TFrame> open{{top, 0}};
    while (!open.empty()) {
        // The reference is taken again on every pass, because push_back below can reallocate the
        // vector and leave an older reference dangling.
        TFrame& frame = open.back();
        const THtNodeList* children = frame.Node->ChildNodeList();
        if (!children || frame.Next >= children->Count()) {
            const THtNode* done = frame.Node;
            open.pop_back();
            // The frame is popped before WriteClose, so open.size() is the depth of the node being
            // closed.
            WriteClose(FS, done, options.Indented, open.size());
            continue;
        }
        const THtNode* child = children->GetNode(frame.Next++);
        size_t depth = open.size();
        if (size_t(FS.TotalLength()) > options.MaxLength)
            throw EHtXML("The XML text would be longer than " + std::to_string(options.MaxLength) + " characters");
        // Only children that have an end tag to write get a frame; the others are complete once
        // opened.
        if (WriteOpen(FS, child, options.Indented, depth))
            open.push_back({child, 0});
    }
}

void WriteInstructions(TFastString& FS, const std::vector<UString>* instructions)
{
    if (!instructions)
        return;
    // Each instruction ends with CRLF, in compact output as well as indented.
    for (const UString& pi : *instructions)
        FS.Add(u"<?").Add(pi).Add(u"?>\r\n");
}

// Through a temporary beside the file: a failure leaves the old file whole.
void WriteFile(const std::string& FileName, std::string_view prefix, const std::string& bytes)
{
    try {
        TAtomicFile file(FileName);
        file.Write(prefix);
        file.Write(bytes);
        file.Commit();
    } catch (const EHtException& e) {
        throw EHtXML("Cannot write file " + FileName + ": " + e.what());
    }
}

} // namespace

UString THtXMLNode::Code() const
{
    TFastString FS;
    WriteInstructions(FS, FProcessingInstructions.get());
    WriteNode(FS, this, {});
    return FS.AsString();
}

// BreakBeforeTop is off, so the top start tag follows directly after the CRLF of the last
// instruction.
UString THtXMLNode::FormattedCode(size_t MaxLength) const
{
    TFastString FS;
    WriteInstructions(FS, FProcessingInstructions.get());
    WriteNode(FS, this, {true, false, MaxLength});
    return FS.AsString();
}

UString THtXMLNode::InnerCode() const
{
    // A text node (empty tag) gives an empty string.
    if (FTag.empty())
        return UString();
    TFastString FS;
    FS.Add(FContent);
    if (FNodes)
        for (const THtNode* child : *FNodes)
            WriteNode(FS, child, {});
    return FS.AsString();
}

// Processing instructions are not written here. The declaration is followed by '\n'.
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
    // BreakBeforeTop puts a CRLF after the declaration. Without the header, the text begins with
    // that CRLF.
    WriteNode(FS, this, {true, true});
    std::string out;
    if (AddHeader)
        out.append(kUTF8Declaration);
    AppendUTF8(out, FS.AsString());
    return out;
}

void THtXMLNode::SaveToFileANSI(const std::string& FileName) const
{
    // Uses Code(), so processing instructions are written too, and no byte-order mark is written.
    WriteFile(FileName, {}, EncodeAnsi(Code()));
}

void THtXMLNode::SaveToFileUTF8(const std::string& FileName) const
{
    // The UTF-8 byte-order mark is written before the declaration and the body.
    WriteFile(FileName, "\xEF\xBB\xBF", UTF8Code(true));
}

void THtXMLNode::SaveToFileUTF8Format(const std::string& FileName) const
{
    WriteFile(FileName, "\xEF\xBB\xBF", UTF8FormattedCode(true));
}

} // namespace qb
