#pragma once

// What arrives for one request: the status, the headers the client reads and
// the body, fed line by line and chunk by chunk as the transfer delivers them.
// The body grows with what is received, up to a limit; an announced length
// is never used to allocate, only to refuse early what would be too large.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

class THtResponseReader {
public:
    explicit THtResponseReader(uint64_t AMaxSize = 0)
        : FMaxSize(AMaxSize)
    {
    }

    void SetMaxSize(uint64_t AMaxSize) { FMaxSize = AMaxSize; }
    uint64_t MaxSize() const { return FMaxSize; }
    // Forgets everything, for the next request or the next hop of a redirect.
    void Reset();

    // One header line as received, with or without its line break. A status
    // line starts a new response (a redirect hop or an interim answer).
    // Returns false when the answer announces more than the limit.
    bool HeaderLine(std::string_view ALine);
    // Returns false when the body would pass the limit; nothing is kept then.
    bool BodyData(std::string_view AData);

    int32_t StatusCode() const { return FStatusCode; }
    bool HasContentType() const { return FContentType.has_value(); }
    const std::string& ContentType() const;
    std::optional<uint64_t> ContentLength() const { return FContentLength; }
    std::string& Body() { return FBody; }
    const std::string& Body() const { return FBody; }
    bool OverLimit() const { return FOverLimit; }

private:
    uint64_t FMaxSize;
    int32_t FStatusCode = 0;
    std::optional<std::string> FContentType;
    std::optional<uint64_t> FContentLength;
    std::string FBody;
    bool FOverLimit = false;
};

} // namespace qb
