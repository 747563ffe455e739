// Evaluation of calc() expressions, with explicit stacks so that nesting in
// the input never deepens the call stack.

#include <vector>

#include "css/css_measure.h"

namespace qb {

namespace {

// A higher value binds tighter. "(" ranks 0, and PushOperator never reduces past one.
int Precedence(char16_t op)
{
    switch (op) {
    case u'+':
    case u'-':
        return 1;
    case u'*':
    case u'/':
        return 2;
    case u'u': // unary minus
        return 3;
    default:
        return 0; // "("
    }
}

// Works with two stacks: FValues holds operands already turned into pixels, and FOps holds pending
// operators and "(" marks.
class TCalcEvaluator {
public:
    // Applies the operator on top of the operator stack; false when operands are missing.
    bool Reduce()
    {
        char16_t op = FOps.back();
        FOps.pop_back();
        if (op == u'u') {
            if (FValues.empty())
                return false;
            FValues.back() = -FValues.back();
            return true;
        }
        if (FValues.size() < 2)
            return false;
        float right = FValues.back();
        FValues.pop_back();
        float& left = FValues.back();
        switch (op) {
        case u'+': left += right; break;
        case u'-': left -= right; break;
        case u'*': left *= right; break;
        case u'/':
            // Dividing by zero leaves the left operand as it was, so "10px / 0" gives 10.
            if (right != 0)
                left /= right;
            break;
        default: break;
        }
        return true;
    }

    bool PushOperator(char16_t op)
    {
        // Operators of equal rank are reduced first, which groups them to the left: 10 - 4 - 3
        // gives (10 - 4) - 3 = 3. Unary minus is pushed without any reduction, so "- -3" stacks
        // two.
        while (!FOps.empty() && FOps.back() != u'(' && Precedence(FOps.back()) >= Precedence(op) && op != u'u')
            if (!Reduce())
                return false;
        FOps.push_back(op);
        return true;
    }

    // Closes the innermost parenthesis; false when there is none or operands are missing.
    bool Close()
    {
        while (!FOps.empty() && FOps.back() != u'(')
            if (!Reduce())
                return false;
        if (FOps.empty())
            return false;
        FOps.pop_back();
        return true;
    }

    float Result()
    {
        while (!FOps.empty()) {
            // A "(" that was never closed is dropped here, so an unbalanced expression still gives
            // a value.
            if (FOps.back() == u'(') {
                FOps.pop_back();
                continue;
            }
            if (!Reduce())
                break;
        }
        // An expression with no operand gives 0.
        return FValues.empty() ? 0 : FValues.back();
    }

    std::vector<float> FValues;
    std::vector<char16_t> FOps;
};

char16_t OperatorOf(const TCSSToken& t)
{
    if (t.CType == ctDelimiter && t.Name.size() == 1
        && (t.Name[0] == u'+' || t.Name[0] == u'*' || t.Name[0] == u'/' || t.Name[0] == u'-'))
        return t.Name[0];
    // A lone minus may arrive as an identifier token.
    if (t.CType == ctIdent && t.Name == u"-")
        return u'-';
    return 0;
}

} // namespace

float EvaluateCalc(const TMeasure& M)
{
    const TCSSTokens& tokens = *M.Calc;
    size_t i = 0;
    // Skips to the first function token, which is the calc( that opens the expression.
    while (i < tokens.size() && tokens[i].CType != ctFunction)
        ++i;
    if (i >= tokens.size())
        return 0;
    ++i; // the function token; its "(" follows
    if (i < tokens.size() && tokens[i].CType == ctOpenPar)
        ++i;
    TCalcEvaluator calc;
    // An implicit "(" for the outer calc. Its ")" empties FOps, and the loop ends there.
    calc.FOps.push_back(u'(');
    bool expectOperand = true;
    for (; i < tokens.size(); ++i) {
        const TCSSToken& t = tokens[i];
        if (t.CType == ctClosePar) {
            // A ")" right after an operator or "(" ends evaluation. Result then works with what
            // has been read so far.
            if (expectOperand || !calc.Close())
                break;
            if (calc.FOps.empty())
                break; // the end of the whole expression
            continue;
        }
        if (char16_t op = OperatorOf(t)) {
            if (expectOperand) {
                if (op != u'-')
                    break;
                calc.PushOperator(u'u');
                continue;
            }
            if (!calc.PushOperator(op))
                break;
            expectOperand = true;
            continue;
        }
        // Two operands in a row end the expression.
        if (!expectOperand)
            break;
        if (t.CType == ctOpenPar) {
            calc.FOps.push_back(u'(');
            continue;
        }
        if (t.CType == ctFunction) {
            // A nested calc() groups like a parenthesis; its "(" follows.
            if (!t.NameIs(u"calc"))
                break;
            calc.FOps.push_back(u'(');
            if (i + 1 < tokens.size() && tokens[i + 1].CType == ctOpenPar)
                ++i;
            continue;
        }
        float value;
        if (t.CType == ctNumber) {
            value = t.AsFloat;
        } else if (t.CType == ctPercentage || t.CType == ctDimension) {
            // Copies M so that MeasureToPx resolves each unit against the same context as the
            // whole measure.
            TMeasure operand = M;
            operand.Calc = nullptr;
            operand.Flags = mfNotAuto;
            operand.FValue = t.AsFloat;
            operand.FMUnit = t.CType == ctPercentage ? muPercent : t.MUnit;
            value = MeasureToPx(operand);
        } else {
            // Any other token ends evaluation, and the result uses the operators and operands read
            // so far.
            break;
        }
        calc.FValues.push_back(value);
        expectOperand = false;
    }
    return calc.Result();
}

} // namespace qb
