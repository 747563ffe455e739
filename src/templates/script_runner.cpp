/*
 * Runs a report script as a series of assignments "object.attribute := expression", each written
 * to a node's attribute as soon as its statement is read. One lexer serves the whole run: Run
 * skips separators and an optional begin ... end frame, and Assignment reads the target and ":=",
 * lets a TScriptEvaluator read the expression from the same lexer, then resolves the node through
 * TargetNode. Names inside expressions come back through Lookup, which asks the caller's finder.
 * RunReportScript makes sure every error it lets out names the program.
 */
#include "templates/script_runner.h"

#include <string>

#include "markup/node.h"
#include "templates/script_expression.h"
#include "templates/template_errors.h"

namespace qb {

namespace {

// The characters one run may assign in all (128 MB).
constexpr size_t kMaxScriptOutput = size_t(4) * kMaxScriptText;

// Statements a report script cannot hold.
constexpr UStringView kUnsupported[] = {u"if", u"then", u"else", u"while", u"do", u"for", u"to", u"downto",
    u"repeat", u"until", u"case", u"of", u"var", u"const", u"type", u"procedure", u"function", u"program",
    u"uses", u"with", u"try", u"except", u"finally", u"raise", u"begin", u"exit", u"break", u"continue",
    u"label", u"goto", u"inherited", u"unit"};

class TScriptRun {
public:
    // FLookup captures this, so the run must stay where it was built; RunReportScript keeps it on
    // its stack for the whole call.
    TScriptRun(UStringView ProgramName, UStringView Script, const TScriptObjectFinder& FindObject)
        : FProgram(ProgramName)
        , FLexer(Script)
        , FFindObject(FindObject)
        , FLookup([this](UStringView Name, TScriptValue& Value) { return Lookup(Name, Value); })
    {
    }

    void Run();

private:
    bool Lookup(UStringView Name, TScriptValue& Value);
    void Assignment();
    // The node named by the part of a dotted name before its last full stop.
    THtNode* TargetNode(UStringView Path, UStringView Whole);
    [[noreturn]] void Fail(UStringView Message) const;

    UString FProgram;
    TScriptLexer FLexer;
    const TScriptObjectFinder& FFindObject;
    TScriptLookup FLookup;
    size_t FWritten = 0;
};

void TScriptRun::Fail(UStringView Message) const
{
    throw EHtScriptError(u"Script " + FProgram + u", line " + FromASCII(std::to_string(FLexer.Current().Line))
        + u": " + UString(Message));
}

void TScriptRun::Run()
{
    if (FLexer.IsKeyword(u"begin"))
        FLexer.Next();
    // Assignment leaves the closing ';' unread; the first branch below consumes it, and runs of
    // ';' are skipped the same way.
    while (FLexer.Current().Kind != stkEnd) {
        if (FLexer.IsSymbol(u";")) {
            FLexer.Next();
            continue;
        }
        if (FLexer.IsKeyword(u"end")) {
            FLexer.Next();
            // "end.", "end;" and a bare "end" all close the script, and an "end" without a leading
            // "begin" is accepted too.
            if (FLexer.IsSymbol(u".") || FLexer.IsSymbol(u";"))
                FLexer.Next();
            if (FLexer.Current().Kind != stkEnd)
                Fail(u"text after the final 'end'");
            break;
        }
        Assignment();
    }
}

void TScriptRun::Assignment()
{
    const TScriptToken& token = FLexer.Current();
    if (token.Kind != stkName)
        Fail(u"unsupported statement starting with '" + token.Text
            + u"'; a report script holds only assignments (object.attribute := expression;)");
    // A leading "begin" was consumed by Run, so any later one lands here and is refused like the
    // other words; IsKeyword ignores case.
    for (UStringView word : kUnsupported)
        if (FLexer.IsKeyword(word))
            Fail(u"'" + token.Text
                + u"' is not supported; a report script holds only assignments (object.attribute := expression;)");
    UString target = token.Text;
    FLexer.Next();
    if (!FLexer.IsSymbol(u":="))
        Fail(u"unsupported statement '" + target + u"'; a report script holds only assignments (object.attribute := expression;)");
    // The last full stop splits the target: "Totals.rows.count" gives the node path "Totals.rows"
    // and the attribute "count".
    size_t dot = target.rfind(u'.');
    if (dot == UString::npos)
        Fail(u"'" + target + u"' is no attribute of an object; a report script assigns only to object.attribute");
    FLexer.Next();
    TScriptEvaluator evaluator(FLexer, FLookup);
    TScriptValue value = evaluator.Expression();
    // The evaluator stops at the first token that cannot continue the expression; it must be ';',
    // "end" or the end of the script, and Fail then reports that token's line.
    if (!FLexer.IsSymbol(u";") && !FLexer.IsKeyword(u"end") && FLexer.Current().Kind != stkEnd)
        Fail(u"expected ';' instead of '" + FLexer.Current().Text + u"'");
    // The node is resolved only after the expression, so an error in the expression is reported
    // before an unknown target.
    THtNode* node = TargetNode(UStringView(target).substr(0, dot), target);
    UString text = value.AsText();
    // What one run may write in all, however many statements write it.
    FWritten += text.size();
    // The sum is checked before SetAttribute, so the statement that crosses the limit writes
    // nothing.
    if (FWritten > kMaxScriptOutput)
        Fail(u"the script writes more than " + FromASCII(std::to_string(kMaxScriptOutput)) + u" characters in all");
    node->SetAttribute(UStringView(target).substr(dot + 1), text);
}

THtNode* TScriptRun::TargetNode(UStringView Path, UStringView Whole)
{
    // The first segment goes to the caller's finder and each further one is a child found by
    // NodebyName: for "Totals.rows" the finder gives Totals and NodebyName("rows") its child.
    size_t dot = Path.find(u'.');
    UStringView head = Path.substr(0, dot);
    TObject* object = FFindObject ? FFindObject(head) : nullptr;
    if (!object)
        Fail(u"unknown object '" + UString(head) + u"'");
    auto* node = dynamic_cast<THtNode*>(object);
    if (!node)
        Fail(u"'" + UString(head) + u"' has no attributes to assign ('" + UString(Whole) + u"')");
    while (dot != UStringView::npos) {
        Path.remove_prefix(dot + 1);
        dot = Path.find(u'.');
        THtNode* child = node->NodebyName(Path.substr(0, dot));
        if (!child)
            Fail(u"'" + UString(Whole) + u"' names no node");
        node = child;
    }
    return node;
}

bool TScriptRun::Lookup(UStringView Name, TScriptValue& Value)
{
    // Without a full stop the name is a whole object; with one, the rest after the first full stop
    // is read by ReadMember, so "context.year" reads "year" of the object "context".
    size_t dot = Name.find(u'.');
    TObject* object = FFindObject ? FFindObject(Name.substr(0, dot)) : nullptr;
    if (!object)
        return false;
    if (dot == UStringView::npos) {
        Value = TScriptValue::OfObject(object);
        return true;
    }
    return ReadMember(object, Name.substr(dot + 1), Value);
}

} // namespace

void RunReportScript(UStringView ProgramName, UStringView Script, const TScriptObjectFinder& FindObject)
{
    try {
        TScriptRun run(ProgramName, Script, FindObject);
        run.Run();
    } catch (const EHtScriptError& error) {
        // Errors of the lexer and of expressions name only the line.
        if (error.Message().starts_with(u"Script "))
            throw;
        throw EHtScriptError(u"Script " + UString(ProgramName) + u", " + error.Message());
    }
}

} // namespace qb
