#pragma once

// A whole page parsed with the repair rules: its leading declarations (the
// document type) and its tree. What the html tool and the benchmarks parse.

#include <memory>
#include <string_view>
#include <vector>

#include "markup/html_encoding.h"
#include "markup/html_node.h"

namespace qb {

struct THtmlPage {
    // Declarations before the first element or text, without "<!" and ">".
    std::vector<UString> Declarations;
    // The root: untagged when the page has an html or body element, else "body".
    std::unique_ptr<THtmlNode> Root;

    // Whether the page is shown in quirks mode, as its document type asks:
    // a page is in quirks mode unless one of its declarations is a document
    // type ("DOCTYPE" in any case).
    bool QuirksMode() const;
};

// Parses decoded text; the root is of RootClass, which decides the classes
// of all nodes (by default nodes that apply the repair rules).
THtmlPage ParseHtmlPage(THtmlText Text, THtNodeClass RootClass = nullptr);
// Parses decoded text into an existing empty root (a document that is its
// own root) and returns the declarations; the root is tagged "body" when the
// page has neither an html nor a body element. AEncoding and ACodepage, when
// given, receive the encoding the parser ended with (a meta element may
// have changed it).
std::vector<UString> ParseHtmlInto(THtmlNode* Root, THtmlText Text, THtmlEncoding* AEncoding = nullptr,
    uint32_t* ACodepage = nullptr);
// Whether a page with these declarations is shown in quirks mode.
bool DeclarationsAskQuirks(const std::vector<UString>& Declarations);
// Parses bytes, detecting their encoding.
THtmlPage ParseHtmlBytes(std::string_view Bytes, THtNodeClass RootClass = nullptr);

// The page as HTML: each declaration on a line of its own, then the tree.
UString WriteHtmlPage(const THtmlPage& Page, UStringView Charset = u"utf-8");

} // namespace qb
