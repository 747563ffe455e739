#include "markup/attribute_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "markup/markup_errors.h"

namespace qb::attribute_values {

namespace {

// The ASCII form of short numeric text; false when it holds anything else.
bool Narrow(UStringView text, std::string& out)
{
    out.clear();
    if (text.size() > 64)
        return false;
    for (char16_t c : text) {
        if (c > 0x7F)
            return false;
        out.push_back(char(c));
    }
    return true;
}

UString Widen(std::string_view s)
{
    return UString(s.begin(), s.end());
}

// Days from 1899-12-30 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468 + 25569; // 1970-01-01 is day 25569
}

void CivilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d)
{
    int64_t z = days - 25569 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = int64_t(yoe) + era * 400 + (m <= 2);
}

// Reads exactly n digits at text[pos].
bool Digits(UStringView text, size_t& pos, size_t n, unsigned& value)
{
    value = 0;
    if (pos + n > text.size())
        return false;
    for (size_t i = 0; i < n; ++i) {
        char16_t c = text[pos + i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + unsigned(c - u'0');
    }
    pos += n;
    return true;
}

bool Expect(UStringView text, size_t& pos, char16_t c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

bool ParseDate(UStringView text, size_t& pos, double& value)
{
    unsigned y, m, d;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, u'-') || !Digits(text, pos, 2, m) || !Expect(text, pos, u'-')
        || !Digits(text, pos, 2, d))
        return false;
    static const unsigned kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1])
        return false;
    if (m == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)))
        return false;
    value = double(DaysFromCivil(y, m, d));
    return true;
}

bool ParseTime(UStringView text, size_t& pos, double& value)
{
    unsigned h, n, s;
    if (!Digits(text, pos, 2, h) || !Expect(text, pos, u':') || !Digits(text, pos, 2, n) || !Expect(text, pos, u':')
        || !Digits(text, pos, 2, s))
        return false;
    if (h > 23 || n > 59 || s > 59)
        return false;
    value = (h * 3600.0 + n * 60.0 + s) / 86400.0;
    return true;
}

void SplitDateTime(double value, int64_t& y, unsigned& m, unsigned& d, unsigned& h, unsigned& n, unsigned& s)
{
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        value = 0;
    double day = std::floor(value);
    int64_t secs = std::llround((value - day) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        day += 1;
    }
    CivilFromDays(int64_t(day), y, m, d);
    h = unsigned(secs / 3600);
    n = unsigned(secs / 60 % 60);
    s = unsigned(secs % 60);
}

} // namespace

int32_t ReadInteger(UStringView Text)
{
    std::string s;
    size_t start = 0;
    while (start < Text.size() && Text[start] == u' ')
        ++start;
    if (Narrow(Text.substr(start), s) && !s.empty()) {
        const char* first = s.data();
        if (*first == '+' && s.size() > 1 && s[1] != '-')
            ++first;
        int32_t value;
        auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
        if (ec == std::errc() && end == s.data() + s.size())
            return value;
    }
    throw EConvertError(u"'" + UString(Text) + u"' is not a valid integer value");
}

double ReadFloat(UStringView Text)
{
    std::string s;
    size_t start = 0, end = Text.size();
    while (start < end && Text[start] <= u' ')
        ++start;
    while (end > start && Text[end - 1] <= u' ')
        --end;
    if (!Narrow(Text.substr(start, end - start), s) || s.empty())
        return 0;
    const char* first = s.data();
    if (*first == '+')
        ++first;
    double value;
    auto [stop, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (ec != std::errc() || stop != s.data() + s.size() || !std::isfinite(value))
        return 0;
    return value;
}

UString FormatFloat2(double Value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", Value);
    std::string s = buffer;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return Widen(s);
}

UString FormatFloatFull(double Value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return Widen(std::string_view(buffer, size_t(end - buffer)));
}

double ReadDate(UStringView Text)
{
    size_t pos = 0;
    double value;
    return ParseDate(Text, pos, value) ? value : 0;
}

double ReadDateTime(UStringView Text)
{
    size_t pos = 0;
    double date, time = 0;
    if (!ParseDate(Text, pos, date))
        return 0;
    if (pos < Text.size() && (Text[pos] == u' ' || Text[pos] == u'T')) {
        ++pos;
        if (!ParseTime(Text, pos, time))
            return date;
    }
    return date + time;
}

double ReadTime(UStringView Text)
{
    size_t pos = 0;
    double value;
    return ParseTime(Text, pos, value) ? value : 0;
}

UString FormatDate(double Value)
{
    int64_t y;
    unsigned m, d, h, n, s;
    SplitDateTime(Value, y, m, d, h, n, s);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return Widen(buffer);
}

UString FormatDateTime(double Value)
{
    int64_t y;
    unsigned m, d, h, n, s;
    SplitDateTime(Value, y, m, d, h, n, s);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02u:%02u:%02u", static_cast<long long>(y), m, d, h, n, s);
    return Widen(buffer);
}

UString FormatTime(double Value)
{
    int64_t y;
    unsigned m, d, h, n, s;
    SplitDateTime(Value, y, m, d, h, n, s);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", h, n, s);
    return Widen(buffer);
}

} // namespace qb::attribute_values
