// THtClipboard over the process's clipboard (offscreen: it works inside
// the process): what SetHTML places, and the readers over mime data that
// other programs put there.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

#include "view/clipboard.h"
#include "view/html_clipboard_format.h"

namespace qb::test {
namespace {

TEST(HtClipboard, SetHTMLPlacesHtmlTheEnvelopeAndText)
{
    // The HTML, the plain text and the source address go on the clipboard together.
    THtClipboard::SetHTML(u"<b>\u00FCber</b>", u"\u00FCber", u"file:///tmp/a.html");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->html(), QString::fromUtf8("<b>\xC3\xBC" "ber</b>"));
    EXPECT_EQ(data->text(), QString::fromUtf8("\xC3\xBC" "ber"));
    // The envelope is stored under its own mime type and read back with the same parser as in the
    // envelope tests.
    QByteArray envelope = data->data(THtClipboard::kHTMLFormatMime);
    std::string fragment;
    ASSERT_TRUE(HtmlClipboardFragment(std::string_view(envelope.constData(), size_t(envelope.size())), fragment));
    EXPECT_EQ(fragment, "<b>\xC3\xBC" "ber</b>");
    EXPECT_TRUE(THtClipboard::HasHTML());
    EXPECT_TRUE(THtClipboard::HasText());
    EXPECT_FALSE(THtClipboard::HasImage());
    // While an envelope is present, GetHTML returns the whole envelope, headers and all, with the
    // fragment inside.
    EXPECT_TRUE(THtClipboard::GetHTML().starts_with(u"Version:0.9\r\n"));
    EXPECT_NE(THtClipboard::GetHTML().find(u"<b>\u00FCber</b>"), UString::npos);
    EXPECT_EQ(THtClipboard::GetText(), u"\u00FCber");
}

TEST(HtClipboard, TextWithLineBreaksEndsWithOne)
{
    // Text with line breaks gets a closing CRLF if it lacks one. Single-line text is placed as it
    // is.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"a\r\nb", u"a\r\nb\r\n"},
        {u"a\r\nb\r\n", u"a\r\nb\r\n"},
        {u"one line", u"one line"},
    };
    for (const auto& [text, placed] : cases) {
        // Passing empty HTML places text only.
        THtClipboard::SetHTML(u"", text);
        EXPECT_EQ(THtClipboard::GetText(), placed);
        // No HTML given, none placed.
        EXPECT_FALSE(THtClipboard::HasHTML());
    }
}

TEST(HtClipboard, ReadsWhatOtherProgramsPlace)
{
    // setMimeData takes ownership of the QMimeData, so it is created with new and never deleted
    // here.
    auto data = new QMimeData;
    data->setHtml("<i>from elsewhere</i>");
    data->setData(THtClipboard::kRTFMime, "{\\rtf1 x}");
    data->setData(THtClipboard::kMathMLMime, "<math><mi>x</mi></math>");
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
    // Without an envelope GetHTML gives the text/html data.
    EXPECT_TRUE(THtClipboard::HasHTML());
    // With no envelope, GetHTML falls back to the text/html data.
    EXPECT_EQ(THtClipboard::GetHTML(), u"<i>from elsewhere</i>");
    EXPECT_TRUE(THtClipboard::HasRTF());
    EXPECT_EQ(THtClipboard::GetRTF(), "{\\rtf1 x}");
    EXPECT_TRUE(THtClipboard::HasMathML());
    EXPECT_EQ(THtClipboard::GetMathML(), u"<math><mi>x</mi></math>");
    EXPECT_TRUE(THtClipboard::HasImage());
    EXPECT_EQ(THtClipboard::GetBitmap().size(), QSize(4, 3));
    EXPECT_FALSE(THtClipboard::HasEMF());
    // No text was set, so HasText is false and GetText is empty.
    EXPECT_FALSE(THtClipboard::HasText());
    EXPECT_EQ(THtClipboard::GetText(), u"");
}

} // namespace
} // namespace qb::test
