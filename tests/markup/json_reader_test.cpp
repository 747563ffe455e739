// Reading JSON into data nodes: the mapping, the errors, the limits.

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "markup/data_errors.h"
#include "markup/json_parser.h"
#include "markup/markup_errors.h"
#include "markup/xml_node.h"

using namespace qb;

namespace {

std::string Utf8(const UString& s)
{
    return ToUTF8(s);
}

std::unique_ptr<THtXMLNode> Read(const std::string& json)
{
    return THtXMLNode::CreatefromJSON(FromUTF8(json));
}

struct TMappingCase {
    const char* Json;
    const char* Code; // of the root
};

class JsonMappingTest : public ::testing::TestWithParam<TMappingCase> {};

TEST_P(JsonMappingTest, GivesTheTree)
{
    EXPECT_EQ(Utf8(Read(GetParam().Json)->Code()), GetParam().Code) << GetParam().Json;
    // Read from the UTF-8 bytes directly: the same tree.
    std::string_view bytes(GetParam().Json);
    EXPECT_EQ(Utf8(THtXMLNode::CreatefromJSON(bytes)->Code()), GetParam().Code) << GetParam().Json;
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonMappingTest,
    ::testing::Values(
        // Array items by kind: scalars as "value" with their text, containers as "object" / "array".
        TMappingCase{R"([1, "a", true, {"b": 2}, [3]])",
            "<array><value>1</value><value>a</value><value>true</value><object b=\"2\"/>"
            "<array><value>3</value></array></array>"},
        // A member holding an object is a child named after the member; nothing between the tags.
        TMappingCase{R"({"a": {"b": "x"}})", "<object><a b=\"x\"/></object>"},
        // Scalar members are attributes, sorted by name, case-sensitive.
        TMappingCase{R"({"title": "t", "Title": "T", "n": null, "f": false, "x": -1.5e3})",
            "<object Title=\"T\" f=\"false\" n=\"null\" title=\"t\" x=\"-1.5e3\"/>"},
        // A number keeps its text exactly.
        TMappingCase{R"([1.50, -0, 0.25E+2])", "<array><value>1.50</value><value>-0</value><value>0.25E+2</value></array>"},
        // Long runs of digits, ending at every kind of neighbour and at the end of the text.
        TMappingCase{"[-65.613616999999977,1234567890123456789012 ,9.99999999e-1234567]",
            "<array><value>-65.613616999999977</value><value>1234567890123456789012</value>"
            "<value>9.99999999e-1234567</value></array>"},
        TMappingCase{"1234567890123456", "1234567890123456"},
        // A later scalar member of the same name replaces the earlier one.
        TMappingCase{R"({"a": "1", "b": "2", "a": "3"})", "<object a=\"3\" b=\"2\"/>"},
        // Members of the same name holding containers all become children, in order.
        TMappingCase{R"({"r": {"i": "1"}, "s": "x", "r": [], "r": {"i": "2"}})",
            "<object s=\"x\"><r i=\"1\"/><r/><r i=\"2\"/></object>"},
        // An empty string is dropped while the node has no attribute yet, kept afterwards.
        TMappingCase{R"({"a": "", "b": "y"})", "<object b=\"y\"/>"},
        TMappingCase{R"({"b": "y", "a": ""})", "<object a=\"\" b=\"y\"/>"},
        // Bare names starting with a small letter or an underscore, and bare values.
        TMappingCase{R"({name: word, _x: "v"})", "<object _x=\"v\" name=\"word\"/>"},
        // Escapes, U+00E9 among them, and a surrogate pair written as two escapes.
        TMappingCase{R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u00C9", "\ud83d\ude00"])",
            "<array><value>a\"b\\c/d&#8;\f\n\r&#9;</value><value>éÉ</value><value>&#x01F600;</value></array>"},
        // Empty containers, and a nested empty array.
        // Text beyond ASCII, in names, values and bare words.
        TMappingCase{"{\"\xC3\xA9t\xC3\xA9\": \"\xE2\x82\xAC \\u20ac\", w: x\xC5\x81y, \"\xF0\x9F\x98\x80\": 1}",
            "<object w=\"x\xC5\x81y\" \xC3\xA9t\xC3\xA9=\"\xE2\x82\xAC \xE2\x82\xAC\" \xF0\x9F\x98\x80=\"1\"/>"},
        // Names XML cannot hold are written escaped: the output stays well-formed.
        TMappingCase{R"({"x=\"1\"/><evil a=\"": "v"})",
            "<object x_x003D__x0022_1_x0022__x002F__x003E__x003C_evil_x0020_a_x003D__x0022_=\"v\"/>"},
        TMappingCase{R"({"1st": {"a b": 1, "c.d-e": 2}})", "<object><_x0031_st a_x0020_b=\"1\" c.d-e=\"2\"/></object>"},
        TMappingCase{R"({"_x0041_": 1, "_xyz": 2})", "<object _x005F_x0041_=\"1\" _xyz=\"2\"/>"},
        TMappingCase{"{}", "<object/>"},
        TMappingCase{"[[]]", "<array><array/></array>"},
        // Blanks and line breaks around the value are fine.
        TMappingCase{" \r\n\t{\"a\":1} \r\n ", "<object a=\"1\"/>"},
        // A single scalar is a root without tag whose content is the text.
        TMappingCase{"42", "42"},
        TMappingCase{"\"a<b\"", "a&lt;b"}),
    [](const auto& info) { return qb::test::CaseName(info.index, std::string_view(info.param.Json)); });

