#pragma once

// The Generate pipeline of the demo: a report template and a JSON feed in,
// the generated HTML page out. The window calls it with the texts of its
// two editors; the generate command calls it with files or the built-in
// samples.

#include <string_view>

#include "core/ustring.h"

namespace qb::app {

struct TGenerateOptions {
    // The variable the feed is bound to in the template.
    UString VariableName = u"NEWS";
    // The folder whose files "include" sections may read; none by default.
    UString TemplateFolder;
    // An SQLite database for the report's statements (report objects and
    // data packets of the type "sqlite" or without a type); opened read-only.
    UString DatabaseFile;
};

// Builds a report document from TemplateText and a data tree from
// JSONText, binds the tree under the variable name and renders the page.
// Everything built is freed on every way out; errors propagate: the JSON
// reader's (EHtJSONParserException "JSON is empty" and the like), the
// template engine's and the report's.
UString GenerateHtml(UStringView TemplateText, UStringView JSONText, const TGenerateOptions& Options = {});
// The same with the feed as the bytes of a file: UTF-8, or UTF-16 after
// its byte-order mark.
UString GenerateHtmlFromBytes(UStringView TemplateText, std::string_view JSONBytes, const TGenerateOptions& Options = {});

} // namespace qb::app
