// Reads an arbitrary "HTML Format" envelope (what another program may put
// on the clipboard), and writes the input back as fragment and address:
// the envelope written must give its fragment back exactly.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "view/html_clipboard_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string fragment;
    if (qb::HtmlClipboardFragment(input, fragment) && fragment.size() > input.size())
        std::abort();

    size_t split = input.find('\0');
    qb::UString html = qb::FromUTF8(input.substr(0, split));
    qb::UString url = split == std::string_view::npos ? qb::UString() : qb::FromUTF8(input.substr(split + 1));
    std::string envelope = qb::MakeHtmlClipboardEnvelope(html, url);
    if (!qb::HtmlClipboardFragment(envelope, fragment) || fragment != qb::ToUTF8(html))
        std::abort();
    return 0;
}
