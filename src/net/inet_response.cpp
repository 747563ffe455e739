#include "net/inet_response.h"

#include <charconv>

namespace qb {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

} // namespace

void THtResponseReader::Reset()
{
    FStatusCode = 0;
    FContentType.reset();
    FContentLength.reset();
    FBody.clear();
    FOverLimit = false;
}

const std::string& THtResponseReader::ContentType() const
{
    static const std::string kNone;
    return FContentType ? *FContentType : kNone;
}

bool THtResponseReader::HeaderLine(std::string_view ALine)
{
    std::string_view line = Trim(ALine);
    if (line.substr(0, 5) == "HTTP/") {
        // "HTTP/1.1 200 OK": a new response begins.
        Reset();
        size_t space = line.find(' ');
        if (space != std::string_view::npos) {
            std::string_view code = line.substr(space + 1, 3);
            int32_t value = 0;
            auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
            if (error == std::errc() && end == code.data() + code.size())
                FStatusCode = value;
        }
        return true;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return true;
    std::string_view name = Trim(line.substr(0, colon));
    std::string_view value = Trim(line.substr(colon + 1));
    if (EqualsNoCase(name, "Content-Type")) {
        FContentType = std::string(value);
    } else if (EqualsNoCase(name, "Content-Length")) {
        uint64_t length = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (error == std::errc() && end == value.data() + value.size()) {
            FContentLength = length;
            if (FMaxSize > 0 && length > FMaxSize) {
                FOverLimit = true;
                return false;
            }
        }
    }
    return true;
}

bool THtResponseReader::BodyData(std::string_view AData)
{
    if (FMaxSize > 0 && AData.size() > FMaxSize - FBody.size()) {
        FOverLimit = true;
        FBody.clear();
        return false;
    }
    FBody.append(AData);
    return true;
}

} // namespace qb
