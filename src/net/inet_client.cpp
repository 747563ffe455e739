/*
 * Sends HTTP and HTTPS requests through one libcurl easy handle per client, joined to the
 * process-wide share handle. Get, GetBytes, Post and Delete all go through DoRequest. DoRequest
 * strips user information from the URL and checks its scheme. It then calls PerformOnce once per
 * hop and follows redirects itself, so it can enforce the hop limit, the scheme rules, where
 * credentials go and the overall deadline. PerformOnce resets the handle, sets every option afresh
 * and feeds header lines and body chunks into FResponse. ReadResponseText or GetBytes then take
 * the body, record the status and reset FResponse for the next call.
 */
#include "net/inet_client.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include <curl/curl.h>

#include "core/ascii_text.h"
#include "core/base64.h"
#include "net/inet_session.h"
#include "net/inet_text.h"

namespace qb {

namespace {

// Two origins are equal only when scheme, host and port all match; credentials are sent only while
// the current hop equals the requested origin.
struct TOrigin {
    std::string Scheme; // lower case
    std::string Host;
    long Port = 0;
    bool operator==(const TOrigin&) const = default;
};

struct TUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Reads one part of a parsed URL and frees libcurl's copy; a missing part and an error both give
// the empty string.
std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0)
{
    char* value = nullptr;
    if (curl_url_get(url, part, &value, flags) != CURLUE_OK || !value)
        return {};
    std::string result(value);
    curl_free(value);
    return result;
}

// Scheme, host and port of an absolute URL; none when it cannot be parsed.
std::optional<TOrigin> OriginOf(const std::string& AURL)
{
    // CURLU_NON_SUPPORT_SCHEME lets URLs with schemes libcurl does not know parse as well, so
    // callers can reject them by name with their own message.
    std::unique_ptr<CURLU, TUrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, AURL.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    TOrigin origin;
    origin.Scheme = AsciiLower(UrlPart(url.get(), CURLUPART_SCHEME));
    origin.Host = UrlPart(url.get(), CURLUPART_HOST);
    std::string port = UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    origin.Port = port.empty() ? 0 : std::strtol(port.c_str(), nullptr, 10);
    return origin;
}

// The URL without its user information, and that information ("user:password",
// decoded) when it has some. A URL that cannot be parsed stays as it is.
std::string SplitCredentials(const std::string& AURL, UString* ACredentials = nullptr)
{
    std::unique_ptr<CURLU, TUrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, AURL.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return AURL;
    std::string user = UrlPart(url.get(), CURLUPART_USER, CURLU_URLDECODE);
    std::string password = UrlPart(url.get(), CURLUPART_PASSWORD, CURLU_URLDECODE);
    if (user.empty() && password.empty())
        return AURL;
    if (ACredentials)
        *ACredentials = FromUTF8(user + ":" + password);
    // Both parts are cleared before the URL is rebuilt, so the result has no user information even
    // when only one of them was set.
    curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
    std::string bare = UrlPart(url.get(), CURLUPART_URL);
    // When libcurl cannot rebuild the URL, the input comes back unchanged.
    return bare.empty() ? AURL : bare;
}

// A URL as error texts show it: without user information.
std::string ShownURL(const std::string& AURL)
{
    if (OriginOf(AURL) || AURL.find('@') == std::string::npos)
        return SplitCredentials(AURL);
    // Unparsable but holding an "@": keep only what follows the last one.
    size_t scheme = AURL.find("://");
    size_t at = AURL.rfind('@');
    // With "://" present, the scheme and its separator are kept. Without it, only the text after
    // the last "@" remains, so "u:p@host" shows as "host".
    return (scheme == std::string::npos ? std::string() : AURL.substr(0, scheme + 3)) + AURL.substr(at + 1);
}

bool IsHttpScheme(const std::string& scheme)
{
    return scheme == "http" || scheme == "https";
}

// Only these statuses are followed; any other status, 300 and 304 included, is returned as the
// answer.
bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct TSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// These are libcurl callbacks. Returning fewer bytes than were given makes libcurl abort the
// transfer with an error, which is how the reader's size limit stops a download.
size_t WriteBody(char* data, size_t size, size_t count, void* reader)
{
    size_t bytes = size * count;
    return static_cast<THtResponseReader*>(reader)->BodyData(std::string_view(data, bytes)) ? bytes : 0;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* reader)
{
    size_t bytes = size * count;
    return static_cast<THtResponseReader*>(reader)->HeaderLine(std::string_view(data, bytes)) ? bytes : 0;
}

} // namespace

