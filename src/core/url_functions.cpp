#include "core/url_functions.h"

#include <string>

#include "core/char_classes.h"
#include "core/text_functions.h"

namespace qb {

namespace {

bool IsAlpha(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAlnum(char16_t c)
{
    return IsAlpha(c) || (c >= u'0' && c <= u'9');
}

// Length of the scheme with its colon ("https:" gives 6), 0 when there is
// none. One letter before the colon is a drive ("C:\"), not a scheme.
size_t SchemeLength(UStringView url)
{
    if (url.empty() || !IsAlpha(url[0]))
        return 0;
    for (size_t i = 1; i < url.size(); ++i) {
        char16_t c = url[i];
        if (c == u':')
            return i >= 2 ? i + 1 : 0;
        if (!IsAlnum(c) && c != u'+' && c != u'-' && c != u'.')
            return 0;
    }
    return 0;
}

// The scheme and authority of base: up to the first "/" after "http://" or
// "https://", or up to its first "/" when it has neither; all of it when no
// such "/" exists.
UStringView Origin(UStringView base)
{
    size_t from = 0;
    if (base.starts_with(u"http://"))
        from = 7;
    else if (base.starts_with(u"https://"))
        from = 8;
    size_t slash = base.find(u'/', from);
    return slash == UStringView::npos ? base : base.substr(0, slash);
}

} // namespace

UString CombineURL(UStringView base, UStringView reference)
{
    if (SchemeLength(reference) != 0)
        return UString(reference);
    if (reference.starts_with(u"//")) {
        size_t scheme = SchemeLength(base);
        UString out(scheme != 0 ? base.substr(0, scheme) : UStringView(u"http:"));
        return out.append(reference);
    }
    if (reference.starts_with(u"/"))
        return UString(Origin(base)).append(reference);

    // The folder ends at the last "/" of the path, not one inside the query.
    UStringView path = base.substr(0, base.find_first_of(u"?#"));
    size_t lastSlash = path.rfind(u'/');
    size_t scheme = SchemeLength(path);
    if (scheme != 0 && path.substr(scheme).starts_with(u"//") && lastSlash < scheme + 2) {
        // "http://host" with no path: the folder is the root, not "http://".
        return UString(path).append(u"/").append(reference);
    }
    // A base without a folder ("page.html") names a file in the current
    // folder: the reference stands alone rather than glued to its name.
    if (lastSlash == UStringView::npos)
        return UString(reference);
    return UString(path.substr(0, lastSlash + 1)).append(reference);
}

UString URLEncode(UStringView s)
{
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    UString out;
    out.reserve(s.size());
    std::string bytes;
    size_t i = 0;
    while (i < s.size()) {
        char16_t c = s[i];
        if (c < 0x80) {
            if (IsAlnum(c) || c == u'!' || c == u'(' || c == u')' || c == u'*' || c == u'-' || c == u'.' ||
                c == u'\\' || c == u'_' || c == u'~') {
                out.push_back(c);
            } else if (c == u' ') {
                out.push_back(u'+');
            } else {
                out.push_back(u'%');
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
            }
            ++i;
            continue;
        }
        // A run of other characters, encoded together so that a surrogate
        // pair becomes the four bytes of its code point.
        size_t end = i;
        while (end < s.size() && s[end] >= 0x80)
            ++end;
        bytes.clear();
        AppendUTF8(bytes, s.substr(i, end - i));
        for (unsigned char b : bytes) {
            out.push_back(u'%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        }
        i = end;
    }
    return out;
}

UString URLDecode(UStringView s)
{
    std::string bytes;
    bytes.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char16_t c = s[i];
        if (c == u'+') {
            bytes.push_back(' ');
            ++i;
        } else if (c == u'%' && i + 1 < s.size() && s[i + 1] == u'%') {
            bytes.push_back('%');
            i += 2;
        } else if (c == u'%' && i + 2 < s.size() && HexDigitValue(s[i + 1]) >= 0 && HexDigitValue(s[i + 2]) >= 0) {
            bytes.push_back(char(HexDigitValue(s[i + 1]) * 16 + HexDigitValue(s[i + 2])));
            i += 3;
        } else if (c < 0x80) {
            bytes.push_back(char(c));
            ++i;
        } else {
            size_t end = i;
            while (end < s.size() && s[end] >= 0x80)
                ++end;
            AppendUTF8(bytes, s.substr(i, end - i));
            i = end;
        }
    }
    return FromUTF8(bytes);
}

} // namespace qb
