/*
 * Cuts a UTF-16 text into HTML or XML tokens, one per NextToken call. NextToken looks at SP's
 * current character and, using FInTag and the previous token type FPrev, picks a reader. Each
 * reader moves SP past what it read, sets Token.Name and ends in Finish, which stamps the type and
 * end offset. Outside a tag everything up to the next "<" is text; inside, a 256-entry table sorts
 * characters into name characters, blanks, quotes and tag punctuation. Character references in
 * text and quoted values are decoded by DecodeText into FBuffer. In HTML mode, a script or style
 * start tag sets FCurrentTag, and the ">" that closes it is answered with the whole raw body as
 * one token.
 */
#include "markup/html_tokenizer.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/ascii_text.h"
#include "core/char_classes.h"
#include "markup/local_names.h"
#include "markup/markup_errors.h"

namespace qb {

namespace {

// Character classes, below U+0100; characters above always have class 0.
enum TCharClass : uint8_t {
    // Zero, so a table entry left unset and any character at or above 256 fall into the same
    // class, which NextToken reads as an identifier.
    ccOther = 0,
    ccIdent = 1,
    // The order matters: ReadIdentifier ends a name at any class from ccSpace upward, so only
    // ccOther and ccIdent keep a name going.
    ccSpace = 2,
    ccQuote = 3,
    ccTagStart = 4,
    ccTagEnd = 5,
    ccSlash = 6,
    ccEquals = 7,
};

// Built at compile time; entries left zero are ccOther, so bytes such as "!", "?" or control
// characters inside a tag become part of an identifier.
constexpr std::array<uint8_t, 256> MakeInTagClasses()
{
    std::array<uint8_t, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = ccIdent;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = ccIdent;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = ccIdent;
    for (char c : {'#', '%', '-', '.', ':', '@', '_'})
        t[uint8_t(c)] = ccIdent;
    for (char c : {'\t', '\n', '\r', ' '})
        t[uint8_t(c)] = ccSpace;
    t['"'] = ccQuote;
    t['\''] = ccQuote;
    t['<'] = ccTagStart;
    t['>'] = ccTagEnd;
    t['/'] = ccSlash;
    t['='] = ccEquals;
    return t;
}

constexpr std::array<uint8_t, 256> kInTag = MakeInTagClasses();

uint8_t InTagClass(char16_t c)
{
    return c < 256 ? kInTag[c] : uint8_t(ccOther);
}

// The longest reference name is 31 characters; a scan for the semicolon
// stops after that many.
constexpr int kMaxReferenceScan = 32;

// The first "<" or "&" at or after p, or end.
const char16_t* FindTextStop(const char16_t* p, const char16_t* end)
{
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi16('<');
    const __m128i amp = _mm_set1_epi16('&');
    // Only whole blocks of eight are loaded, so no read passes end; the scalar loops below handle
    // the rest.
    while (end - p >= 8) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(chunk, lt), _mm_cmpeq_epi16(chunk, amp));
        // _mm_movemask_epi8 gives one bit per byte, so a matching 16-bit unit sets two bits, and
        // the lowest set bit halved is the unit index: a "<" at unit 2 sets bits 4 and 5, ctz
        // gives 4, and 4 >> 1 is 2.
        int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return p + (__builtin_ctz(unsigned(mask)) >> 1);
        p += 8;
    }
#endif
    // Characters at or above '?' can be neither, so test two at a time.
    while (end - p >= 2) {
        if (p[0] >= u'?' && p[1] >= u'?') {
            p += 2;
            continue;
        }
        if (*p == u'<' || *p == u'&')
            return p;
        ++p;
        if (*p == u'<' || *p == u'&')
            return p;
        ++p;
    }
    // At most one unit is left; it is stepped over only when it is not a stop, so a trailing "<"
    // or "&" is returned.
    if (p < end && *p != u'<' && *p != u'&')
        ++p;
    return p;
}