THtInetClient::THtInetClient()
{
    // Handle is called first so that libcurl's global initialisation, done by the session, happens
    // before curl_easy_init. The share handle itself is attached per request in PerformOnce.
    CURLSH* session = THtInetSession::Handle();
    FCurl = curl_easy_init();
    if (!FCurl)
        throw EHtInetException("Cannot create an HTTP connection handle");
    (void)session;
}

THtInetClient::~THtInetClient()
{
    curl_easy_cleanup(FCurl);
}

UString THtInetClient::Get(const UString& AURL)
{
    // Cleared up front because ReadResponseText sets it only when the answer has a Content-Type,
    // so a Get never reports an earlier answer's type.
    FResponseContentType.clear();
    DoRequest(AURL, TVerb::Get, {}, FContentType);
    return ReadResponseText();
}

TBytes THtInetClient::GetBytes(const UString& AURL)
{
    // The length counts UString code units and is checked before any network work; an over-long
    // URL gives an empty result and leaves ResponseCode unchanged.
    if (AURL.size() > kMaxBytesURLLength)
        return {};
    DoRequest(AURL, TVerb::Get, {}, FContentType);
    const std::string& body = FResponse.Body();
    TBytes result(body.begin(), body.end());
    FResponseCode = uint32_t(FResponse.StatusCode());
    // The body is dropped once copied, so a large download is not held twice until the next
    // request.
    FResponse.Reset();
    return result;
}

UString THtInetClient::Post(const UString& AURL, const std::string& Query, const UString& AContentType)
{
    DoRequest(AURL, TVerb::Post, Query, AContentType.empty() ? UString(kDefaultBodyType) : AContentType);
    return ReadResponseText();
}

UString THtInetClient::Delete(const UString& AURL, const std::string& Query, const UString& AContentType)
{
    DoRequest(AURL, TVerb::Delete, Query, AContentType.empty() ? UString(kDefaultBodyType) : AContentType);
    return ReadResponseText();
}

