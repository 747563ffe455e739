/*
 * Builds the values of report expressions and converts them between kinds. The factories set kind
 * and data flag together, and the number and truth conversions of text and objects both go through
 * AsText, so a node reads as a number exactly when its value does. ReadMember resolves a dotted
 * path below a node, and TryReadScriptNumber is the one number reader behind AsNumber and
 * IsNumeric.
 */
#include "templates/script_value.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/ascii_text.h"
#include "core/format_float.h"
#include "markup/xml_node.h"
#include "templates/template_errors.h"

namespace qb {

TScriptValue TScriptValue::OfText(UString AText, bool AFromData)
{
    TScriptValue value;
    value.Text = std::move(AText);
    value.FromData = AFromData;
    return value;
}

TScriptValue TScriptValue::OfNumber(double ANumber, bool AFromData)
{
    TScriptValue value;
    value.Kind = svNumber;
    value.Number = ANumber;
    value.FromData = AFromData;
    return value;
}

TScriptValue TScriptValue::OfBoolean(bool ABoolean, bool AFromData)
{
    TScriptValue value;
    value.Kind = svBoolean;
    value.Boolean = ABoolean;
    value.FromData = AFromData;
    return value;
}

TScriptValue TScriptValue::OfObject(TObject* AObject)
{
    TScriptValue value;
    value.Kind = svObject;
    value.Object = AObject;
    value.FromData = true;
    return value;
}

bool ReadMember(TObject* Object, UStringView Path, TScriptValue& Value)
{
    auto* node = dynamic_cast<THtNode*>(Object);
    if (!node)
        return false;
    // Every segment but the last must be a child: "a.b.c" moves to child a, then to its child b,
    // and reads c there.
    for (size_t dot; (dot = Path.find(u'.')) != UStringView::npos; Path.remove_prefix(dot + 1)) {
        node = node->NodebyName(Path.substr(0, dot));
        if (!node)
            return false;
    }
    // A missing last segment still succeeds, as empty text; only a missing node on the way gives
    // false.
    if (node->HasAttribute(Path))
        Value = TScriptValue::OfText(node->GetAttribute(Path), true);
    else if (THtNode* child = node->NodebyName(Path))
        Value = TScriptValue::OfObject(child);
    else
        Value = TScriptValue::OfText({}, true);
    return true;
}

bool TryReadScriptNumber(UStringView Text, double& Value)
{
    Text = TrimBlanks(Text);
    if (Text.empty() || Text.size() > 64)
        return false;
    std::string ascii;
    for (char16_t c : Text) {
        // Only digits, '.', signs and exponent letters pass, which keeps out "inf", "nan" and any
        // other words.
        bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
        if (!allowed)
            return false;
        ascii.push_back(char(c));
    }
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    // std::from_chars accepts no leading '+', so one is skipped: " +2.5 " reads as 2.5, while
    // "++1" still fails.
    if (*first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, Value);
    // The whole text must be consumed: "1-2" stops after "1" and is refused; a value out of range
    // fails through the error code or isfinite.
    return error == std::errc() && end == last && std::isfinite(Value);
}

UString TScriptValue::AsText() const
{
    switch (Kind) {
    case svText:
        return Text;
    case svNumber:
        return FormatFloat(u"", Number);
    case svBoolean:
        return Boolean ? u"true" : u"false";
    case svObject:
        if (!Object)
            return {};
        // The data node is tried before the general node so that it yields GetValue rather than
        // Content.
        if (const auto* data = dynamic_cast<const THtXMLNode*>(Object))
            return data->GetValue();
        if (const auto* node = dynamic_cast<const THtNode*>(Object))
            return node->Content();
        throw EHtScriptError("an object that is not a node has no value");
    }
    return {};
}

double TScriptValue::AsNumber() const
{
    switch (Kind) {
    case svNumber:
        return Number;
    case svBoolean:
        return Boolean ? 1 : 0;
    case svText:
    // A node whose value is "12" gives 12; one whose value is empty text raises, since
    // TryReadScriptNumber refuses empty text.
    case svObject: {
        UString text = AsText();
        double number = 0;
        if (!TryReadScriptNumber(text, number))
            throw EHtScriptError(u"'" + text + u"' is not a number");
        return number;
    }
    }
    return 0;
}

bool TScriptValue::AsBoolean() const
{
    switch (Kind) {
    case svBoolean:
        return Boolean;
    case svNumber:
        return Number != 0;
    case svText:
    case svObject: {
        UString text = AsText();
        if (AsciiSameText(text, u"true"))
            return true;
        if (AsciiSameText(text, u"false"))
            return false;
        throw EHtScriptError(u"'" + text + u"' is not a truth value");
    }
    }
    return false;
}

bool TScriptValue::IsNumeric() const
{
    if (Kind == svNumber)
        return true;
    double number;
    // Booleans and objects are never numeric here, even a node whose value AsNumber would read.
    return Kind == svText && TryReadScriptNumber(Text, number);
}

} // namespace qb
