/*
 * Cuts a UTF-16 text into text runs and gives each run its break flags and a bidirectional class.
 * SplitString walks the text once and picks a branch by the run's first character. It stretches
 * the run while the following characters belong to it, then appends a run made by the caller's
 * factory. Every character falls in exactly one run, so the Counts add up to the text length.
 * CharBidiClass also decides where word runs end, and the helpers above it hold the character sets
 * the branches test.
 */
#include "core/char_classes.h"
#include "graphics/text_run.h"

namespace qb {

namespace {

bool IsCJKIdeograph(char16_t c)
{
    // The CJK Unified Ideographs and CJK Compatibility Ideographs blocks.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

bool OneOf(char16_t c, UStringView set)
{
    return set.find(c) != UStringView::npos;
}

// Used by the CJK branch: no break is offered before a closing mark, nor after an opening mark.
constexpr UStringView kClosingMarks = u"!),.:;?]}，、。—ˇЁ〃々～…’”〕〉》」』〗】";
constexpr UStringView kOpeningMarks = u"([{‘“";

bool IsAsciiPunctuation(char16_t c)
{
    // The four ASCII punctuation ranges: letters, digits, space and control characters are outside
    // them.
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// What a run of punctuation goes on with: punctuation and control characters
// other than tab, CR and LF.
bool ContinuesPunctuation(char16_t c)
{
    // Space and digits end the run as well, so ".5" splits before the digit.
    if (c >= 1 && c <= 63)
        return !IsDigitChar(c) && c != 9 && c != 10 && c != 13 && c != 32;
    return (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// What ends a word: tab, CR, LF, no-break space, and the ASCII codes 32 to 63
// except the hyphen.
bool EndsWord(char16_t c)
{
    // The hyphen is left out so that a word run goes on across it, as in "e-mail".
    return c == 9 || c == 10 || c == 13 || c == 160 || (c >= 32 && c <= 44) || (c >= 46 && c <= 63);
}

} // namespace

THtTextRunBidi CharBidiClass(char16_t c)
{
    // The tests run in order, so each range below only sees what the earlier ones let through.
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return bdLTR;
    if (IsDigitChar(c))
        return bdWeakLRT;
    if (c < u'A' || (c >= 91 && c <= 96) || (c >= 123 && c <= 126))
        return bdNeutral;
    // Hebrew and Arabic blocks, including their presentation forms.
    if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F) || (c >= 0x0600 && c <= 0x06FF)
        || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF)
        || (c >= 0xFE70 && c <= 0xFEFF))
        return bdRTL;
    // General punctuation, symbols and CJK above 0x2000 count as neutral here; SplitString's CJK
    // branch sets LTR itself.
    if (c > 0x2000)
        return bdNeutral;
    // Anything left, such as Latin-1, Greek or Cyrillic letters, is treated as left-to-right.
    return bdLTR;
}

void SplitString(UStringView s, THtTextRuns& Runs, THtTextRunClass RunClass)
{
    const size_t n = s.size();
    auto digitAt = [&](size_t k) { return k < n && IsDigitChar(s[k]); };
    size_t i = 0;
    while (i < n) {
        THtTextRun* run = RunClass();
        Runs.Add(run);
        // Start is 1-based: in "ab cd" the runs start at 1, 3 and 4.
        run->Start = int32_t(i + 1);
        const char16_t c = s[i];
        size_t j = i + 1;
        THtTextRunFlags flags;
        THtTextRunBidi bidi = bdNeutral;
        if (c == 9) {
            while (j < n && s[j] == 9)
                ++j;
            flags = {trfSpace, trfBlank, trfBreakBefore, trfBreakAfter, trfTab};
        } else if (c == 13 || c == 10) {
            // A CR LF or LF CR pair makes one line-break run, while two LFs make two runs.
            if (j < n && (s[j] == 13 || s[j] == 10) && s[j] != c)
                ++j;
            flags = {trfSpace, trfBlank, trfBreakBefore, trfBreakAfter, trfLineBreak};
        } else if (c == 32) {
            while (j < n && s[j] == 32)
                ++j;
            flags = {trfSpace, trfBlank, trfBreakBefore, trfBreakAfter};
        } else if (c == 160) {
            while (j < n && s[j] == 160)
                ++j;
            // A no-break space run offers no break, so the words on either side stay on one line.
            flags = {trfSpace};
        } else if (c == u'/') {
            // A slash only allows a break before it.
            flags = {trfBreakBefore};
        } else if (OneOf(c, u"!%,-?")) {
            // A comma or hyphen between two digits belongs to the number and offers no break.
            // Elsewhere a break follows it, so "well-known" may end a line after "well-".
            bool inNumber = (c == u',' || c == u'-') && i > 0 && digitAt(i - 1) && digitAt(i + 1);
            if (inNumber)
                bidi = bdWeakLRT;
            else
                flags = {trfBreakAfter};
        } else if (IsAsciiPunctuation(c)) {
            while (j < n && ContinuesPunctuation(s[j]))
                ++j;
        } else if (IsDigitChar(c)) {
            // A number run also takes LTR letters, and "+,-." between digits. For example, "12,345
            // ab" gives the run "12,345", and "3px" stays one run.
            while (j < n) {
                char16_t d = s[j];
                if (IsDigitChar(d) || CharBidiClass(d) == bdLTR
                    || (OneOf(d, u"+,-.") && digitAt(j - 1) && digitAt(j + 1)))
                    ++j;
                else
                    break;
            }
            bidi = bdWeakLRT;
        } else if (IsCJKIdeograph(c)) {
            if (!OneOf(c, kClosingMarks))
                flags.Include(trfBreakBefore);
            // A run is one ideograph. In "中。" the following closing mark takes away the break
            // after 中, so the full stop never starts a line.
            if (!OneOf(c, kOpeningMarks) && !(j < n && OneOf(s[j], kClosingMarks)))
                flags.Include(trfBreakAfter);
            bidi = bdLTR;
        } else {
            bidi = CharBidiClass(c);
            while (j < n) {
                char16_t d = s[j];
                // Surrogate halves never end a word, so a pair stays in one run. Any change of
                // bidi class ends the run, so "abשל" splits into "ab" and the Hebrew.
                if (!(d >= 0xD800 && d <= 0xDFFF) && (EndsWord(d) || IsCJKIdeograph(d) || CharBidiClass(d) != bidi))
                    break;
                ++j;
            }
        }
        run->Count = int32_t(j - i);
        run->Flags = flags;
        run->Bidi = bidi;
        i = j;
    }
}

} // namespace qb