// The first c or "&" at or after p, or end.
const char16_t* FindCharOrReference(const char16_t* p, const char16_t* end, char16_t c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    const __m128i amp = _mm_set1_epi16('&');
    while (end - p >= 8) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, wanted), _mm_cmpeq_epi16(chunk, amp)));
        if (mask != 0)
            return p + (__builtin_ctz(unsigned(mask)) >> 1);
        p += 8;
    }
#endif
    while (p < end && *p != c && *p != u'&')
        ++p;
    return p;
}

// The first "<" at or after p, or end.
const char16_t* FindTagStart(const char16_t* p, const char16_t* end)
{
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi16('<');
    while (end - p >= 8) {
        int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lt));
        if (mask != 0)
            return p + (__builtin_ctz(unsigned(mask)) >> 1);
        p += 8;
    }
#endif
    while (p < end && *p != u'<')
        ++p;
    return p;
}

bool Matches(const char16_t* p, const char16_t* end, UStringView s)
{
    // Exact, case-sensitive match; the length test keeps memcmp from reading past end.
    return size_t(end - p) >= s.size() && std::memcmp(p, s.data(), s.size() * sizeof(char16_t)) == 0;
}

// Case-insensitive match of an ASCII text at p.
bool MatchesIgnoringCase(const char16_t* p, const char16_t* end, UStringView text)
{
    return AsciiStartsText(UStringView(p, size_t(end - p)), text);
}

void AppendCodePoint(UString& out, uint32_t cp)
{
    // Nothing in a text may stand for NUL, a surrogate half or a value past Unicode.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    // Above U+FFFF a surrogate pair is written: U+1F600 less 0x10000 is 0xF600, giving 0xD800 +
    // 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(char16_t(cp));
    }
}

} // namespace

// Leading blanks are skipped here, so the first token does not start with white space.
THTMLTokenizer::THTMLTokenizer(UString s, bool AXMLMode)
    : SP(std::move(s))
    , XMLMode(AXMLMode)
    , EntityDictionary(qb::EntityDictionary())
{
    SP.SkipBlanks();
}

// Only the text and its base offset change; FInTag, FPrev and FCurrentTag carry over, and since
// FBase is added to every position, StartPos and EndPos keep counting from the start of the first
// text.
void THTMLTokenizer::Restart(UString s, int32_t Offset)
{
    SP.Init(std::move(s));
    FBase = Offset;
    Empty = false;
}

// Does nothing at the start of the text.
void THTMLTokenizer::StepBack()
{
    if (SP.P() > SP.Text().data())
        SP.SetP(SP.P() - 1);
}

void THTMLTokenizer::SetText(const char16_t* from, const char16_t* to)
{
    Token.Name = UStringView(from, size_t(to - from));
}

// FPrev lets the next NextToken call tell a tag name, which comes right after htTagStart, from an
// attribute name or value.
void THTMLTokenizer::Finish(THTMLTokenType type)
{
    Token.CType = type;
    Token.EndPos = FBase + int32_t(SP.P() - SP.Text().data());
    FPrev = type;
}