void THtInetClient::DoRequest(const UString& AURL, TVerb AVerb, const std::string& ABody, const UString& AContentType)
{
    // User information in the URL is never handed to libcurl, which would
    // send it over any scheme and to any host a redirect names.
    UString urlCredentials;
    std::string url = SplitCredentials(ToUTF8(AURL), &urlCredentials);
    std::optional<TOrigin> requested = OriginOf(url);
    if (!requested)
        throw EHtInetException("Invalid URL \"" + ShownURL(url) + "\"");
    if (!IsHttpScheme(requested->Scheme))
        throw EHtInetException("Unsupported URL scheme \"" + requested->Scheme + "\" in \"" + ShownURL(url) + "\"");
    // The settings' credentials win over the URL's.
    UString credentials = !FPassword.empty() ? FUser + u":" + FPassword : urlCredentials;

    using TClock = std::chrono::steady_clock;
    // One deadline covers the whole call, and each hop gets only the time left. With 60000 ms and
    // a first hop taking 45000 ms, the next hop has at most about 15000 ms.
    TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(FRequestTimeOut);
    TOrigin current = *requested;
    TVerb verb = AVerb;
    std::string body = ABody;
    std::string contentType = ToUTF8(AContentType);
    // redirects counts hops already followed. With FMaxRedirects 10, ten redirects are followed
    // and an eleventh redirect answer raises.
    for (int32_t redirects = 0;; ++redirects) {
        long timeOut = 0;
        if (FRequestTimeOut > 0) {
            timeOut = long(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count());
            if (timeOut <= 0)
                throw EHtInetException("Request timed out after " + std::to_string(FRequestTimeOut) + " ms (\""
                    + ShownURL(ToUTF8(AURL)) + "\")");
        }
        // Credentials go only where they were meant to go, and only encrypted.
        bool send = !credentials.empty() && current.Scheme == "https" && current == *requested;
        // The origin comparison includes the port, so a redirect to another port on the same host
        // already loses the credentials.
        PerformOnce(url, verb, body, contentType, send ? &credentials : nullptr, timeOut);

        long status = 0;
        curl_easy_getinfo(FCurl, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        // With FOLLOWLOCATION off, CURLINFO_REDIRECT_URL gives the absolute target libcurl
        // resolved from Location, or null when there is none.
        curl_easy_getinfo(FCurl, CURLINFO_REDIRECT_URL, &location);
        if (!IsRedirect(status) || !location)
            return;

        // User information in the target is dropped before the next hop and never used as
        // credentials.
        std::string target = SplitCredentials(location);
        if (redirects >= FMaxRedirects)
            throw EHtInetException("Too many redirects (more than " + std::to_string(FMaxRedirects) + ") from \""
                + ShownURL(ToUTF8(AURL)) + "\"");
        std::optional<TOrigin> next = OriginOf(target);
        if (!next || !IsHttpScheme(next->Scheme))
            throw EHtInetException("Redirect to \"" + ShownURL(target) + "\" refused: only http and https are followed");
        if (current.Scheme == "https" && next->Scheme == "http")
            throw EHtInetException("Redirect from https to http refused: \"" + ShownURL(target) + "\"");
        // As browsers do: 303, and 301/302 after a POST, continue with a GET.
        if (status == 303 || ((status == 301 || status == 302) && verb == TVerb::Post)) {
            // The switch to GET also drops the body and falls back to the client's ContentType, as
            // a Get would send; 307 and 308 keep verb and body.
            verb = TVerb::Get;
            body.clear();
            contentType = ToUTF8(FContentType);
        }
        url = std::move(target);
        current = *next;
    }
}

void THtInetClient::PerformOnce(const std::string& AURL, TVerb AVerb, const std::string& ABody,
    const std::string& AContentType, const UString* ACredentials, long ATimeOutMs)
{
    // A reset keeps the open connection and the session, and drops every
    // option of the previous request.
    curl_easy_reset(FCurl);
    // FResponse is cleared at every hop, so after a redirect chain it holds only the last answer.
    FResponse.Reset();
    // An empty buffer lets RaiseTransferError tell whether libcurl wrote a message for this
    // transfer.
    FErrorBuffer[0] = 0;

    CURL* h = FCurl;
    // The reset removes the share handle, so it is set again on every request; it carries the DNS
    // and TLS session caches across clients.
    curl_easy_setopt(h, CURLOPT_SHARE, THtInetSession::Handle());
    curl_easy_setopt(h, CURLOPT_URL, AURL.c_str());
    // This protocol list backs up the scheme checks in DoRequest; redirects are followed by
    // DoRequest, not by libcurl.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Timeouts then use no signals, which matters when several threads run clients.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The handle's connection cache keeps one connection, the one the last request used.
    curl_easy_setopt(h, CURLOPT_MAXCONNECTS, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, FErrorBuffer);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);

    // TLS: verified peer and host name, TLS 1.2 or later.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes the certificate's host name check mandatory.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // This is a minimum; later TLS versions are still negotiated.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!FCAFile.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, FCAFile.c_str());
    if (!FClientCertificateFile.empty()) {
        curl_easy_setopt(h, CURLOPT_SSLCERT, FClientCertificateFile.c_str());
        curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, "PEM");
        if (!FClientKeyFile.empty())
            curl_easy_setopt(h, CURLOPT_SSLKEY, FClientKeyFile.c_str());
    }

    if (FConnectTimeOut > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(FConnectTimeOut));
    if (FTimeOut > 0) {
        // Less than one byte a second for that long: the peer has gone quiet.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Rounded up to whole seconds with a floor of 1: 30000 ms gives 30 s, 1500 ms gives 2 s,
        // and 1 ms gives 1 s.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(std::max(1, (FTimeOut + 999) / 1000)));
    }
    // ATimeOutMs is the time left before DoRequest's deadline; 0 means there is none.
    if (ATimeOutMs > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, ATimeOutMs);

    switch (AVerb) {
    case TVerb::Get:
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        break;
    case TVerb::Post:
    case TVerb::Delete:
        // DELETE is sent as a POST whose method name is replaced, so it carries the body and its
        // content type. POSTFIELDS points into ABody, which has to live until curl_easy_perform
        // returns.
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, ABody.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(ABody.size()));
        if (AVerb == TVerb::Delete)
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }

    // The header lines, in this order, after the Host line.
    std::unique_ptr<curl_slist, TSlistDeleter> headers;
    // curl_slist_append returns the head of the grown list, which contains the old nodes and is
    // often the same pointer. Releasing before the reset keeps the deleter from freeing them. On
    // failure the old list stays owned and is freed as the exception unwinds.
    auto add = [&headers](const std::string& line) {
        curl_slist* list = curl_slist_append(headers.get(), line.c_str());
        if (!list)
            throw EHtInetException("Out of memory building the request headers");
        (void)headers.release();
        headers.reset(list);
    };
    if (ACredentials)
        add("Authorization: Basic " + ToUTF8(Base64EncodeText(*ACredentials, TBase64Lines::Unbroken)));
    if (!FReferer.empty())
        add("Referer: " + ToUTF8(FReferer));
    if (!AContentType.empty())
        add("Content-Type: " + AContentType);
    if (!ABody.empty())
        add("Content-Length: " + std::to_string(ABody.size()));
    add("User-Agent: Mozilla/5.0");
    add("Connection: keep-alive");
    // Lines libcurl would add on its own: none of them.
    add("Accept:");
    add("Expect:");
    if (ABody.empty())
        add("Content-Length:");
    if (AContentType.empty())
        add("Content-Type:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &FResponse);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &FResponse);

    CURLcode rc = curl_easy_perform(h);
    // The list is detached right after the transfer, because headers frees it when this method
    // returns, on the error path too.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    if (rc != CURLE_OK)
        RaiseTransferError(rc, AURL);
}

