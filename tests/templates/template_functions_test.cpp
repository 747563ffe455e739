// The section functions: the built-in ten, the include folder's bounds, and
// functions registered by the program.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/exception.h"
#include "templates/template.h"
#include "templates/template_errors.h"
#include "templates/template_functions.h"

using namespace qb;

namespace {

// Renders Text with the given include folder and converts the result to UTF-8 so it can be
// compared with the narrow literals. An empty folder is taken as "no include folder is set", which
// the include section reports as an error.
std::string Render(UStringView Text, UStringView IncludeFolder = {})
{
    THtTemplate T(Text);
    T.IncludeFolder.assign(IncludeFolder);
    return ToUTF8(T.Render());
}

// One template and the UTF-8 text it must render to, so a failing case prints its own template.
struct TCase {
    const char16_t* Template;
    const char* Expected;
};

// In padleft the leading number is the width: "6 abc" gets three blanks, "2 abcd" is already wider
// and stays as it is, and "-3 x" gives the text alone. In eq the part after ":" is written only
// when both sides of "=" match, so "=:x" (two empty sides) writes "x" and a body without ":"
// writes nothing. A formatdate body that is not a date comes back unchanged.
const TCase kCases[] = {
    {u"{{#upper}}straße ça déjà ÿ ĳ αβγ ς ёж{{/upper}}", "STRAßE ÇA DÉJÀ Ÿ Ĳ ΑΒΓ Σ ЁЖ"},
    {u"{{#lower}}ÀÉÎ ΆΩ ЯЁ Ł ABC{{/lower}}", "àéî άω яё ł abc"},
    {u"{{#trim}} \r\n\t body \r\n{{/trim}}|", "body|"},
    {u"{{#charstorects}}a&😀{{/charstorects}}",
        "<div class=\"charrect\">a</div><div class=\"charrect\">&</div><div class=\"charrect\">😀</div>"},
    {u"[{{#padleft}}6 abc{{/padleft}}][{{#padleft}}2 abcd{{/padleft}}][{{#padleft}}-3 x{{/padleft}}]",
        "[   abc][abcd][x]"},
    // The blanks of the pattern are copied where they stand, also before the first digit.
    {u"{{#formatmoney}}1234567.891{{/formatmoney}}|{{#formatmoney}}x{{/formatmoney}}", " 1 234 567.89|   0"},
    {u"{{#formatmoney}}5000000000{{/formatmoney}}|{{#formatmoney}}-2.5e3{{/formatmoney}}", "5 000 000 000|-  2 500"},
    {u"{{#formatdate}}2018-05-29T10:20:30Z|dd.mm.yyyy hh:nn{{/formatdate}}", "29.05.2018 10:20"},
    {u"{{#formatdate}}29.05.2018 yyyy/mm/dd{{/formatdate}}", "2018/05/29"},
    {u"{{#formatdate}}not a date|dd.mm.yy{{/formatdate}}", "not a date|dd.mm.yy"},
    {u"[{{#eq}}a=a:same{{/eq}}][{{#eq}}a=b:same{{/eq}}][{{#eq}}a=a{{/eq}}][{{#eq}}aa{{/eq}}][{{#eq}}=:x{{/eq}}]",
        "[same][][][][x]"},
};

TEST(TemplateFunctionsTest, BuiltinFunctions)
{
    // Each failure also prints the template that produced it.
    for (const TCase& c : kCases)
        EXPECT_EQ(Render(c.Template), c.Expected) << ToUTF8(c.Template);
}

TEST(TemplateFunctionsTest, DateWritesTheCurrentYear)
{
    // The current year changes, so only its shape is checked: four digits and no earlier than
    // 2024.
    std::string year = Render(u"{{#date}}yyyy{{/date}}");
    ASSERT_EQ(year.size(), 4u);
    EXPECT_GE(std::stoi(year), 2024);
}

TEST(TemplateFunctionsTest, PadLeftNeedsACount)
{
    // A body that does not start with a number, or starts with a non-digit, is a conversion error.
    // A width of 2000000000 parses but is refused by the template itself, so that error is
    // EHtTemplate.
    EXPECT_THROW(Render(u"{{#padleft}}abc{{/padleft}}"), EConvertError);
    EXPECT_THROW(Render(u"{{#padleft}}x3 abc{{/padleft}}"), EConvertError);
    EXPECT_THROW(Render(u"{{#padleft}}2000000000 abc{{/padleft}}"), EHtTemplate);
}

// Has the shape a registered section function takes: the template and its already rendered body.
// The result is the body with "!" appended.
UString Shout(const THtTemplate&, UStringView Body)
{
    return UString(Body) + u"!";
}

TEST(TemplateFunctionsTest, RegisteredFunctionsServeTemplatesParsedLater)
{
    // Names ignore case throughout: the function is registered as "Shout", found as "SHOUT", used
    // as "shout" and removed as "shout".
    RegisterTemplateFunction(u"Shout", Shout);
    // The registry outlives this test, so the destructor removes the function at scope end, even
    // when Render throws. Later tests then don't see it.
    struct TRemove {
        ~TRemove() { UnregisterTemplateFunction(u"shout"); }
    } remove;
    EXPECT_EQ(FindTemplateFunction(u"SHOUT"), &Shout);
    EXPECT_EQ(Render(u"{{#shout}}hey{{/shout}}"), "hey!");
}

TEST(TemplateFunctionsTest, AnUnregisteredFunctionIsGone)
{
    // Registering under another name with the same callback shows that unregistering is by name.
    RegisterTemplateFunction(u"Whisper", Shout);
    UnregisterTemplateFunction(u"WHISPER");
    EXPECT_EQ(FindTemplateFunction(u"whisper"), nullptr);
    // Removing one name leaves the built-in functions registered.
    EXPECT_NE(FindTemplateFunction(u"upper"), nullptr) << "the others stay";
}

class IncludeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The seed and the test name make each test's folder its own, so runs with other seeds and
        // other tests never share one.
        Root = std::filesystem::temp_directory_path()
            / ("qb_include_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an earlier run that stopped early may have left behind.
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root / "templates" / "parts");
        // The single byte \xE9 is Latin-1; the include must convert it to UTF-8 and must not
        // expand the marker.
        Write(Root / "templates" / "parts" / "header.html", "<h1>caf\xE9 {{word}}</h1>");
        // secret.txt lies in Root, one level above the include folder, which is Root/templates.
        Write(Root / "secret.txt", "secret");
        // Five MiB, more than the include limit, as the "big.html" case expects.
        Write(Root / "templates" / "big.html", std::string(5 * 1024 * 1024, 'x'));
        // The link lies inside the folder but points at secret.txt outside it. The expected
        // "outside the include folder" error shows that the link's target is what gets checked.
        std::filesystem::create_symlink(Root / "secret.txt", Root / "templates" / "link.txt");
        Folder = FromUTF8((Root / "templates").string());
    }
    void TearDown() override { std::filesystem::remove_all(Root); }

    static void Write(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string Include(UStringView Name, UStringView IncludeFolder)
    {
        // Wraps Name in an include section; the folder decides where it is looked up.
        return Render(u"{{#include}}" + UString(Name) + u"{{/include}}", IncludeFolder);
    }

    std::filesystem::path Root;
    UString Folder;
};

