#pragma once

// The text of the big news page (what lies outside its tags), in UTF-16:
// the words that drawing and measuring benchmarks work on. Empty when the
// page is missing.

#include <string>

#include "bench_files.h"
#include "core/ustring.h"

inline const qb::UString& NewsText()
{
    static const qb::UString text = [] {
        std::string html = ReadBenchFile(QB_BENCH_DATA_DIR "/html/news_big.html");
        std::string out;
        out.reserve(html.size());
        bool inTag = false;
        for (char c : html) {
            if (c == '<')
                inTag = true;
            else if (c == '>')
                inTag = false;
            else if (!inTag)
                out += c;
        }
        return qb::FromUTF8(out);
    }();
    return text;
}
