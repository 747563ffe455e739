// Date and number patterns and the date reader on arbitrary text: none may
// crash or grow without bound, the reader may only fail with EConvertError,
// and a date it reads must come back unchanged through a fixed pattern.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/date_by_mask.h"
#include "core/exception.h"
#include "core/format_date_time.h"
#include "core/format_float.h"

using namespace qb;

namespace {

void CheckDateReader(UStringView value, UStringView mask)
{
    TDateTime read;
    try {
        read = DateByMask(value, mask);
    } catch (const EConvertError&) {
        return;
    }
    if (read == 0)
        return;
    // Everything the reader accepts is a real date-time of whole seconds.
    UString text = FormatDateTime(u"yyyy-mm-dd hh:nn:ss", read);
    TDateTime again = DateByMask(text, u"yyyy-mm-dd hh:nn:ss");
    if (std::fabs(again - read) > 1e-9)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    double value;
    std::memcpy(&value, data + 1, sizeof value);
    UString text = FromUTF8(std::string_view(reinterpret_cast<const char*>(data + 9), size - 9));
    switch (data[0] % 4) {
    case 0: {
        UString out = FormatFloat(text, value);
        if (out.size() > text.size() * 3 + 1000)
            std::abort();
        break;
    }
    case 1: {
        // Small integers and halves reach the rounding paths more often than raw bits.
        double small = (double(uint32_t(data[1]) | uint32_t(data[2]) << 8) - 32768) / 8;
        UString out = FormatFloat(text, small);
        if (out.size() > text.size() * 3 + 1000)
            std::abort();
        break;
    }
    case 2:
        try {
            UString out = FormatDateTime(text, value);
            // Each pattern character writes a bounded amount (names, nested patterns).
            if (out.size() > text.size() * 200 + 200)
                std::abort();
        } catch (const EConvertError&) {
        }
        break;
    default: {
        size_t split = text.find(u'\n');
        UStringView all = text;
        if (split == UString::npos)
            CheckDateReader(all, {});
        else
            CheckDateReader(all.substr(0, split), all.substr(split + 1));
        break;
    }
    }
    return 0;
}