void THtInetClient::RaiseTransferError(int ACode, const std::string& AURL)
{
    std::string message;
    // A size-limit abort reaches here as a generic libcurl write error, so the reader's flag is
    // checked first to report the real cause.
    if (FResponse.OverLimit())
        message = "Response exceeds the size limit of " + std::to_string(FResponse.MaxSize()) + " bytes";
    else
        message = FErrorBuffer[0] ? std::string(FErrorBuffer) : curl_easy_strerror(CURLcode(ACode));
    // The partial answer is dropped before the throw.
    FResponse.Reset();
    throw EHtInetException(message + " (curl error " + std::to_string(ACode) + ", \"" + ShownURL(AURL) + "\")");
}

UString THtInetClient::ReadResponseText()
{
    std::string charset;
    // Without a Content-Type header the charset stays empty, and DecodeResponseText then uses its
    // non-UTF-8 decoding.
    if (FResponse.HasContentType()) {
        FResponseContentType = FromUTF8(FResponse.ContentType());
        charset = CharsetOf(FResponse.ContentType());
    }
    UString text = DecodeResponseText(FResponse.Body(), charset);
    FResponseCode = uint32_t(FResponse.StatusCode());
    FResponse.Reset();
    // A 401 raises, quoting at most kMaxErrorBodyLength code units of the decoded body. Other
    // statuses return their text and show only through ResponseCode.
    if (FResponseCode == 401)
        throw EHtInetException(u"401: " + text.substr(0, kMaxErrorBodyLength));
    return text;
}

} // namespace qb