// The first pass hops from stop to stop with FindTextStop, skipping "<" hits, and returns false
// when there is no "&", so callers keep the plain view. Otherwise, each "&" is replaced in turn
// and the text between references is copied unchanged. An unrecognised reference keeps its "&",
// and the scan goes on just after it.
bool THTMLTokenizer::DecodeText(UStringView run, UString& out) const
{
    const char16_t* p = run.data();
    const char16_t* end = p + run.size();
    const char16_t* amp = FindTextStop(p, end);
    while (amp < end && *amp != u'&')
        amp = FindTextStop(amp + 1, end);
    if (amp >= end)
        return false;
    out.clear();
    out.reserve(run.size());
    while (amp < end) {
        out.append(p, size_t(amp - p));
        p = amp;
        const char16_t* q = p + 1;
        // The five commonest references need no dictionary.
        if (Matches(q, end, u"lt;")) {
            out.push_back(u'<');
            p = q + 3;
        } else if (Matches(q, end, u"gt;")) {
            out.push_back(u'>');
            p = q + 3;
        } else if (Matches(q, end, u"amp;")) {
            out.push_back(u'&');
            p = q + 4;
        } else if (Matches(q, end, u"quot;")) {
            out.push_back(u'"');
            p = q + 5;
        } else if (Matches(q, end, u"nbsp")) {
            out.push_back(0xA0);
            p = q + 4;
            if (p < end && *p == u';')
                ++p;
        } else {
            // Looks for the semicolon that would close a named reference, giving up at a blank, at
            // end or after kMaxReferenceScan characters; "&copy;" stops at the ";" after four
            // letters.
            const char16_t* scan = q;
            while (scan < end && scan - q < kMaxReferenceScan && *scan != u';' && !IsBlankChar(*scan))
                ++scan;
            bool semicolon = scan < end && *scan == u';';
            if (q < end && *q == u'#') {
                const char16_t* digits = q + 1;
                bool hex = digits < end && (*digits == u'x' || *digits == u'X');
                if (hex)
                    ++digits;
                const char16_t* d = digits;
                uint32_t cp = 0;
                // Once cp passes 0x10FFFF it is no longer multiplied, so a long digit run cannot
                // wrap the 32-bit value, and AppendCodePoint then writes U+FFFD. "&#x41;" gives cp
                // 0x41, an "A", and p moves past the ";".
                for (int v; d < end && (v = hex ? HexDigitValue(*d) : (IsDigitChar(*d) ? *d - u'0' : -1)) >= 0; ++d)
                    cp = cp > 0x10FFFF ? cp : cp * (hex ? 16 : 10) + uint32_t(v);
                // With no digits, as in "&#;", the "&" is copied and the scan resumes at "#",
                // which is then copied as plain text.
                if (d > digits) {
                    AppendCodePoint(out, cp);
                    p = d < end && *d == u';' ? d + 1 : d;
                } else {
                    out.push_back(u'&');
                    p = q;
                }
            } else if (semicolon) {
                uint32_t cp = EntityDictionary.CodePoint(q, size_t(scan - q));
                // A result of 0 means the name is unknown, and the reference is then left as
                // written.
                if (cp != 0) {
                    AppendCodePoint(out, cp);
                    p = scan + 1;
                } else {
                    out.push_back(u'&');
                    p = q;
                }
            } else {
                // A name with no semicolon within reach is not decoded.
                out.push_back(u'&');
                p = q;
            }
        }
        // Later references are found with a plain scan for "&", since "<" needs no handling inside
        // run.
        amp = p;
        while (amp < end && *amp != u'&')
            ++amp;
    }
    out.append(p, size_t(end - p));
    return true;
}

// from is where the text token begins, which is before SP.P() when a stray "<" is taken as text.
// The loop steps over every "&", so the run ends only at a "<" or at end.
void THTMLTokenizer::ReadText(const char16_t* from)
{
    const char16_t* end = SP.PEnd();
    const char16_t* stop = FindTextStop(SP.P(), end);
    bool hasReference = false;
    while (stop < end && *stop == u'&') {
        hasReference = true;
        stop = FindTextStop(stop + 1, end);
    }
    SP.SetP(stop);
    UStringView run(from, size_t(stop - from));
    // FBuffer is reused, so a Name that points into it lasts only until the next token that
    // decodes.
    if (hasReference && DecodeText(run, FBuffer))
        Token.Name = FBuffer;
    else
        Token.Name = run;
    Finish(htString);
}