TEST_F(IncludeTest, ReadsFilesBelowTheFolderAsTheyAre)
{
    // ANSI bytes; the markers inside are not expanded.
    EXPECT_EQ(Include(u"parts/header.html", Folder), "<h1>caf\xC3\xA9 {{word}}</h1>");
    // A leading "./" names the same file.
    EXPECT_EQ(Include(u"./parts/header.html", Folder), "<h1>caf\xC3\xA9 {{word}}</h1>");
}

TEST_F(IncludeTest, EverythingElseRaisesAnError)
{
    // A name that is absolute even though it points at a real file; it must be refused for being
    // absolute, not read.
    UString absolute = FromUTF8((Root / "secret.txt").string());
    const struct {
        UString Name;
        UString Folder;
        const char* Reason;
    } cases[] = {
        {u"parts/header.html", u"", "no include folder is set"},
        {u"../secret.txt", Folder, "\"..\" is not allowed"},
        {u"parts/../../secret.txt", Folder, "\"..\" is not allowed"},
        {u"parts\\..\\..\\secret.txt", Folder, "\"..\" is not allowed"},
        {absolute, Folder, "absolute names are not allowed"},
        {u"link.txt", Folder, "outside the include folder"},
        {u"big.html", Folder, "larger than the include limit"},
        {u"parts", Folder, "no such file"},
        {u"missing.html", Folder, "no such file"},
        {u"", Folder, "no file named"},
    };
    // Every case must throw EHtTemplate whose message starts with the quoted name and contains the
    // reason. The last check looks for "secret" followed by a quote: none of the quoted names end
    // that way, so only the file's leaked contents would match.
    for (const auto& c : cases) {
        try {
            std::string result = Include(c.Name, c.Folder);
            // ADD_FAILURE, unlike FAIL, lets the loop go on with the remaining cases.
            ADD_FAILURE() << ToUTF8(c.Name) << " rendered as " << result;
        } catch (const EHtTemplate& e) {
            std::string message = e.what();
            EXPECT_TRUE(message.starts_with("include \"")) << message;
            EXPECT_NE(message.find(c.Reason), std::string::npos) << ToUTF8(c.Name) << ": " << message;
            EXPECT_EQ(message.find("secret\""), std::string::npos);
        }
    }
}

} // namespace
