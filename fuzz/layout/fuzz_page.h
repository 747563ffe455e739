#pragma once

// The page the layout fuzzers make of their input: the first two bytes
// choose the viewport width (0 to 1023 CSS pixels), the text up to the
// first NUL byte after them is a style sheet, the rest is HTML (which may
// carry style elements and attributes of its own). The document measures
// with the fixed-metric canvas kind.

#include <cstdint>
#include <string_view>

#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"

namespace qb::fuzz {

// Loads the page into Doc and lays it out for a viewport Width x 600 (the
// width read from the input); false for an input too short.
inline bool LayOutFuzzPage(const uint8_t* data, size_t size, THtDocument& Doc, float& Width)
{
    if (size < 2)
        return false;
    Width = float(((data[0] << 8) | data[1]) & 1023);
    std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t split = input.find('\0');
    std::string_view css = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    std::string_view html = split == std::string_view::npos ? input : input.substr(split + 1);
    Doc.LoadBytes(html);
    if (!css.empty())
        Doc.ParseStyles(FromUTF8(css));
    Doc.Layout(Width, 600);
    return true;
}

} // namespace qb::fuzz