void THTMLTokenizer::ReadQuoted()
{
    // SP is on the opening quote; the value runs to the same quote character, so "it's" inside
    // double quotes stays whole.
    char16_t quote = SP.Current();
    const char16_t* start = SP.P() + 1;
    const char16_t* end = SP.PEnd();
    const char16_t* q = FindCharOrReference(start, end, quote);
    bool hasReference = false;
    while (q < end && *q == u'&') {
        hasReference = true;
        q = FindCharOrReference(q + 1, end, quote);
    }
    UStringView run(start, size_t(q - start));
    if (hasReference && DecodeText(run, FBuffer))
        Token.Name = FBuffer;
    else
        Token.Name = run;
    // The closing quote is consumed; an unterminated value runs to the end of the text.
    SP.SetP(q < end ? q + 1 : end);
    Finish(htString);
}

void THTMLTokenizer::ReadTagName()
{
    const char16_t* start = SP.P();
    const char16_t* end = SP.PEnd();
    const char16_t* q = start;
    while (q < end) {
        char16_t c = *q;
        // A name runs over identifier characters, anything above U+00FF and any "/" not followed
        // by ">" or the end: "<br/>" gives "br", while "<a/b>" gives "a/b".
        if (c > 0xFF || InTagClass(c) == ccIdent || (c == u'/' && q + 1 < end && q[1] != u'>')) {
            ++q;
            continue;
        }
        break;
    }
    if (q == start)
        ++q; // a name is never empty
    SP.SetP(q);
    SetText(start, q);
    size_t len = size_t(q - start);
    if (XMLMode && TagList)
        Token.Interned = nullptr;
    else
        Token.Interned = InternName(THtNameKind::Tag, start, len);
    if (!XMLMode) {
        // The length test makes the match exact, so "scripts" is not taken as "script". The raw
        // body is read once the start tag's ">" arrives.
        if (MatchesIgnoringCase(start, q, u"script") && len == 6)
            FCurrentTag = TRawBody::Script;
        else if (MatchesIgnoringCase(start, q, u"style") && len == 5)
            FCurrentTag = TRawBody::Style;
        else
            FCurrentTag = TRawBody::None;
    }
    Finish(htIdent);
}

void THTMLTokenizer::ReadIdentifier()
{
    const char16_t* start = SP.P();
    const char16_t* end = SP.PEnd();
    const char16_t* q = start;
    while (q < end) {
        char16_t c = *q;
        if (c == 0)
            break;
        uint8_t cls = InTagClass(c);
        // Stops at NUL, blanks, quotes, "<", ">", "=" and a "/" that ends the tag, so "a=b" gives
        // "a", then htEq, then "b".
        if (cls >= ccSpace && !(c == u'/' && q + 1 < end && q[1] != u'>'))
            break;
        ++q;
    }
    if (q == start)
        ++q; // a NUL is skipped as a token of its own
    SP.SetP(q);
    SetText(start, q);
    Token.Interned = nullptr;
    Finish(htIdent);
}

void THTMLTokenizer::ReadComment()
{
    const char16_t* end = SP.PEnd();
    const char16_t* start = SP.P() + 3; // after "<!-"
    // Without the second "-", the text still starts at the fourth character and runs to the next
    // "-->": "<!-x -->" gives "x ".
    bool opened = start < end && *start == u'-';
    if (opened)
        ++start;
    if (start > end)
        start = end;
    // "<!-->" and "<!--->" are empty comments that end at their ">", as
    // browsers read them; searching on for "-->" would swallow the page.
    if (opened && !XMLMode) {
        const char16_t* close = start < end && *start == u'-' ? start + 1 : start;
        if (close < end && *close == u'>') {
            SetText(start, start);
            SP.SetP(close + 1);
            Finish(htComment);
            return;
        }
    }
    const char16_t* r = start;
    // Looks for "-->" from start; for "<!-- a -->", r stops at the first "-", giving the text " a
    // ".
    while (r + 2 < end && !(r[2] == u'>' && r[1] == u'-' && r[0] == u'-'))
        ++r;
    if (r + 2 < end) {
        SetText(start, r);
        SP.SetP(r + 3);
    } else {
        // Unterminated: the rest of the text less its last two characters.
        SetText(start, end - start >= 2 ? end - 2 : start);
        SP.SetP(end);
    }
    Finish(htComment);
}

