// Counters and queries by selector.

#include <algorithm>

#include "core/ascii_text.h"
#include "css/css_parser.h"
#include "css/selector_matching.h"
#include "css/styled_node.h"
#include "markup/node_list.h"

namespace qb {

// Sets the named counter on this node only, creating it when it is absent. Creating it also raises
// efHasCounters. An existing entry is updated in place, so a name never appears twice in
// FCounters.
void TStyledHTMLNode::ResetCounter(UStringView Name, int32_t Value)
{
    for (TCSSCounter& c : FCounters) {
        if (c.Name == Name) {
            c.Value = Value;
            return;
        }
    }
    FCounters.push_back({UString(Name), Value});
    SetFlagBit(efHasCounters, true);
}

void TStyledHTMLNode::IncrementCounter(UStringView Name)
{
    // Looks for the nearest counter of that name, on this node first and then on each styled
    // ancestor, and increments only that one. If no node on the chain has the counter, nothing is
    // created and nothing changes.
    for (TStyledHTMLNode* n = this; n; n = n->StyledParent()) {
        for (TCSSCounter& c : n->FCounters) {
            if (c.Name == Name) {
                ++c.Value;
                return;
            }
        }
    }
}

bool TStyledHTMLNode::FindCounter(UStringView Name, int32_t& Value) const
{
    // Uses the same nearest-scope lookup as IncrementCounter. Value is written only when the
    // result is true.
    for (const TStyledHTMLNode* n = this; n; n = n->StyledParent()) {
        for (const TCSSCounter& c : n->FCounters) {
            if (c.Name == Name) {
                Value = c.Value;
                return true;
            }
        }
    }
    return false;
}

UString TStyledHTMLNode::FormatCounter(TListStyleType ListStyle, int32_t N)
{
    switch (ListStyle) {
    case lstLowerAlpha:
    case lstLowerLatin:
        // Letters count from 1: N = 1 gives "a" and N = 3 gives "c".
        return UString(1, char16_t(u'a' + N - 1));
    case lstUpperAlpha:
    case lstUpperLatin:
        return UString(1, char16_t(u'A' + N - 1));
    case lstUpperRoman:
    case lstLowerRoman: {
        static constexpr struct {
            int32_t Value;
            const char16_t* Text;
        } kRoman[] = {{1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"}, {90, u"XC"}, {50, u"L"},
            {40, u"XL"}, {10, u"X"}, {9, u"IX"}, {5, u"V"}, {4, u"IV"}, {1, u"I"}};
        UString out;
        // Zero and negative numbers give an empty marker text.
        if (N < 1)
            return out;
        int32_t n = N > 100000 ? 100000 : N; // thousands are written out: keep the text bounded
        // Greedy conversion from the largest value down. N = 1994 takes M (leaving 994), then CM
        // (94), then XC (4), then IV, giving "MCMXCIV".
        for (const auto& r : kRoman)
            while (n >= r.Value) {
                out += r.Text;
                n -= r.Value;
            }
        // The table is uppercase, so lower roman converts the finished text afterwards.
        if (ListStyle == lstLowerRoman)
            AsciiLowerInPlace(out);
        return out;
    }
    default:
        // Every other style, including decimal, prints the plain number.
        return FromASCII(std::to_string(N));
    }
}

void TStyledHTMLNode::AdjustInnerText(UString& Text, size_t Start)
{
    THtmlNode::AdjustInnerText(Text, Start);
    // The base adjustment runs first and may change Text, so Start is checked against the adjusted
    // length.
    if (Start > Text.size())
        return;
    // A node with display none drops everything it contributed from Start onwards.
    if (FStyle && FStyle->Display() == dsNone) {
        Text.erase(Start);
        return;
    }
    TStyledHTMLNode* list = StyledParent();
    // Only an li whose styled parent has a style gets a marker. At least two characters must
    // follow Start, because those two are replaced.
    if (TagId() != THtTagId::Li || !list || !list->Style() || Text.size() < Start + 2)
        return;
    TListStyleType type = list->Style()->ListStyleType();
    if (type == lstNone)
        return;
    UString marker;
    if (type == lstCircle || type == lstDisk || type == lstSquare) {
        marker = u"\r\n* ";
    } else {
        int32_t index = 0;
        // The position counts earlier siblings with the same tag. With start="5", the third li
        // gets 2 + 5 = 7.
        for (int32_t i = 0; i < list->Count() && list->ChildNodes(i) != this; ++i)
            index += list->ChildNodes(i)->Tag() == Tag();
        const UString& startText = list->GetAttribute(u"start");
        int32_t start = 1;
        // Only all-digit values shorter than nine characters are read, so std::stoi gets at most
        // eight digits, which fits in int32_t. Any other value keeps the start at 1.
        if (!startText.empty() && startText.size() < 9 && std::all_of(startText.begin(), startText.end(),
                [](char16_t c) { return c >= u'0' && c <= u'9'; }))
            start = std::stoi(ToUTF8(startText));
        marker = u"\r\n" + FormatCounter(type, index + start) + u". ";
    }
    // The two characters at Start give way to the marker, which begins with its own line break.
    Text.replace(Start, 2, marker);
}

TJQueryProcessor::TJQueryProcessor(UStringView Query)
    : Value(Query)
{
    // Appending "{}" makes the selector list the head of an empty rule, so the CSS parser can read
    // it as one section.
    TCSSParser parser(UString(Query) + u"{}", true);
    // A parse error leaves Section empty. Matches then answers false, and both query methods
    // return without visiting anything.
    try {
        if (parser.NextSection() && parser.Section && parser.Section->Selectors.Count() > 0)
            Section = parser.TakeSection();
    } catch (const ECSSParserError&) {
    }
}

TJQueryProcessor::~TJQueryProcessor() = default;

bool TJQueryProcessor::Matches(const TStyledHTMLNode* Node) const
{
    if (!Section)
        return false;
    // One selector of the list matching the node is enough.
    for (int32_t i = 0; i < Section->Selectors.Count(); ++i)
        if (MatchSelectorChain(Node, Section->Selectors.Selector(i), 0))
            return true;
    return false;
}

namespace {

template<typename F>
void VisitDescendants(TStyledHTMLNode* Top, F visit)
{
    // Document order, without recursion; visit returns false to stop.
    std::vector<std::pair<TStyledHTMLNode*, int32_t>> stack{{Top, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next >= node->Count()) {
            stack.pop_back();
            continue;
        }
        auto* child = static_cast<TStyledHTMLNode*>(node->ChildNodes(next++));
        if (child->TagType == htIdent && !visit(child))
            return;
        if (child->Count() > 0) {
            // A node's child positions are refreshed before its children are matched.
            // GetJQueryList and JQuery do the same for the top node, which itself is never
            // visited.
            child->UpdateChildPositions();
            stack.push_back({child, 0});
        }
    }
}

} // namespace

THtNodeList* TStyledHTMLNode::GetJQueryList(UStringView Query, bool FirstOnly)
{
    // The list is allocated here and handed to the caller. An unparsable query returns it empty.
    auto* result = new THtNodeList(false);
    TJQueryProcessor query(Query);
    if (!query.Section)
        return result;
    UpdateChildPositions();
    VisitDescendants(this, [&](TStyledHTMLNode* node) {
        if (query.Matches(node)) {
            result->Add(node);
            // With FirstOnly, the walk stops at the first match in document order.
            if (FirstOnly)
                return false;
        }
        return true;
    });
    return result;
}

void TStyledHTMLNode::JQuery(UStringView Query, const std::function<void(TStyledHTMLNode*, bool& Continue)>& Proc)
{
    TJQueryProcessor query(Query);
    if (!query.Section)
        return;
    UpdateChildPositions();
    VisitDescendants(this, [&](TStyledHTMLNode* node) {
        bool more = true;
        // Proc may clear more to end the walk. Non-matching nodes always let it continue.
        if (query.Matches(node))
            Proc(node, more);
        return more;
    });
}

} // namespace qb
