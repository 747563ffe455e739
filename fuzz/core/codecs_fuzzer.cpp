// The text codecs and readers of core on arbitrary input: percent-encoding
// and Base64 must give back what they encoded, and the decoders and number
// readers must take anything.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/base64.h"
#include "core/number_functions.h"
#include "core/text_functions.h"
#include "core/url_functions.h"

using namespace qb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // Raw code units too, so lone surrogates reach the encoders.
    UString units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    bool raw = data[0] & 1;
    UString text = raw ? units : FromUTF8(bytes);

    switch (data[0] / 2 % 4) {
    case 0: {
        UString encoded = URLEncode(text);
        // Only lone surrogates may change (to U+FFFD) on the way back.
        if (!raw && URLDecode(encoded) != text)
            std::abort();
        URLDecode(text);
        break;
    }
    case 1: {
        if (Base64Decode(Base64Encode(bytes)) != bytes)
            std::abort();
        if (Base64Decode(Base64Encode(bytes, TBase64Lines::Unbroken)) != bytes)
            std::abort();
        std::string decoded = Base64Decode(text);
        if (decoded.size() > text.size())
            std::abort();
        break;
    }
    case 2: {
        size_t split = text.find(u' ');
        UStringView all = text;
        UStringView base = all.substr(0, split == UString::npos ? 0 : split);
        UStringView reference = split == UString::npos ? all : all.substr(split + 1);
        UString combined = CombineURL(base, reference);
        if (combined.size() > base.size() + reference.size() + 5)
            std::abort();
        break;
    }
    default: {
        StrToFloatStrict(text);
        ParseHexNumber(text);
        UString rest = text;
        size_t guard = rest.size() + 1;
        while (!rest.empty() && guard-- > 0)
            CutToken(rest, u" ,;");
        if (!rest.empty())
            std::abort();
        ReplaceAll(text, text.substr(0, text.size() / 3), u"xy");
        break;
    }
    }
    return 0;
}