void THTMLTokenizer::ReadCData()
{
    const char16_t* end = SP.PEnd();
    // Entered when "<![" is followed by "cda" in any case, so only six characters are known to
    // exist and start may lie past end, hence the clamp.
    const char16_t* start = SP.P() + 9; // after "<![CDATA["
    if (start > end)
        start = end;
    const char16_t* r = start;
    while (r + 2 < end && !(r[0] == u']' && r[1] == u']' && r[2] == u'>'))
        ++r;
    if (r + 2 < end) {
        SetText(start, r);
        SP.SetP(r + 3);
    } else {
        // An unterminated section takes the rest of the text.
        SetText(start, end);
        SP.SetP(end);
    }
    Finish(htCData);
}

void THTMLTokenizer::ReadDeclaration()
{
    const char16_t* end = SP.PEnd();
    const char16_t* start = SP.P() + 2; // after "<!"
    const char16_t* r = start;
    // The text ends at the first ">", quoted or not: "<!DOCTYPE html>" gives "DOCTYPE html".
    while (r < end && *r != u'>')
        ++r;
    SetText(start, r);
    SP.SetP(r < end ? r + 1 : end);
    Finish(htCustom);
}

void THTMLTokenizer::ReadDirective()
{
    const char16_t* end = SP.PEnd();
    const char16_t* start = SP.P() + 2; // after "<?"
    const char16_t* r = start;
    while (r < end && *r != u'>')
        ++r;
    // A "?" right before ">" is dropped, so "<?xml version="1.0"?>" gives "xml version="1.0"";
    // nothing is removed when no ">" is found.
    const char16_t* stop = r > start && r < end && r[-1] == u'?' ? r - 1 : r;
    SetText(start, stop);
    SP.SetP(r < end ? r + 1 : end);
    Finish(htDirective);
}

void THTMLTokenizer::ReadRawBody()
{
    bool script = FCurrentTag == TRawBody::Script;
    // The end tag is matched whole, ">" included and case ignored, so "</script >" or "</scripts>"
    // stays part of the body.
    UStringView endTag = script ? u"</script>" : u"</style>";
    const char16_t* start = SP.P();
    const char16_t* end = SP.PEnd();
    const char16_t* r = start;
    for (;;) {
        // SP is left on the end tag, which later calls read as ordinary tokens.
        r = FindTagStart(r, end);
        if (r >= end || MatchesIgnoringCase(r, end, endTag))
            break;
        ++r;
    }
    SP.SetP(r);
    UStringView body(start, size_t(r - start));
    // An old-style body hidden in a comment loses the comment marks.
    if (script || body.find(u"<!--") != UStringView::npos) {
        body = TrimBlanks(body);
        if (body.substr(0, 4) == u"<!--")
            body = body.size() >= 7 ? body.substr(4, body.size() - 7) : UStringView();
    }
    Token.Name = body;
    Finish(script ? htScript : htStyle);
}

void THTMLTokenizer::InvalidTagName(char16_t c)
{
    std::string message = "Invalid tag name ";
    AppendUTF8(message, UStringView(&c, 1));
    // In XML mode this is how a "<" that cannot start a name stops the parse; the message gives
    // the character and SP's line and column.
    message += ". Line " + std::to_string(SP.Line()) + " position " + std::to_string(SP.Column());
    throw EHtmlParserException(message);
}

