/*
 * Accumulates one HTTP answer from libcurl's header and write callbacks. HeaderLine takes the
 * status from each status line and keeps Content-Type and a well-formed Content-Length; BodyData
 * appends chunks while the total stays within FMaxSize. A false return from either stops the
 * transfer, and OverLimit tells why.
 */
#include "net/inet_response.h"

#include "core/ascii_text.h"

#include <charconv>

namespace qb {

namespace {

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
    // A static empty string keeps the returned reference valid when no Content-Type arrived.
    static const std::string kNone;
    return FContentType ? *FContentType : kNone;
}

bool THtResponseReader::HeaderLine(std::string_view ALine)
{
    std::string_view line = TrimBlanks(ALine);
    if (line.substr(0, 5) == "HTTP/") {
        // "HTTP/1.1 200 OK": a new response begins.
        Reset();
        size_t space = line.find(' ');
        if (space != std::string_view::npos) {
            // A code such as "2x0" leaves the status 0, because from_chars must consume all the
            // characters taken.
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
    std::string_view name = TrimBlanks(line.substr(0, colon));
    std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (AsciiSameText(name, "Content-Type")) {
        FContentType = std::string(value);
    } else if (AsciiSameText(name, "Content-Length")) {
        uint64_t length = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (error == std::errc() && end == value.data() + value.size()) {
            FContentLength = length;
            // A length over the limit is refused before any body arrives; a malformed length is
            // ignored.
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
    // The check is written as a subtraction so that it cannot overflow. With a limit of 100 and 90
    // bytes held, a 20-byte chunk is refused.
    if (FMaxSize > 0 && AData.size() > FMaxSize - FBody.size()) {
        FOverLimit = true;
        FBody.clear();
        return false;
    }
    FBody.append(AData);
    return true;
}

} // namespace qb
