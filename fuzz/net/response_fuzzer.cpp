// Feeds an arbitrary answer to the client's response reader as the transfer
// would (header lines up to a blank line, then the body in pieces), under a
// small size limit, and decodes the body by the charset it names.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/inet_response.h"
#include "net/inet_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr uint64_t kLimit = 4096;
    qb::THtResponseReader reader(kLimit);

    bool accepted = true;
    size_t at = 0;
    while (at < input.size() && accepted) {
        size_t end = input.find('\n', at);
        std::string_view line = input.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at + 1);
        at += line.size();
        if (line == "\r\n" || line == "\n")
            break;
        accepted = reader.HeaderLine(line);
    }
    if (!accepted && !reader.OverLimit())
        std::abort(); // a refused head is always a size refusal
    std::string_view body = input.substr(at);
    // Pieces of varying size, as a network delivers them.
    size_t piece = body.empty() ? 1 : size_t(uint8_t(body[0])) + 1;
    while (accepted && !body.empty()) {
        std::string_view chunk = body.substr(0, piece);
        body.remove_prefix(chunk.size());
        accepted = reader.BodyData(chunk);
    }
    if (reader.Body().size() > kLimit || (reader.OverLimit() && !reader.Body().empty()))
        std::abort();

    std::string charset = qb::CharsetOf(reader.ContentType());
    qb::UString text = qb::DecodeResponseText(reader.Body(), charset);
    if (charset != "utf-8" && text.size() != reader.Body().size())
        std::abort(); // the 8-bit code page maps every byte to one character
    return 0;
}
