#include "markup/xpath.h"

#include <string>
#include <unordered_set>
#include <utility>

#include "core/ascii_text.h"
#include "core/char_classes.h"
#include "markup/markup_errors.h"
#include "markup/xml_node.h"

namespace qb {

namespace {

// Condition paths nested deeper than this are not compiled: they select
// nothing. It bounds the recursion of evaluating conditions.
constexpr int32_t kMaxConditionNesting = 16;

// Nodes one query may test, conditions included: enough for a condition on
// every node of a tree of millions ("//item[name]" takes about ten tests an
// item). Paths whose conditions search subtrees for every candidate
// ("//a[//b[//c]]") cost a power of the tree's size; past this budget the
// query raises ENodePathLimit rather than give a part of its result as if it
// were all. A walk started for a condition counts as a few tests, for what it
// costs to set up.
constexpr int64_t kMaxNodeTests = int64_t(1) << 25;
constexpr int64_t kConditionWalkCost = 4;

// Takes Cost from the budget; raises when it runs out.
void Spend(int64_t& Budget, int64_t Cost)
{
    Budget -= Cost;
    if (Budget < 0)
        throw ENodePathLimit("Node path too costly: it would test more than " + std::to_string(kMaxNodeTests)
            + " nodes");
}

bool StartsWith(UStringView s, size_t at, UStringView prefix)
{
    return s.size() - at >= prefix.size() && s.substr(at, prefix.size()) == prefix;
}

// A whole decimal integer with an optional sign.
bool ReadInteger(UStringView s, int64_t& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    if (i >= s.size())
        return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigitChar(s[i]))
            return false;
        v = v * 10 + uint64_t(s[i] - u'0');
        if (v > uint64_t(INT64_MAX))
            return false;
    }
    value = negative ? -int64_t(v) : int64_t(v);
    return true;
}

// The offset, from i on, of the first character outside quotes and
// brackets for which stop(c) holds, or the length of s.
template<typename Stop>
size_t ScanOutsideQuotes(UStringView s, size_t i, Stop stop)
{
    char16_t quote = 0;
    int depth = 0;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            if (depth > 0)
                --depth;
        } else if (depth == 0 && stop(c)) {
            break;
        }
    }
    return i;
}

// An operand of a condition: up to a blank or an operator character that
// stands outside quotes and brackets.
UStringView ReadOperand(UStringView s, size_t& i)
{
    size_t start = i;
    i = ScanOutsideQuotes(s, i, [](char16_t c) {
        return IsBlankChar(c) || c == u'!' || c == u'<' || c == u'=' || c == u'>';
    });
    UStringView operand = s.substr(start, i - start);
    operand = TrimBlanks(operand);
    return operand;
}

// Steps through the children of Parent, counting the tagged ones passed.
struct TChildCursor {
    THtNode* Parent;
    int32_t Index = 0;
    int32_t Tagged = 0;

    // The next child and how many tagged siblings stand before it; false
    // after the last.
    bool Next(THtNode*& child, int32_t& taggedBefore)
    {
        THtNodeList* children = Parent->ChildNodeList();
        if (!children || Index >= children->Count())
            return false;
        child = children->GetNode(Index++);
        taggedBefore = Tagged;
        if (!child->Tag().empty())
            ++Tagged;
        return true;
    }
};

enum class TWalkMode : uint8_t { Collect, Value, Callback };

// One evaluation of a compiled path from a start node.
class TXPathWalk {
public:
    TXPathWalk(const TXPathProcessor& processor, THtNode* current, TWalkMode mode, int64_t* budget = nullptr)
        : P(processor)
        , FCurrent(current)
        , FMode(mode)
        , FBudget(budget ? budget : &FOwnBudget)
    {
    }

    THtNodeList* List = nullptr;
    bool FirstOnly = false;
    const THtNodeProcRef* Proc = nullptr;
    UString Value;
    bool Found = false;

    void Run(THtNode* start);

