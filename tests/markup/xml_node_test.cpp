// Data nodes read from XML and files, their operations, and their XML output.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "markup/data_errors.h"
#include "markup/html_parser.h"
#include "markup/xml_node.h"

using namespace qb;

namespace {

// Turns UTF-16 output into bytes so it can be compared with the char literals below.
std::string Utf8(const UString& s)
{
    return ToUTF8(s);
}

// A file in the test's temporary folder, removed afterwards.
class TTempFile {
public:
    // The process id and the caller's name go into the path, so that cases in one test and test
    // processes running at once do not share a file.
    explicit TTempFile(const std::string& name)
        : Path((std::filesystem::temp_directory_path() / ("qb_xml_" + std::to_string(::getpid()) + "_" + name)).string())
    {
    }
    // Removes the file when the object goes out of scope; the result of the removal is ignored.
    ~TTempFile() { std::remove(Path.c_str()); }
    void Write(std::string_view bytes) const
    {
        // The stream is a temporary, so it is closed and flushed at the end of the statement,
        // before any read. Binary mode keeps line ends and high bytes as they are.
        std::ofstream(Path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::string Read() const
    {
        std::ifstream file(Path, std::ios::binary);
        // The extra brackets around the first iterator stop the line from being parsed as a
        // function declaration.
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    std::string Path;
};

TEST(XmlReaderTest, WhiteSpaceBetweenElementsIsContentUnlessPreserved)
{
    // Without xml:space, blanks between elements become the parent's own Content and no node: two
    // children, not three.
    THtXMLNode plain(u"<r><a/>  <a/></r>");
    EXPECT_EQ(plain.Tag(), u"r");
    ASSERT_EQ(plain.Count(), 2);
    EXPECT_EQ(plain.Content(), u"  ");
    EXPECT_EQ(plain.GetNode(0)->Tag(), u"a");
    EXPECT_EQ(plain.GetNode(1)->Tag(), u"a");

    // With preserve, the same blanks become a child with an empty tag, so the count is 3 and
    // Content is empty.
    THtXMLNode preserved(u"<r xml:space=\"preserve\"><a/>  <a/></r>");
    EXPECT_TRUE(preserved.PreserveSpace());
    EXPECT_EQ(preserved.Content(), u"");
    ASSERT_EQ(preserved.Count(), 3);
    EXPECT_TRUE(preserved.GetNode(1)->Tag().empty());
    EXPECT_EQ(preserved.GetNode(1)->Content(), u"  ");
}

TEST(XmlReaderTest, ReadsTextCommentsInstructionsAndCData)
{
    // The comment before the root and the element after it are not kept; the two processing
    // instructions before the root are.
    THtXMLNode node(u"<?xml version=\"1.0\"?><!-- lead --><?style href=\"a.css\"?>"
                    u"<Doc Kind=\"x\">first<b>&lt;bold&gt;</b>tail<!-- c --><![CDATA[<raw>]]><?pi data?></Doc>"
                    u"<after/>");
    ASSERT_NE(node.ProcessingInstructins(), nullptr);
    EXPECT_EQ(node.ProcessingInstructins()->size(), 2u);
    EXPECT_EQ(node.Tag(), u"Doc");
    EXPECT_EQ(node.GetAttribute(u"Kind"), u"x");
    EXPECT_EQ(node.GetAttribute(u"kind"), u"");
    // Only the text before the first child is the node's Content. Later text ("tail") becomes a
    // child of its own, which is why the count is 5: b, tail, comment, CDATA and pi.
    EXPECT_EQ(node.Content(), u"first");
    ASSERT_EQ(node.Count(), 5);
    EXPECT_EQ(node.GetNode(0)->Content(), u"<bold>");
    EXPECT_EQ(node.GetNode(1)->Content(), u"tail");
    EXPECT_EQ(node.GetNode(2)->TagType, htComment);
    EXPECT_EQ(node.GetNode(3)->TagType, htCData);
    EXPECT_EQ(node.GetNode(3)->Content(), u"<raw>");
    EXPECT_EQ(node.GetNode(4)->TagType, htDirective);
    // The value takes in every untagged child: text, the comment, CDATA and the instruction.
    EXPECT_EQ(node.GetValue(), u"firsttail c <raw>pi data");
    // Code writes each stored instruction followed by "\r\n", and the entities in b's text come
    // out escaped again.
    EXPECT_EQ(Utf8(node.Code()),
        "<?xml version=\"1.0\"?>\r\n<?style href=\"a.css\"?>\r\n"
        "<Doc Kind=\"x\">first<b>&lt;bold&gt;</b>tail<!-- c --><![CDATA[<raw>]]><?pi data?></Doc>");
}

TEST(XmlReaderTest, TagOrderErrorNamesBothTags)
{
    try {
        THtXMLNode node(u"<r><a></r>");
        FAIL();
    } catch (const EHtXML& e) {
        // rfind with start 0 only matches at the beginning, so this checks the message prefix; the
        // position after it is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Tag order error: /a expected, /r found at position ", 0), 0u)
            << e.what();
    }
}

TEST(XmlReaderTest, ParserErrorsComeThrough)
{
    // A name starting with a digit and an unquoted value are refused by the HTML parser, and its
    // exception passes through the XML reader unchanged.
    EXPECT_THROW(THtXMLNode(u"<r><1a/></r>"), EHtmlParserException);
    EXPECT_THROW(THtXMLNode(u"<r a=b/>"), EHtmlParserException);
}

TEST(XmlReaderTest, UnclosedElementsCloseAtTheEnd)
{
    // Missing end tags are added at the end of input; only a wrong end tag raises EHtXML.
    THtXMLNode node(u"<r><a>x");
    EXPECT_EQ(Utf8(node.Code()), "<r><a>x</a></r>");
}

TEST(XmlReaderTest, DeepNestingIsFlattenedAndStillChecked)
{
    std::string xml;
    for (int i = 0; i < 3000; ++i)
        xml += "<e>";
    xml += "x";
    for (int i = 0; i < 3000; ++i)
        xml += "</e>";
    THtXMLNode node(FromUTF8(xml));
    // Counted from 1 for the root and following the first child down: with 3000 levels of input,
    // the nesting stops between 1001 and 1025.
    int depth = 1;
    const THtNode* deepest = &node;
    while (deepest->Count() > 0) {
        deepest = deepest->GetNode(0);
        ++depth;
    }
    EXPECT_LE(depth, 1025);
    EXPECT_GT(depth, 1000);
    // The tags past the limit are still matched against their end tags.
    std::string bad = xml;
    // The outermost end tag is made wrong, so this only throws if tags below the depth limit are
    // still matched against their end tags.
    bad.replace(bad.rfind("</e>"), 4, "</f>");
    EXPECT_THROW(THtXMLNode(FromUTF8(bad)), EHtXML);
}

TEST(XmlReaderTest, ReadsNothingFromTextWithoutElement)
{
    // Text with no element gives an empty node instead of an error.
    THtXMLNode node(u"just text <!-- and a comment -->");
    EXPECT_TRUE(node.Tag().empty());
    EXPECT_EQ(node.Count(), 0);
}

struct TFileCase {
    const char* Name;
    std::string Bytes;
    // heDefault means the reader decides the encoding from the bytes; the other values say what to
    // decode as.
    THtmlEncoding Encoding;
    const char16_t* Title;
};

TEST(XmlFileTest, DecodesByMarkAndEncoding)
{
    // Splits each UTF-16 unit into two bytes in the chosen order: e.g. U+00E9 gives E9 00
    // little-endian and 00 E9 big-endian.
    auto utf16 = [](std::u16string_view text, bool bigEndian) {
        std::string bytes;
        for (char16_t c : text) {
            char lo = char(c & 0xFF), hi = char(c >> 8);
            bytes += bigEndian ? hi : lo;
            bytes += bigEndian ? lo : hi;
        }
        return bytes;
    };
    const std::u16string_view doc = u"<t>caf\u00e9 \u20ac</t>";
    // Every case must give the same title. The ANSI case shows byte E9 read as é and byte 80 as
    // the euro sign.
    const TFileCase cases[] = {
        {"utf8-bom", "\xEF\xBB\xBF<t>caf\xC3\xA9 \xE2\x82\xAC</t>", heDefault, u"caf\u00e9 \u20ac"},
        {"utf8-asked", "<t>caf\xC3\xA9 \xE2\x82\xAC</t>", heUTF8, u"caf\u00e9 \u20ac"},
        {"utf16le-bom", "\xFF\xFE" + utf16(doc, false), heDefault, u"caf\u00e9 \u20ac"},
        {"utf16be-bom", "\xFE\xFF" + utf16(doc, true), heDefault, u"caf\u00e9 \u20ac"},
        {"utf16-asked", utf16(doc, false), heUTF16, u"caf\u00e9 \u20ac"},
        {"ansi", "<t>caf\xE9 \x80</t>", heDefault, u"caf\u00e9 \u20ac"},
        // ANSI bytes whose declaration names UTF-8 are read as UTF-8 from there on.
        {"declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>caf\xC3\xA9 \xE2\x82\xAC</t>", heDefault,
            u"caf\u00e9 \u20ac"},
    };
    for (const TFileCase& c : cases) {
        TTempFile file(c.Name);
        file.Write(c.Bytes);
        std::unique_ptr<THtXMLNode> node = THtXMLNode::CreateFromFile(file.Path, c.Encoding);
        EXPECT_EQ(node->Tag(), u"t") << c.Name;
        EXPECT_EQ(node->Content(), c.Title) << c.Name;
    }
}

TEST(XmlFileTest, RefusesShortAndMissingFiles)
{
    TTempFile file("short");
    // Two bytes that do not form an XML file give EHtXML with the path in the message.
    file.Write("<a");
    try {
        THtXMLNode::CreateFromFile(file.Path);
        FAIL();
    } catch (const EHtXML& e) {
        EXPECT_EQ(std::string(e.what()), "Incorrect XML file " + file.Path);
    }
    // A missing file raises EHtXML as well.
    EXPECT_THROW(THtXMLNode::CreateFromFile(file.Path + ".missing"), EHtXML);
}

TEST(XmlFileTest, SavesAndReadsBack)
{
    // The JSON object becomes an "object" root: the string member becomes attribute t, and the
    // array member becomes an element l with one value child.
    std::unique_ptr<THtXMLNode> root = THtXMLNode::CreatefromJSON(u"{\"t\": \"caf\u00e9 \u20ac\", \"l\": [1]}");
    TTempFile utf8("utf8"), formatted("formatted"), ansi("ansi");
    root->SaveToFileUTF8(utf8.Path);
    root->SaveToFileUTF8Format(formatted.Path);
    root->SaveToFileANSI(ansi.Path);

    // The UTF-8 writers start with a byte order mark and a declaration. After it, the compact file
    // has "\n", and the formatted file has "\r\n" lines with two-blank indents.
    std::string header = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    EXPECT_EQ(utf8.Read(), header + "\n<object t=\"caf\xC3\xA9 \xE2\x82\xAC\"><l><value>1</value></l></object>");
    EXPECT_EQ(formatted.Read(), header + "\r\n<object t=\"caf\xC3\xA9 \xE2\x82\xAC\">\r\n  <l>\r\n    <value>1</value>\r\n  </l>\r\n</object>");
    // The ANSI file has no mark and no declaration, and é and € are single bytes.
    EXPECT_EQ(ansi.Read(), "<object t=\"caf\xE9 \x80\"><l><value>1</value></l></object>");
    // All three must read back with default detection, including the ANSI file, which has nothing
    // that names its encoding.
    for (const TTempFile* file : {&utf8, &formatted, &ansi}) {
        std::unique_ptr<THtXMLNode> back = THtXMLNode::CreateFromFile(file->Path);
        EXPECT_EQ(back->GetAttribute(u"t"), u"caf\u00e9 \u20ac") << file->Path;
        // NodebyName follows a slash-separated path of child tags.
        ASSERT_NE(back->NodebyName(u"l/value"), nullptr) << file->Path;
        EXPECT_EQ(back->NodebyName(u"l/value")->Content(), u"1");
    }
    // A file that cannot be created raises EHtXML.
    EXPECT_THROW(root->SaveToFileUTF8("/nonexistent-folder/x.xml"), EHtXML);
}

TEST(XmlWriterTest, WritesCompactAndIndented)
{
    THtXMLNode node(u"<r a=\"1&quot;\t\n\"><b>x &amp; y</b><c><d/></c><!--n--><e></e>tail</r>");
    // A tab and a line break in an attribute are written as character references, and an empty
    // element is written self-closed.
    EXPECT_EQ(Utf8(node.Code()), "<r a=\"1&quot;&#9;&#xA;\"><b>x &amp; y</b><c><d/></c><!--n--><e/>tail</r>");
    EXPECT_EQ(Utf8(node.FormattedCode()),
        "<r a=\"1&quot;&#9;&#xA;\">\r\n  <b>x &amp; y</b>\r\n  <c>\r\n    <d/>\r\n  </c><!--n-->\r\n  <e/>tail\r\n</r>");
    EXPECT_EQ(Utf8(node.InnerCode()), "<b>x &amp; y</b><c><d/></c><!--n--><e/>tail");
    EXPECT_EQ(node.UTF8Code(false), "<r a=\"1&quot;&#9;&#xA;\"><b>x &amp; y</b><c><d/></c><!--n--><e/>tail</r>");
    // Only the start of this form is checked: it begins with a line break before the root.
    EXPECT_EQ(node.UTF8FormattedCode(false).substr(0, 4), "\r\n<r");
    EXPECT_EQ(node.XML(), node.Code());
}

TEST(XmlNodeTest, ValueReadsAndWritesTheRightText)
{
    THtXMLNode node(u"<r>a<x/>b<y/>c</r>");
    // The value is the node's own text plus its untagged children's text; the tagged x and y do
    // not count.
    EXPECT_EQ(node.GetValue(), u"abc");
    node.SetValue(u"new");
    EXPECT_EQ(node.Content(), u"new"); // own content not empty: replaced
    EXPECT_EQ(node.GetValue(), u"newbc");

    THtXMLNode holder(u"<r><x/>b</r>");
    // When the node's own content is empty, SetValue writes into its first untagged child (here
    // index 1, after x) instead.
    holder.SetValue(u"into text");
    EXPECT_EQ(holder.Content(), u"");
    EXPECT_EQ(holder.GetNode(1)->Content(), u"into text");

    THtXMLNode empty;
    empty.SetValue(u"v");
    EXPECT_EQ(empty.Content(), u"v");
    // A node with no tag writes only its text.
    EXPECT_EQ(empty.Code(), u"v");
}

TEST(XmlNodeTest, BuildsAndEditsChildren)
{
    THtXMLNode root;
    root.SetTag(u"root");
    THtXMLNode* a = root.Add(u"a");
    EXPECT_EQ(a->TagType, htIdent);
    EXPECT_EQ(a->Parent(), &root);
    // GetCreateNode returns the existing "a" rather than adding a second one, which is why Count
    // stays at 2.
    root.GetCreateNode(u"a")->SetAttr(u"n", u"1");
    root.GetCreateNode(u"b")->SetValue(u"text");
    EXPECT_EQ(root.Count(), 2);
    EXPECT_EQ(root.SafeNodeValue(u"b"), u"text");
    EXPECT_EQ(root.SafeNodeValue(u"missing"), u"");
    EXPECT_EQ(root.NodebyAttr(u"n", u"1"), a);

    // CreateFromName sets the parent but does not add the node to it. The unique_ptr owns it until
    // InsertNode takes it.
    std::unique_ptr<THtXMLNode> loose = THtXMLNode::CreateFromName(u"c", u"v", &root);
    EXPECT_EQ(loose->Parent(), &root);
    EXPECT_EQ(root.Count(), 2);
    root.InsertNode(0, loose.release());
    EXPECT_EQ(Utf8(root.Code()), "<root><c>v</c><a n=\"1\"/><b>text</b></root>");

    // Extract detaches the child and clears its parent. AddNode then appends it at the end, and
    // Delete(0) removes "a".
    THtNode* taken = root.Extract(root.GetNode(0));
    EXPECT_EQ(taken->Parent(), nullptr);
    root.AddNode(taken);
    root.Delete(0);
    EXPECT_EQ(Utf8(root.Code()), "<root><b>text</b><c>v</c></root>");
    EXPECT_TRUE(root.HasChildNodes());

    // The message gives the index that was asked for; 2 is already out of range with two children.
    for (int index : {-1, 2, 7}) {
        try {
            root.GetNode(index);
            FAIL() << index;
        } catch (const EHtXML& e) {
            EXPECT_EQ(std::string(e.what()), "Node index " + std::to_string(index) + " out of range");
        }
    }
    THtXMLNode childless;
    // Node throws on a node without children.
    EXPECT_THROW(childless.Node(0), EHtXML);
}

TEST(XmlNodeTest, NamesNamespacesAndAttributes)
{
    THtXMLNode node(u"<s:doc B=\"2\" a=\"1\"><s:item s:X=\"x\"/><plain/></s:doc>");
    EXPECT_EQ(node.LocalName(), u"doc");
    EXPECT_EQ(node.Prefix(), u"s");
    EXPECT_EQ(node.GetNode(1)->LocalName(), u"plain");
    EXPECT_EQ(node.GetNode(1)->Prefix(), u"");
    // Only the children's tags lose their prefix: the root keeps s:doc and the attribute keeps
    // s:X.
    node.RemoveNamespaces();
    EXPECT_EQ(Utf8(node.Code()), "<s:doc B=\"2\" a=\"1\"><item s:X=\"x\"/><plain/></s:doc>");

    // Lower-cases this node's attribute names only; they come out in the order a, b.
    node.LowerAttributes();
    EXPECT_EQ(Utf8(node.Code()), "<s:doc a=\"1\" b=\"2\"><item s:X=\"x\"/><plain/></s:doc>");
    EXPECT_EQ(node.GetAttribute(u"b"), u"2");

    THtXMLNode other(u"<o z=\"9\"/>");
    // Copying replaces every attribute with the source's, but copying from a node without
    // attributes leaves z in place.
    node.CopyAttributesFrom(&other);
    EXPECT_EQ(Utf8(node.Attributes()->AsString()), "z=\"9\"");
    THtXMLNode bare(u"<o/>");
    node.CopyAttributesFrom(&bare);
    EXPECT_EQ(node.GetAttribute(u"z"), u"9");

    EXPECT_TRUE(THtXMLNode(u"<a>t</a>").IsTextElement());
    EXPECT_FALSE(THtXMLNode(u"<a/>").IsTextElement());
    // A comment child does not count as a text element.
    EXPECT_FALSE(THtXMLNode(u"<a><!--t--></a>").GetNode(0)->IsTextElement());
}

TEST(XmlNodeTest, SortsChildrenByAttribute)
{
    THtXMLNode node(u"<r><i k=\"b\"/><i k=\"B\"/><i k=\"a\"/></r>");
    // Ascending order puts "B" before "a" and "b", so upper case sorts first. Descending reverses
    // it, and the sibling links follow the new order.
    node.SortbyAttr(u"k", true);
    EXPECT_EQ(Utf8(node.InnerCode()), "<i k=\"B\"/><i k=\"a\"/><i k=\"b\"/>");
    node.SortbyAttr(u"k", false);
    EXPECT_EQ(Utf8(node.InnerCode()), "<i k=\"b\"/><i k=\"a\"/><i k=\"B\"/>");
    EXPECT_EQ(node.GetNode(0)->NextSibling(), node.GetNode(1));
}

TEST(XmlNodeTest, CloneAndAssignCopyEverything)
{
    THtXMLNode source(u"<?pi x?><r a=\"1\">text<b c=\"2\"><d>deep</d></b><!--note--><![CDATA[x<y]]>more</r>");
    // The clone is a deep copy with no parent and no processing instructions; its children point
    // to it, not to the source.
    std::unique_ptr<THtXMLNode> copy = source.Clone();
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->ProcessingInstructins(), nullptr);
    EXPECT_EQ(Utf8(copy->Code()), "<r a=\"1\">text<b c=\"2\"><d>deep</d></b><!--note--><![CDATA[x<y]]>more</r>");
    EXPECT_EQ(copy->GetNode(0)->Parent(), copy.get());
    EXPECT_NE(copy->GetNode(0), source.GetNode(0));

    THtXMLNode target(u"<old z=\"0\">own<gone/></old>");
    // Assign takes the tag, the attributes and the children from the source, but the target keeps
    // its own text "own" and loses its child gone.
    target.Assign(&source);
    EXPECT_EQ(Utf8(target.Code()), "<r a=\"1\">own<b c=\"2\"><d>deep</d></b><!--note--><![CDATA[x<y]]>more</r>");

    // Assigning a node's own descendant.
    THtXMLNode tree(u"<t><u k=\"v\"><w/></u></t>");
    // Assigning from the node's own child works, and the child's tree replaces the whole node.
    tree.Assign(tree.GetNode(0));
    EXPECT_EQ(Utf8(tree.Code()), "<u k=\"v\"><w/></u>");
}

TEST(XmlNodeTest, ProcessingInstructionAttributes)
{
    THtXMLNode node(u"<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?><?broken a=b?><r/>");
    EXPECT_EQ(node.GetPIAttribute(u"xml-stylesheet", u"href"), u"a.xsl");
    EXPECT_EQ(node.GetPIAttribute(u"xml-stylesheet", u"none"), u"");
    // An instruction that is not there, or an attribute that is not given, yields an empty string.
    EXPECT_EQ(node.GetPIAttribute(u"xml", u"href"), u"");
    EXPECT_EQ(node.GetPIAttribute(u"broken", u"a"), u""); // unreadable
    // The text starts with the instruction's name, followed by its attributes.
    node.AddProcessingInstruction(u"added k=\"v\"");
    EXPECT_EQ(node.GetPIAttribute(u"added", u"k"), u"v");
}

} // namespace
