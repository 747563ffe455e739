#pragma once

// THtClipboard: the system clipboard (Qt's) as the panel writes and reads
// it. SetHTML places the HTML as "text/html", the same HTML in the "HTML
// Format" envelope (html_clipboard_format.h) for Windows programs, and the
// plain text. The readers look at whatever mime data is there. Everything
// needs a QGuiApplication and runs on the GUI thread.

#include <QImage>
#include <string>

#include "core/ustring.h"

namespace qb {

class THtClipboard {
public:
    // The mime type of the envelope: what Qt maps to the Windows clipboard
    // format "HTML Format".
    static constexpr const char* kHTMLFormatMime = "application/x-qt-windows-mime;value=\"HTML Format\"";
    static constexpr const char* kRTFMime = "text/rtf";
    static constexpr const char* kMathMLMime = "application/mathml+xml";
    static constexpr const char* kEMFMime = "image/x-emf";

    // Replaces the clipboard's contents: HTML (when given) as text/html and
    // in the envelope with SourceFile as its address, and Text as plain
    // text (with a final CR LF added when it holds a CR LF but does not end
    // with one).
    static void SetHTML(UStringView HTML, UStringView Text, UStringView SourceFile = {});
    static void SetText(UStringView Text);

    // The envelope decoded from UTF-8 (header included) when there is one,
    // else the text/html data; empty when neither is there.
    static UString GetHTML();
    static bool HasHTML();
    static UString GetText();
    static bool HasText();
    static bool HasImage();
    static QImage GetBitmap();
    static bool HasRTF();
    static std::string GetRTF();
    static bool HasMathML();
    static UString GetMathML();
    static bool HasEMF();
    static std::string GetEMF();
};

} // namespace qb
