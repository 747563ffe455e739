// THtmlNode::InternalParse: builds the tree from the parser's items and
// repairs malformed markup on the way (implied end tags, void elements,
// misnested formatting elements, table structure).
//
// Each open element is a frame of an explicit stack rather than a level of
// recursion. An element that closes hands the node it closed up to (its
// "result") to the frame below, which either goes on or closes too. Nesting
// deeper than kMaxOpenElements is flattened: further elements are still
// created, but as siblings rather than children of the deepest one.

#include <vector>

#include "markup/html_node.h"
#include "markup/html_parser.h"
#include "markup/implied_end.h"
#include "markup/node_list.h"

namespace qb {

namespace {

constexpr size_t kMaxOpenElements = 1024;
// Formatting elements waiting to be reopened; beyond this many the
// formatting of pathological misnesting is dropped.
constexpr int32_t kMaxPendingFormatting = 256;

using enum THtTagId;

bool IsFormattingTag(THtTagId tag)
{
    switch (tag) {
    case A:
    case B:
    case Big:
    case Code:
    case Em:
    case Font:
    case I:
    case NoBr:
    case S:
    case Small:
    case Strike:
    case Strong:
    case Tt:
    case U:
        return true;
    default:
        return false;
    }
}

bool IsCell(THtTagId tag)
{
    return tag == Td || tag == Th;
}

class TTreeBuilder {
public:
    TTreeBuilder(THtmlParser& hp, THtmlNode* root)
        : HP(hp)
        , FRoot(root)
    {
        size_t length = hp.Tokenizer().SP.Text().size();
        FReopenBudget = length > 4096 ? int64_t(length) : 4096;
    }

    THtmlNode* Run();

private:
    struct TFrame {
        THtmlNode* Node;
        THtmlNode* LastCell = nullptr; // last td or th child, for a tr
        // The row and cell made by a table fix-up; closing them does not close the frame.
        THtmlNode* FixupRow = nullptr;
        THtmlNode* FixupCell = nullptr;
    };

    // Takes the current item's tag, kind and attributes; false when the
    // item has no content to follow.
    bool Begin(THtmlNode* node)
    {
        if (!HP.Tag().empty())
            node->SetTag(HP.Tag());
        node->TagType = HP.TagType();
        node->ParseAttributes(HP);
        return !HP.TagClosed();
    }
    void Push(THtmlNode* node);
    // Closes the innermost element; result goes to the frame below.
    void Close(THtmlNode* result, bool afterParse);
    bool IsOpen(const THtmlNode* node) const;
    THtmlNode* NewChild(THtmlNode* parent, UStringView tag)
    {
        return static_cast<THtmlNode*>(parent->AddChild(parent->GetElementClass(tag, HP.GlobalRoot())));
    }

    void EndTag();
    bool Reopen();
    void StartTagOrText();
    void Leaf();