    // Whether Node, a child of Parent with Tagged tagged siblings before it,
    // passes the conditions of Step.
    bool Conditions(THtNode* node, THtNode* parent, int32_t tagged, const TXPathNode& step) const;
    bool Matches(THtNode* node, THtNode* parent, int32_t tagged, const TXPathNode& step) const
    {
        return (step.Kind == xkAsterisk || node->Tag() == step.Tag) && Conditions(node, parent, tagged, step);
    }

private:
    struct TFrame {
        TChildCursor Children; // whose children are tested, or a match waiting its turn
        const TXPathNode* Step;
        bool Pending = false;
    };

    void Enter(THtNode* node, const TXPathNode* step);
    bool AlreadySearched(const THtNode* node, const TXPathNode* step) const;
    bool FirstSearch(const THtNode* node, const TXPathNode* step);
    void Matched(THtNode* node, const TXPathNode* step);
    void Emit(THtNode* node, const TXPathNode* step);
    bool Evaluate(const TXCondition& c, THtNode* node, THtNode* parent, int32_t tagged) const;
    UString OperandValue(const UString& text, bool literal, bool attr, const TXPathProcessor* path, THtNode* node) const;

    const TXPathProcessor& P;
    THtNode* FCurrent;
    TWalkMode FMode;
    bool FStopped = false;
    std::vector<TFrame> FStack;
    // For each "//" step after the first: the nodes it has tested, each with
    // its subtree searched. A node inside such a subtree, reached again from
    // another match of the step before ("//a//b" with an a inside an a), is
    // not searched twice: the query gives each node once and costs the size
    // of the tree per step.
    std::vector<std::unordered_set<const THtNode*>> FSearched;
    int64_t FOwnBudget = kMaxNodeTests;
    int64_t* FBudget; // shared with the walks of conditions
};

void TXPathWalk::Run(THtNode* start)
{
    const TXPathNode* first = P.First();
    if (!start || !first)
        return;
    Spend(*FBudget, FBudget == &FOwnBudget ? 1 : kConditionWalkCost);
    Enter(start, first);
    while (!FStopped && !FStack.empty()) {
        Spend(*FBudget, 1);
        TFrame& frame = FStack.back();
        if (frame.Pending) {
            THtNode* node = frame.Children.Parent;
            const TXPathNode* step = frame.Step;
            FStack.pop_back();
            Matched(node, step);
            continue;
        }
        THtNode* child;
        int32_t tagged;
        if (!frame.Children.Next(child, tagged)) {
            FStack.pop_back();
            continue;
        }
        const TXPathNode* step = frame.Step;
        if (step->All && !FirstSearch(child, step))
            continue;
        bool match = Matches(child, frame.Children.Parent, tagged, *step);
        if (step->All && FMode == TWalkMode::Callback) {
            // Descendants first, then the node itself.
            if (match)
                FStack.push_back({{child}, step, true});
            FStack.push_back({{child}, step});
            continue;
        }
        // The node's own continuation runs before its descendants are searched.
        if (step->All)
            FStack.push_back({{child}, step});
        if (match)
            Matched(child, step);
    }
}

void TXPathWalk::Enter(THtNode* node, const TXPathNode* step)
{
    for (;;) {
        switch (step->Kind) {
        case xkAttr:
            if (node->HasAttribute(step->Tag))
                Emit(node, step);
            return;
        case xkParent:
        case xkCurrent: {
            THtNode* target = step->Kind == xkParent ? node->Parent() : FCurrent;
            if (!target)
                return;
            if (!step->Next) {
                Emit(target, step);
                return;
            }
            node = target;
            step = step->Next;
            continue;
        }
        case xkTag:
        case xkAsterisk:
            if (!AlreadySearched(node, step))
                FStack.push_back({{node}, step});
            return;
        }
    }
}

bool TXPathWalk::AlreadySearched(const THtNode* node, const TXPathNode* step) const
{
    size_t index = size_t(step - P.First());
    return step->All && index < FSearched.size() && FSearched[index].count(node);
}

// Records that step tests node and searches its subtree; false when it did
// so before. The first step is entered once and needs no record.
bool TXPathWalk::FirstSearch(const THtNode* node, const TXPathNode* step)
{
    size_t index = size_t(step - P.First());
    if (index == 0)
        return true;
    if (FSearched.size() <= index)
        FSearched.resize(index + 1);
    return FSearched[index].insert(node).second;
}

