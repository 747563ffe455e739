// Report expressions and report scripts.

#include <string>

#include <gtest/gtest.h>

#include "markup/xml_node.h"
#include "templates/script_expression.h"
#include "templates/script_runner.h"
#include "templates/template_errors.h"

using namespace qb;

namespace {

// Names answer with text, as attributes of data do.
bool Lookup(UStringView Name, TScriptValue& Value)
{
    // Three names answer with text and every other name returns false, which the evaluator treats
    // as unknown, as the x case below shows.
    if (Name == u"a")
        Value = TScriptValue::OfText(u"2");
    else if (Name == u"b")
        Value = TScriptValue::OfText(u"3");
    else if (Name == u"marker")
        Value = TScriptValue::OfText(u"{{x}}");
    else
        return false;
    return true;
}

std::string Evaluate(UStringView Text)
{
    // Results are compared through their text form.
    return ToUTF8(EvaluateExpression(Text, Lookup).AsText());
}

struct TCase {
    const char16_t* Expression;
    const char* Expected;
};

const TCase kCases[] = {
    {u"1 + 2 * 3", "7"},
    {u"(1 + 2) * 3", "9"},
    {u"7 / 2", "3.5"},
    {u"7 div 2 + 7 mod 2", "4"},
    {u"-3 + +1 - -1", "-1"},
    {u"1.5e3", "1500"},
    {u"0.1 + 0.2", "0.3"},
    {u"'it''s' + \" ok\"", "it's ok"},
    // Text joins unless a number takes part; other arithmetic reads numbers.
    {u"a + b", "23"},
    {u"a + 1", "3"},
    {u"a * b - 1", "5"},
    // Comparisons are numeric when a number takes part, else by text.
    {u"a < b", "true"},
    {u"'10' < '9'", "true"},
    {u"'10' < 9", "false"},
    {u"a = 2", "true"},
    {u"a <> '2'", "false"},
    // Logical operators bind below comparisons.
    {u"1 < 2 and not 2 < 1", "true"},
    {u"1 = 2 or 2 >= 2", "true"},
    {u"true xor TRUE", "false"},
    {u"not 'False'", "true"},
    {u"// a comment\n { another } (* and one more *) 5", "5"},
};

TEST(ScriptExpressionTest, EvaluatesEachCase)
{
    // The streamed expression names the failing case in the test output.
    for (const TCase& c : kCases)
        EXPECT_EQ(Evaluate(c.Expression), c.Expected) << ToUTF8(c.Expression);
}

TEST(ScriptExpressionTest, MarksWhatCameFromData)
{
    // A quoted literal written in the expression is not from data even when it holds marker text;
    // any operand from Lookup marks the result, including the boolean of a comparison.
    EXPECT_FALSE(EvaluateExpression(u"'{{x}}' + 'y'", Lookup).FromData);
    EXPECT_TRUE(EvaluateExpression(u"marker", Lookup).FromData);
    EXPECT_TRUE(EvaluateExpression(u"'<' + marker + '>'", Lookup).FromData);
    EXPECT_TRUE(EvaluateExpression(u"a = 2", Lookup).FromData);
}

TEST(ScriptExpressionTest, RejectsWhatItCannotEvaluate)
{
    // Each text fails: empty input, a missing operand, an unclosed parenthesis, adjacent numbers,
    // an unknown name, division or mod by zero, text times a number, an unclosed quote or brace
    // comment, an unknown sign, a bare operator, chained comparisons, a result overflowing 1e308,
    // and not on text that is no boolean.
    const char16_t* bad[] = {u"", u"1 +", u"(1", u"1 2", u"x", u"1 / 0", u"5 mod 0", u"'a' * 2", u"'abc",
        u"1 $ 2", u"and", u"{ open", u"1 < 2 < 3", u"1e308 * 10", u"not 'maybe'"};
    for (const char16_t* text : bad)
        EXPECT_THROW(EvaluateExpression(text, Lookup), EHtScriptError) << ToUTF8(text);
}

TEST(ScriptExpressionTest, NestingIsBounded)
{
    // Sixty parentheses deep still evaluates to 1.
    UString deep = UString(60, u'(') + u"1" + UString(60, u')');
    EXPECT_EQ(ToUTF8(EvaluateExpression(deep, Lookup).AsText()), "1");
    // A hundred thousand nested parentheses, minus signs or nots each end in EHtScriptError,
    // whichever prefix builds the depth.
    for (UStringView prefix : {u"(", u"-", u"not "}) {
        UString tooDeep;
        for (int i = 0; i < 100000; ++i)
            tooDeep += prefix;
        tooDeep += u"1";
        EXPECT_THROW(EvaluateExpression(tooDeep, Lookup), EHtScriptError);
    }
}

class ScriptRunnerTest : public testing::Test {
protected:
    THtXMLNode Totals{u"<Object/>"};
    THtXMLNode Context{u"<C year=\"2018\"><part/></C>"};
    // A TObject that is not a node, so it has no attributes to assign.
    TObject Opaque;

