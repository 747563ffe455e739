// The page's own fonts: @font-face rules registered with the document's
// font collection.

#include "core/bytes.h"
#include "css/css_parser.h"
#include "layout/document.h"

namespace qb {

void THtDocument::RegisterCustomFonts()
{
    std::vector<TCSSCustomFont*> fonts;
    Cascade.Styles.CustomFonts.Traverse(&fonts, [](void* list, void* font) {
        static_cast<std::vector<TCSSCustomFont*>*>(list)->push_back(static_cast<TCSSCustomFont*>(font));
    });
    THtResourceReader reader = ResourceReader();
    for (TCSSCustomFont* font : fonts) {
        // A rule is registered once: its UID holds the name it went under.
        if (!font->UID.empty() || font->Name.empty())
            continue;
        font->UID = font->Name;
        std::string bytes;
        if (font->URL.empty() || !reader.Read(font->URL, bytes))
            continue;
        Fonts().RegisterCustomFontData(font->Name, TBytes(bytes.begin(), bytes.end()));
    }
}

} // namespace qb
