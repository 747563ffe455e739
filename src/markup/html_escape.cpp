/*
 * Escapes UTF-16 text and attribute values for HTML, either into a new string or straight into a
 * builder. WalkText and WalkAttribute scan the input once and pass each unchanged stretch and each
 * replacement reference to callbacks, so one scan serves both the EncodeHtml and AppendHtml
 * functions. A table built on first use gives each character below 256 its growth, the extra
 * length its reference adds, and marks the named characters of the basic plane. The growth
 * functions sum that table to presize results, and the walkers consult the same table to decide
 * what to replace, so the computed size and the output agree.
 */
#include "markup/html_escape.h"

#include <array>
#include <bitset>
#include <memory>

#include "markup/entities.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qb {

namespace {

// The growth of each character below 256, for text and for attribute values.
struct TGrowthTables {
    // Growth is the reference length minus the one unit it replaces: "&amp;" is five units, so '&'
    // grows by 4. Zero means the character is copied.
    std::array<uint8_t, 256> Text{};
    // Unlike Text, line feed and the double quote are escaped here. U+00A0 becomes "&nbsp;" here
    // and "&#160;" in Text, both six units, so both have growth 5.
    std::array<uint8_t, 256> Attribute{};
    // Characters of the basic plane written by name.
    std::unique_ptr<std::bitset<65536>> Named = std::make_unique<std::bitset<65536>>();

    TGrowthTables()
    {
        // "&#1;" to "&#9;" are four units for one. U+0000 keeps growth 0 and is copied, and line
        // feed (10) stays plain in text.
        for (int c = 1; c <= 9; ++c) {
            Text[c] = 3;
            Attribute[c] = 3;
        }
        Text['&'] = 4;
        Text['<'] = 3;
        Text['>'] = 3;
        Text[0xA0] = 5;
        Attribute['\n'] = 4;
        Attribute['"'] = 5;
        Attribute['&'] = 4;
        Attribute['<'] = 3;
        Attribute['>'] = 3;
        Attribute[0xA0] = 5;
        const THtEntityReverseDictionary& reverse = EntityReverseDictionary();
        // Only the entity the reverse dictionary returns for a value is marked, so a value with
        // several names is always written by that one name. Values below 0x100 are left to the
        // fixed entries above, and values past the basic plane are handled as surrogate pairs.
        for (const THtmlEntity& entity : HtmlEntities())
            if (entity.Value >= 0x100 && entity.Value <= 0xFFFF && reverse.Entity(entity.Value) == &entity)
                Named->set(entity.Value);
    }
};

// A function-local static is initialized once, on the first call, even when first calls happen
// concurrently.
const TGrowthTables& Tables()
{
    static const TGrowthTables tables;
    return tables;
}

constexpr char16_t kHex[] = u"0123456789ABCDEF";

// "&#1;" to "&#9;": the decimal reference of a control character below 10,
// written into buffer (four units).
UStringView ControlReference(char16_t* buffer, char16_t c)
{
    buffer[0] = u'&';
    buffer[1] = u'#';
    // Gives one digit only for c from 1 to 9; both walkers reach this only for those characters.
    buffer[2] = char16_t(u'0' + c);
    buffer[3] = u';';
    return UStringView(buffer, 4);
}

// Calls emit(run) for each stretch that stays as it is and
// escape(reference) for each character that is replaced.
template<typename Copy, typename Escape>
void WalkText(UStringView s, Copy copy, Escape escape)
{
    const TGrowthTables& t = Tables();
    const char16_t* p = s.data();
    const char16_t* end = p + s.size();
    // run marks the start of the stretch not yet copied. Each replacement first flushes [run, p)
    // and then moves run past the replaced units.
    const char16_t* run = p;
    // Holds the longest reference built here: "&#x", six digits and ";", ten units.
    char16_t buffer[12];
    while (p < end) {
        char16_t c = *p;
        if (c < 256) {
            // Growth zero means the character is copied, so the table also serves as the set of
            // characters to replace.
            if (t.Text[c] == 0) {
                ++p;
                continue;
            }
            copy(run, p);
            switch (c) {
            case u'&': escape(u"&amp;"); break;
            case u'<': escape(u"&lt;"); break;
            case u'>': escape(u"&gt;"); break;
            case 0xA0: escape(u"&#160;"); break;
            default:
                escape(ControlReference(buffer, c));
            }
            run = ++p;
            continue;
        }
        if (IsHighSurrogate(c)) {
            // Only a complete pair is a character; a lone surrogate is copied.
            if (p + 1 < end && IsLowSurrogate(p[1])) {
                copy(run, p);
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as
                // "&#x01F600;". Six digits reach 0x10FFFF, so every code point fits.
                uint32_t cp = 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(p[1]) - 0xDC00);
                buffer[0] = u'&';
                buffer[1] = u'#';
                buffer[2] = u'x';
                for (int k = 0; k < 6; ++k)
                    buffer[3 + k] = kHex[(cp >> (4 * (5 - k))) & 0xF];
                buffer[9] = u';';
                escape(UStringView(buffer, 10));
                p += 2;
                run = p;
                continue;
            }
            ++p;
            continue;
        }
        // A named character reaches escape in three pieces ('&', the name, ';'), so a callback
        // never sees the whole reference at once.
        if (t.Named->test(c)) {
            copy(run, p);
            const THtmlEntity* entity = EntityReverseDictionary().Entity(c);
            buffer[0] = u'&';
            escape(UStringView(buffer, 1));
            escape(entity->Name);
            buffer[0] = u';';
            escape(UStringView(buffer, 1));
            run = ++p;
            continue;
        }
        ++p;
    }
    // Flushes the tail; when nothing was replaced this copies the whole input in one call.
    copy(run, end);
}