void TXPathWalk::Matched(THtNode* node, const TXPathNode* step)
{
    if (step->Next)
        Enter(node, step->Next);
    else
        Emit(node, step);
}

void TXPathWalk::Emit(THtNode* node, const TXPathNode* step)
{
    Found = true;
    switch (FMode) {
    case TWalkMode::Collect:
        List->Add(node);
        FStopped = FirstOnly;
        break;
    case TWalkMode::Value:
        Value = step->Kind == xkAttr ? node->GetAttribute(step->Tag) : node->TextContent();
        FStopped = true;
        break;
    case TWalkMode::Callback: {
        bool more = true;
        (*Proc)(node, more);
        FStopped = !more;
        break;
    }
    }
}

bool TXPathWalk::Conditions(THtNode* node, THtNode* parent, int32_t tagged, const TXPathNode& step) const
{
    bool result = true;
    for (const TXCondition& c : step.Conditions) {
        bool value = Evaluate(c, node, parent, tagged);
        switch (c.Op) {
        case boAnd:
            result = result && value;
            break;
        case boOr:
            result = result || value;
            break;
        case boNot:
            result = result && !value;
            break;
        }
    }
    return result;
}

UString TXPathWalk::OperandValue(
    const UString& text, bool literal, bool attr, const TXPathProcessor* path, THtNode* node) const
{
    if (literal)
        return text;
    if (attr)
        return node->GetAttribute(text);
    if (text == u"text()")
        return node->TextContent();
    if (!path)
        return text; // a number, or an operand left empty
    TXPathWalk walk(*path, FCurrent, TWalkMode::Value, FBudget);
    walk.Run(path->Root ? node->Root() : node);
    return std::move(walk.Value);
}

bool TXPathWalk::Evaluate(const TXCondition& c, THtNode* node, THtNode* parent, int32_t tagged) const
{
    Spend(*FBudget, 1);
    if (c.ctype == ctIndex) {
        if (!parent)
            return false;
        if (c.index < 0)
            return parent->LastChildTag() == node;
        return tagged == c.index;
    }
    if (c.hasright || c.leftstr) {
        UString l = OperandValue(c.left, c.leftstr, c.leftattr, c.leftpath.get(), node);
        UString r = c.hasright ? OperandValue(c.right, c.rightstr, c.rightattr, c.rightpath.get(), node) : UString();
        if (c.ctype == ctEQ)
            return l == r;
        if (c.ctype == ctNotEQ)
            return l != r;
        int64_t a, b;
        if (!ReadInteger(l, a) || !ReadInteger(r, b))
            return false;
        switch (c.ctype) {
        case ctLess:
            return a < b;
        case ctLessEQ:
            return a <= b;
        case ctAbove:
            return a > b;
        case ctAboveEQ:
            return a >= b;
        default:
            return false;
        }
    }
    if (c.leftattr)
        return node->HasAttribute(c.left);
    if (c.left == u"text()")
        return !node->TextContent().empty();
    if (!c.leftpath)
        return false;
    TXPathWalk walk(*c.leftpath, FCurrent, TWalkMode::Value, FBudget);
    walk.Run(c.leftpath->Root ? node->Root() : node);
    return walk.Found;
}

} // namespace

// --- Compiling ---

TXPathProcessor::TXPathProcessor(UStringView xpath)
    : TXPathProcessor(xpath, 0)
{
}

TXPathProcessor::TXPathProcessor(UStringView xpath, int32_t Nesting)
    : FNesting(Nesting)
{
    Compile(xpath);
}

TXPathProcessor::~TXPathProcessor() = default;

void TXPathProcessor::Compile(UStringView xpath)
{
    if (!xpath.empty() && xpath.front() == u'/') {
        Root = true;
        xpath.remove_prefix(1);
    }
    if (StartsWith(xpath, 0, u"./"))
        xpath.remove_prefix(2);
    while (!xpath.empty()) {
        Nodes.emplace_back();
        ExtractPathPart(xpath, Nodes.back());
    }
    for (size_t i = 0; i < Nodes.size(); ++i) {
        Nodes[i].Processor = this;
        Nodes[i].Next = i + 1 < Nodes.size() ? &Nodes[i + 1] : nullptr;
    }
}

