/*
 * Splits script source into tokens one at a time: Next skips blanks and comments, then reads a
 * number, quoted text, dotted name or symbol into the current token. The constructor reads the
 * first token, so the current token is valid before any call. The running line count follows
 * newlines in blanks, comments and quoted text, so each token and error carries the line where it
 * starts.
 */
#include "templates/script_lexer.h"

#include <charconv>
#include <string>

#include "core/ascii_text.h"
#include "core/char_classes.h"
#include "templates/template_errors.h"

namespace qb {

namespace {

bool IsNameStart(char16_t c)
{
    // Only ASCII letters count; other letters reach ReadSymbol and are rejected.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool IsNameChar(char16_t c)
{
    return IsNameStart(c) || IsDigitChar(c);
}

} // namespace

TScriptLexer::TScriptLexer(UStringView Source)
    : FSource(Source)
{
    Next();
}

bool TScriptLexer::IsKeyword(UStringView Keyword) const
{
    return FToken.Kind == stkName && AsciiSameText(FToken.Text, Keyword);
}

void TScriptLexer::Fail(UStringView Message) const
{
    throw EHtScriptError(u"line " + FromASCII(std::to_string(FLine)) + u": " + UString(Message));
}

void TScriptLexer::SkipBlanksAndComments()
{
    while (FPos < FSource.size()) {
        char16_t c = FSource[FPos];
        if (c == u'\n') {
            ++FLine;
            ++FPos;
        } else if (c <= u' ') {
            ++FPos;
        } else if (c == u'/' && FPos + 1 < FSource.size() && FSource[FPos + 1] == u'/') {
            while (FPos < FSource.size() && FSource[FPos] != u'\n')
                ++FPos;
        } else if (c == u'{' || (c == u'(' && FPos + 1 < FSource.size() && FSource[FPos + 1] == u'*')) {
            UStringView close = c == u'{' ? u"}" : u"*)";
            size_t end = FSource.find(close, FPos + (c == u'{' ? 1 : 2));
            if (end == UStringView::npos)
                Fail(u"a comment is not closed");
            for (size_t i = FPos; i < end; ++i)
                FLine += FSource[i] == u'\n';
            FPos = end + close.size();
        } else {
            return;
        }
    }
}

void TScriptLexer::Next()
{
    SkipBlanksAndComments();
    FToken.Text.clear();
    FToken.Number = 0;
    FToken.Line = FLine;
    if (FPos >= FSource.size()) {
        FToken.Kind = stkEnd;
        return;
    }
    char16_t c = FSource[FPos];
    // A dot opens a number only before a digit, so ".5" is a number and a lone "." is a symbol.
    if (IsDigitChar(c) || (c == u'.' && FPos + 1 < FSource.size() && IsDigitChar(FSource[FPos + 1])))
        ReadNumber();
    else if (c == u'\'' || c == u'"')
        ReadText(c);
    else if (IsNameStart(c))
        ReadName();
    else
        ReadSymbol();
}

void TScriptLexer::ReadNumber()
{
    size_t start = FPos;
    while (FPos < FSource.size() && IsDigitChar(FSource[FPos]))
        ++FPos;
    // The fraction needs a digit after the dot, so in "1.x" the number ends at 1.
    if (FPos + 1 < FSource.size() && FSource[FPos] == u'.' && IsDigitChar(FSource[FPos + 1])) {
        ++FPos;
        while (FPos < FSource.size() && IsDigitChar(FSource[FPos]))
            ++FPos;
    }
    if (FPos < FSource.size() && (FSource[FPos] == u'e' || FSource[FPos] == u'E')) {
        size_t at = FPos + 1;
        if (at < FSource.size() && (FSource[at] == u'+' || FSource[at] == u'-'))
            ++at;
        // The exponent is taken only with digits after it, so "2e" is the number 2 followed by the
        // name "e".
        if (at < FSource.size() && IsDigitChar(FSource[at])) {
            FPos = at;
            while (FPos < FSource.size() && IsDigitChar(FSource[FPos]))
                ++FPos;
        }
    }
    std::string ascii;
    for (size_t i = start; i < FPos; ++i)
        ascii.push_back(char(FSource[i]));
    // Every gathered character is an ASCII digit, dot, sign or e, so narrowing to char keeps it; a
    // value beyond double range, e.g. 1e999, fails here.
    auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), FToken.Number);
    if (error != std::errc() || end != ascii.data() + ascii.size())
        Fail(u"'" + FromASCII(ascii) + u"' is not a number");
    FToken.Kind = stkNumber;
    FToken.Text = FromASCII(ascii);
}

void TScriptLexer::ReadText(char16_t Quote)
{
    ++FPos;
    for (;;) {
        if (FPos >= FSource.size())
            Fail(u"a quoted text is not closed");
        char16_t c = FSource[FPos++];
        if (c == Quote) {
            // A doubled quote stands for one, e.g. 'it''s' reads it's; the other quote character
            // is plain text.
            if (FPos < FSource.size() && FSource[FPos] == Quote) {
                FToken.Text += Quote;
                ++FPos;
                continue;
            }
            break;
        }
        FLine += c == u'\n';
        FToken.Text += c;
    }
    FToken.Kind = stkText;
}

void TScriptLexer::ReadName()
{
    size_t start = FPos;
    for (;;) {
        while (FPos < FSource.size() && IsNameChar(FSource[FPos]))
            ++FPos;
        // A dot joins the name only before a letter or underscore, so "a.b" is one name while
        // "a.5" is the name a followed by the number .5.
        if (FPos + 1 < FSource.size() && FSource[FPos] == u'.' && IsNameStart(FSource[FPos + 1])) {
            ++FPos;
            continue;
        }
        break;
    }
    FToken.Kind = stkName;
    FToken.Text.assign(FSource.substr(start, FPos - start));
}

void TScriptLexer::ReadSymbol()
{
    static constexpr UStringView kTwoChar[] = {u":=", u"<>", u"<=", u">="};
    FToken.Kind = stkSymbol;
    // Two-character symbols are tried first, so "<=" becomes one token, not "<" then "=".
    if (FPos + 1 < FSource.size()) {
        UStringView two = FSource.substr(FPos, 2);
        for (UStringView symbol : kTwoChar) {
            if (two == symbol) {
                FToken.Text.assign(symbol);
                FPos += 2;
                return;
            }
        }
    }
    char16_t c = FSource[FPos];
    static constexpr UStringView kOneChar = u"()+-*/=<>;,.:[]^@#$&!|%?~`\\";
    // Any character outside this set, non-ASCII letters included, stops lexing with an error.
    if (kOneChar.find(c) == UStringView::npos) {
        UString shown(1, c);
        Fail(u"unexpected character '" + shown + u"'");
    }
    FToken.Text.assign(1, c);
    ++FPos;
}

} // namespace qb
