// The report document: rendering, report objects, adapters and parameters.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "markup/xml_node.h"
#include "templates/data_adapter.h"
#include "templates/default_style.h"
#include "templates/report_document.h"
#include "templates/template_errors.h"
#include "templates/xml_adapter.h"

using namespace qb;

namespace {

// Render builds a document from the template, lets the optional Prepare callback register
// variables or set context attributes before anything is expanded, and returns the rendered text
// as UTF-8 so expectations can be narrow string literals.
std::string Render(UStringView Template, const std::function<void(THtReportDocument&)>& Prepare = {})
{
    auto document = THtReportDocument::CreatefromString(Template);
    if (Prepare)
        Prepare(*document);
    return ToUTF8(document->Render());
}

// Each call returns a fresh tree, so every document owns its own copy; the tests rely on status
// "ok" and two articles, A with n 1 and then B with n 2.
std::unique_ptr<THtXMLNode> Feed()
{
    return THtXMLNode::CreatefromJSON(
        uR"({"status": "ok", "articles": [{"title": "A", "n": "1"}, {"title": "B", "n": "2"}]})");
}

TEST(ReportDocumentTest, MarkupWithoutMarkersComesBackReserialized)
{
    // Tag and attribute names come back lowercased, values quoted, the void hr element
    // self-closed, and the CRLF between elements kept as written.
    EXPECT_EQ(Render(u"<P CLASS=a>Hello <b>world</b></P>\r\n<hr>"), "<p class=\"a\">Hello <b>world</b></p>\r\n<hr/>");
    // Written out with the structure HTML gives it.
    EXPECT_EQ(Render(u"<ul><li>a<li>b</ul><p>x<p>y"), "<ul><li>a</li><li>b</li></ul><p>x</p><p>y</p>");
    // An empty template renders to an empty string rather than raising an error.
    EXPECT_EQ(Render(u""), "");
}

TEST(ReportDocumentTest, LeadingCommentsGoAndDeclarationsStayOnTheirLines)
{
    // The comment before the doctype is dropped, the CRLF after the doctype stays, and the section
    // over NEWS/articles/object repeats once per article, giving AB.
    EXPECT_EQ(Render(u"<!-- made by hand -->\r\n<!DOCTYPE html>\r\n<p>{{#NEWS/articles/object}}{{title}}{{/NEWS/articles/object}}</p>",
                  [](THtReportDocument& D) { D.RegisterVariable(u"NEWS", Feed()); }),
        "<!DOCTYPE html>\r\n<p>AB</p>");
    // Every comment before the declaration goes, a CRLF is put after the doctype although the
    // source had none, and a comment after the content is kept.
    EXPECT_EQ(Render(u"<!--a--><!--b--><!doctype html><p>x</p><!-- kept -->"), "<!doctype html>\r\n<p>x</p><!-- kept -->");
}

TEST(ReportDocumentTest, TheDemoShapeRendersEveryArticle)
{
    // The closing marker names NEWS/articles, not the full opening path, and both rows still
    // render; {{-index}} gives 1 for the first row and 2 for the second.
    std::string html = Render(u"{{#NEWS/articles/object}}<h4>{{title}}</h4> {{-index}}\r\n{{/NEWS/articles}}",
        [](THtReportDocument& D) { D.RegisterVariable(u"NEWS", Feed()); });
    EXPECT_EQ(html, "<h4>A</h4> 1\r\n<h4>B</h4> 2\r\n");
}

TEST(ReportDocumentTest, TheReportContextIsTheRootOfTheTemplate)
{
    // The variable is registered as news yet NEWS.articles reaches it, so variable names match
    // without regard to case; the triple-brace defaultstyle is written unescaped, and the section
    // adds nothing to the output.
    std::string html = Render(u"<style>{{{defaultstyle}}}</style>{{#NEWS.articles}}{{..status}}{{/NEWS.articles}}",
        [](THtReportDocument& D) { D.RegisterVariable(u"news", Feed()); });
    EXPECT_EQ(html, "<style>" + ToUTF8(ReportDefaultStyle()) + "</style>");

    // ProcessTemplate expands the markers of a given text without the rest of rendering, so its
    // result can be compared with the UString from ReportDefaultStyle directly.
    auto document = THtReportDocument::CreatefromString(u"{{{context.defaultstyle}}}|{{NEWS.status}}");
    document->RegisterVariable(u"NEWS", Feed());
    EXPECT_EQ(document->ProcessTemplate(document->Text()), ReportDefaultStyle() + u"|ok");
    // The report context is itself a node, and its tag is C.
    EXPECT_EQ(document->ReportContext()->Tag().View(), u"C");
}

// A data tree that counts how often trees of its kind are freed.
class TCountedTree : public THtXMLNode {
public:
    // The tree keeps a reference to the caller's counter, which must outlive every tree built with
    // it.
    explicit TCountedTree(int& Freed)
        : FFreed(Freed)
    {
    }
    // Each destruction adds one, so the counter tells how many of these trees the document
    // deleted.
    ~TCountedTree() override { ++FFreed; }

private:
    int& FFreed;
};

TEST(ReportDocumentTest, ALaterTreeReplacesTheVariableAndBothAreFreed)
{
    // The counter sits outside the inner block so it can still be read after the document, and the
    // trees it owns, are destroyed at the closing brace.
    int freed = 0;
    {
        auto document = THtReportDocument::CreatefromString(u"[{{#data}}{{x}}{{/data}}]");
        auto* first = new TCountedTree(freed);
        first->SetAttribute(u"x", u"first");
        auto* second = new TCountedTree(freed);
        second->SetAttribute(u"x", u"second");
        // The third argument hands the tree to the document; the three names differ only in case
        // and so all name one variable.
        document->RegisterVariable(u"Data", first, true);
        document->RegisterVariable(u"DATA", second, true);
        document->RegisterVariable(u"data", second, true); // owned once, freed once
        // Lookup ignores case as well, so dAtA finds the tree registered last.
        EXPECT_EQ(document->FindVariable(u"dAtA"), second);
        // Templates see the name as it was first registered.
        EXPECT_EQ(document->ProcessTemplate(u"[{{#Data}}{{x}}{{/Data}}]"), u"[second]");
        // While the document lives nothing is freed, not even the first tree that second replaced.
        EXPECT_EQ(freed, 0);
    }
    // Destroying the document frees first and second once each: two, not three, although second
    // was registered twice.
    EXPECT_EQ(freed, 2);
}

TEST(ReportDocumentTest, RenderingAgainGivesThePageAgain)
{
    // Rendering twice gives the same page, so a render leaves the template and the variables ready
    // for another.
    auto document = THtReportDocument::CreatefromString(u"<p>{{NEWS.status}}</p>");
    document->RegisterVariable(u"NEWS", Feed());
    EXPECT_EQ(document->Render(), u"<p>ok</p>");
    EXPECT_EQ(document->Render(), u"<p>ok</p>");
}

TEST(ReportDocumentTest, ReportObjectsAreComputedAndNeverWritten)
{
    // Each object's value is an expression over the report context and the variables, names
    // matched without regard to case: PRICE 21 times 2 gives 42, Seven's text 7 plus 1 gives 8,
    // and news.status plus '!' gives ok!. The report-objects element itself never reaches the
    // output.
    std::string html = Render(
        u"<report-objects>"
        u"<object name=\"total\" value=\"price * 2\"></object>"
        u"<object name=\"next\" value=\"seven + 1\"></object>"
        u"<object name=\"label\" value=\"'<b>{{NEWS.status}}</b>'\"></object>"
        u"<object name=\"echo\" value=\"evil\"></object>"
        u"<object name=\"state\" value=\"news.status + '!'\"></object>"
        u"</report-objects>"
        u"<p>{{total}} {{next}} {{{label}}} {{{echo}}} {{state}}</p>",
        [](THtReportDocument& D) {
            D.RegisterVariable(u"NEWS", Feed());
            // The tree's text 7 is what the expression seven + 1 reads as a number.
            D.RegisterVariable(u"Seven", std::make_unique<THtXMLNode>(u"<n>7</n>"));
            // Set as PRICE but read as price in the expression.
            D.ReportContext()->SetAttribute(u"PRICE", u"21");
            // This attribute holds marker text as data, so echo's result is written literally
            // instead of being expanded again.
            D.ReportContext()->SetAttribute(u"evil", u"{{NEWS.status}}");
        });
    // The marker of the expression's own text is expanded; the one that
    // came from data is not.
    EXPECT_EQ(html, "<p>42 8 <b>ok</b> {{NEWS.status}} ok!</p>");
}

TEST(ReportDocumentTest, RequiredParametersStopTheReportUnlessSilent)
{
    // requires names markers that must have values in the report context; year is unset here, so
    // rendering throws with the default message that quotes the requires text.
    const UString objects = u"<object name=\"a\" requires=\"{{year}}\"></object>";
    try {
        Render(u"<report-objects>" + objects + u"</report-objects>x");
        FAIL() << "no error";
    } catch (const EHtReportException& error) {
        EXPECT_EQ(error.Message(), u"Report requires {{year}} parameters");
    }
    try {
        // requires-message replaces the default message, spaces around the requires text are
        // ignored, and the object needs no name.
        Render(u"<report-objects><object requires=\" {{year}} \" requires-message=\"Pick a year\"></object></report-objects>");
        FAIL() << "no error";
    } catch (const EHtReportException& error) {
        EXPECT_EQ(error.Message(), u"Pick a year");
    }
    // silent on the report-objects element drops the error, and the page renders as if the
    // requirement were met.
    EXPECT_EQ(Render(u"<report-objects silent=\"true\">" + objects + u"</report-objects>x"), "x");
    // silent on a single object covers only that object; b after it is still computed, giving 1.
    EXPECT_EQ(Render(u"<report-objects><object silent=\"true\" name=\"a\" requires=\"{{year}}\"></object>"
                     u"<object name=\"b\" value=\"1\"></object></report-objects>{{b}}"),
        "1");
    // With year set in the report context the requirement holds and no error is raised.
    EXPECT_EQ(Render(u"<report-objects>" + objects + u"</report-objects>x",
                  [](THtReportDocument& D) { D.ReportContext()->SetAttribute(u"year", u"2018"); }),
        "x");
}

TEST(ReportDocumentTest, ScriptsAssignToTheReportsObjects)
{
    // The script assigns attributes: Totals names the object that holds the script and context the
    // report context, so {{Totals.count}} reads 3 and {{title}} finds Sales ok on the context.
    std::string html = Render(
        u"<report-objects><object name=\"Totals\"><script>\n"
        u"  Totals.count := 1 + 2;\n"
        u"  context.title := 'Sales ' + NEWS.status;\n"
        u"</script></object></report-objects>{{Totals.count}} {{title}}",
        [](THtReportDocument& D) {
            // The document's name is the first part of the script's name in error messages, as
            // Sales.Totals below.
            D.SetName(u"Sales");
            D.RegisterVariable(u"NEWS", Feed());
        });
    EXPECT_EQ(html, "3 Sales ok");

    // Any statement other than an assignment, such as if, stops rendering with EHtScriptError
    // naming the script and its line.
    try {
        Render(u"<report-objects><object name=\"Totals\"><script>if 1 = 1 then Totals.a := 1;</script>"
               u"</object></report-objects>",
            [](THtReportDocument& D) { D.SetName(u"Sales"); });
        FAIL() << "no error";
    } catch (const EHtScriptError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Script Sales.Totals, line 1: 'if' is not supported"))
            << error.what();
    }
}

TEST(ReportDocumentTest, ReportElementsLeaveANoteInsteadOfTheirMarkup)
{
    // Elements such as chart and barcode are replaced, content and all, by a comment naming the
    // lowercased tag, and the text around them stays.
    EXPECT_EQ(Render(u"<p>a<chart type=\"pie\"><x>inner</x></chart>b<Barcode/></p>"),
        "<p>a<!-- report element \"chart\" is not available -->b"
        "<!-- report element \"barcode\" is not available --></p>");
    // Data packets are written as their tables.
    EXPECT_EQ(Render(u"<p>a<DataPacket><metadata header=\"false\"/><rowdata><r/></rowdata></DataPacket>b</p>"),
        "<p>a<table><thead></thead>\r\n<tbody><tr></tr>\r</tbody>\r\n<tfoot></tfoot></table>b</p>");
}

TEST(ReportDocumentTest, ParametersAreExpandedIntoTheReportContext)
{
    // The page is expanded before the parameters are applied: their
    // templates write the markers that stay for them with "%".
    auto document = THtReportDocument::CreatefromString(
        u"<report-params><param name=\"year\" template=\"Year {{%value}}\"></param>"
        u"<param name=\"month\" template=\"{{%value}}\"></param></report-params>");
    // month starts as old, to show that the parameters overwrite what the context held.
    document->ReportContext()->SetAttribute(u"month", u"old");
    document->Render();
    // Entries are name=value pairs; YEAR finds the declared year parameter although the case
    // differs.
    const UString list[] = {u"other=1", u"YEAR=<2018>"};
    document->ApplyParameters(list);
    THtXMLNode* context = document->ReportContext();
    // The template receives the value with its markup escaped, while year_value keeps the raw text
    // <2018>.
    EXPECT_EQ(context->GetAttribute(u"year"), u"Year &lt;2018&gt;");
    EXPECT_EQ(context->GetAttribute(u"year_value"), u"<2018>");
    // No entry names month, so its attribute is emptied even though it held old, and no
    // month_value is written.
    EXPECT_EQ(context->GetAttribute(u"month"), u"");
    EXPECT_FALSE(context->HasAttribute(u"month_value"));
}

TEST(XMLAdapterTest, PathsSelectCopiesFromTheReportsTrees)
{
    THtReportDocument document;
    document.RegisterVariable(u"NEWS", Feed());
    // The adapter for the JSON type works over the document's own trees and keeps attribute case;
    // an unknown type name gives nullptr.
    THtSQLAdapter* adapter = document.GetAdapter(u"JSON");
    ASSERT_NE(dynamic_cast<THtXMLAdapter*>(adapter), nullptr);
    EXPECT_TRUE(adapter->PreserveAttributeCase());
    EXPECT_EQ(document.GetAdapter(u"nothing"), nullptr);

    THtAdapterParams params;
    params.Current = document.ReportContext();
    // The path context selects the report context: the packet holds one row under ROWDATA that is
    // a copy, a different node with the same markup, and a METADATA node beside it.
    auto packet = adapter->GetXML(u"context", params);
    ASSERT_TRUE(packet);
    THtXMLNode* rows = packet->NodebyName(u"ROWDATA");
    ASSERT_EQ(rows->Count(), 1);
    EXPECT_NE(rows->GetNode(0), document.ReportContext());
    EXPECT_EQ(rows->GetNode(0)->Code(), document.ReportContext()->Code());
    EXPECT_NE(packet->NodebyName(u"METADATA"), nullptr);

    // Paths begin with a variable name matched without regard to case; the predicate keeps only
    // the article with n 2, copied with an empty METADATA.
    packet = adapter->GetXML(u"news/articles/object[@n>1]", params);
    EXPECT_EQ(packet->Code(),
        u"<DATAPACKET><METADATA/><ROWDATA><object n=\"2\" title=\"B\"/></ROWDATA></DATAPACKET>");
    THtNode* article = document.FindVariable(u"NEWS")->NodebyName(u"articles/object");
    // current selects the node given as params.Current, here the first article.
    params.Current = article;
    packet = adapter->GetXML(u"current", params);
    EXPECT_EQ(packet->NodebyName(u"ROWDATA")->GetNode(0)->Code(), u"<object n=\"1\" title=\"A\"/>");
    // A path that matches nothing yields nullptr rather than an empty packet.
    EXPECT_EQ(adapter->GetXML(u"missing/x", params), nullptr);
}

TEST(XMLAdapterTest, ReportObjectsLoadPacketsThroughIt)
{
    // Objects of type xml and of type json both load through this adapter: ctx over the context
    // has one row, so index gives 1, and late holds only B, whose title the dotted marker reads
    // from its first row.
    std::string html = Render(
        u"<report-objects><object name=\"ctx\" type=\"xml\" sql=\"context\"></object>"
        u"<object name=\"late\" type=\"json\" sql=\"NEWS/articles/object[@n>1]\"></object></report-objects>"
        u"{{#ctx}}[{{-index}}]{{/ctx}}{{late.title}}",
        [](THtReportDocument& D) { D.RegisterVariable(u"NEWS", Feed()); });
    EXPECT_EQ(html, "[1]B");
}

TEST(XMLAdapterTest, MarkersInPathsBecomeQuotedLiterals)
{
    // A value is one literal: it can pick by value, never add path syntax.
    struct Case {
        // The path holds the marker that the value is put into.
        const char16_t* path;
        // The value given to wanted in the report context.
        const char16_t* value;
        // The expected page, the n of the picked row in brackets.
        const char* rendered;
    } cases[] = {
        {u"NEWS/articles/object[@title={{wanted}}]", u"B", "[2]"},
        {u"NEWS/articles/object[@title={{{wanted}}}]", u"A", "[1]"},
        {u"NEWS/articles/object[@title={{wanted}}]", u"x\" or @n>0 or @n=\"", "[]"},
        {u"NEWS/articles/object[@title={{wanted}}]", u"A] | NEWS/articles/object[@n", "[]"},
        {u"NEWS/{{wanted}}", u"articles", "[]"},
    };
    // The value B picks row 2 and A picks row 1 even through triple braces; a value with quotes
    // and or-clauses, or with a bracket and a pipe, stays one title literal that no article has,
    // so the page shows []; and a marker used as a path step gives a literal, not the step
    // articles.
    for (const Case& c : cases) {
        std::string html = Render(u"<report-objects><object name=\"pick\" type=\"xml\" sql=\"" + UString(c.path)
                + u"\"></object></report-objects>[{{pick.n}}]",
            [&](THtReportDocument& D) {
                D.RegisterVariable(u"NEWS", Feed());
                D.ReportContext()->SetAttribute(u"wanted", c.value);
            });
        EXPECT_EQ(html, c.rendered) << ToUTF8(c.path) << " with " << ToUTF8(c.value);
    }
    // An unclosed marker in the path stops the report with EHtReportException.
    EXPECT_THROW(Render(u"<report-objects><object name=\"x\" type=\"xml\" sql=\"NEWS/{{part\"></object>"
                        u"</report-objects>"),
        EHtReportException);
    // A value holding both quote kinds cannot be written as a single literal, so the report stops
    // instead of loading.
    EXPECT_THROW(Render(u"<report-objects><object name=\"x\" type=\"xml\" sql=\"NEWS/x[@a={{v}}]\"></object>"
                        u"</report-objects>",
                     [](THtReportDocument& D) { D.ReportContext()->SetAttribute(u"v", u"both \" and '"); }),
        EHtReportException);
}

// An adapter that records what it receives and answers with fixed rows.
class TFakeAdapter : public THtSQLAdapter {
public:
    // Create is the factory registered under the type name fake; it hands back a new adapter on
    // each call.
    static THtSQLAdapter* Create() { return new TFakeAdapter(); }

