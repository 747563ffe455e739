// The typed accessors of node attributes.

#include "markup/attribute_values.h"
#include "markup/node.h"

namespace qb {

namespace av = attribute_values;

int32_t THtNode::GetAttrI(UStringView Name) const
{
    return av::ReadInteger(GetAttribute(Name));
}

void THtNode::SetAttrI(UStringView Name, int32_t Value)
{
    std::string text = std::to_string(Value);
    SetAttribute(Name, UString(text.begin(), text.end()));
}

double THtNode::GetAttrF(UStringView Name) const
{
    return av::ReadFloat(GetAttribute(Name));
}

void THtNode::SetAttrF(UStringView Name, double Value)
{
    SetAttribute(Name, av::FormatFloat2(Value));
}

void THtNode::SetFloat(UStringView Name, double Value)
{
    SetAttribute(Name, av::FormatFloatFull(Value));
}

bool THtNode::GetAttrB(UStringView Name) const
{
    const UString& value = GetAttribute(Name);
    return value == u"1" || value == u"true" || value == u"on";
}

void THtNode::SetAttrB(UStringView Name, bool Value)
{
    SetAttribute(Name, Value ? u"1" : u"0");
}

TDateTime THtNode::GetDate(UStringView Name) const
{
    return av::ReadDate(GetAttribute(Name));
}

void THtNode::SetDate(UStringView Name, TDateTime Value)
{
    SetAttribute(Name, av::FormatDate(Value));
}

TDateTime THtNode::GetDateTime(UStringView Name) const
{
    return av::ReadDateTime(GetAttribute(Name));
}

void THtNode::SetDateTime(UStringView Name, TDateTime Value)
{
    SetAttribute(Name, av::FormatDateTime(Value));
}

TDateTime THtNode::GetTime(UStringView Name) const
{
    return av::ReadTime(GetAttribute(Name));
}

void THtNode::SetTime(UStringView Name, TDateTime Value)
{
    SetAttribute(Name, av::FormatTime(Value));
}

} // namespace qb
