// The two HTML writers of THtmlNode: compact (FastInnerHTML) and indented
// (FastFormattedHTML). Both walk the subtree with their own stack.

#include <vector>

#include "core/ascii_text.h"
#include "markup/html_escape.h"
#include "markup/html_node.h"
#include "markup/node_list.h"

namespace qb {

namespace {

// Block elements start on a new line in FastFormattedHTML and put their end tag on its own line; a
// tag with no known id counts as block only when spelled "datapacket".
bool IsBlockTag(const THtName& tag)
{
    switch (tag.TagId()) {
    case THtTagId::Html:
    case THtTagId::Address:
    case THtTagId::BlockQuote:
    case THtTagId::Head:
    case THtTagId::Body:
    case THtTagId::XBody:
    case THtTagId::Dd:
    case THtTagId::Div:
    case THtTagId::Dl:
    case THtTagId::Dt:
    case THtTagId::FieldSet:
    case THtTagId::Form:
    case THtTagId::Meta:
    case THtTagId::Link:
    case THtTagId::Title:
    case THtTagId::Frame:
    case THtTagId::FrameSet:
    case THtTagId::H1:
    case THtTagId::H2:
    case THtTagId::H3:
    case THtTagId::H4:
    case THtTagId::H5:
    case THtTagId::H6:
    case THtTagId::NoFrames:
    case THtTagId::Ol:
    case THtTagId::P:
    case THtTagId::Ul:
    case THtTagId::Center:
    case THtTagId::Dir:
    case THtTagId::Hr:
    case THtTagId::Menu:
    case THtTagId::Pre:
    case THtTagId::Li:
    case THtTagId::Table:
    case THtTagId::Tr:
    case THtTagId::Td:
    case THtTagId::Th:
    case THtTagId::THead:
    case THtTagId::TBody:
    case THtTagId::TFoot:
    case THtTagId::Col:
    case THtTagId::ColGroup:
    case THtTagId::Caption:
    case THtTagId::ForeignObject:
    case THtTagId::XHtml:
        return true;
    case THtTagId::Unknown:
        return tag == u"datapacket"; // the report element
    default:
        return false;
    }
}

// "xbody" marks a nested body; it is written as the body it was.
UStringView WrittenTag(const THtName& tag)
{
    return tag.TagId() == THtTagId::XBody ? UStringView(u"body") : tag.View();
}

bool IsScriptOrStyle(const THtNode& node)
{
    return node.TagId() == THtTagId::Script || node.TagId() == THtTagId::Style;
}

void WriteComment(TFastString& FS, const UString& content)
{
    FS.Add(u"<!--").Add(content).Add(u"-->");
}

void WriteDirective(TFastString& FS, const UString& content)
{
    FS.Add(u"<?").Add(content).Add(u"?>");
}

void WriteCData(TFastString& FS, const UString& content)
{
    FS.Add(u"<![CDATA[").Add(content).Add(u"]]>");
}

void WriteVoidOrEmpty(TFastString& FS, const THtName& tag)
{
    FS.AddChar(u'<').Add(WrittenTag(tag));
    // A void tag closes itself, as "<br/>"; any other empty element gets an end tag, as "<p></p>".
    if (THtmlNode::IsVoidTag(tag))
        FS.Add(u"/>");
    else
        FS.Add(u"></").Add(WrittenTag(tag)).AddChar(u'>');
}

// The attributes of a start tag; a meta element that declares the content
// type is written with the charset the output will be saved in.
void WriteAttributes(TFastString& FS, const THtNode& node)
{
    // For such a meta, only http-equiv and content are written, so its other attributes are
    // dropped; without a charset the content is just "text/html;".
    if (node.TagId() == THtTagId::Meta && AsciiSameText(node.GetAttribute(u"http-equiv"), u"content-type")) {
        if (!FS.Charset.empty())
            FS.Add(u" http-equiv=\"Content-Type\" content=\"text/html; charset=").Add(FS.Charset).AddChar(u'"');
        else
            FS.Add(u" http-equiv=\"Content-Type\" content=\"text/html;\"");
        return;
    }
    if (node.Attributes())
        node.Attributes()->FastAsString(FS);
}

// The text of a script or style element. Our parser keeps "</style >" as
// text, but a standard parser ends the element there, and whatever follows
// would become markup: every "</" that starts the element's own name is
// written as "<\/", which both languages read as the same text.
void AddRawText(TFastString& FS, UStringView text, UStringView tag)
{
    size_t start = 0;
    // Each "</" followed by the tag's name gets a backslash after its "<": with tag "script",
    // "a</script>b" becomes "a<\/script>b", written as "a<", "\", then the rest from index 2.
    for (size_t at = text.find(u"</"); at != UStringView::npos; at = text.find(u"</", at + 2)) {
        UStringView name = text.substr(at + 2, tag.size());
        if (name.size() == tag.size() && AsciiSameText(name, tag)) {
            FS.Add(text.substr(start, at + 1 - start)).AddChar(u'\\');
            start = at + 1;
        }
    }
    FS.Add(text.substr(start));
}

void WriteScriptOrStyle(TFastString& FS, const THtNode& node)
{
    FS.AddChar(u'<').Add(node.Tag().View());
    if (node.Attributes() && node.Attributes()->Count() > 0)
        FS.AddChar(u' ').Add(node.Attributes()->AsString());
    FS.AddChar(u'>');
    // The body is written as raw text, not escaped, apart from the "</" handling above.
    AddRawText(FS, node.Content(), node.Tag().View());
    FS.Add(u"</").Add(node.Tag().View()).AddChar(u'>');
}

void NewLine(TFastString& FS)
{
    FS.Add(u"\r\n");
}

void EndLine(TFastString& FS)
{
    // Adds a line break unless the output is empty or already ends with one, so calls in a row do
    // not stack blank lines.
    if (FS.TotalLength() > 0 && FS.LastChar() != u'\n')
        NewLine(FS);
}

size_t LeadingWhiteSpace(const UString& s)
{
    return s.size() - TrimLeftBlanks(s).size();
}

size_t TrimmedLength(const UString& s)
{
    return TrimBlanks(s).size();
}

} // namespace

// --- Compact ---

bool THtmlNode::WriteHTMLOpen(TFastString& FS)
{
    // A node with no tag is written as a comment, directive, CDATA section or escaped text, chosen
    // by TagType. The return value tells the caller whether to walk the children and later call
    // WriteHTMLClose.
    if (FTag.empty()) {
        switch (TagType) {
        case htComment: WriteComment(FS, FContent); break;
        case htDirective: WriteDirective(FS, FContent); break;
        case htCData: WriteCData(FS, FContent); break;
        default: AppendHtmlText(FS, FContent);
        }
        return !FParent; // a root without tag goes on with its children
    }
    // Script and style are written whole here, body included, so their children are never walked.
    if (IsScriptOrStyle(*this)) {
        WriteScriptOrStyle(FS, *this);
        return false;
    }
    // With neither an attribute list nor a child list, the node is written in one go; a tagged
    // comment or directive keeps its comment or directive form.
    if (!FAttributes && !FNodes) {
        if (TagType == htComment)
            WriteComment(FS, FContent);
        else if (TagType == htDirective)
            WriteDirective(FS, FContent);
        else
            WriteVoidOrEmpty(FS, FTag);
        return false;
    }
    // A node without a parent is the one whose inner HTML is wanted, so its own start and end tags
    // are left out.
    if (FParent) {
        FS.AddChar(u'<').Add(WrittenTag(FTag));
        WriteAttributes(FS, *this);
    }
    if (Count() > 0) {
        if (FParent)
            FS.AddChar(u'>');
        return true;
    }
    // An empty child list falls through to the void or empty form.
    if (FParent) {
        if (IsVoidTag(FTag))
            FS.Add(u"/>");
        else
            FS.Add(u"></").Add(WrittenTag(FTag)).AddChar(u'>');
    }
    return false;
}

void THtmlNode::WriteHTMLClose(TFastString& FS)
{
    if (FParent && !FTag.empty())
        FS.Add(u"</").Add(WrittenTag(FTag)).AddChar(u'>');
}

void THtmlNode::FastInnerHTML(TFastString& FS)
{
    struct TFrame {
        THtmlNode* Node;
        int32_t Next;
    };
    // A false result means the start node was written whole and there is nothing to walk.
    if (!WriteHTMLOpen(FS))
        return;
    // Each frame holds a node whose start tag is written and the index of its next child; the
    // explicit stack keeps deep trees off the call stack.
    std::vector<TFrame> stack{{this, 0}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        THtNodeList* children = frame.Node->ChildNodeList();
        // When the children are done, the frame is popped and the node's end tag written.
        if (!children || frame.Next >= children->Count()) {
            THtmlNode* done = frame.Node;
            stack.pop_back();
            done->WriteHTMLClose(FS);
            continue;
        }
        // Next is advanced before push_back, which may reallocate the vector and leave frame
        // dangling. Children that are not THtmlNode are skipped.
        auto* child = dynamic_cast<THtmlNode*>(children->GetNode(frame.Next++));
        if (child && child->WriteHTMLOpen(FS))
            stack.push_back({child, 0});
    }
}

// --- Indented ---

void THtmlNode::FastFormattedHTML(TFastString& FS, int32_t Level, int32_t Spaces, bool& AfterBlock)
{
    struct TFrame {
        THtmlNode* Node;
        int32_t Next;
        int32_t Level;
        bool Block;
        bool OneLine;
    };
    // AfterBlock is shared with the caller and across nodes: it records whether the last item
    // written was a block, which decides whether the next one starts on a new indented line.
    std::vector<TFrame> stack;
    auto indent = [&](int32_t level) { FS.AddSpaces(level * Spaces); };

    // Writes what comes before the children; true when the node's children follow.
    auto open = [&](THtmlNode* node, int32_t level) -> bool {
        const UString& content = node->Content();
        const THtName& tag = node->Tag();
        bool hasParent = node->Parent() != nullptr;
        // Tagless nodes, and tagged comments or directives with no attributes or children, are
        // written according to TagType.
        if (tag.empty() || (!node->Attributes() && !node->ChildNodeList() && (node->TagType == htComment || node->TagType == htDirective))) {
            if (node->TagType == htComment) {
                // A comment after a block goes on its own indented line and ends the line.
                if (AfterBlock && FS.LastChar() != u'\n') {
                    NewLine(FS);
                    indent(level);
                }
                WriteComment(FS, content);
                if (AfterBlock)
                    NewLine(FS);
            } else if (node->TagType == htDirective) {
                // A directive stands alone on a line; trailing spaces are dropped first, and
                // AfterBlock is set so the next item starts on a new line.
                FS.TrimTrailingSpaces();
                EndLine(FS);
                WriteDirective(FS, content);
                NewLine(FS);
                AfterBlock = true;
            } else if (node->TagType == htCData) {
                WriteCData(FS, content);
            } else {
                // Text after a block loses its leading blanks and is indented on a fresh line;
                // text that is only blanks after a block is dropped.
                size_t lead = LeadingWhiteSpace(content);
                if (lead == content.size() && AfterBlock) {
                    // white space between blocks: the indentation replaces it
                } else if (AfterBlock) {
                    EndLine(FS);
                    indent(level);
                    AppendHtmlText(FS, UStringView(content).substr(lead));
                    AfterBlock = false;
                } else {
                    AppendHtmlText(FS, content);
                    AfterBlock = false;
                }
            }
            // Only a tagless root gets a frame, so that its children are walked.
            if (hasParent || !tag.empty())
                return false;
            stack.push_back({node, 0, level, false, false});
            return true;
        }
        if (IsScriptOrStyle(*node)) {
            EndLine(FS);
            indent(level);
            FS.AddChar(u'<').Add(tag.View());
            if (node->Attributes() && node->Attributes()->Count() > 0)
                FS.AddChar(u' ').Add(node->Attributes()->AsString());
            FS.AddChar(u'>');
            NewLine(FS);
            // The body starts on the line after the start tag with its leading blanks removed, and
            // the end tag goes on its own line at the start tag's indentation.
            UStringView body = UStringView(content).substr(LeadingWhiteSpace(content));
            AddRawText(FS, body, tag.View());
            if (body.empty() || body.back() != u'\n')
                NewLine(FS);
            indent(level);
            FS.Add(u"</").Add(tag.View()).AddChar(u'>');
            AfterBlock = true;
            return false;
        }
        if (node->Attributes() || node->ChildNodeList()) {
            bool block = IsBlockTag(tag);
            // Marks where this element begins in the output, for the one-line test.
            int32_t start = FS.TotalLength();
            if (hasParent) {
                if (AfterBlock || block) {
                    NewLine(FS);
                    indent(level);
                }
                FS.AddChar(u'<').Add(WrittenTag(tag));
                WriteAttributes(FS, *node);
            }
            AfterBlock = block;
            if (node->Count() > 0) {
                if (hasParent)
                    FS.AddChar(u'>');
                bool oneLine = false;
                // An element whose only child is text stays on one line when that text, trimmed,
                // plus what was written since start comes to under 64: with start at 100, "<p>"
                // ending at 103 and 20 characters of text, 103 + 20 - 100 = 23, so it fits.
                if (node->Count() == 1) {
                    THtNode* only = node->ChildNodes(0);
                    if (only->Tag().empty()
                        && int64_t(FS.TotalLength()) + int64_t(TrimmedLength(only->Content())) - start < 64) {
                        oneLine = true;
                        AfterBlock = false;
                    }
                }
                stack.push_back({node, 0, level, block, oneLine});
                return true;
            }
            if (hasParent) {
                if (IsVoidTag(tag))
                    FS.Add(u"/>");
                else
                    FS.Add(u"></").Add(WrittenTag(tag)).AddChar(u'>');
            }
            AfterBlock = block;
            return false;
        }
        // A tagged node with neither attributes nor a child list is written as an empty or void
        // element, on a new line when it follows a block.
        if (AfterBlock) {
            NewLine(FS);
            indent(level);
        }
        WriteVoidOrEmpty(FS, tag);
        return false;
    };

    auto close = [&](const TFrame& frame) {
        THtmlNode* node = frame.Node;
        if (node->Parent() && !node->Tag().empty()) {
            if (frame.Block) {
                // A block's end tag goes on its own line at the element's level after trailing
                // blanks are trimmed; for a one-line element it follows the text directly.
                FS.TrimTrailingBlanks();
                if (!frame.OneLine) {
                    NewLine(FS);
                    indent(frame.Level);
                }
            }
            FS.Add(u"</").Add(WrittenTag(node->Tag())).AddChar(u'>');
        }
        // Every closed frame, tagged or not, leaves AfterBlock set to its block flag.
        AfterBlock = frame.Block;
    };

    if (!open(this, Level))
        return;
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        THtNodeList* children = frame.Node->ChildNodeList();
        if (!children || frame.Next >= children->Count()) {
            // The frame is copied because pop_back destroys the element the reference points to.
            TFrame done = frame;
            stack.pop_back();
            close(done);
            continue;
        }
        // The level and child index are read before open runs, since open may push a frame and
        // reallocate the stack.
        int32_t level = frame.Level + 1;
        if (auto* child = dynamic_cast<THtmlNode*>(children->GetNode(frame.Next++)))
            open(child, level);
    }
}

} // namespace qb
