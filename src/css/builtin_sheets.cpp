/*
 * Holds the text of two built-in style sheets and parses each into a function-local static on its
 * first request. The default sheet gives HTML elements their display types, default margins, fonts
 * and list styles, plus rules for tables, forms, SVG and footnotes. The compatibility sheet
 * removes paragraph margins at the edges of table cells and at the start of the body, and resets
 * table text properties. Each raw text also has an accessor of its own.
 */
#include "css/builtin_sheets.h"

#include "css/css_style_sheet.h"

namespace qb {

namespace {

// Rules are grouped by element kind. Nested lists lose their vertical margins and change marker
// with depth; ol[type=...] maps the HTML type attribute to a list-style-type. The footnote rules
// increment a counter in a hidden :before and show its value as a superscript in :after.
constexpr UStringView kDefaultSheet = uR"css(
:link { color: blue; text-decoration: underline; cursor: pointer }
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, datapacket, article, aside, details, figcaption, footer, header, main, nav, section, summary { display: block }
li { display: list-item; min-height: 1em }
body { line-height: normal; contenteditable: true }
head, style, datalist, meta, link { display: none }
table { display: table; text-indent: 0; border-spacing: 2px; box-sizing: border-box }
tr { display: table-row; padding: 0px !important }
thead { display: table-row-group }
tbody { display: table-row-group }
tfoot { display: table-footer-group }
col { display: table-column }
colgroup { display: table-column-group }
td, th { display: table-cell; background-color: inherit }
caption { display: block; text-align: center }
th { font-weight: bold }
_body { margin: 8px }
h1 { font-size: 2em; margin-top: .67em; margin-bottom: .67em }
h2 { font-size: 1.5em; margin: .75em 0 }
h3 { font-size: 1.17em; margin: .83em 0 }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin-top: 1em; margin-bottom: 1em }
blockquote { padding-left: 40px; margin-right: 40px }
blockquote[type=cite] { padding-left: 16px; padding-right: 16px; border-left: solid blue thin; margin-left: 0; margin-right: 0 }
h5 { font-size: .83em; margin: 1.5em 0 }
h6 { font-size: .75em; margin: 1.67em 0 }
h1, h2, h3, h4, h5, h6, b, strong { font-weight: bold }
i, cite, em, var, address { font-style: italic }
pre, tt, code, kbd, samp { font-family: monospace }
pre { white-space: pre }
textarea, input, select { display: inline; padding: 0 2 0 2 }
input[type=submit] { padding: 3px 3px }
input[type=hidden] { display: none }
input[type=radio] { appearance: radio }
input:invalid { background-color: #ffe0e0 }
big { font-size: 1.17em }
small, sub, sup { font-size: .83em }
sub { vertical-align: sub }
sup { vertical-align: super }
thead, tbody, tfoot, table { vertical-align: middle }
td, th, tr { vertical-align: inherit }
s, strike, del { text-decoration: line-through }
hr { border-top: 1px solid gray; border-bottom: 0.5px solid silver; margin-top: 8px; margin-bottom: 8px }
ol, ul, dir, menu, dd { padding-left: 40px }
ol { list-style-type: decimal }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0 }
ul { list-style-type: disk }
ul ul { list-style-type: circle }
ul ul ul { list-style-type: square }
ol[type=a] { list-style-type: lower-alpha }
ol[type=A] { list-style-type: upper-alpha }
ol[type=i] { list-style-type: lower-roman }
ol[type=I] { list-style-type: upper-roman }
u, ins { text-decoration: underline }
option { display: none }
center { text-align: center }
img, image, iframe, svg { display: inline-block }
fieldset { margin: 10px 2px 5px 2px; padding: 0.55em 0.625em 0.75em; border: solid #aaa 1px; border-radius: 5; position: relative }
legend { display: inline-block; position: absolute; left: 20px; top: 0px; transform: translate(0, -60%) }
control, video { display: inline-block }
xbody { display: block }
foreignobject { display: block; white-space: normal; position: relative }
desc, title { display: none }
table[align=left] { float: left }
table[align=right] { float: right }
img[align=left] { float: left }
img[align=right] { float: right }
nobr { white-space: nowrap }
mark { background: yellow; color: black }
button { display: inline-block; background: linear-gradient(to bottom, #eee, #ccd); border-radius: 3px; padding: 2px 6px 2px 6px; margin: 0px 5px; border: solid silver 1px }
button:hover { background: linear-gradient(to bottom, #e0eff0, #b0cfef); color: 303030 }
button:active { background: linear-gradient(to bottom, #b0cfef, #e0eff0) }
button[disabled] { background: #eee; color: gray }
metadata { display: none }
xtemplate { word-break: break-all }
table[border] { border-color: #808080 }
table[border=0] { border: none }
svg { fill-opacity: 1; stroke-opacity: 1 }
g, rect, line, path, polygon, polyline, ellipse, circle, text, tspan, image { transform-origin: 0, 0 }
.footnote { font-size: 9pt; margin-left: 0.5em }
.footnote:before { counter-increment: footnote; content: counters(footnote, ' '); display: none }
.footnote:after { display: inline-block; content: counters(footnote, ' '); vertical-align: super; cursor: pointer; padding: 2px; border-radius: 2px }
.footnote:after:hover { background-color: lightblue }
abbr[title], acronym[title] { text-decoration: underline; text-decoration-style: dotted }
)css";

// Takes the top margin off the first paragraph and the bottom margin off the last one in a cell,
// and the top margin off the body's first paragraph; the table padding is marked !important.
constexpr UStringView kCompatibilitySheet = uR"css(
td > p:first-child, th > p:first-child { margin-top: 0px }
td > p:last-child, th > p:last-child { margin-bottom: 0px }
table { padding: 0 !important; text-align: start; line-height: normal; font-size: 16px; font-weight: normal }
body > p:first-child { margin-top: 0px }
)css";

struct TBuiltinSheet : TCSSStyleSheet {
    TBuiltinSheet(UStringView Text, int32_t FirstIndex)
    {
        // SelectorCounter is set before Parse, so the default sheet starts counting at 0 and the
        // compatibility sheet at 100.
        SelectorCounter = FirstIndex;
        Parse(Text, 0);
    }
};

} // namespace

UStringView DefaultStyleSheetText()
{
    // The view refers to a literal with static storage, so it stays valid for the whole process.
    return kDefaultSheet;
}

UStringView CompatibilityStyleSheetText()
{
    return kCompatibilitySheet;
}

const TCSSStyleSheet& DefaultStyleSheet()
{
    // Built on the first call; concurrent first calls wait for that one initialisation, and later
    // calls return the same parsed sheet, which lives until static destruction.
    static const TBuiltinSheet sheet(kDefaultSheet, 0);
    return sheet;
}

const TCSSStyleSheet& CompatibilityStyleSheet()
{
    // Parsed on its own first call, apart from the default sheet.
    static const TBuiltinSheet sheet(kCompatibilitySheet, 100);
    return sheet;
}

} // namespace qb