#ifdef __SSE2__
// A bit pair for each of the eight characters at p that an attribute value
// writes as a reference: U+0001 to U+000A, the double quote, & < > and U+00A0.
int AttributeReferenceMask(const char16_t* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i zero = _mm_setzero_si128();
    __m128i m = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'"')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'&')));
    m = _mm_or_si128(m, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'<')));
    m = _mm_or_si128(m, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'>')));
    m = _mm_or_si128(m, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(0xA0))));
    // Saturating subtraction gives zero exactly for lanes up to 10. Lanes equal to zero are then
    // removed, leaving U+0001 to U+000A.
    const __m128i upToTen = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(10)), zero);
    m = _mm_or_si128(m, _mm_andnot_si128(_mm_cmpeq_epi16(v, zero), upToTen));
    // Each matching 16-bit lane sets two adjacent bits of the byte mask, so a lane index is a bit
    // index divided by two.
    return _mm_movemask_epi8(m);
}
#endif

template<typename Copy, typename Escape>
void WalkAttribute(UStringView s, Copy copy, Escape escape)
{
    const TGrowthTables& t = Tables();
    const char16_t* p = s.data();
    const char16_t* end = p + s.size();
    const char16_t* run = p;
    char16_t buffer[4];
    for (; p < end; ++p) {
#ifdef __SSE2__
        // Values are most of a generated page: skip eight plain characters at a time.
        while (end - p >= 8) {
            // The load reads eight units, so this runs only while eight remain; the rest goes
            // through the scalar path.
            int mask = AttributeReferenceMask(p);
            if (mask != 0) {
                // Example: a match in lane 3 sets bits 6 and 7. ctz gives 6, so p moves 3 units to
                // that character, and the scalar code below escapes it.
                p += __builtin_ctz(unsigned(mask)) / 2;
                break;
            }
            p += 8;
        }
        if (p == end)
            break;
#endif
        char16_t c = *p;
        // Characters from U+0100 up are never replaced in attribute values, which matches
        // HtmlAttributeGrowth.
        if (c >= 256 || t.Attribute[c] == 0)
            continue;
        copy(run, p);
        switch (c) {
        case u'\n': escape(u"&#xA;"); break;
        case u'"': escape(u"&quot;"); break;
        case u'&': escape(u"&amp;"); break;
        case u'<': escape(u"&lt;"); break;
        case u'>': escape(u"&gt;"); break;
        case 0xA0: escape(u"&nbsp;"); break;
        default:
            escape(ControlReference(buffer, c));
        }
        // The loop increment then moves p past the replaced character.
        run = p + 1;
    }
    copy(run, end);
}

} // namespace

