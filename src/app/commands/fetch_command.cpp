/*
 * Fetches one URL with the internet client. Without -o, the response is decoded to text and
 * printed on stdout, with the status and content type on stderr. With -o, the raw bytes are
 * written to the file. A status of 400 or more prints or writes nothing and exits 1. The options
 * and the URL may come in any order.
 */
#include <ostream>

#include "app/command.h"
#include "core/atomic_file.h"
#include "net/inet_client.h"

namespace qb::app {

namespace {

int RunFetch(const TCommandContext& context)
{
    std::string url;
    std::string output;
    std::string caFile;
    for (size_t i = 0; i < context.Args.size(); ++i) {
        const std::string& arg = context.Args[i];
        // value moves the loop's index past the option's value and raises EUsageError when the
        // option is the last word.
        auto value = [&](const char* what) -> const std::string& {
            if (++i == context.Args.size())
                throw EUsageError(arg + " needs " + what);
            return context.Args[i];
        };
        if (arg == "-o")
            output = value("a file name");
        else if (arg == "--ca-file")
            caFile = value("a PEM file");
        else if (arg.rfind("-", 0) == 0)
            throw EUsageError("unknown option '" + arg + "'");
        else if (url.empty())
            url = arg;
        else
            throw EUsageError("expected one URL");
    }
    if (url.empty())
        throw EUsageError("expected a URL");

    THtInetClient client;
    client.SetCAFile(caFile);
    // An error status is a failure, as for curl --fail: its page is neither
    // printed nor written.
    auto failed = [&] {
        // A status below 400 counts as success, so redirects and other 3xx codes print normally.
        if (client.ResponseCode() < 400)
            return false;
        context.Err << "HTTP " << client.ResponseCode() << ": nothing " << (output.empty() ? "printed" : "written")
                    << '\n';
        return true;
    };
    if (output.empty()) {
        UString text = client.Get(FromUTF8(url));
        if (failed())
            return 1;
        context.Out << ToUTF8(text);
        context.Err << "HTTP " << client.ResponseCode();
        if (!client.ResponseContentType().empty())
            context.Err << ", " << ToUTF8(client.ResponseContentType());
        context.Err << '\n';
        return 0;
    }
    // The length is counted in UString units after decoding from UTF-8, so a multibyte character
    // counts as fewer units than its bytes. This check applies only on the -o path.
    if (FromUTF8(url).size() > THtInetClient::kMaxBytesURLLength)
        throw EHtException("URL longer than " + std::to_string(THtInetClient::kMaxBytesURLLength)
            + " characters: not fetched");
    TBytes bytes = client.GetBytes(FromUTF8(url));
    // The file is written only after the status check passes.
    if (failed())
        return 1;
    WriteFileAtomically(output, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    context.Err << bytes.size() << " bytes written to " << output << '\n';
    return 0;
}

} // namespace

extern const TCommand FetchCommand = {
    "fetch",
    "URL [-o FILE] [--ca-file FILE]",
    "fetch a URL over HTTP or HTTPS: its text to stdout, or its bytes into FILE; the status on stderr",
    RunFetch,
};

} // namespace qb::app