void TXPathProcessor::ExtractPathPart(UStringView& p, TXPathNode& PN)
{
    if (!p.empty() && p.front() == u'/') {
        PN.All = true;
        p.remove_prefix(1);
    }
    size_t end = ScanOutsideQuotes(p, 0, [](char16_t c) { return c == u'/'; });
    UStringView step = p.substr(0, end);
    p.remove_prefix(end < p.size() ? end + 1 : end);

    size_t bracket = step.find(u'[');
    UStringView tag = step.substr(0, bracket);
    if (bracket != UStringView::npos && step.size() >= bracket + 2)
        ParseConditions(step.substr(bracket + 1, step.size() - bracket - 2), PN);

    if (tag == u"*") {
        PN.Kind = xkAsterisk;
    } else if (tag == u"..") {
        PN.Kind = xkParent;
    } else if (AsciiSameText(tag, u"current")) {
        PN.Kind = xkCurrent;
    } else if (tag == u"text()") {
        PN.Kind = xkTag; // matches the nodes without tag: text
    } else if (!tag.empty() && tag.front() == u'@') {
        PN.Kind = xkAttr;
        PN.Tag.assign(tag.substr(1));
    } else {
        PN.Kind = xkTag;
        PN.Tag.assign(tag);
    }
}

void TXPathProcessor::ParseConditions(UStringView s, TXPathNode& PN)
{
    int64_t number;
    if (!s.empty() && IsDigitChar(s.front()) && ReadInteger(s, number) && number <= INT32_MAX) {
        TXCondition c;
        c.ctype = ctIndex;
        c.index = int32_t(number);
        PN.Conditions.push_back(std::move(c));
        return;
    }
    if (AsciiSameText(s, u"last()")) {
        TXCondition c;
        c.ctype = ctIndex;
        c.index = -1;
        PN.Conditions.push_back(std::move(c));
        return;
    }
    auto skipBlanks = [&](size_t& i) {
        while (i < s.size() && IsBlankChar(s[i]))
            ++i;
    };
    // An operand: a quoted literal, "@name", or a path (numbers and
    // "text()" are taken as they are).
    auto classify = [this](UStringView text, UString& value, bool& literal, bool& attr,
                        std::unique_ptr<TXPathProcessor>& path) {
        int64_t n;
        if (!text.empty() && (text.front() == u'"' || text.front() == u'\'')) {
            literal = true;
            value.assign(text.size() >= 2 ? text.substr(1, text.size() - 2) : UStringView());
        } else if (!text.empty() && text.front() == u'@') {
            attr = true;
            value.assign(text.substr(1));
        } else {
            value.assign(text);
            if (!text.empty() && text != u"text()" && !ReadInteger(text, n) && FNesting < kMaxConditionNesting)
                path.reset(new TXPathProcessor(text, FNesting + 1));
        }
    };

    size_t i = 0;
    while (i < s.size()) {
        skipBlanks(i);
        if (i >= s.size())
            break;
        size_t start = i;
        TXCondition c;
        if (StartsWith(s, i, u"and ")) {
            i += 4;
            skipBlanks(i);
            if (StartsWith(s, i, u"not ")) {
                i += 4;
                c.Op = boNot;
            }
        } else if (StartsWith(s, i, u"or ")) {
            i += 3;
            c.Op = boOr;
        } else if (StartsWith(s, i, u"not ")) {
            i += 4;
            c.Op = boNot;
        }
        skipBlanks(i);
        UStringView left = ReadOperand(s, i);
        skipBlanks(i);
        static constexpr struct {
            UStringView Text;
            TXConditionType Type;
        } kOperators[] = {{u"!=", ctNotEQ}, {u"<=", ctLessEQ}, {u">=", ctAboveEQ}, {u"=", ctEQ}, {u"<", ctLess},
            {u">", ctAbove}};
        for (const auto& op : kOperators) {
            if (StartsWith(s, i, op.Text)) {
                i += op.Text.size();
                c.ctype = op.Type;
                c.hasright = true;
                break;
            }
        }
        UStringView right;
        if (c.hasright) {
            skipBlanks(i);
            right = ReadOperand(s, i);
        }
        if (i == start) {
            ++i; // a stray character
            continue;
        }
        if (left.empty() && !c.hasright)
            continue; // a lone connector
        classify(left, c.left, c.leftstr, c.leftattr, c.leftpath);
        if (c.hasright)
            classify(right, c.right, c.rightstr, c.rightattr, c.rightpath);
        PN.Conditions.push_back(std::move(c));
    }
}

