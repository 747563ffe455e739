/*
 * Works out how an HTML byte buffer is encoded and converts between bytes and UTF-16 text.
 * DetectEncoding looks at the first 4096 bytes in a fixed order (byte order mark, the NUL pattern
 * of UTF-16, valid UTF-8, then a charset declaration), and DecodeHtmlBytes adds a whole-buffer
 * UTF-8 check before it picks a decoder. Code pages are Windows-style numbers: CharsettoCodepage
 * and CodepagetoCharset map them to charset names, and IconvName maps them to iconv's names.
 * Decoding uses DecodeAnsi or FromUTF8 where it can, a cached per-byte table for single-byte code
 * pages, and iconv otherwise; encoding uses iconv with a callback for characters the code page
 * lacks.
 */
#include "markup/html_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <fstream>
#include <iconv.h>
#include <string>

#include "core/ansi_codepage.h"
#include "core/ascii_text.h"
#include "core/exception.h"
#include "core/text_files.h"

namespace qb {

// The answer is false unless a valid multi-byte sequence has been met, so plain ASCII gives false:
// "abc" is false, while "caf" followed by C3 A9 is true.
bool IsUTF8Text(std::string_view Bytes, bool SampleCut)
{
    const auto* b = reinterpret_cast<const unsigned char*>(Bytes.data());
    size_t n = Bytes.size();
    bool seen = false;
    // Continuation bytes at b[i+1 .. i+count] within lo..hi for the first one.
    auto continues = [&](size_t i, size_t count, unsigned lo, unsigned hi, bool& cut) {
        cut = false;
        for (size_t k = 1; k <= count; ++k) {
            // A sequence running past the end of Bytes fails with cut set, which lets the caller
            // tell a sample cut mid-character from a bad byte.
            if (i + k >= n) {
                cut = true;
                return false;
            }
            unsigned c = b[i + k];
            // Only the first continuation byte has its own bounds, which the callers narrow to
            // shut out overlong forms, surrogates and code points above U+10FFFF; later
            // continuation bytes must be 80..BF.
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF))
                return false;
        }
        return true;
    };
    for (size_t i = 0; i < n;) {
        unsigned c = b[i];
        bool cut;
        if (c < 0x80) {
            ++i;
            // Runs of ASCII, eight bytes at a time.
            uint64_t word;
            // The mask holds the high bit of each of the eight bytes; memcpy makes the load fine
            // at any alignment.
            while (i + 8 <= n && (std::memcpy(&word, b + i, 8), (word & 0x8080808080808080ull) == 0))
                i += 8;
        } else if (c == 0xC0 || c == 0xC1) {
            // C0 and C1 could only start overlong forms of ASCII characters.
            return false;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!continues(i, 1, 0x80, 0xBF, cut))
                return cut && SampleCut ? seen : false;
            seen = true;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // E0 needs A0 or above (no overlong forms), and ED allows at most 9F (no surrogates
            // U+D800..U+DFFF).
            unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
            unsigned hi = c == 0xED ? 0x9F : 0xBF;
            if (!continues(i, 2, lo, hi, cut))
                return seen;
            seen = true;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // F0 needs 90 or above (no overlong forms), and F4 allows at most 8F (nothing above
            // U+10FFFF).
            unsigned lo = c == 0xF0 ? 0x90 : 0x80;
            unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
            if (!continues(i, 3, lo, hi, cut))
                return seen;
            seen = true;
            i += 4;
        } else {
            // Continuation bytes 80..BF used as a lead, and F5..FF.
            return seen;
        }
    }
    return seen;
}

uint32_t CharsettoCodepage(UStringView ACharset)
{
    std::string s;
    for (char16_t c : ACharset)
        s.push_back(c < 0x80 ? LowerASCII(char(c)) : '?');
    // These are substring tests in this order, so a whole header value works: "text/html;
    // charset=koi8-r" gives 20866.
    if (s.find("iso-8859-1") != std::string::npos)
        return 1252;
    if (s.find("iso-8859-2") != std::string::npos)
        return 28592;
    if (s.find("iso-8859-9") != std::string::npos)
        return 1254;
    if (s.find("koi8") != std::string::npos)
        return 20866;
    if (size_t at = s.find("windows-"); at != std::string::npos) {
        // Up to four characters after "windows-" must all be digits: "windows-1251" gives 1251,
        // "windows-1251x" also gives 1251, and "windows-" alone or "windows-12a" gives 0.
        std::string digits = s.substr(at + 8, 4);
        uint32_t value = 0;
        if (digits.empty())
            return 0;
        for (char d : digits) {
            if (d < '0' || d > '9')
                return 0;
            value = value * 10 + uint32_t(d - '0');
        }
        return value;
    }
    if (s.find("gb2312") != std::string::npos)
        return 936;
    return 0;
}

