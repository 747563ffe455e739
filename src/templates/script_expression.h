#pragma once

// The expressions of report objects ("value" attributes, the right-hand
// sides of report scripts):
//
//   numbers 12 1.5 2e3   text 'it''s' "text"   true false   names a, a.b
//   + - * /  div mod  = <> < > <= >=  and or xor not  ( )
//
// from lowest to highest precedence: or xor; and; not; comparisons; + -;
// * / div mod; unary minus. "+" adds when either side is a number and joins
// text otherwise; the other arithmetic reads text as numbers. Comparisons
// are numeric when either side is a number, else by text.
//
// Names are answered by a lookup the caller gives. Parentheses and unary
// operators nest at most kMaxExpressionDepth deep.

#include <cstdint>
#include <functional>

#include "core/ustring.h"
#include "templates/script_lexer.h"
#include "templates/script_value.h"

namespace qb {

// Answers a name (possibly dotted) with its value; false when the name is unknown.
using TScriptLookup = std::function<bool(UStringView Name, TScriptValue& Value)>;

constexpr int32_t kMaxExpressionDepth = 64;
// The longest text an expression may build, in characters (32 MB): a script
// that doubles a text in every statement would otherwise exhaust the memory.
constexpr size_t kMaxScriptText = size_t(16) << 20;

// Reads and evaluates one expression from the lexer's current token,
// leaving the lexer on the first token after it.
class TScriptEvaluator {
public:
    TScriptEvaluator(TScriptLexer& Lexer, const TScriptLookup& Lookup)
        : FLexer(Lexer)
        , FLookup(Lookup)
    {
    }

    TScriptValue Expression();

private:
    TScriptValue Disjunction();
    TScriptValue Conjunction();
    TScriptValue Negation();
    TScriptValue Comparison();
    TScriptValue Sum();
    TScriptValue Product();
    TScriptValue Unary();
    TScriptValue Primary();
    void Enter();
    [[noreturn]] void Fail(UStringView Message) const;

    TScriptLexer& FLexer;
    const TScriptLookup& FLookup;
    int32_t FDepth = 0;
};

// Evaluates a whole text as one expression; raises EHtScriptError for text
// that is not one, unknown names and impossible operations.
TScriptValue EvaluateExpression(UStringView Text, const TScriptLookup& Lookup);

} // namespace qb