    // Each call records the statement and its parameter list, then answers with a new tree parsed
    // from Answer.
    std::unique_ptr<THtXMLNode> GetXML(UStringView SQL, const THtAdapterParams& Params) override
    {
        Statements.emplace_back(SQL);
        LastParams = Params.Values;
        return std::make_unique<THtXMLNode>(Answer);
    }

    // The records are static, shared by every instance the report creates, and reset in SetUp for
    // each test.
    static inline std::vector<UString> Statements;
    static inline std::vector<THtAdapterParam> LastParams;
    static inline UString Answer;
};

class SQLObjectTest : public testing::Test {
protected:
    // Unregistering after each test keeps the fake type from reaching tests that do not expect it.
    void TearDown() override { UnregisterAdapterClass(u"fake"); }
    void SetUp() override
    {
        RegisterAdapterClass(u"fake", &TFakeAdapter::Create);
        TFakeAdapter::Statements.clear();
        TFakeAdapter::LastParams.clear();
        // The default answer has two rows, v 1 with w x and then v 2.
        TFakeAdapter::Answer = u"<DATAPACKET><ROWDATA><ROW v=\"1\" w=\"x\"/><ROW v=\"2\"/></ROWDATA></DATAPACKET>";
    }
};

TEST_F(SQLObjectTest, ValuesTravelOnlyAsNamedParameters)
{
    // {{name}} turns into the named parameter :name, and :ID and :id both resolve from the
    // context's id, so the values reach the adapter only in the parameter list; the page reads the
    // first row's w and then each row's v, giving x12.
    std::string html = Render(
        u"<report-objects><object name=\"rows\" type=\"fake\" "
        u"sql=\"select * from t where id = :ID and name = {{name}} or id=:id\"></object></report-objects>"
        u"{{rows.w}}{{#rows}}{{v}}{{/rows}}",
        [](THtReportDocument& D) {
            D.ReportContext()->SetAttribute(u"id", u"1; drop table t");
            D.ReportContext()->SetAttribute(u"NAME", u"x' or '1'='1");
        });
    EXPECT_EQ(html, "x12");
    ASSERT_EQ(TFakeAdapter::Statements.size(), 1u);
    EXPECT_EQ(TFakeAdapter::Statements[0], u"select * from t where id = :ID and name = :name or id=:id");
    // Two entries, not three: :ID and :id share the one entry named id, listed before name.
    ASSERT_EQ(TFakeAdapter::LastParams.size(), 2u);
    EXPECT_EQ(TFakeAdapter::LastParams[0].Name, u"id");
    EXPECT_EQ(TFakeAdapter::LastParams[0].Value, u"1; drop table t");
    EXPECT_EQ(TFakeAdapter::LastParams[1].Name, u"name");
    EXPECT_EQ(TFakeAdapter::LastParams[1].Value, u"x' or '1'='1");
}

TEST_F(SQLObjectTest, StatementsTakeNoExpandedMarkersAndNeedAnAdapter)
{
    // A dotted marker, a section marker and an unclosed marker are each refused in a statement
    // before any adapter call.
    const char16_t* bad[] = {u"select {{a.b}}", u"select {{#x}}", u"select {{x"};
    for (const char16_t* statement : bad) {
        UString text = u"<report-objects><object name=\"r\" type=\"fake\" sql=\"" + UString(statement)
            + u"\"></object></report-objects>";
        EXPECT_THROW(Render(text), EHtReportException) << ToUTF8(statement);
    }
    try {
        // A type with no registered adapter stops the report with a message naming the type.
        Render(u"<report-objects><object name=\"r\" type=\"oracle\" sql=\"select 1\"></object></report-objects>");
        FAIL() << "no error";
    } catch (const EHtReportException& error) {
        EXPECT_EQ(error.Message(), u"No SQL adapter found for type oracle");
    }
    // None of the refused statements reached the adapter.
    EXPECT_TRUE(TFakeAdapter::Statements.empty());
}

TEST_F(SQLObjectTest, ARowHoldingOneXMLFieldIsThatDocument)
{
    // A single row holding an ID and an XML field stands for the document parsed from that field,
    // so d.a reads 5 from the escaped markup.
    TFakeAdapter::Answer = u"<DATAPACKET><ROWDATA><ROW ID=\"1\" XML=\"&lt;doc a=&quot;5&quot;/&gt;\"/></ROWDATA></DATAPACKET>";
    EXPECT_EQ(Render(u"<report-objects><object name=\"d\" type=\"fake\" sql=\"x\"></object></report-objects>{{d.a}}"),
        "5");
    // With no rows the section writes nothing and the page is [].
    TFakeAdapter::Answer = u"<DATAPACKET><ROWDATA/></DATAPACKET>";
    EXPECT_EQ(Render(u"<report-objects><object name=\"d\" type=\"fake\" sql=\"x\"></object></report-objects>"
                     u"[{{#d}}rows{{/d}}]"),
        "[]");
}

TEST_F(SQLObjectTest, SectionsLoadTheirDataWithTheCurrentNodesValues)
{
    // The loader reads the report objects of the page parsed last: a second
    // report-objects element stays in the page and serves the next rendering.
    auto document = THtReportDocument::CreatefromString(
        u"<report-objects></report-objects>"
        u"<report-objects><object name=\"rows\" type=\"fake\" sql=\"select v from t where n = :n\"></object>"
        u"</report-objects>"
        u"{{#NEWS.articles}}{{#rows(n)}}{{v}}{{/rows(n)}};{{/NEWS.articles}}");
    document->RegisterVariable(u"NEWS", Feed());
    // The first render reads the report objects of the first, empty element, so rows is unknown,
    // no statement runs and each article adds only ;.
    EXPECT_TRUE(ToUTF8(document->Render()).ends_with(";;"));
    EXPECT_TRUE(TFakeAdapter::Statements.empty());
    // The second render runs the statement once for each article with n taken from that article;
    // the fake answer is the same each time, so both give 12, and the last call carried the second
    // article's n, 2.
    EXPECT_TRUE(ToUTF8(document->Render()).ends_with("12;12;"));
    ASSERT_EQ(TFakeAdapter::Statements.size(), 2u);
    EXPECT_EQ(TFakeAdapter::Statements[1], u"select v from t where n = :n");
    ASSERT_EQ(TFakeAdapter::LastParams.size(), 1u);
    EXPECT_EQ(TFakeAdapter::LastParams[0].Value, u"2");
}

} // namespace