// --- Queries ---

IHtNodeList XPath(THtNode* Node, UStringView Path, bool FirstOnly, THtNode* Current)
{
    IHtNodeList result(new THtNodeList(false, true));
    TXPathProcessor processor(Path);
    processor.Current = Current ? Current : Node;
    TXPathWalk walk(processor, processor.Current, TWalkMode::Collect);
    walk.List = result.Get();
    walk.FirstOnly = FirstOnly;
    walk.Run(Node);
    return result;
}

UString XPathValue(THtNode* Node, UStringView Path, THtNode* Current)
{
    if (!Node)
        return UString();
    TXPathProcessor processor(Path);
    processor.Current = Current ? Current : Node;
    TXPathWalk walk(processor, processor.Current, TWalkMode::Value);
    walk.Run(processor.Root ? Node->Root() : Node);
    processor.Value = std::move(walk.Value);
    return processor.Value;
}

void XPath(THtNode* Node, UStringView Path, const THtNodeProcRef& Proc)
{
    if (!Node || !Proc)
        return;
    TXPathProcessor processor(Path);
    processor.Current = Node;
    TXPathWalk walk(processor, Node, TWalkMode::Callback);
    walk.Proc = &Proc;
    walk.Run(processor.Root ? Node->Root() : Node);
}

// --- Writing along a path ---

void THtXMLNode::XPathSet(UStringView APath, UStringView AValue)
{
    TXPathProcessor processor(APath);
    processor.Current = this;
    const TXPathNode* first = processor.First();
    if (!first)
        return;
    TXPathWalk tester(processor, this, TWalkMode::Value);
    auto setValue = [&](THtNode* node) {
        if (auto* data = dynamic_cast<THtXMLNode*>(node))
            data->SetValue(AValue);
        else
            node->SetContent(UString(AValue));
    };

    // Work items in document order: the node a step continues from.
    std::vector<std::pair<THtNode*, const TXPathNode*>> work{{this, first}};
    int64_t budget = kMaxNodeTests;
    std::vector<THtNode*> targets;
    while (!work.empty()) {
        auto [node, step] = work.back();
        work.pop_back();
        targets.clear();
        switch (step->Kind) {
        case xkAttr:
            node->SetAttribute(step->Tag, AValue);
            continue;
        case xkParent:
        case xkCurrent:
            if (THtNode* target = step->Kind == xkParent ? node->Parent() : processor.Current)
                targets.push_back(target);
            break;
        case xkTag:
        case xkAsterisk: {
            // The matching children, and with "//" the matching nodes at any depth.
            std::vector<TChildCursor> open{{node}};
            while (!open.empty()) {
                Spend(budget, 1);
                TChildCursor& cursor = open.back();
                THtNode* child;
                int32_t tagged;
                if (!cursor.Next(child, tagged)) {
                    open.pop_back();
                    continue;
                }
                if (tester.Matches(child, cursor.Parent, tagged, *step))
                    targets.push_back(child);
                if (step->All)
                    open.push_back({child});
            }
            if (targets.empty() && step->Conditions.empty() && step->Kind == xkTag) {
                if (auto* data = dynamic_cast<THtXMLNode*>(node)) {
                    targets.push_back(data->Add(step->Tag));
                } else {
                    THtNode* child = node->AddChild(node->GetElementClass(step->Tag, nullptr));
                    child->SetTag(THtName::Counted(step->Tag));
                    child->TagType = htIdent;
                    targets.push_back(child);
                }
            }
            break;
        }
        }
        if (step->Next) {
            for (size_t i = targets.size(); i-- > 0;)
                work.push_back({targets[i], step->Next});
            continue;
        }
        if (targets.empty())
            continue;
        if (step->All && (step->Kind == xkTag || step->Kind == xkAsterisk)) {
            for (THtNode* target : targets)
                setValue(target);
            continue;
        }
        setValue(targets.front());
        return;
    }
}

} // namespace qb