struct TErrorCase {
    const char* Json;
    const char* Message;
};

class JsonErrorTest : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(JsonErrorTest, RaisesTheMessage)
{
    const TErrorCase& c = GetParam();
    try {
        Read(c.Json);
        FAIL() << "no error for " << c.Json;
    } catch (const EHtException& e) {
        EXPECT_STREQ(e.what(), c.Message) << c.Json;
    }
    try {
        THtXMLNode::CreatefromJSON(std::string_view(c.Json));
        FAIL() << "no error from the bytes of " << c.Json;
    } catch (const EHtException& e) {
        EXPECT_STREQ(e.what(), c.Message) << c.Json;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonErrorTest,
    ::testing::Values(
        TErrorCase{"", "JSON is empty"},
        TErrorCase{" \r\n\t ", "JSON is empty"},
        TErrorCase{R"({"a": 1,})", "Name/Value expected after comma"},
        TErrorCase{R"({"a": 1,)", "Name/Value expected after comma"},
        TErrorCase{"[1,]", "Incorrect JSON, token expected."},
        TErrorCase{"[1,", "Incorrect JSON, token expected."},
        TErrorCase{"[,1]", "Incorrect JSON, token expected."},
        TErrorCase{"[1 2]", "Incorrect JSON, token expected."},
        TErrorCase{"[1", "Incorrect JSON, token expected."},
        TErrorCase{"[", "Incorrect JSON, token expected."},
        TErrorCase{R"({"a" 1})", "Name expected"},
        TErrorCase{R"({"a")", "Name expected"},
        TErrorCase{R"({"a":})", "Value expected"},
        TErrorCase{R"({"a":)", "Value expected"},
        TErrorCase{R"({"a": Word})", "Value expected"},
        TErrorCase{R"({Name: 1})", "Incorrect JSON, token expected."},
        TErrorCase{R"({1: 1})", "Incorrect JSON, token expected."},
        TErrorCase{R"({"a": 1} [])", "JSON is not terminated properly"},
        TErrorCase{R"({"a": 1} x)", "JSON is not terminated properly"},
        TErrorCase{"1 2", "JSON is not terminated properly"},
        TErrorCase{"\"abc", "Unterminated string"},
        TErrorCase{"[\"ab\\", "Unterminated string"},
        TErrorCase{"[\"a\tb\"]", "Unescaped control symbol"},
        TErrorCase{"[\"a\nb\"]", "Unescaped control symbol"},
        TErrorCase{R"(["\u00e"])", "Incorrect unicode escape at line 0"},
        TErrorCase{"[\n\n\"\\x\"]", "Incorrect unicode escape at line 2"},
        TErrorCase{"[01]", "Incorrect number"},
        TErrorCase{"[.5]", "Incorrect number"},
        TErrorCase{"[-]", "Incorrect number"},
        TErrorCase{"[1.]", "Incorrect number"},
        TErrorCase{"[1e+]", "Incorrect number"},
        TErrorCase{"[12345678901234567.]", "Incorrect number"},
        TErrorCase{"[12345:7890123456]", "Incorrect JSON, token expected."},
        TErrorCase{"[0.1234567x9012345]", "Incorrect JSON, token expected."},
        // Words that are not values where a value must start.
        TErrorCase{"abc", "Incorrect JSON, token expected."},
        TErrorCase{"x}", "Incorrect JSON, token expected."},
        TErrorCase{"}", "Incorrect JSON, token expected."},
        TErrorCase{"{a: w\xC3\xA9}", "Incorrect JSON, token expected."},
        TErrorCase{"\xEF\xBB\xBF[]", "Incorrect JSON, token expected."}),
    [](const auto& info) { return qb::test::CaseName(info.index, std::string_view(info.param.Json)); });

TEST(JsonReaderTest, MalformedNumberIsAConversionError)
{
    EXPECT_THROW(Read("[01]"), EConvertError);
    EXPECT_THROW(Read("[1,]"), EHtJSONParserException);
}

// Nested arrays around one number.
std::string Nested(int depth)
{
    return std::string(size_t(depth), '[') + "1" + std::string(size_t(depth), ']');
}

TEST(JsonReaderTest, AcceptsNestingUpToItsLimit)
{
    std::unique_ptr<THtXMLNode> root = Read(Nested(1025));
    const THtNode* node = root.get();
    int depth = 1;
    while (node->Count() > 0 && node->GetNode(0)->Tag() == u"array") {
        node = node->GetNode(0);
        ++depth;
    }
    EXPECT_EQ(depth, 1025);
    EXPECT_EQ(node->GetNode(0)->Content(), u"1");
    try {
        Read(Nested(1026));
        FAIL();
    } catch (const EHtJSONParserException& e) {
        EXPECT_STREQ(e.what(), "JSON contains too many nested nodes");
    }
}

TEST(JsonReaderTest, DeepObjectsFailWithoutLeavingAnythingBehind)
{
    // Objects inside arrays inside objects, far past the limit and cut off:
    // the error comes out and the leak checker finds nothing.
    std::string json;
    for (int i = 0; i < 3000; ++i)
        json += "{\"k\": [";
    EXPECT_THROW(Read(json), EHtJSONParserException);
}

TEST(JsonReaderTest, FailedReadLeavesTheNodeAsItWas)
{
    THtXMLNode node;
    EXPECT_THROW(ReadJSONInto(node, u"{\"a\": 1, \"b\": {\"c\": [1, 2]}} junk"), EHtJSONParserException);
    EXPECT_TRUE(node.Tag().empty());
    EXPECT_EQ(node.Count(), 0);
    EXPECT_EQ(node.Attributes(), nullptr);
    EXPECT_EQ(node.Code(), u"");
}

TEST(JsonReaderTest, MarksArrayNodes)
{
    std::unique_ptr<THtXMLNode> root = Read(R"({"list": [{"a": 1}], "obj": {}})");
    EXPECT_FALSE(root->IsArray());
    EXPECT_TRUE(root->NodebyName(u"list")->IsArray());
    EXPECT_FALSE(root->NodebyName(u"list/object")->IsArray());
    EXPECT_FALSE(root->NodebyName(u"obj")->IsArray());
    EXPECT_TRUE(Read("[]")->IsArray());
}

TEST(JsonReaderTest, SharesNamesBetweenNodes)
{
    std::unique_ptr<THtXMLNode> root = Read(R"([{"item": {"id": "1"}}, {"item": {"id": "2"}}])");
    const THtNode* first = root->NodebyName(u"object/item");
    const THtNode* second = root->GetNode(1)->GetNode(0);
    EXPECT_TRUE(first->Tag().SameRecord(second->Tag()));
    EXPECT_TRUE(first->Attributes()->List[0].Name.SameRecord(second->Attributes()->List[0].Name));

    // From UTF-8 bytes, a name is found from its bytes when it has no escape:
    // spelled with an escape it is still the same name, whichever comes first.
    for (const char* json : {R"([{"qz1": {}}, {"q\u007a1": {}}])", R"([{"q\u007a2": {}}, {"qz2": {}}])"}) {
        std::unique_ptr<THtXMLNode> bytes = THtXMLNode::CreatefromJSON(std::string_view(json));
        const THtName& a = bytes->GetNode(0)->GetNode(0)->Tag();
        const THtName& b = bytes->GetNode(1)->GetNode(0)->Tag();
        EXPECT_EQ(a.View(), b.View()) << json;
        EXPECT_TRUE(a.SameRecord(b)) << json;
    }
}

TEST(JsonReaderTest, DemoFeedGivesTheArticleTree)
{
    std::ifstream file(QB_SOURCE_DIR "/src/app/resources/news_feed.json", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<THtXMLNode> root = Read(bytes);

    EXPECT_EQ(root->Tag(), u"object");
    EXPECT_EQ(root->GetAttribute(u"status"), u"ok");
    EXPECT_EQ(root->GetAttribute(u"totalResults"), u"9");
    ASSERT_EQ(root->Count(), 1);
    THtXMLNode* articles = root->GetNode(0);
    EXPECT_EQ(articles->Tag(), u"articles");
    ASSERT_EQ(articles->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        THtXMLNode* article = articles->GetNode(i);
        EXPECT_EQ(article->Tag(), u"object");
        for (UStringView name : {u"author", u"description", u"publishedAt", u"title", u"url", u"urlToImage"})
            EXPECT_TRUE(article->HasAttribute(name)) << i << " " << Utf8(UString(name));
        ASSERT_EQ(article->Count(), 1);
        THtXMLNode* source = article->GetNode(0);
        EXPECT_EQ(source->Tag(), u"source");
        EXPECT_TRUE(source->HasAttribute(u"id"));
        EXPECT_TRUE(source->HasAttribute(u"name"));
    }
    EXPECT_EQ(articles->GetNode(0)->GetAttribute(u"title"), u"Night ferry returns to the northern islands");
}

TEST(JsonTokenizerTest, ReadsTokensWithPositions)
{
    UString text = u"{\"a\" : [12.5e1, true, x_1, \"\\u0041\"]}";
    THtJSONTokenizer tk(text);
    struct TExpected {
        THtJSONTokenType Type;
        UStringView Name;
        int32_t Start, End;
    };
    const TExpected expected[] = {
        {jtObjectStart, u"{", 0, 1},
        {jtString, u"a", 1, 4},
        {jtColon, u":", 5, 6},
        {jtArrayStart, u"[", 7, 8},
        {jtNumber, u"12.5e1", 8, 14},
        {jtComma, u",", 14, 15},
        {jtValue, u"true", 16, 20},
        {jtComma, u",", 20, 21},
        {jtIdent, u"x_1", 22, 25},
        {jtComma, u",", 25, 26},
        {jtString, u"A", 27, 35},
        {jtArrayEnd, u"]", 35, 36},
        {jtObjectEnd, u"}", 36, 37},
    };
    for (const TExpected& e : expected) {
        ASSERT_TRUE(tk.NextNSToken());
        EXPECT_EQ(tk.Token.CType, e.Type);
        EXPECT_EQ(tk.Token.Name, e.Name);
        EXPECT_EQ(tk.Token.StartPos, e.Start);
        EXPECT_EQ(tk.Token.EndPos, e.End);
    }
    EXPECT_FALSE(tk.NextNSToken());
    EXPECT_TRUE(tk.Empty);
}

TEST(JsonTokenizerTest, NumbersHaveTheirValue)
{
    UString text = u"-12.5e1 0 3.25";
    THtJSONTokenizer tk(text);
    ASSERT_TRUE(tk.NextNSToken());
    EXPECT_DOUBLE_EQ(tk.Token.AsFloat(), -125.0);
    ASSERT_TRUE(tk.NextNSToken());
    EXPECT_DOUBLE_EQ(tk.Token.AsFloat(), 0.0);
    ASSERT_TRUE(tk.NextNSToken());
    EXPECT_DOUBLE_EQ(tk.Token.AsFloat(), 3.25);
}

TEST(JsonTokenizerTest, WordsFromCapitalsAndStrayCharactersAreUnknown)
{
    UString text = u"Abc / é";
    THtJSONTokenizer tk(text);
    ASSERT_TRUE(tk.NextNSToken());
    EXPECT_EQ(tk.Token.CType, jtUnknown);
    EXPECT_EQ(tk.Token.Name, u"Abc");
    ASSERT_TRUE(tk.NextNSToken());
    EXPECT_EQ(tk.Token.CType, jtUnknown);
    EXPECT_EQ(tk.Token.Name, u"/");
    ASSERT_TRUE(tk.NextNSToken());
    EXPECT_EQ(tk.Token.CType, jtUnknown);
}

TEST(JsonTokenizerTest, ReadsCommentsOnlyWhenAsked)
{
    UString text = u"/* note */ // line\n1";
    THtJSONTokenizer tk(text);
    tk.ReadComment();
    EXPECT_EQ(tk.Token.CType, jtComment);
    EXPECT_EQ(tk.Token.Name, u" note ");
    ASSERT_TRUE(tk.NextToken()); // the blank
    tk.ReadComment();
    EXPECT_EQ(tk.Token.Name, u" line");
    ASSERT_TRUE(tk.NextNSToken());
    EXPECT_EQ(tk.Token.CType, jtNumber);
    // A parse meets the comment as an unknown token.
    EXPECT_THROW(Read("/* c */ 1"), EHtJSONParserException);
}

} // namespace
