/*
 * Builds the style sheet every report offers its template, once, from a fixed table of CSS
 * fragments. The fragments are joined in table order with CR LF, and the result is kept for the
 * life of the process. Each call returns the same shared string, so callers read it and never
 * rebuild it. Among its rules, the classes ".float", ".integer" and ".date" set the alignment of
 * data cells whose field type is added as a class.
 */
#include "templates/default_style.h"

namespace qb {

namespace {

// Each entry is one line of the sheet, written in the order it appears in the result. An entry may
// hold several rules, and one rule never spans two entries.
constexpr UStringView kLines[] = {
    u" body {background: white} @page {margin: 5mm 5mm }",
    u" .page, .pagecount {display: inline} .page:before {content: counter(page)} .pagecount:before {content: counter(pagecount)}",
    u" .float {text-align: right} .integer {text-align: center}",
    u" .date {text-align: center} table {border-collapse: collapse}",
    u" .sort-up:after {content: \" \\25BC\"; text-decoration: none; } .sort-down:after {content: \" \\25B2\"; text-decoration: none;} }",
    u" th a {color: inherit; text-decoration: none} th a:hover {text-decoration: underline} ",
    u" .pageheader {position: running(heading); text-align: center;}",
    u" .pagefooter {position: running(footer); text-align: center; }",
    u" .group-tag {display: inline-block; background: #8a8; border: solid white 1px; border-radius: 3px; box-shadow: 3 3 3 #444; draggable: true; color: white; margin: 1 4; padding: 2 4;}",
    u" .group-tag a {color: inherit; text-decoration: none}",
    u" pagebreak {display: block; page-break-after: always}",
    u" .chartmenubutton {color: gray; position: absolute; margin-left: 15px; margin-top: 15px; display: none;  } ",
    u" .chartmenu {visibility: hidden; position: absolute; opacity: 0;  transition: all 0.3s ease;  top: 30px; width: 100px; border: solid silver 1px; background: white; box-shadow: 3px 3px 5px #aaa}",
    u".chartsubmenu {display: none;  position: absolute; color: gray; left: 80px; width: 100px; border: solid silver 1px; background: white; box-shadow: 3px 3px 5px #aaa}",
    u".chartmenu-item {padding: 3px 3px} .chartmenu-item:hover .chartsubmenu {display: block;  opacity: 0.95; top: 0px}",
    u".chartmenu-item:hover {background: highlight; color: white; } .chart:hover .chartmenubutton {display: block} ",
    u".chartmenubutton:hover .chartmenu {visibility: visible; opacity: 0.95; top: 20px } .sidebutton {display: none} svg:hover .sidebutton {display: inline}.valuemark {font-size: 9px; color: navy}",
};

} // namespace

const UString& ReportDefaultStyle()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe. Every later call returns a reference to the same text.
    static const UString text = [] {
        UString joined;
        for (UStringView line : kLines) {
            // The separator goes before every line but the first. Seventeen lines therefore give
            // sixteen CR LF pairs and no break after the last line.
            if (!joined.empty())
                joined += u"\r\n";
            joined += line;
        }
        return joined;
    }();
    return text;
}

} // namespace qb