UString CodepagetoCharset(uint32_t CodePage)
{
    switch (CodePage) {
    // Code page 0 is the default and is written as windows-1252.
    case 0: return u"windows-1252";
    case 65001: return u"utf-8";
    case 20866: return u"koi8-r";
    case 21866: return u"koi8-u";
    case 936: return u"gb2312";
    default:
        // 28591..28605 become ISO names by offset: 28592 gives "iso-8859-2", and 28605 gives
        // "iso-8859-15".
        if (CodePage >= 28591 && CodePage <= 28605)
            return FromUTF8("iso-8859-" + std::to_string(CodePage - 28590));
        return FromUTF8("windows-" + std::to_string(CodePage));
    }
}

// Returns 1 for little-endian, 2 for big-endian and 0 for no clear sign; the first code unit must
// have exactly one NUL byte.
int UTF16ByteOrder(std::string_view Head)
{
    // Markup in UTF-16 without a mark is largely ASCII: it starts with an
    // ASCII character ("<" or a blank), and a NUL stands in at least a
    // quarter of the code units, nearly always on the same side. A stray NUL
    // in UTF-8 text is no sign.
    size_t pairs = Head.size() / 2;
    if (pairs < 2 || (Head[0] == '\0') == (Head[1] == '\0'))
        return 0;
    size_t little = 0, big = 0;
    for (size_t i = 0; i + 1 < Head.size(); i += 2) {
        bool firstNul = Head[i] == '\0', secondNul = Head[i + 1] == '\0';
        if (secondNul && !firstNul)
            ++little;
        else if (firstNul && !secondNul)
            ++big;
    }
    // Example with '<' NUL 'h' NUL: there are two pairs, both with the NUL second, so little = 2;
    // 2 * 4 >= 2 and big = 0, giving 1.
    if (little * 4 >= pairs && big * 4 <= little)
        return 1;
    if (big * 4 >= pairs && little * 4 <= big)
        return 2;
    return 0;
}

THtmlEncoding DetectEncoding(std::string_view Bytes, uint32_t& ACodePage)
{
    ACodePage = 0;
    // Only the head is examined; cut tells IsUTF8Text that the sample may end inside a character.
    bool cut = Bytes.size() > 4096;
    std::string_view head = Bytes.substr(0, 4096);
    if (head.empty())
        return heDefault;
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        return heUTF8;
    // FF FE marks little-endian and FE FF big-endian; DecodeHtmlBytes reads the order from the
    // mark again.
    if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF")
        return heUTF16;
    if (UTF16ByteOrder(head) != 0)
        return heUTF16;
    // UTF-8 is accepted with four-byte sequences, and a head of plain ASCII
    // leaves the decision to the bytes after it (DecodeHtmlBytes), since a
    // page's first non-ASCII character often comes late.
    if (IsUTF8Text(head, cut))
        return heUTF8;
    auto lowerAt = [&](size_t i) { return LowerASCII(head[i]); };
    size_t at = std::string_view::npos;
    // A case-insensitive search for the first "charset" in the head, wherever it stands.
    for (size_t i = 0; i + 7 <= head.size(); ++i) {
        size_t k = 0;
        while (k < 7 && lowerAt(i + k) == "charset"[k])
            ++k;
        if (k == 7) {
            at = i;
            break;
        }
    }
    if (at == std::string_view::npos)
        return heDefault;
    // This takes the first '=' after it, however far away.
    size_t eq = head.find('=', at);
    if (eq == std::string_view::npos)
        return heDefault;
    size_t start = eq + 1;
    // Blanks and double quotes are skipped; a single quote is not, so it becomes part of the name.
    while (start < head.size() && (head[start] == ' ' || head[start] == '"'))
        ++start;
    size_t end = start;
    // The name ends at NUL, '"', '>' or the end of the head, so "windows-1251 />" is read whole;
    // CharsettoCodepage's substring tests still find it.
    while (end < head.size() && head[end] != '\0' && head[end] != '"' && head[end] != '>')
        ++end;
    UString name = DecodeAnsi(head.substr(start, end - start));
    ACodePage = CharsettoCodepage(name);
    // The declared charset travels in ACodePage only; the result stays heDefault, and 0 means that
    // no code page was named or recognized.
    return heDefault;
}