    THtmlParser& HP;
    THtmlNode* FRoot;
    std::vector<TFrame> FStack;
    THtmlNode* FResult = nullptr;
    bool FHaveResult = false;
    bool FRootTakesEndTag = false;
    int64_t FReopenBudget;
};

void TTreeBuilder::Push(THtmlNode* node)
{
    TFrame frame{node};
    if (node->TagId() == Tr && node->ChildNodeList()) {
        THtNodeList& children = *node->ChildNodeList();
        for (int32_t i = children.Count() - 1; i >= 0; --i) {
            if (IsCell(children.GetNode(i)->TagId())) {
                frame.LastCell = static_cast<THtmlNode*>(children.GetNode(i));
                break;
            }
        }
    }
    FStack.push_back(frame);
}

void TTreeBuilder::Close(THtmlNode* result, bool afterParse)
{
    THtmlNode* node = FStack.back().Node;
    FStack.pop_back();
    if (afterParse)
        node->AfterParse();
    node->AfterInternalParse();
    FResult = result;
    FHaveResult = true;
}

// Whether closing node ends at an open element: node is open itself, or
// is the child of an open one (a row that a table fix-up made).
bool TTreeBuilder::IsOpen(const THtmlNode* node) const
{
    const THtmlNode* parent = node->Parent();
    for (size_t i = FStack.size(); i-- > 0;)
        if (FStack[i].Node == node || FStack[i].Node == parent)
            return true;
    return false;
}

THtmlNode* TTreeBuilder::Run()
{
    // Without a current item the root keeps what it is and takes the
    // whole text as its content; else the item is its own start tag.
    if (!HP.RepeatCurrent() && HP.HasItem()) {
        FRootTakesEndTag = !HP.Tag().empty();
        if (!Begin(FRoot))
            return nullptr;
    }
    FStack.reserve(32);
    Push(FRoot);
    for (;;) {
        if (FHaveResult) {
            FHaveResult = false;
            if (FStack.empty())
                return FResult;
            TFrame& frame = FStack.back();
            THtmlNode* r = FResult;
            bool goesOn = !r || r->Parent() == frame.Node || r == frame.FixupRow || r == frame.FixupCell;
            frame.FixupRow = frame.FixupCell = nullptr;
            if (!goesOn) {
                Close(r, true);
                continue;
            }
        }
        if (!HP.NextItem()) {
            Close(nullptr, true);
            continue;
        }
        if (HP.IsCloseTag()) {
            EndTag();
            continue;
        }
        if (HP.IncorrectStack().Count() > 0 && Reopen())
            continue;
        switch (HP.TagType()) {
        case htIdent:
        case htString:
            StartTagOrText();
            break;
        case htScript:
        case htStyle:
        case htComment:
        case htDirective:
        case htCData:
            Leaf();
            break;
        default:
            break; // declarations make no node
        }
    }
}

void TTreeBuilder::EndTag()
{
    THtmlNode* N = FStack.back().Node;
    const THtName& tag = HP.Tag();
    if (tag == N->Tag() && (FStack.size() > 1 || FRootTakesEndTag)) {
        Close(nullptr, true);
        return;
    }
    // An end tag settles what was closed too early under its name.
    THtObjectList& pending = HP.IncorrectStack();
    for (int32_t i = pending.Count() - 1; i >= 0; --i)
        if (static_cast<THtNode*>(pending[i])->Tag() == tag)
            pending.Delete(i);

    // Cells, rows and paragraphs end only inside their own table; other
    // elements never end from inside a table part; a span not from inside a div.
    THtTagId id = tag.TagId();
    bool rowLevel = id == Tr || id == Td || id == Th || id == P || id == Table;
    bool span = id == Span;
    int32_t pushedFrom = pending.Count();
    size_t bottom = FRootTakesEndTag ? 0 : 1;
    THtmlNode* found = nullptr;
    for (size_t i = FStack.size(); i-- > bottom;) {
        THtmlNode* node = FStack[i].Node;
        const THtName& nodeTag = node->Tag();
        if (nodeTag == tag) {
            found = node;
            break;
        }
        THtTagId nodeId = node->TagId();
        if (rowLevel ? nodeId == Table : IsTablePart(nodeId))
            break;
        if (span && nodeId == Div)
            break;
        if (IsFormattingTag(nodeId) && pending.Count() < kMaxPendingFormatting)
            pending.Add(node);
    }
    if (found) {
        Close(found, true);
        return;
    }
    while (pending.Count() > pushedFrom)
        pending.Delete(pending.Count() - 1);
}

// Reopens the formatting element closed too early that is on top of the
// stack; the copy receives the current item. False when nothing was reopened.
bool TTreeBuilder::Reopen()
{
    THtObjectList& pending = HP.IncorrectStack();
    if (FStack.size() >= kMaxOpenElements || FReopenBudget <= 0) {
        // Deep or runaway misnesting: the formatting is dropped instead.
        pending.Clear();
        return false;
    }
    auto* entry = static_cast<THtNode*>(pending.Last());
    THtmlNode* N = FStack.back().Node;
    HP.SetRepeatCurrent(true);
    THtmlNode* copy = NewChild(N, entry->Tag());
    copy->SetTag(entry->Tag());
    copy->TagType = htIdent;
    copy->CopyAttributesFrom(entry);
    pending.Delete(pending.Count() - 1);
    // Copies cost their attributes too: misnesting must not multiply the input.
    FReopenBudget -= 1 + (copy->Attributes() ? copy->Attributes()->Count() : 0);
    Push(copy);
    return true;
}

void TTreeBuilder::StartTagOrText()
{
    TFrame& frame = FStack.back();
    THtmlNode* N = frame.Node;
    const THtName T = HP.Tag();
    THtTagId tId = T.TagId();
    bool canEnter = FStack.size() < kMaxOpenElements;
    if (!T.empty()) {
        if (THtmlNode::IsVoidTag(tId)) {
            HP.SetTagClosed(true);
        } else {
            THtTagId nId = N->TagId();
            bool tableGroup = nId == Table || nId == THead || nId == TBody;
            if (tableGroup && canEnter && IsCell(tId)) {
                // A cell straight in a table gets a row.
                THtmlNode* row = NewChild(N, u"tr");
                row->SetTag(u"tr");
                row->TagType = htIdent;
                HP.SetRepeatCurrent(true);
                frame.FixupRow = row;
                Push(row);
                return;
            }
            if (tableGroup && canEnter && tId == P) {
                // A paragraph straight in a table gets a row and a cell.
                THtmlNode* row = NewChild(N, u"tr");
                row->SetTag(u"tr");
                row->TagType = htIdent;
                THtmlNode* cell = NewChild(row, u"td");
                cell->SetTag(u"td");
                cell->TagType = htIdent;
                HP.SetRepeatCurrent(true);
                frame.FixupRow = row;
                frame.FixupCell = cell;
                Push(cell);
                return;
            }
            if (nId == Tr && canEnter && frame.LastCell && (tId == P || tId == Span || tId == Ul || tId == Div)) {
                // Block content between the cells of a row goes into the last cell.
                HP.SetRepeatCurrent(true);
                Push(frame.LastCell);
                return;
            }
            // Implied ends are looked up for start tags only, never for text:
            // white space inside a tr or head closes nothing, and text in an
            // open element stays in it.
            THtmlNode* closes = N->FindImpliedClose(T, HP.Root());
            if (closes && closes != FStack.front().Node && IsOpen(closes)) {
                HP.SetRepeatCurrent(true);
                Close(closes, false);
                return;
            }
        }
    }

    THtmlNode* node;
    THtNode* grand = N->Parent() ? N->Parent()->Parent() : nullptr;
    if (HP.TagClosed() && !T.empty() && tId != Tr && N->TagId() == TBody && grand && grand->Count() > 0) {
        // An empty element met in a table body goes before the table.
        node = NewChild(static_cast<THtmlNode*>(grand), T);
        THtNodeList* siblings = grand->ChildNodeList();
        if (siblings->Count() >= 2)
            siblings->Move(siblings->Count() - 1, siblings->Count() - 2);
    } else {
        node = NewChild(N, T);
    }
    if (T.empty()) {
        node->SetContent(UString(HP.Value()));
        return;
    }
    node->SetTag(T);
    if (IsCell(tId))
        frame.LastCell = node;
    if (Begin(node) && canEnter) {
        Push(node);
        return;
    }
    // A void or self-closed element, or one past the nesting limit.
    if (!HP.TagClosed())
        node->AfterParse();
    node->AfterInternalParse();
}

void TTreeBuilder::Leaf()
{
    THtmlNode* N = FStack.back().Node;
    THtmlNode* node;
    switch (HP.TagType()) {
    case htScript:
    case htStyle:
        node = NewChild(N, HP.Tag());
        node->SetTag(HP.Tag());
        node->TagType = HP.TagType();
        node->SetContent(UString(HP.Value()));
        node->ParseAttributes(HP);
        break;
    case htComment:
    case htDirective: {
        UStringView tag = HP.TagType() == htComment ? u"!" : u"?";
        node = NewChild(N, tag);
        node->SetTag(tag);
        node->TagType = HP.TagType();
        node->SetContent(UString(HP.Value()));
        node->ParseAttributes(HP);
        break;
    }
    default: // CDATA
        node = NewChild(N, u"!");
        node->TagType = htCData;
        node->SetContent(UString(HP.Value()));
        break;
    }
    node->AfterInternalParse();
}

} // namespace

THtmlNode* THtmlNode::InternalParse(THtmlParser& HP)
{
    TTreeBuilder builder(HP, this);
    return builder.Run();
}

} // namespace qb
