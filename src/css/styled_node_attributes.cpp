// Presentational attributes and the own style sheet of a styled node.

#include "core/text_functions.h"
#include "css/css_style_sheet.h"
#include "css/styled_node.h"

namespace qb {

namespace {

// Weight passed to the sheet parser for every declaration of the node's own style sheet; AddCSS
// also uses it whenever it is given a weight of 0.
constexpr uint32_t kOwnWeight = 0xFF000000u;

bool IsBlankText(UStringView s)
{
    return IsBlank(s);
}

bool IsAllDigits(UStringView s)
{
    // An empty string is not a number, so "+" or "-" on its own, or an empty value, ends up at the
    // default size of 10.
    if (s.empty())
        return false;
    for (char16_t c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The pixel size of <font size=...>.
int32_t FontSizeAttribute(UStringView v)
{
    // When the value ends in 't', its last two characters are dropped and the rest is read as a
    // pixel count, so "12pt" gives 12 and goes through none of the relative size table.
    if (v.size() >= 2 && v.back() == u't') {
        UStringView number = v.substr(0, v.size() - 2);
        // The six-digit limit keeps std::stoi within int range; anything longer or non-numeric
        // falls back to 10.
        if (!IsAllDigits(number) || number.size() > 6)
            return 10;
        return std::stoi(ToUTF8(number));
    }
    bool plus = !v.empty() && v[0] == u'+';
    bool minus = !v.empty() && v[0] == u'-';
    UStringView digits = plus || minus ? v.substr(1) : v;
    if (!IsAllDigits(digits) || digits.size() > 6)
        return 10;
    int32_t n = std::stoi(ToUTF8(digits));
    if (minus)
        n = -n;
    // A leading '+' is counted from size 3, so "+2" gives 5 and maps to 24px, while "-1" becomes
    // -1 and falls back to 10.
    if (plus)
        n += 3;
    static constexpr int32_t kSizes[] = {10, 13, 16, 18, 24, 32, 48};
    if (n < 1)
        return 10;
    // Sizes 1 to 7 index the table, so "3" gives 16px; larger values such as "9" are returned
    // unchanged as pixels.
    if (n <= 7)
        return kSizes[n - 1];
    return n;
}

UString SizeText(int32_t n)
{
    return FromASCII(std::to_string(n));
}

} // namespace

void TStyledHTMLNode::ParseAttribute(UStringView Param, UStringView Value)
{
    if (Param.empty())
        return;
    bool body = TagId() == THtTagId::Body;
    // Dispatches on the first character so each attribute name is compared only against the few
    // names sharing its initial; names that match nothing add no style.
    switch (Param[0]) {
    case u'a':
        // An align value starting with 'c' or 'C' is turned into "xcenter"; any other value is
        // passed through as written.
        if (Param == u"align" && !Value.empty() && TagId() != THtTagId::Table)
            AddVirtualCSS2(u"text-align", Value[0] == u'c' || Value[0] == u'C' ? UStringView(u"xcenter") : Value);
        return;
    case u'b':
        if (Param == u"background" && !Value.empty())
            AddVirtualCSS2(u"background-image", u"url(\"" + UString(Value) + u"\")");
        else if (Param == u"bgcolor" && !Value.empty())
            AddVirtualCSS2(u"background-color", Value);
        else if (Param == u"bottommargin" && body)
            AddVirtualCSS2(u"margin-bottom", UString(Value) + u"px");
        return;
    case u'c':
        if (Param == u"class") {
            // Any character at or below a space in the class value marks the node as having
            // several classes before the class hashes are rebuilt.
            for (char16_t c : Value)
                if (c <= u' ') {
                    SetFlagBit(efMultiClass, true);
                    break;
                }
            UpdateClassHashes();
            StyleChanged(true);
        } else if (Param == u"color" && !Value.empty()) {
            AddVirtualCSS2(u"color", Value);
        } else if (Param == u"contenteditable") {
            AddVirtualCSS2(u"contenteditable", Value);
        }
        return;
    case u'd':
        if (Param == u"dir" && !Value.empty())
            AddVirtualCSS2(u"direction", AsciiLower(Value));
        return;
    case u'f':
        if (Param == u"face" || Param == u"family")
            AddVirtualCSS2(u"font-family", u"'" + UString(Value) + u"'");
        return;
    case u'h':
        if (Param == u"height")
            AddVirtualCSS2(u"height", Value);
        else if (Param == u"href")
            SetContent(UString(Value));
        return;
    case u'l':
        if (Param == u"leftmargin" && body)
            AddVirtualCSS2(u"margin-left", UString(Value) + u"px");
        return;
    case u'm':
        // Each 'm' attribute is handled only on body, so marginwidth elsewhere is ignored.
        if (!body)
            return;
        if (Param == u"marginwidth") {
            AddVirtualCSS2(u"margin-left", UString(Value) + u"px");
            AddVirtualCSS2(u"margin-right", UString(Value) + u"px");
        } else if (Param == u"marginheight") {
            AddVirtualCSS2(u"margin-top", UString(Value) + u"px");
            AddVirtualCSS2(u"margin-bottom", UString(Value) + u"px");
        }
        return;
    case u'n':
        if (Param == u"nowrap")
            AddVirtualCSS2(u"white-space", u"nowrap");
        return;
    case u'r':
        if (Param == u"rightmargin" && body)
            AddVirtualCSS2(u"margin-right", UString(Value) + u"px");
        return;
    case u's':
        if (Param == u"size" && TagId() == THtTagId::Font) {
            int32_t size = FontSizeAttribute(Value);
            // Only the "pt" form can give less than 2, so "0pt" or "1pt" add no font-size.
            if (size >= 2)
                AddVirtualCSS2(u"font-size", SizeText(size) + u"px");
        } else if (Param == u"style") {
            // The style attribute is not parsed here; marking the own style unprocessed makes
            // BuildSelfStyleSheet parse it on the next style pass.
            StyleChanged(true);
            SetFlagBit(efSelfStyleProcessed, false);
        }
        return;
    case u't':
        if (Param == u"text" && body)
            AddVirtualCSS2(u"color", Value);
        else if (Param == u"topmargin" && body)
            AddVirtualCSS2(u"margin-top", UString(Value) + u"px");
        return;
    case u'v':
        // valign is only accepted when TVAlignInfo knows the value; the lowered value is what is
        // stored.
        if (Param == u"valign" && TVAlignInfo.Find(Value) >= 0)
            AddVirtualCSS2(u"vertical-align", AsciiLower(Value));
        return;
    case u'w':
        if (Param == u"width")
            AddVirtualCSS2(u"width", Value);
        else if (Param == u"wrap" && Value == u"soft")
            AddVirtualCSS2(u"white-space", u"pre-wrap");
        return;
    default:
        return;
    }
}

void TStyledHTMLNode::RemoveVirtualProperties(UStringView css)
{
    // The properties declared in css leave the virtual own style.
    TCSSParser names(u"*{" + UString(css) + u"}", true);
    if (!names.NextSection() || !names.Section)
        return;
    TCSSParser own(u"*{" + FVirtualSelfStyle + u"}", true);
    if (!own.NextSection() || !own.Section)
        return;
    bool removed = false;
    // For each incoming name only the first matching virtual declaration is deleted, then the
    // inner loop stops.
    for (const TCSSValue& v : names.Section->Values) {
        for (size_t i = 0; i < own.Section->Values.size(); ++i) {
            if (own.Section->Values[i].Name == v.Name) {
                own.Section->DeleteValue(int32_t(i));
                removed = true;
                break;
            }
        }
    }
    // The virtual style text is rewritten only when something was removed, so it keeps its
    // original form otherwise.
    if (removed)
        FVirtualSelfStyle = own.Section->AsInlineString();
}

void TStyledHTMLNode::AddVirtualCSS2(UStringView CSSName, UStringView CSSValue)
{
    if (IsBlankText(CSSValue))
        return;
    UString declaration = UString(CSSName) + u":" + UString(CSSValue) + u";";
    // The substring test is a cheap pre-check before parsing: "color" also matches inside
    // "background-color:red;", but RemoveVirtualProperties then deletes only declarations whose
    // name is exactly "color".
    if (FVirtualSelfStyle.find(CSSName) != UString::npos)
        RemoveVirtualProperties(declaration);
    FVirtualSelfStyle += declaration;
    // With a sheet already built the declaration is added to it directly without touching the
    // style attribute; otherwise the node is marked unprocessed so the whole sheet is rebuilt
    // later.
    if (FSelfStyleSheet) {
        AddCSS(declaration, false, kOwnWeight);
    } else {
        SetFlagBit(efSelfStyleProcessed, false);
        StyleChanged(true);
    }
}

void TStyledHTMLNode::AddVirtualCSS(UStringView css)
{
    if (IsBlankText(css))
        return;
    RemoveVirtualProperties(css);
    FVirtualSelfStyle += css;
    // The semicolon keeps the next appended declaration separate from this one.
    if (css.back() != u';')
        FVirtualSelfStyle += u';';
    if (FSelfStyleSheet) {
        // A weight of 0 makes AddCSS use kOwnWeight.
        AddCSS(css, false, 0);
    } else {
        SetFlagBit(efSelfStyleProcessed, false);
        StyleChanged(true);
    }
}

void TStyledHTMLNode::BuildSelfStyleSheet(const std::function<TCSSStyleSheet*(const UString& Key)>& Cache)
{
    StyleSheetRelease(FSelfStyleSheet);
    FSelfStyleSheet = nullptr;
    const UString& style = GetAttribute(u"style");
    if (!FVirtualSelfStyle.empty() || !style.empty()) {
        // The cache key holds both sources, split by '\x01', so nodes with the same virtual style
        // and style attribute can share one sheet.
        UString key = FVirtualSelfStyle + u'\x01' + style;
        TCSSStyleSheet* sheet = Cache ? Cache(key) : nullptr;
        if (!sheet) {
            sheet = new TCSSStyleSheet;
            sheet->RefCounter = 1;
            // The style attribute comes last, so it wins over presentational attributes.
            sheet->Parse(u"*{" + FVirtualSelfStyle + u"}", kOwnWeight);
            sheet->Parse(u"*{" + style + u"}", kOwnWeight);
        }
        FSelfStyleSheet = sheet;
    }
    // The flag is set even when neither source has text and the node is left with no sheet.
    SetFlagBit(efSelfStyleProcessed, true);
}

void TStyledHTMLNode::UniqueSelfStyle()
{
    // Copy-on-write: a sheet held by more than one owner is rebuilt privately from the virtual
    // style and style attribute before any edit, so other nodes sharing it are unaffected.
    if (!FSelfStyleSheet || FSelfStyleSheet->RefCounter.load() <= 1)
        return;
    auto* sheet = new TCSSStyleSheet;
    sheet->RefCounter = 1;
    sheet->Parse(u"*{" + FVirtualSelfStyle + u"}", kOwnWeight);
    sheet->Parse(u"*{" + GetAttribute(u"style") + u"}", kOwnWeight);
    StyleSheetRelease(FSelfStyleSheet);
    FSelfStyleSheet = sheet;
}

void TStyledHTMLNode::AddCSS(UStringView css, bool UpdateStyleAttr, uint32_t AWeight)
{
    // The current properties are saved once, before the first edit, so the style can compare
    // against them after the change.
    if (FStyle && !FStyle->HasLastProps())
        FStyle->SaveLastProps();
    if (FSelfStyleSheet) {
        UniqueSelfStyle();
    } else {
        FSelfStyleSheet = new TCSSStyleSheet;
        FSelfStyleSheet->RefCounter = 1;
        SetFlagBit(efSelfStyleProcessed, true);
        FSelfStyleSheet->Parse(u"*{" + FVirtualSelfStyle + u"}", kOwnWeight);
        FSelfStyleSheet->Parse(u"*{" + GetAttribute(u"style") + u"}", kOwnWeight);
    }
    // The new declarations are parsed after the node's existing sources, so they override them.
    FSelfStyleSheet->Parse(u"*{" + UString(css) + u"}", AWeight ? AWeight : kOwnWeight);
    SelfStyleEdited(UpdateStyleAttr);
}

void TStyledHTMLNode::SelfStyleEdited(bool UpdateStyleAttr)
{
    // The style attribute is rewritten from the whole sheet, so it then also holds the virtual
    // declarations.
    if (UpdateStyleAttr)
        THtmlNode::SetAttribute(u"style", FSelfStyleSheet->AsInlineString());
    StyleChanged(true);
    if (FStyle)
        FStyle->ClearProps();
}

void TStyledHTMLNode::ClearCSS(UStringView PropName, bool UpdateStyleAttr)
{
    // Nothing is done, not even saving the last properties, when the property is not set in the
    // own sheet.
    if (!FSelfStyleSheet || FSelfStyleSheet->ValuebyName(PropName).empty())
        return;
    if (FStyle && !FStyle->HasLastProps())
        FStyle->SaveLastProps();
    UniqueSelfStyle();
    TCSSSection* section = FSelfStyleSheet->Sections(0);
    for (size_t i = 0; i < section->Values.size(); ++i) {
        if (section->Values[i].Name == PropName) {
            section->DeleteValue(int32_t(i));
            break;
        }
    }
    // The section is recompiled after the deletion, before the change is reported.
    section->Compile();
    SelfStyleEdited(UpdateStyleAttr);
}

void TStyledHTMLNode::ClearCSSRecursive(UStringView PropName, bool UpdateStyleAttr)
{
    // An explicit stack walks the subtree without recursion; every child is treated as a styled
    // node.
    std::vector<TStyledHTMLNode*> stack{this};
    while (!stack.empty()) {
        TStyledHTMLNode* node = stack.back();
        stack.pop_back();
        node->ClearCSS(PropName, UpdateStyleAttr);
        for (int32_t i = 0; i < node->Count(); ++i)
            stack.push_back(static_cast<TStyledHTMLNode*>(node->ChildNodes(i)));
    }
}

void TStyledHTMLNode::FreeSelfStyleSheet()
{
    StyleSheetRelease(FSelfStyleSheet);
    FSelfStyleSheet = nullptr;
    // Marking the own style unprocessed lets the next style pass rebuild the sheet.
    SetFlagBit(efSelfStyleProcessed, false);
}

void TStyledHTMLNode::SetSelfStyle(UStringView Value)
{
    THtmlNode::SetSelfStyle(Value);
    SetFlagBit(efSelfStyleProcessed, false);
    StyleChanged(true);
}

void TStyledHTMLNode::SetOuterHTML(UStringView s)
{
    // The own sheet is released before the markup is replaced, so no sheet built from the old
    // attributes stays attached.
    FreeSelfStyleSheet();
    THtmlNode::SetOuterHTML(s);
}

} // namespace qb