THtmlEncoding GetFileEncoding(const std::string& AFileName, uint32_t& ACodePage)
{
    std::ifstream in(AFileName, std::ios::binary);
    if (!in)
        throw EHtException("Cannot open file " + AFileName);
    // Reading one byte beyond the 4096 that DetectEncoding examines lets it see that the file goes
    // on and treat the head as cut.
    std::string head(4097, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    return DetectEncoding(head, ACodePage);
}

namespace {

std::string IconvName(uint32_t cp)
{
    // 28591..28599 are ISO-8859-1 to ISO-8859-9.
    if (cp >= 28591 && cp <= 28599)
        return "ISO-8859-" + std::to_string(cp - 28590);
    switch (cp) {
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 936: return "GBK";
    case 65001: return "UTF-8";
    // Any other number is passed as "CP" plus the number, e.g. "CP1251".
    default: return "CP" + std::to_string(cp);
    }
}

class TIconv {
public:
    TIconv(const std::string& to, const std::string& from)
        : FHandle(iconv_open(to.c_str(), from.c_str()))
    {
    }
    ~TIconv()
    {
        if (Valid())
            iconv_close(FHandle);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    // iconv_open reports failure as (iconv_t)-1, and that handle must not be closed.
    bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return FHandle; }

private:
    iconv_t FHandle;
};

using TByteTable = std::array<char16_t, 256>;

// The characters of a code page with one byte per character, made once per
// code page through iconv, so decoding is a lookup per byte; none for code
// pages with longer sequences (or unknown ones).
const TByteTable* SingleByteTable(uint32_t CodePage)
{
    static std::mutex lock;
    // The map is created with new and never destroyed, so the table pointers it hands out stay
    // valid for the life of the program.
    static std::map<uint32_t, std::unique_ptr<TByteTable>>* tables = new std::map<uint32_t, std::unique_ptr<TByteTable>>;
    // The lock covers building too, so each code page is probed once; an unusable one is stored as
    // null and is not probed again.
    std::lock_guard<std::mutex> guard(lock);
    auto found = tables->find(CodePage);
    if (found != tables->end())
        return found->second.get();
    std::unique_ptr<TByteTable> table;
    TIconv conv("UTF-16LE", IconvName(CodePage));
    if (conv.Valid()) {
        table = std::make_unique<TByteTable>();
        for (int b = 0; b < 256 && table; ++b) {
            char in = char(b);
            char* inPtr = &in;
            size_t inLeft = 1;
            char16_t out[4];
            char* outPtr = reinterpret_cast<char*>(out);
            size_t outLeft = sizeof out;
            // Resetting the state before each byte converts that byte on its own.
            iconv(conv.Handle(), nullptr, nullptr, nullptr, nullptr);
            size_t result = iconv(conv.Handle(), &inPtr, &inLeft, &outPtr, &outLeft);
            size_t units = (sizeof out - outLeft) / 2;
            // One code unit becomes the entry, and a byte the page rejects (EILSEQ) becomes
            // U+FFFD. Any other outcome, such as a lead byte awaiting more input, means the page
            // is not single-byte, so the table is dropped.
            if (result != size_t(-1) && units == 1)
                (*table)[size_t(b)] = out[0];
            else if (result == size_t(-1) && errno == EILSEQ)
                (*table)[size_t(b)] = 0xFFFD;
            else
                table.reset(); // a lead byte of a longer sequence
        }
    }
    const TByteTable* result = table.get();
    (*tables)[CodePage] = std::move(table);
    return result;
}

} // namespace

UString DecodeCodepage(std::string_view Bytes, uint32_t CodePage)
{
    // Code pages 0 and 1252 go through DecodeAnsi without iconv.
    if (CodePage == 0 || CodePage == 1252)
        return DecodeAnsi(Bytes);
    if (CodePage == 65001)
        return FromUTF8(Bytes);
    if (const TByteTable* table = SingleByteTable(CodePage)) {
        // The table gives exactly one character per byte.
        UString out(Bytes.size(), u'\0');
        for (size_t i = 0; i < Bytes.size(); ++i)
            out[i] = (*table)[uint8_t(Bytes[i])];
        return out;
    }
    TIconv conv("UTF-16LE", IconvName(CodePage));
    // A code page that iconv does not know falls back to DecodeAnsi.
    if (!conv.Valid())
        return DecodeAnsi(Bytes);
    UString out;
    out.reserve(Bytes.size());
    char* in = const_cast<char*>(Bytes.data());
    size_t inLeft = Bytes.size();
    char16_t buffer[1024];
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        size_t result = iconv(conv.Handle(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, (sizeof buffer - outLeft) / 2);
        // E2BIG only means the buffer is full, and the loop converts on. Any other error puts
        // U+FFFD for one byte, skips that byte and resets the state, so each bad byte costs one
        // replacement.
        if (result == size_t(-1) && errno != E2BIG) {
            // A byte the code page does not map, or a cut-off sequence.
            out.push_back(0xFFFD);
            ++in;
            --inLeft;
            iconv(conv.Handle(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::string EncodeCodepage(UStringView Text, uint32_t CodePage)
{
    // Characters the code page lacks become '?'.
    return EncodeCodepage(Text, CodePage, [](std::string& out, char32_t) { out.push_back('?'); });
}

std::string EncodeCodepage(UStringView Text, uint32_t CodePage, const TUnmappedChar& Unmapped)
{
    if (CodePage == 0 || CodePage == 1252)
        return EncodeAnsi(Text, Unmapped);
    if (CodePage == 65001)
        return ToUTF8(Text);
    TIconv conv(IconvName(CodePage), "UTF-16LE");
    // A code page that iconv does not know falls back to EncodeAnsi.
    if (!conv.Valid())
        return EncodeAnsi(Text, Unmapped);
    std::string out;
    out.reserve(Text.size());
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(Text.data()));
    size_t inLeft = Text.size() * 2;
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(conv.Handle(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        if (result == size_t(-1) && errno != E2BIG) {
            char16_t first;
            // For the character iconv could not convert, a high surrogate followed by a low one is
            // joined into one code point, so Unmapped runs once per character: D83D DE00 gives
            // U+1F600.
            std::memcpy(&first, in, sizeof first);
            char32_t c = first;
            size_t step = 2;
            if (inLeft >= 4 && IsHighSurrogate(first)) {
                char16_t second;
                std::memcpy(&second, in + 2, sizeof second);
                if (IsLowSurrogate(second)) {
                    c = 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(second) - 0xDC00);
                    step = 4;
                }
            }
            // A trailing odd byte leaves less than two bytes, and the step never passes the end.
            step = std::min(step, inLeft);
            Unmapped(out, c);
            in += step;
            inLeft -= step;
            iconv(conv.Handle(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::string EncodeCodepageHtml(UStringView Text, uint32_t CodePage)
{
    // Characters the code page lacks become decimal references: U+4E2D in code page 1251 is
    // written "&#20013;".
    return EncodeCodepage(Text, CodePage, [](std::string& out, char32_t c) {
        // A lone surrogate names no character.
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        out += "&#" + std::to_string(uint32_t(c)) + ';';
    });
}


THtmlText DecodeHtmlBytes(std::string_view Bytes)
{
    THtmlText result;
    uint32_t codepage;
    THtmlEncoding encoding = DetectEncoding(Bytes, codepage);
    // A head of plain ASCII says nothing: with all the bytes at hand, the
    // rest decides whether they are UTF-8.
    if (encoding == heDefault && Bytes.size() > 4096 && IsUTF8Text(Bytes))
        encoding = heUTF8;
    switch (encoding) {
    case heUTF8:
        // The mark is not text.
        if (Bytes.substr(0, 3) == "\xEF\xBB\xBF")
            Bytes.remove_prefix(3);
        result.Text = FromUTF8(Bytes);
        result.Encoding = heUTF8;
        break;
    case heUTF16: {
        // A mark decides the byte order and is removed; without one, the NUL pattern of the first
        // 4096 bytes decides, and little-endian is used when that is unclear.
        bool bigEndian = Bytes.substr(0, 2) == "\xFE\xFF";
        if (bigEndian || Bytes.substr(0, 2) == "\xFF\xFE")
            Bytes.remove_prefix(2);
        else
            bigEndian = UTF16ByteOrder(Bytes.substr(0, 4096)) == 2;
        result.Text = DecodeUTF16Bytes(Bytes, bigEndian);
        result.Encoding = heUTF16;
        break;
    }
    default:
        // Plain ASCII reads the same in every code page this handles.
        result.Text = codepage == 0 && IsASCII(Bytes) ? FromUTF8(Bytes) : DecodeCodepage(Bytes, codepage);
        // Encoding and Codepage are set only when a charset named a code page; otherwise they keep
        // THtmlText's defaults.
        if (codepage != 0) {
            result.Encoding = heANSI;
            result.Codepage = codepage;
        }
    }
    return result;
}

} // namespace qb
