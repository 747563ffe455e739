// The selected part of the page as plain text and as HTML.

#include <vector>

#include "core/fast_string.h"
#include "layout/document.h"
#include "layout/selection.h"
#include "layout/selection_chars.h"
#include "layout/table_element.h"
#include "layout/text_element.h"
#include "markup/html_escape.h"

namespace qb {

namespace {

// The selected characters of a text element: the visible text when it is
// selected whole, else its range of the display text.
UString SelectedPart(const TDocSelection& S, const TTextElement& T, bool Html)
{
    // GetSelectionRange yields the selected range as 1-based indexes into the display text; false
    // means T has nothing selected.
    int32_t a = 0, b = 0;
    if (!S.GetSelectionRange(T, a, b))
        return {};
    // A whole element gives its raw content for HTML but only its visible text for plain text, so
    // hidden boxes are dropped only from plain text.
    if (S.FullSelected(&T))
        return Html ? UString(T.Content()) : VisibleText(T);
    const UString& text = T.DisplayText();
    // The range is clamped to the display text, and an empty string comes back when the clamp
    // leaves nothing; for example a=3, b=5 takes substr(2, 3), the characters 3 to 5.
    a = std::max(a, 1);
    b = std::min(b, int32_t(text.size()));
    return a <= b ? text.substr(size_t(a - 1), size_t(b - a + 1)) : UString();
}

// No-break spaces always become plain spaces; CR and LF do so only when there is no style source
// or white-space is normal, so preformatted text keeps its line breaks.
UString PlainTextOf(const TTextElement& T, UString s)
{
    const TBaseElementStyle* st = T.TextStyleSource();
    const bool normal = !st || st->WhiteSpace() == wsNormal;
    for (char16_t& c : s)
        if (c == u'\u00A0' || (normal && (c == u'\r' || c == u'\n')))
            c = u' ';
    return s;
}

// Writes the selected part of the tree depth first from the element it is given, into the borrowed
// buffer FS_. An element outside the selection is skipped with its whole subtree, while an element
// that does not write itself still passes its children through.
class TSelectionHTMLWriter {
public:
    TSelectionHTMLWriter(const TDocSelection& S, TFastString& FS) : FS_(FS), S_(S) {}

    void Write(TElement* E)
    {
        if (!S_.PartiallyInSelection(E))
            return;
        // Text elements are leaves: a line break writes a break tag, text writes its escaped
        // selected part, and any other text kind writes nothing.
        if (E->IsText()) {
            if (E->IsLineBreak())
                FS_.Add(u"<br/>");
            else if (const TTextElement* t = AsText(E))
                FS_.Add(EncodeHtmlText(SelectedPart(S_, *t, true)));
            return;
        }
        if (WritesItself(E)) {
            // When the open tag is not written, the children and the close tag are left out too.
            if (E->WriteHTMLOpen(FS_)) {
                WriteChildren(E);
                E->WriteHTMLClose(FS_);
            }
        } else {
            WriteChildren(E);
        }
    }

private:
    void WriteChildren(TElement* E)
    {
        for (int32_t i = 0; i < E->Count(); ++i)
            Write(E->Child(i));
    }

    // The tests run in order and the first that holds decides; an element that fails them all
    // contributes only its children.
    bool WritesItself(const TElement* E) const
    {
        const TElement* rs = S_.RealStartElement();
        const TElement* re = S_.RealEndElement();
        const TDisplayStyle d = E->Style() ? E->Style()->Display() : dsInline;
        // The direct parent of the real start element keeps its tags when it is inline-like or is
        // not one of these block tags.
        if (rs->ElementParent() == E
            && (d == dsInline || d == dsInlineBlock || d == dsInlineFlex || d == dsInlineTable
                || !TagIn(E, {u"p", u"div", u"td", u"th", u"tr"})))
            return true;
        // Paragraphs, list items and blockquotes keep their tags when the ends lie in different
        // containers or the element is wholly selected.
        if (TagIn(E, {u"p", u"li", u"blockquote"}) && (rs->Container != re->Container || S_.FullSelected(E)))
            return true;
        if (S_.CellMode && E->Tag() == u"table" && (Holds(E, S_.StartElement()) || Holds(E, S_.EndElement())))
            return true;
        // In cell mode a row keeps its tags inside the single selected table only between the
        // start cell's row and the end cell's row; across tables, rows from the start cell's row
        // on, or up to the end cell's row, within that cell's table. rowOf counts a cell without a
        // row as row 0.
        if (const auto* row = dynamic_cast<const TTableRow*>(E); row && S_.CellMode) {
            const TTableCell* s = AsCell(rs);
            const TTableCell* t = AsCell(re);
            auto rowOf = [](const TTableCell* c) { return c->Row() ? c->Row()->Row : 0; };
            if (S_.SingleTable)
                return s && t && row->Table == S_.SelectedTable() && rowOf(s) <= row->Row && row->Row <= rowOf(t);
            if (s && Holds(s->Table(), row) && row->Row >= rowOf(s))
                return true;
            if (t && Holds(t->Table(), row) && row->Row <= rowOf(t))
                return true;
        }
        if (E->Tag() == u"col" && S_.CellMode)
            return true;
        if (S_.FullSelected(E) && E != E->Document->Body())
            return true;
        // Otherwise only these simple inline formatting tags are kept.
        return TagIn(E, {u"span", u"b", u"i", u"u", u"s"});
    }

    TFastString& FS_;
    const TDocSelection& S_;
};

} // namespace

UString TDocSelection::Text() const
{
    UString out;
    if (Empty())
        return out;
    // pending marks a line break owed by a block boundary; it is written only once further text
    // arrives.
    bool pending = false;
    for (TElement* e = RealStartElement(); e; e = e->NextElement()) {
        // A selected explicit line break writes CRLF at once and settles any owed break.
        if (e->IsLineBreak()) {
            if (InSelection(e)) {
                out += u"\r\n";
                pending = false;
            }
        } else if (const TTextElement* t = AsText(e)) {
            UString part = PlainTextOf(*t, SelectedPart(*this, *t, false));
            // A break waits for text: none leads the result or trails it.
            if (pending && !part.empty() && !out.empty())
                out += u"\r\n";
            out += part;
            if (!part.empty())
                pending = false;
        } else if (e->IsText()) {
            continue;
        } else if (InSelection(e)) {
            switch (e->Style() ? e->Style()->Display() : dsInline) {
            case dsBlock:
            case dsTable:
            case dsTableRow:
            case dsListItem:
            case dsFlex: pending = true; break;
            case dsTableCell: out += u' '; break;
            default: break;
            }
        } else if (e->Index > RealEndElement()->Index && !Holds(RealEndElement(), e)) {
            break; // past the selection nothing more is selected
        }
    }
    return out;
}

UString TDocSelection::HTML() const
{
    TElement* body = FDocument.Body();
    // An empty selection or a document without a body gives an empty string.
    if (Empty() || !body)
        return {};
    TFastString fs(65535);
    TSelectionHTMLWriter(*this, fs).Write(body);
    return fs.AsString();
}

} // namespace qb