    // Find is the name resolver handed to the runner; any other name gives nullptr, which the
    // runner reports as an unknown object.
    TObject* Find(UStringView Name)
    {
        if (Name == u"Totals")
            return &Totals;
        if (Name == u"context")
            return &Context;
        if (Name == u"opaque")
            return &Opaque;
        return nullptr;
    }

    void Run(UStringView Script)
    {
        // The script name Report.Totals opens every error message.
        RunReportScript(u"Report.Totals", Script, [this](UStringView Name) { return Find(Name); });
    }
};

TEST_F(ScriptRunnerTest, AssignsExpressionsToAttributes)
{
    // A begin ... end. block with a line comment, a path through the child node part, and text
    // 2018 plus the number 1 giving 2019.
    Run(u"begin\n"
        u"  Totals.count := 2 * 6; // twelve\n"
        u"  context.title := 'Sales ' + context.year;\n"
        u"  context.part.next := context.year + 1;\n"
        u"  Totals.copy := Totals.count\n"
        u"end.");
    EXPECT_EQ(Totals.GetAttribute(u"count"), u"12");
    EXPECT_EQ(Totals.GetAttribute(u"copy"), u"12");
    EXPECT_EQ(Context.GetAttribute(u"title"), u"Sales 2018");
    EXPECT_EQ(Context.NodebyName(u"part")->GetAttribute(u"next"), u"2019");
}

TEST_F(ScriptRunnerTest, EverythingButAssignmentsIsRefusedByName)
{
    const struct {
        const char16_t* Script;
        const char* Message;
    } cases[] = {
        {u"Totals.a := 1;\nif Totals.a = 1 then Totals.b := 2;", "Script Report.Totals, line 2: 'if' is not supported"},
        {u"while true do;", "'while' is not supported"},
        {u"var x: Integer;", "'var' is not supported"},
        {u"ShowMessage('x');", "unsupported statement 'ShowMessage'"},
        {u"x := 1;", "'x' is no attribute of an object"},
        {u"Nobody.x := 1;", "unknown object 'Nobody'"},
        {u"opaque.x := 1;", "'opaque' has no attributes to assign"},
        {u"context.missing.x := 1;", "'context.missing.x' names no node"},
        {u"Totals.a := 1 Totals.b := 2;", "expected ';'"},
        {u"Totals.a := unknown;", "Script Report.Totals, line 1: unknown name 'unknown'"},
        {u"begin Totals.a := 1; end. Totals.b := 2;", "text after the final 'end'"},
        {u"Totals.a := 'open;", "a quoted text is not closed"},
    };
    for (const auto& c : cases) {
        try {
            Run(c.Script);
            ADD_FAILURE() << "no error for " << ToUTF8(c.Script);
        } catch (const EHtScriptError& error) {
            std::string message = error.what();
            EXPECT_TRUE(message.starts_with("Script Report.Totals, line ")) << message;
            EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        }
    }
}

TEST_F(ScriptRunnerTest, TextsAndOutputAreBounded)
{
    // Forty doublings of sixteen characters would ask for terabytes.
    UString doubling = u"Totals.s := '0123456789abcdef';\n";
    for (int i = 0; i < 40; ++i)
        doubling += u"Totals.s := Totals.s + Totals.s;\n";
    try {
        Run(doubling);
        ADD_FAILURE() << "no error";
    } catch (const EHtScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("line 22: the text would be longer than 16777216 characters"),
            std::string::npos)
            << error.what();
    }
    // Many statements of large texts: the sum is bounded too.
    UString many = u"Totals.s := '0123456789abcdef';\n";
    for (int i = 0; i < 20; ++i)
        many += u"Totals.s := Totals.s + Totals.s;\n";
    for (int i = 0; i < 40; ++i)
        many += u"Totals.t := Totals.s;\n";
    try {
        Run(many);
        ADD_FAILURE() << "no error";
    } catch (const EHtScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("the script writes more than 67108864 characters in all"),
            std::string::npos)
            << error.what();
    }
}

} // namespace
