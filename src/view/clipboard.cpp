/*
 * Wraps Qt's clipboard. The writers build a fresh QMimeData and hand it to QClipboard. The readers
 * go through Data(), which gives null when there is no clipboard or mime data, so every Has call
 * then returns false and every Get call returns empty. RTF and EMF are returned as raw bytes,
 * while MathML and the envelope are decoded from UTF-8.
 */
#include "view/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "graphics/qt/qt_convert.h"
#include "view/html_clipboard_format.h"

namespace qb {

namespace {

const QMimeData* Data()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

bool Has(const char* Mime)
{
    const QMimeData* data = Data();
    return data && data->hasFormat(QString::fromLatin1(Mime));
}

std::string Bytes(const char* Mime)
{
    const QMimeData* data = Data();
    if (!data)
        return {};
    QByteArray bytes = data->data(QString::fromLatin1(Mime));
    // The byte count is passed along, so bytes after an embedded zero are kept.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Adds a final CR LF only to text that already uses CR LF. "a\r\nb" becomes "a\r\nb\r\n", while
// "a\nb" and "a\r\n" stay as they are.
UString PlainText(UStringView Text)
{
    UString text(Text);
    if (text.find(u"\r\n") != UString::npos && !text.ends_with(u"\r\n"))
        text += u"\r\n";
    return text;
}

} // namespace

void THtClipboard::SetHTML(UStringView HTML, UStringView Text, UStringView SourceFile)
{
    auto data = std::make_unique<QMimeData>();
    if (!HTML.empty()) {
        data->setHtml(ToQString(HTML));
        std::string envelope = MakeHtmlClipboardEnvelope(HTML, SourceFile);
        data->setData(QString::fromLatin1(kHTMLFormatMime), QByteArray(envelope.data(), qsizetype(envelope.size())));
    }
    data->setText(ToQString(PlainText(Text)));
    // QClipboard takes ownership of the released mime data.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void THtClipboard::SetText(UStringView Text)
{
    QGuiApplication::clipboard()->setText(ToQString(PlainText(Text)));
}

UString THtClipboard::GetHTML()
{
    // The envelope wins over text/html and is returned whole, header and fragment markers
    // included, not only its fragment.
    if (Has(kHTMLFormatMime))
        return FromUTF8(Bytes(kHTMLFormatMime));
    const QMimeData* data = Data();
    return data && data->hasHtml() ? FromQString(data->html()) : UString();
}

bool THtClipboard::HasHTML()
{
    const QMimeData* data = Data();
    // Either format counts as HTML, matching the two sources GetHTML reads from.
    return data && (data->hasHtml() || data->hasFormat(QString::fromLatin1(kHTMLFormatMime)));
}

UString THtClipboard::GetText()
{
    const QMimeData* data = Data();
    return data && data->hasText() ? FromQString(data->text()) : UString();
}

bool THtClipboard::HasText()
{
    const QMimeData* data = Data();
    return data && data->hasText();
}

bool THtClipboard::HasImage()
{
    const QMimeData* data = Data();
    return data && data->hasImage();
}

QImage THtClipboard::GetBitmap()
{
    const QMimeData* data = Data();
    if (!data || !data->hasImage())
        return {};
    return qvariant_cast<QImage>(data->imageData());
}

bool THtClipboard::HasRTF() { return Has(kRTFMime); }
std::string THtClipboard::GetRTF() { return Bytes(kRTFMime); }
bool THtClipboard::HasMathML() { return Has(kMathMLMime); }
UString THtClipboard::GetMathML() { return FromUTF8(Bytes(kMathMLMime)); }
bool THtClipboard::HasEMF() { return Has(kEMFMime); }
std::string THtClipboard::GetEMF() { return Bytes(kEMFMime); }

} // namespace qb
