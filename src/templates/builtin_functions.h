#pragma once

// The section functions every template has: "upper", "lower", "trim",
// "include", "charstorects", "padleft", "date", "formatmoney",
// "formatdate" and "eq".

#include <span>

#include "templates/template_functions.h"

namespace qb {

struct THtBuiltinFunction {
    UStringView Name;
    THtTemplateFunction F;
};

std::span<const THtBuiltinFunction> BuiltinTemplateFunctions();

} // namespace qb