// Mirrors WalkText. A complete surrogate pair adds 8 (ten units for two), and a named character
// adds its name length plus one ("&name;" for one unit). A lone surrogate adds nothing. The sum is
// kept in 64 bits.
int32_t HtmlTextGrowth(UStringView Text)
{
    int64_t growth = 0;
    const TGrowthTables& t = Tables();
    for (size_t i = 0; i < Text.size(); ++i) {
        char16_t c = Text[i];
        if (c < 256) {
            growth += t.Text[c];
        } else if (IsHighSurrogate(c)) {
            if (i + 1 < Text.size() && IsLowSurrogate(Text[i + 1])) {
                growth += 8;
                ++i;
            }
        } else if (t.Named->test(c)) {
            growth += int64_t(EntityReverseDictionary().Entity(c)->Name.size()) + 1;
        }
    }
    return int32_t(growth);
}

int32_t HtmlAttributeGrowth(UStringView Text)
{
    const TGrowthTables& t = Tables();
    int64_t growth = 0;
    for (char16_t c : Text)
        if (c < 256)
            growth += t.Attribute[c];
    return int32_t(growth);
}

// A negative Extra is computed, and if it is zero a copy is returned without a walk. A caller's
// Extra only presizes out; the walk still runs, and when it replaced nothing the copy of Text is
// returned instead.
UString EncodeHtmlText(UStringView Text, int32_t Extra)
{
    if (Extra < 0) {
        Extra = HtmlTextGrowth(Text);
        if (Extra == 0)
            return UString(Text);
    }
    UString out;
    out.reserve(Text.size() + size_t(Extra));
    bool escaped = false;
    WalkText(Text, [&](const char16_t* from, const char16_t* to) { out.append(from, size_t(to - from)); },
        [&](UStringView reference) {
            escaped = true;
            out.append(reference);
        });
    if (!escaped)
        return UString(Text);
    return out;
}

// A caller's zero is recomputed, so the early copy is returned only when the table shows nothing
// to escape. A positive Extra is used only for reserve.
UString EncodeHtmlAttribute(UStringView Text, int32_t Extra)
{
    if (Extra < 0)
        Extra = HtmlAttributeGrowth(Text);
    if (Extra == 0)
        Extra = HtmlAttributeGrowth(Text); // a caller's 0 is checked, never trusted
    if (Extra == 0)
        return UString(Text);
    UString out;
    out.reserve(Text.size() + size_t(Extra));
    WalkAttribute(Text, [&](const char16_t* from, const char16_t* to) { out.append(from, size_t(to - from)); },
        [&](UStringView reference) { out.append(reference); });
    return out;
}

// Nothing is presized here; runs and references are added to the builder as the walk finds them.
void AppendHtmlText(TFastString& FS, UStringView Text)
{
    WalkText(Text, [&](const char16_t* from, const char16_t* to) { FS.Add(UStringView(from, size_t(to - from))); },
        [&](UStringView reference) { FS.Add(reference); });
}

void AppendHtmlAttribute(UString& Out, UStringView Text)
{
    WalkAttribute(Text, [&](const char16_t* from, const char16_t* to) { Out.append(from, size_t(to - from)); },
        [&](UStringView reference) { Out.append(reference); });
}

void AppendHtmlAttribute(TFastString& FS, UStringView Text)
{
    WalkAttribute(Text, [&](const char16_t* from, const char16_t* to) { FS.Add(UStringView(from, size_t(to - from))); },
        [&](UStringView reference) { FS.Add(reference); });
}

} // namespace qb