bool THTMLTokenizer::NextToken(bool AllowString)
{
    if (SP.Empty()) {
        Empty = true;
        return false;
    }
    const char16_t* begin = SP.Text().data();
    // Positions count from the original text; FBase shifts them when SP holds a restarted text.
    Token.StartPos = FBase + int32_t(SP.P() - begin);
    Token.Interned = nullptr;
    char16_t c = SP.Current();

    // Text after a tag is text, its white space included.
    if (!FInTag) {
        if (c != u'<') {
            ReadText(SP.P());
            return true;
        }
    } else if (!AllowString) {
        // Inside a tag, when no string is wanted, stray quotes are skipped so what follows is read
        // as an identifier, and StartPos is taken again after them.
        while (!SP.Empty() && (SP.Current() == u'"' || SP.Current() == u'\'')) {
            SP.Next();
        }
        if (SP.Empty()) {
            Empty = true;
            return false;
        }
        c = SP.Current();
        Token.StartPos = FBase + int32_t(SP.P() - begin);
    }

    switch (c < 256 ? kInTag[c] : uint8_t(ccOther)) {
    case ccOther:
        ReadIdentifier();
        return true;
    case ccIdent:
        // Right after "<", an identifier is the tag name. In "</p>" the "/" comes first as
        // htTagClose, so "p" is read by ReadIdentifier and gets no interned record.
        if (FPrev == htTagStart)
            ReadTagName();
        else
            ReadIdentifier();
        return true;
    case ccSpace: {
        const char16_t* start = SP.P();
        const char16_t* q = start;
        const char16_t* end = SP.PEnd();
        while (q < end && *q < 256 && kInTag[*q] == ccSpace)
            ++q;
        SP.SetP(q);
        // Name is set only for runs of two or more blanks.
        if (q - start > 1)
            SetText(start, q);
        Finish(htSpace);
        if (SP.Empty()) {
            Empty = true;
            return false;
        }
        return true;
    }
    case ccQuote:
        ReadQuoted();
        return true;
    case ccTagStart: {
        const char16_t* p = SP.P();
        const char16_t* end = SP.PEnd();
        char16_t next = p + 1 < end ? p[1] : u'\0';
        // After "<!", a "-" starts a comment, "[cda" in any case starts a CDATA section, and
        // anything else is a declaration.
        if (next == u'!') {
            if (p + 2 < end && p[2] == u'-')
                ReadComment();
            else if (MatchesIgnoringCase(p + 2, end, u"[cda"))
                ReadCData();
            else
                ReadDeclaration();
            return true;
        }
        if (next == u'?') {
            ReadDirective();
            return true;
        }
        // A tag starts only when "<" is followed by a letter, a character above U+007F, or one of
        // "-", ".", "/", ":", "_"; digits do not qualify, so "a <1" is text.
        bool canStartName = p + 1 < end
            && (next > 0x7F || (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z') || next == u'-'
                || next == u'.' || next == u'/' || next == u':' || next == u'_');
        if (!canStartName) {
            if (XMLMode)
                InvalidTagName(next);
            // Not a tag: "<" and what follows are text.
            SP.Next();
            // SP steps over the "<" first so the text scan does not stop on it at once; the run
            // still begins at p, so "a < b" gives the text "< b".
            ReadText(p);
            return true;
        }
        SP.Next();
        FInTag = true;
        Finish(htTagStart);
        return true;
    }
    case ccTagEnd:
        SP.Next();
        FInTag = false;
        // After a script or style start tag, its ">" is not returned; the raw body token takes its
        // place and raw mode ends.
        if (!XMLMode && FCurrentTag != TRawBody::None) {
            ReadRawBody();
            FCurrentTag = TRawBody::None;
            return true;
        }
        Finish(htTagEnd);
        return true;
    case ccSlash:
        SP.Next();
        // A "/" inside a tag cancels raw mode, so "<script/>" is followed by ordinary tokens, not
        // a raw body.
        FCurrentTag = TRawBody::None;
        Finish(htTagClose);
        return true;
    case ccEquals:
        SP.Next();
        Finish(htEq);
        return true;
    }
    return false;
}

} // namespace qb
