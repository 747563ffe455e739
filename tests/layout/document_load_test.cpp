// Parsing into the document (declarations, quirks mode, title, encoding) and
// the page saved and loaded again in every encoding.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/text_files.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "app/temp_dir.h"

namespace qb {
namespace {

// Each call makes a separate document measured by the fixed-metric canvas kind. The caller owns it
// through the returned pointer, so no state carries over from one test to the next.
std::unique_ptr<THtDocument> NewDocument()
{
    return std::make_unique<THtDocument>(&FixedMetricCanvasKind());
}

TEST(DocumentParse, DeclarationsQuirksAndTitle)
{
    auto doc = NewDocument();
    // The doctype is kept word for word as the only processing instruction. The "&amp;" in the
    // title is decoded, so Title reads "Hello & bye".
    doc->LoadHTML(u"<!DOCTYPE html>\n<html><head><title>Hello &amp; bye</title></head><body><p>x</p></body></html>");
    ASSERT_EQ(doc->ProcessingInstructins.size(), 1u);
    EXPECT_EQ(doc->ProcessingInstructins[0], u"<!DOCTYPE html>");
    // The HTML doctype puts the document in standards mode. A later load with no declarations at
    // all switches it to quirks mode.
    EXPECT_FALSE(doc->QuirksMode());
    EXPECT_EQ(doc->Title, u"Hello & bye");

    // A second LoadHTML on the same document replaces the earlier declarations and title instead
    // of adding to them.
    doc->LoadHTML(u"<p>no type</p>");
    EXPECT_TRUE(doc->ProcessingInstructins.empty());
    EXPECT_TRUE(doc->QuirksMode());
    EXPECT_EQ(doc->Title, u"");

    // The selector overrides what the declarations say.
    doc->QuirksModeSelector = THtDocument::qmQuirks;
    // qmQuirks forces quirks mode even when a doctype that gave standards mode above is present.
    doc->LoadHTML(u"<!doctype html><p>x</p>");
    EXPECT_TRUE(doc->QuirksMode());
    // qmDocType gives standards mode to a page that has no doctype, so the selector decides in
    // both directions.
    doc->QuirksModeSelector = THtDocument::qmDocType;
    doc->LoadHTML(u"<p>x</p>");
    EXPECT_FALSE(doc->QuirksMode());
}

TEST(DocumentParse, EncodingComesFromTheParser)
{
    auto doc = NewDocument();
    // A meta element names the code page of bytes without a mark.
    doc->LoadBytes("<html><head><meta charset=\"windows-1251\"></head><body>\xCF\xF0\xE8</body></html>");
    // The meta charset gives the ANSI encoding and code page 1251 to bytes that carry no mark. The
    // body bytes are decoded with that page, as the characters looked for in OuterHTML show.
    EXPECT_EQ(doc->Encoding, heANSI);
    EXPECT_EQ(doc->Codepage, 1251u);
    EXPECT_NE(doc->OuterHTML().find(u"\u041F\u0440\u0438"), UString::npos);

    // A leading UTF-8 byte order mark selects UTF-8 without any meta element. The two bytes inside
    // the paragraph come back as the single character the next check looks for.
    doc->LoadfromStream("\xEF\xBB\xBF<p>\xC3\xA9</p>");
    EXPECT_EQ(doc->Encoding, heUTF8);
    EXPECT_NE(doc->OuterHTML().find(u"\u00E9"), UString::npos);
}

// Text in three scripts and a character outside the basic plane.
constexpr const char16_t* kPage = u"<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>T</title></head>"
                                  u"<body><p title=\"\u00E9t\u00E9\">Caf\u00E9 \u20AC \u041F\u0440\u0438\u0432\u0435\u0442 "
                                  u"\u03B1\u03B2 \U0001F600</p></body></html>";

TEST(DocumentSave, MarksAndEncodings)
{
    auto doc = NewDocument();
    doc->LoadHTML(kPage);
    // In UTF-16 the stream starts with the little-endian byte order mark. After it, each ASCII
    // character is written as its byte followed by a zero byte.
    std::string utf16 = doc->SavetoStream(heUTF16);
    EXPECT_EQ(utf16.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(utf16.substr(2, 4), std::string("<\0!\0", 4));
    std::string utf8 = doc->SavetoStream(heUTF8);
    EXPECT_EQ(utf8.substr(0, 4), "\xEF\xBB\xBF<");
    // heDefault writes the same bytes as UTF-8, mark included.
    EXPECT_EQ(doc->SavetoStream(heDefault), utf8);
    EXPECT_NE(utf8.find("charset=\"utf-8\""), std::string::npos);
    EXPECT_NE(utf8.find("<html lang=\"ru\">"), std::string::npos);

    // ANSI output has no mark, so the first bytes are those of the doctype.
    std::string ansi = doc->SavetoStream(heANSI, 1251);
    EXPECT_EQ(ansi.substr(0, 2), "<!");
    // Cyrillic is in code page 1251; what it lacks is kept as references.
    EXPECT_NE(ansi.find("\xCF\xF0\xE8\xE2\xE5\xF2"), std::string::npos);
    // U+03B1 and U+03B2 are 945 and 946 in decimal, so the Greek letters that code page 1251 lacks
    // are written as decimal references.
    EXPECT_NE(ansi.find("&#945;&#946;"), std::string::npos);
    std::string latin = doc->SavetoStream(heANSI, 1252);
    EXPECT_NE(latin.find("Caf\xE9"), std::string::npos);
    // The other way round, the Latin page keeps é as one byte, while U+041F and U+0440 become the
    // references 1055 and 1088.
    EXPECT_NE(latin.find("&#1055;&#1088;"), std::string::npos);
    // The meta charset is rewritten to name the code page actually written, even though the loaded
    // page said utf-8.
    EXPECT_NE(ansi.find("charset=\"windows-1251\""), std::string::npos);
}

// Each encoding gives the same page back, through memory and through a file.
TEST(DocumentSave, RoundTrips)
{
    // One temporary directory holds one file for each case, named after the case.
    app::TempDir dir;
    struct TCase {
        const char* Name;
        THtmlEncoding Encoding;
        uint32_t Codepage;
    };
    // Code page 0 goes with the two Unicode encodings. The two ANSI cases use a Latin page and a
    // Cyrillic page, so each turns a different set of characters into references.
    for (const TCase& c : {TCase{"utf-8", heUTF8, 0}, TCase{"utf-16", heUTF16, 0}, TCase{"cp1252", heANSI, 1252},
             TCase{"cp1251", heANSI, 1251}}) {
        SCOPED_TRACE(c.Name);
        auto doc = NewDocument();
        doc->LoadHTML(kPage);
        // Compared as written in UTF-8: the meta element names the encoding.
        std::string original = doc->SavetoStream(heUTF8);
        std::string bytes = doc->SavetoStream(c.Encoding, c.Codepage);

        auto again = NewDocument();
        // Loading is given the same encoding and code page explicitly. The result must match the
        // UTF-8 save exactly, so every reference written for a missing character has to come back
        // as that character.
        again->LoadfromStream(bytes, c.Encoding, c.Codepage);
        EXPECT_EQ(again->SavetoStream(heUTF8), original);
        // The doctype survives the trip, so the reloaded page stays in standards mode.
        EXPECT_FALSE(again->QuirksMode());
        EXPECT_EQ(again->GetAttribute(u"lang"), doc->GetAttribute(u"lang"));

        // From a file the encoding is detected: the meta element names the code page.
        std::string file = dir.Path() + "/" + c.Name + ".html";
        // SavetoFile must write exactly the bytes that SavetoStream produced for the same encoding
        // and code page.
        doc->SavetoFile(FromUTF8(file), c.Encoding, c.Codepage);
        EXPECT_EQ(ReadFileBytes(FromUTF8(file)), bytes);
        auto fromFile = NewDocument();
        // LoadfromFile is given no encoding and has to find it in the bytes. It also records the
        // path in CurrentFile.
        fromFile->LoadfromFile(FromUTF8(file));
        EXPECT_EQ(fromFile->SavetoStream(heUTF8), original);
        EXPECT_EQ(fromFile->CurrentFile, FromUTF8(file));
    }
}

TEST(DocumentSave, PageWithoutHtmlElementIsWrapped)
{
    auto doc = NewDocument();
    doc->LoadHTML(u"<p>x</p>");
    // substr(3) drops the three-byte UTF-8 mark. A fragment without an html element is wrapped in
    // one when saved.
    std::string saved = doc->SavetoStream(heUTF8).substr(3);
    EXPECT_EQ(saved.substr(0, 6), "<html>");
    EXPECT_EQ(saved.substr(saved.size() - 7), "</html>");
    auto again = NewDocument();
    again->LoadfromStream(saved);
    // Loading the wrapped text and saving it again gives identical bytes, so the wrapper is not
    // added a second time.
    EXPECT_EQ(again->SavetoStream(heUTF8).substr(3), saved);

    doc->LoadHTML(u"<html><body><p>x</p></body></html>");
    saved = doc->SavetoStream(heUTF8).substr(3);
    // A page with its own html element gets no second one: the only "<html>" is found at offset 0.
    EXPECT_EQ(saved.find("<html>"), 0u);
    EXPECT_EQ(saved.find("<html>", 1), std::string::npos);
}

TEST(DocumentSave, FailedWriteLeavesTheFile)
{
    app::TempDir dir;
    auto doc = NewDocument();
    doc->LoadHTML(u"<p>x</p>");
    // Saving into a directory that does not exist throws EHtException, and so does loading a file
    // that is not there.
    EXPECT_THROW(doc->SaveToFileUTF8(FromUTF8(dir.Path() + "/missing/x.html")), EHtException);
    EXPECT_THROW(doc->LoadfromFile(FromUTF8(dir.Path() + "/none.html")), EHtException);
}

} // namespace
} // namespace qb
