/*
 * Cuts the template into tokens one at a time: NextToken records where the token starts, then
 * picks a reader by what the scanner is at (a raw block, a "{{" marker, or plain text), and
 * records where the reader left off. Each reader moves the scanner past what it consumed, so each
 * token begins where the previous one ended and positions count UTF-16 units from the template's
 * start.
 */
#include "templates/template_tokenizer.h"

namespace qb {

namespace {

constexpr UStringView kScriptStart = u"<script";
constexpr UStringView kTemplateStart = u"<template-";

bool At(const char16_t* p, const char16_t* end, UStringView s)
{
    // The length is checked before comparing, so a prefix near the end never reads past it.
    return size_t(end - p) >= s.size() && UStringView(p, s.size()) == s;
}

bool AtRawBlock(const char16_t* p, const char16_t* end)
{
    return At(p, end, kScriptStart) || At(p, end, kTemplateStart);
}

} // namespace

THtTemplateTokenizer::THtTemplateTokenizer(UString ATemplate)
    : SP(std::move(ATemplate))
{
}

bool THtTemplateTokenizer::NextToken()
{
    if (SP.Empty()) {
        Empty = true;
        return false;
    }
    const char16_t* start = SP.P();
    Token.StartPos = int32_t(start - SP.Text().data());
    if (AtRawBlock(start, SP.PEnd()))
        ReadRawBlock();
    else if (At(start, SP.PEnd(), u"{{"))
        ReadMarker();
    else
        ReadText();
    Token.EndPos = int32_t(SP.P() - SP.Text().data());
    return true;
}

void THtTemplateTokenizer::ReadMarker()
{
    const char16_t* p = SP.P() + 2;
    const char16_t* end = SP.PEnd();
    Token.Kind = ttkVariable;
    // A third opening brace makes a "{{{name}}}" marker.
    if (p < end && *p == u'{') {
        Token.Kind = ttkVarHTML;
        ++p;
    }
    const char16_t* nameStart = p;
    // The name runs to the first "}", or to the end of the text when there is none.
    while (p < end && *p != u'}')
        ++p;
    Token.Name.assign(nameStart, p);
    // The closing braces are passed over without being checked: "}" and one
    // more character, and for a triple-brace marker a third one.
    size_t skip = Token.Kind == ttkVarHTML ? 3 : 2;
    // Example: "{{a}}x" leaves p at the first "}", three units remain, so the scanner moves to
    // "x"; with only "}}" left it stops at the end.
    SP.SetP(size_t(end - p) > skip ? p + skip : end);
}

void THtTemplateTokenizer::ReadRawBlock()
{
    // The tag runs from after "<" to a blank or ">": "<script type=x>" closes at "</script>",
    // "<template-row>" at "</template-row>".
    const char16_t* p = SP.P() + 1;
    const char16_t* end = SP.PEnd();
    const char16_t* tagStart = p;
    while (p < end && *p > u' ' && *p != u'>')
        ++p;
    UString close = u"</";
    close.append(tagStart, p);
    close += u'>';
    // Without the closing tag the block runs to the end of the template; the token text keeps both
    // tags.
    size_t at = UStringView(p, size_t(end - p)).find(close);
    const char16_t* blockEnd = at == UStringView::npos ? end : p + at + close.size();
    Token.Kind = ttkTemplate;
    Token.Name.assign(SP.P(), blockEnd);
    SP.SetP(blockEnd);
}

void THtTemplateTokenizer::ReadText()
{
    const char16_t* start = SP.P();
    const char16_t* end = SP.PEnd();
    // The first character is always taken, so a single "{" or a "<" that opens no raw block still
    // makes progress.
    const char16_t* p = start + 1;
    for (; p < end; ++p) {
        if (*p == u'{') {
            if (p + 1 < end && p[1] == u'{')
                break;
        } else if (*p == u'<' && AtRawBlock(p, end)) {
            break;
        }
    }
    Token.Kind = ttkText;
    Token.Name.assign(start, p);
    SP.SetP(p);
}

} // namespace qb
