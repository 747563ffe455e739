#pragma once

// The values of report expressions: text, numbers, truth values, and the
// objects that names stand for. Each value remembers whether it came from
// data (a variable or an attribute) rather than from the expression's own
// literals, so that data is never taken for template text.

#include <cstdint>

#include "core/object.h"
#include "core/ustring.h"

namespace qb {

enum TScriptValueKind : uint8_t { svText, svNumber, svBoolean, svObject };

struct TScriptValue {
    TScriptValueKind Kind = svText;
    UString Text;
    double Number = 0;
    bool Boolean = false;
    TObject* Object = nullptr;
    bool FromData = false;

    static TScriptValue OfText(UString AText, bool AFromData = false);
    static TScriptValue OfNumber(double ANumber, bool AFromData = false);
    static TScriptValue OfBoolean(bool ABoolean, bool AFromData = false);
    static TScriptValue OfObject(TObject* AObject);

    // Numbers in general notation, truth values as "true" and "false",
    // nodes as their value. Raises EHtScriptError for other objects.
    UString AsText() const;
    // Text must read as a number; raises EHtScriptError otherwise.
    double AsNumber() const;
    // Numbers are true unless 0; text must be "true" or "false" (any case).
    bool AsBoolean() const;
    // Numbers, and text that reads as one.
    bool IsNumeric() const;
};

// The value of Path ("attribute", or "child.attribute") on the node Object:
// the attribute of that name, else the child of that tag, else empty text.
// False when Object is no node or a child on the way is missing.
bool ReadMember(TObject* Object, UStringView Path, TScriptValue& Value);

// Reads text that is a decimal number and nothing else (blanks around it
// allowed); false otherwise.
bool TryReadScriptNumber(UStringView Text, double& Value);

} // namespace qb
