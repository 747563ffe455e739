// The typed accessors of node attributes. Numbers are written and read
// with "." as the decimal separator whatever the settings say; dates are
// read by mask.

#include "core/date_by_mask.h"
#include "core/format_date_time.h"
#include "core/format_float.h"
#include "core/format_settings.h"
#include "core/number_functions.h"
#include "markup/attribute_values.h"
#include "markup/node.h"

namespace qb {

namespace av = attribute_values;

namespace {

// Settings with "." and ":" whatever the process-wide ones are.
const TFormatSettings& Invariant()
{
    // Built once on first use (C++ makes this thread-safe), so every formatter below shares the
    // same object.
    static const TFormatSettings settings;
    return settings;
}

} // namespace

int32_t THtNode::GetAttrI(UStringView Name) const
{
    return av::ReadInteger(GetAttribute(Name));
}

void THtNode::SetAttrI(UStringView Name, int32_t Value)
{
    // std::to_string gives ASCII digits with a leading "-" for negatives, so widening each char
    // into UString keeps them: -42 becomes "-42".
    std::string text = std::to_string(Value);
    SetAttribute(Name, UString(text.begin(), text.end()));
}

double THtNode::GetAttrF(UStringView Name) const
{
    return StrToFloatStrict(GetAttribute(Name));
}

void THtNode::SetAttrF(UStringView Name, double Value)
{
    // The "0.##" mask writes at most two fractional digits; SetFloat below writes through
    // av::FormatFloatFull instead.
    SetAttribute(Name, FormatFloat(u"0.##", Value, Invariant()));
}

void THtNode::SetFloat(UStringView Name, double Value)
{
    SetAttribute(Name, av::FormatFloatFull(Value));
}

bool THtNode::GetAttrB(UStringView Name) const
{
    const UString& value = GetAttribute(Name);
    // Only these exact, case-sensitive spellings read as true; "0", "TRUE", "yes" and an empty
    // value give false.
    return value == u"1" || value == u"true" || value == u"on";
}

void THtNode::SetAttrB(UStringView Name, bool Value)
{
    // Writes the spellings that GetAttrB reads back as true and false.
    SetAttribute(Name, Value ? u"1" : u"0");
}

TDateTime THtNode::GetDate(UStringView Name) const
{
    return DateByMask(GetAttribute(Name), u"yyyy-mm-dd");
}

void THtNode::SetDate(UStringView Name, TDateTime Value)
{
    SetAttribute(Name, FormatDateTime(u"yyyy-mm-dd", Value, Invariant()));
}

TDateTime THtNode::GetDateTime(UStringView Name) const
{
    return DateByMask(GetAttribute(Name), u"yyyy-mm-dd hh:nn:ss");
}

void THtNode::SetDateTime(UStringView Name, TDateTime Value)
{
    // The quoted "T" is written as a literal letter between the date and the time.
    SetAttribute(Name, FormatDateTime(u"yyyy-mm-dd\"T\"hh:nn:ss", Value, Invariant()));
}

TDateTime THtNode::GetTime(UStringView Name) const
{
    return DateByMask(GetAttribute(Name), u"hh:nn:ss");
}

void THtNode::SetTime(UStringView Name, TDateTime Value)
{
    SetAttribute(Name, FormatDateTime(u"hh:nn:ss", Value, Invariant()));
}

} // namespace qb
