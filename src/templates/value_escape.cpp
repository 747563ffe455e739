/*
 * Appends text to Out with the double quote, &, <, >, U+00A0 and the characters U+0001 to U+000A
 * replaced by character references. Characters that need no reference are appended in runs, not
 * one by one. With SSE2, eight characters at a time are tested and blocks with none to replace are
 * skipped whole; the scalar loop then handles the rest, or the whole text without SSE2.
 */
#include "templates/value_escape.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qb {

namespace {

// U+0001 to U+000A, the double quote, & < > and U+00A0.
bool NeedsReference(char16_t c)
{
    switch (c) {
    case u'"': case u'&': case u'<': case u'>': case 0xA0:
        return true;
    default:
        // A newline has its own reference; U+0001 to U+0009 become "&#" and one digit: U+0009
        // gives "&#9;".
        return c >= 1 && c <= 10;
    }
}

void AppendReference(UString& Out, char16_t c)
{
    switch (c) {
    case u'\n': Out.append(u"&#xA;"); break;
    case u'"': Out.append(u"&quot;"); break;
    case u'&': Out.append(u"&amp;"); break;
    case u'<': Out.append(u"&lt;"); break;
    case u'>': Out.append(u"&gt;"); break;
    case 0xA0: Out.append(u"&nbsp;"); break;
    default: {
        // Only U+0001 to U+0009 reach this branch, so u'0' + c is always a single digit.
        const char16_t reference[4] = {u'&', u'#', char16_t(u'0' + c), u';'};
        Out.append(reference, 4);
    }
    }
}

#ifdef __SSE2__
// A bit pair per character of the eight at p that needs a reference.
int ReferenceMask(const char16_t* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i zero = _mm_setzero_si128();
    __m128i m = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'"')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'&')));
    m = _mm_or_si128(m, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'<')));
    m = _mm_or_si128(m, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'>')));
    m = _mm_or_si128(m, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(0xA0))));
    // 1 to 10: at most 10, and not 0.
    __m128i small = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(10)), zero);
    m = _mm_or_si128(m, _mm_andnot_si128(_mm_cmpeq_epi16(v, zero), small));
    // The byte mask gives two bits per 16-bit character, so the lowest set bit divided by 2 is the
    // character's position.
    return _mm_movemask_epi8(m);
}
#endif

} // namespace

void AppendEscapedValue(UString& Out, UStringView Text)
{
    const char16_t* p = Text.data();
    const char16_t* end = p + Text.size();
    const char16_t* run = p;
#ifdef __SSE2__
    while (end - p >= 8) {
        int mask = ReferenceMask(p);
        if (mask == 0) {
            p += 8;
            continue;
        }
        // Example: mask bits 6 and 7 set mean the fourth character (position 3) is the first to
        // replace.
        p += __builtin_ctz(unsigned(mask)) / 2;
        Out.append(run, size_t(p - run));
        AppendReference(Out, *p);
        // The next block is loaded from the character after the one replaced.
        run = ++p;
    }
#endif
    for (; p < end; ++p) {
        if (!NeedsReference(*p))
            continue;
        Out.append(run, size_t(p - run));
        AppendReference(Out, *p);
        run = p + 1;
    }
    // The run after the last replaced character, or the whole text when none was replaced.
    Out.append(run, size_t(end - run));
}

} // namespace qb
