/*
 * Evaluates report expressions while parsing them, by recursive descent: each method handles one
 * precedence level and calls the next higher one for its operands, down to Primary, and no syntax
 * tree is built. Every result carries FromData, which is set for looked-up names and passed on
 * whenever any operand has it. Not, unary signs and parentheses count their nesting through Enter
 * and TDepth, and errors name the line of the current token.
 */
#include "templates/script_expression.h"

#include <cmath>
#include <string>

#include "templates/template_errors.h"

namespace qb {

namespace {

// Leaves the nesting level when a rule returns, also by an exception.
class TDepth {
public:
    // Takes over the level already raised by Enter, so it must be built only after Enter succeeds,
    // because Enter undoes its own increment when it fails.
    explicit TDepth(int32_t& Depth)
        : FDepth(Depth)
    {
    }
    ~TDepth() { --FDepth; }
    TDepth(const TDepth&) = delete;
    TDepth& operator=(const TDepth&) = delete;

private:
    int32_t& FDepth;
};

UString Shown(const TScriptToken& token)
{
    // The end token has no text, so it is named in words.
    switch (token.Kind) {
    case stkEnd:
        return u"the end";
    case stkText:
        return u"'" + token.Text + u"'";
    default:
        return u"'" + token.Text + u"'";
    }
}

int64_t WholeNumber(double value)
{
    // The bound stays below 2^53, where doubles hold every whole number; values are truncated
    // toward zero, e.g. 7.9 div 2 is 3.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e15)
        throw EHtScriptError("div and mod need whole numbers within range");
    return int64_t(std::trunc(value));
}

int Compare(const TScriptValue& left, const TScriptValue& right)
{
    // The comparison is numeric when either side is a number or a boolean, so 10 > '9' holds; two
    // texts compare by code unit, so '10' < '9'.
    bool numeric = left.Kind == svNumber || right.Kind == svNumber || left.Kind == svBoolean
        || right.Kind == svBoolean;
    if (numeric) {
        double a = left.AsNumber();
        double b = right.AsNumber();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    UString a = left.AsText();
    UString b = right.AsText();
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

double Checked(double value)
{
    // Rejects infinity and NaN, e.g. from 1e308 * 10.
    if (!std::isfinite(value))
        throw EHtScriptError("the result of an operation is out of range");
    return value;
}

} // namespace

void TScriptEvaluator::Fail(UStringView Message) const
{
    throw EHtScriptError(u"line " + FromASCII(std::to_string(FLexer.Current().Line)) + u": " + UString(Message));
}

void TScriptEvaluator::Enter()
{
    // The level is restored before failing, since no TDepth exists yet to restore it.
    if (++FDepth > kMaxExpressionDepth) {
        --FDepth;
        Fail(u"the expression is nested too deeply");
    }
}

TScriptValue TScriptEvaluator::Expression()
{
    return Disjunction();
}

TScriptValue TScriptEvaluator::Disjunction()
{
    TScriptValue left = Conjunction();
    for (;;) {
        // Both operands are always evaluated, with no short-circuit, because the right side's
        // tokens must be consumed either way; operators chain left to right.
        bool isOr = FLexer.IsKeyword(u"or");
        if (!isOr && !FLexer.IsKeyword(u"xor"))
            return left;
        FLexer.Next();
        TScriptValue right = Conjunction();
        bool a = left.AsBoolean();
        bool b = right.AsBoolean();
        left = TScriptValue::OfBoolean(isOr ? a || b : a != b, left.FromData || right.FromData);
    }
}

TScriptValue TScriptEvaluator::Conjunction()
{
    TScriptValue left = Negation();
    while (FLexer.IsKeyword(u"and")) {
        FLexer.Next();
        TScriptValue right = Negation();
        bool result = left.AsBoolean() && right.AsBoolean();
        left = TScriptValue::OfBoolean(result, left.FromData || right.FromData);
    }
    return left;
}

TScriptValue TScriptEvaluator::Negation()
{
    if (!FLexer.IsKeyword(u"not"))
        return Comparison();
    Enter();
    // The guard is built right after Enter succeeds, so the level drops however the recursive call
    // leaves.
    TDepth depth(FDepth);
    FLexer.Next();
    TScriptValue operand = Negation();
    return TScriptValue::OfBoolean(!operand.AsBoolean(), operand.FromData);
}

TScriptValue TScriptEvaluator::Comparison()
{
    TScriptValue left = Sum();
    static constexpr UStringView kOperators[] = {u"=", u"<>", u"<", u">", u"<=", u">="};
    // Only one comparison is taken: in "a < b < c" the second "<" is left over and
    // EvaluateExpression reports it. "<=" and ">=" arrive as single tokens, so the list order does
    // not matter.
    for (size_t op = 0; op < std::size(kOperators); ++op) {
        if (!FLexer.IsSymbol(kOperators[op]))
            continue;
        FLexer.Next();
        TScriptValue right = Sum();
        int order = Compare(left, right);
        bool result = false;
        switch (op) {
        case 0: result = order == 0; break;
        case 1: result = order != 0; break;
        case 2: result = order < 0; break;
        case 3: result = order > 0; break;
        case 4: result = order <= 0; break;
        case 5: result = order >= 0; break;
        }
        return TScriptValue::OfBoolean(result, left.FromData || right.FromData);
    }
    return left;
}

TScriptValue TScriptEvaluator::Sum()
{
    TScriptValue left = Product();
    for (;;) {
        bool plus = FLexer.IsSymbol(u"+");
        if (!plus && !FLexer.IsSymbol(u"-"))
            return left;
        FLexer.Next();
        TScriptValue right = Product();
        bool fromData = left.FromData || right.FromData;
        bool numeric = left.Kind == svNumber || right.Kind == svNumber || left.Kind == svBoolean
            || right.Kind == svBoolean;
        // Text is joined only when neither side is a number or a boolean: '1' + '2' gives '12' and
        // '1' + 2 gives 3; subtraction is always numeric.
        if (plus && !numeric) {
            UString l = left.AsText(), r = right.AsText();
            // The length is checked before the joined text is built.
            if (l.size() + r.size() > kMaxScriptText)
                Fail(u"the text would be longer than " + FromASCII(std::to_string(kMaxScriptText)) + u" characters");
            left = TScriptValue::OfText(l + r, fromData);
        }
        else if (plus)
            left = TScriptValue::OfNumber(Checked(left.AsNumber() + right.AsNumber()), fromData);
        else
            left = TScriptValue::OfNumber(Checked(left.AsNumber() - right.AsNumber()), fromData);
    }
}

TScriptValue TScriptEvaluator::Product()
{
    TScriptValue left = Unary();
    for (;;) {
        int op;
        if (FLexer.IsSymbol(u"*"))
            op = 0;
        else if (FLexer.IsSymbol(u"/"))
            op = 1;
        else if (FLexer.IsKeyword(u"div"))
            op = 2;
        else if (FLexer.IsKeyword(u"mod"))
            op = 3;
        else
            return left;
        FLexer.Next();
        TScriptValue right = Unary();
        double a = left.AsNumber();
        double b = right.AsNumber();
        double result;
        if (op == 0) {
            result = Checked(a * b);
        } else if (op == 1) {
            // The zero test comes before dividing, so 1/0 fails instead of yielding infinity.
            if (b == 0)
                Fail(u"division by zero");
            result = Checked(a / b);
        } else {
            int64_t x = WholeNumber(a);
            int64_t y = WholeNumber(b);
            if (y == 0)
                Fail(u"division by zero");
            // C++ integer division truncates toward zero, so -7 div 2 is -3 and -7 mod 2 is -1.
            result = double(op == 2 ? x / y : x % y);
        }
        left = TScriptValue::OfNumber(result, left.FromData || right.FromData);
    }
}

TScriptValue TScriptEvaluator::Unary()
{
    bool minus = FLexer.IsSymbol(u"-");
    if (!minus && !FLexer.IsSymbol(u"+"))
        return Primary();
    Enter();
    TDepth depth(FDepth);
    FLexer.Next();
    // Signs nest, e.g. "--3" is 3; because Unary sits below Product, "-2*3" negates 2 first.
    TScriptValue operand = Unary();
    double number = operand.AsNumber();
    return TScriptValue::OfNumber(minus ? -number : number, operand.FromData);
}

TScriptValue TScriptEvaluator::Primary()
{
    const TScriptToken& token = FLexer.Current();
    switch (token.Kind) {
    case stkNumber: {
        TScriptValue value = TScriptValue::OfNumber(token.Number);
        FLexer.Next();
        return value;
    }
    case stkText: {
        TScriptValue value = TScriptValue::OfText(token.Text);
        FLexer.Next();
        return value;
    }
    case stkName: {
        // Keywords match ignoring ASCII case, so TRUE is a boolean too.
        if (FLexer.IsKeyword(u"true") || FLexer.IsKeyword(u"false")) {
            bool truth = FLexer.IsKeyword(u"true");
            FLexer.Next();
            return TScriptValue::OfBoolean(truth);
        }
        static constexpr UStringView kReserved[] = {u"and", u"or", u"xor", u"not", u"div", u"mod"};
        for (UStringView word : kReserved)
            if (FLexer.IsKeyword(word))
                Fail(u"'" + token.Text + u"' cannot stand here");
        TScriptValue value;
        // A missing lookup, or one that answers false, makes the name unknown; any value found is
        // marked FromData whatever the lookup set.
        if (!FLookup || !FLookup(token.Text, value))
            Fail(u"unknown name '" + token.Text + u"'");
        value.FromData = true;
        FLexer.Next();
        return value;
    }
    case stkSymbol:
        if (FLexer.IsSymbol(u"(")) {
            Enter();
            TDepth depth(FDepth);
            FLexer.Next();
            TScriptValue value = Expression();
            if (!FLexer.IsSymbol(u")"))
                Fail(u"expected ')' instead of " + Shown(FLexer.Current()));
            FLexer.Next();
            return value;
        }
        // Fail does not return, so this case never falls into stkEnd.
        Fail(u"unexpected " + Shown(token));
    case stkEnd:
        break;
    }
    Fail(u"the expression ends too early");
}

TScriptValue EvaluateExpression(UStringView Text, const TScriptLookup& Lookup)
{
    TScriptLexer lexer(Text);
    TScriptEvaluator evaluator(lexer, Lookup);
    TScriptValue value = evaluator.Expression();
    // Tokens left after a complete expression are an error, e.g. "1 2".
    if (lexer.Current().Kind != stkEnd)
        throw EHtScriptError(u"unexpected " + Shown(lexer.Current()) + u" after the expression '" + UString(Text)
            + u"'");
    return value;
}

} // namespace qb
