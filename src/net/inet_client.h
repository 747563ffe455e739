#pragma once

// A small synchronous HTTP and HTTPS client. Each call blocks until the whole
// answer has been read. A client keeps its connection open between calls, so
// requests to the same scheme, host and port reuse it.
//
// It is safe by default: certificates and host names are verified (TLS 1.2 at
// least), redirects are followed only to http(s), at most MaxRedirects times
// and never from https to http; connecting and waiting for data time out; an
// answer larger than MaxResponseSize fails, and so does one shorter than it
// announced; a whole request, redirects included, has a deadline. Basic
// credentials (from the settings or from the URL's user information) go only
// over https, and only to the scheme, host and port of the URL asked for; the
// error texts never show them.

#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "core/object.h"
#include "core/ustring.h"
#include "net/inet_exception.h"
#include "net/inet_response.h"

typedef void CURL;

namespace qb {

class THtInetClient : public TObject {
public:
    static constexpr int32_t kDefaultConnectTimeOut = 5000;
    static constexpr int32_t kDefaultTimeOut = 30000;
    static constexpr int32_t kDefaultRequestTimeOut = 60000;
    static constexpr uint64_t kDefaultMaxResponseSize = uint64_t(64) << 20;
    static constexpr int32_t kDefaultMaxRedirects = 10;
    // Longer URLs are not fetched by GetBytes.
    static constexpr size_t kMaxBytesURLLength = 4096;
    // How much of the body a "401: " message quotes.
    static constexpr size_t kMaxErrorBodyLength = 200;
    // The content type of a Post or Delete body that names none.
    static constexpr const char16_t* kDefaultBodyType = u"text/html; charset=utf-8";

    THtInetClient();
    ~THtInetClient() override;
    THtInetClient(const THtInetClient&) = delete;
    THtInetClient& operator=(const THtInetClient&) = delete;

    // GET; the body decoded as text.
    UString Get(const UString& AURL);
    // GET; the body as it came. Nothing for a URL longer than 4096 characters.
    TBytes GetBytes(const UString& AURL);
    // POST with Query as the body, sent as AContentType ("text/html;
    // charset=utf-8" when empty) for this request only; the answer as text.
    UString Post(const UString& AURL, const std::string& Query, const UString& AContentType);
    // The same with the verb DELETE.
    UString Delete(const UString& AURL, const std::string& Query, const UString& AContentType);

    // Milliseconds without any data before a transfer is given up (applied in
    // whole seconds, rounded up); 0 waits forever.
    int32_t TimeOut() const { return FTimeOut; }
    void SetTimeOut(int32_t AValue) { FTimeOut = AValue; }
    // Milliseconds for a whole request, redirects included, however steadily
    // a slow server sends; 0 has no deadline.
    int32_t RequestTimeOut() const { return FRequestTimeOut; }
    void SetRequestTimeOut(int32_t AValue) { FRequestTimeOut = AValue; }
    // Milliseconds for connecting, TLS handshake included; 0 leaves libcurl's default.
    int32_t ConnectTimeOut() const { return FConnectTimeOut; }
    void SetConnectTimeOut(int32_t AValue) { FConnectTimeOut = AValue; }
    // Largest body accepted, in bytes; 0 for no limit.
    uint64_t MaxResponseSize() const { return FResponse.MaxSize(); }
    void SetMaxResponseSize(uint64_t AValue) { FResponse.SetMaxSize(AValue); }
    int32_t MaxRedirects() const { return FMaxRedirects; }
    void SetMaxRedirects(int32_t AValue) { FMaxRedirects = AValue; }
    // A PEM file of certificate authorities to trust instead of the system's.
    const std::string& CAFile() const { return FCAFile; }
    void SetCAFile(const std::string& AValue) { FCAFile = AValue; }
    // A PEM client certificate, sent when a server asks for one, and its key
    // (empty when the key is in the certificate's file).
    const std::string& ClientCertificateFile() const { return FClientCertificateFile; }
    void SetClientCertificateFile(const std::string& AValue) { FClientCertificateFile = AValue; }
    const std::string& ClientKeyFile() const { return FClientKeyFile; }
    void SetClientKeyFile(const std::string& AValue) { FClientKeyFile = AValue; }

    // Basic authentication, sent when Password is not empty.
    const UString& User() const { return FUser; }
    void SetUser(const UString& AValue) { FUser = AValue; }
    const UString& Password() const { return FPassword; }
    void SetPassword(const UString& AValue) { FPassword = AValue; }
    const UString& Referer() const { return FReferer; }
    void SetReferer(const UString& AValue) { FReferer = AValue; }
    // Sent as "Content-Type" with every request when not empty; Post and
    // Delete send their own content type instead and leave this one as it is.
    const UString& ContentType() const { return FContentType; }
    void SetContentType(const UString& AValue) { FContentType = AValue; }

    // Of the last answer read as text.
    const UString& ResponseContentType() const { return FResponseContentType; }
    // The status of the last answer (GetBytes too).
    uint32_t ResponseCode() const { return FResponseCode; }

private:
    enum class TVerb { Get, Post, Delete };

    // Sends one request, following redirects, and receives the whole answer.
    // AContentType is that of the body; a redirect that turns the request
    // into a GET sends ContentType instead, as a Get would.
    void DoRequest(const UString& AURL, TVerb AVerb, const std::string& ABody, const UString& AContentType);
    void PerformOnce(const std::string& AURL, TVerb AVerb, const std::string& ABody, const std::string& AContentType,
        const UString* ACredentials, long ATimeOutMs);
    UString ReadResponseText();
    [[noreturn]] void RaiseTransferError(int ACode, const std::string& AURL);

    CURL* FCurl = nullptr;
    char FErrorBuffer[256] = {};
    THtResponseReader FResponse{kDefaultMaxResponseSize};

    int32_t FTimeOut = kDefaultTimeOut;
    int32_t FRequestTimeOut = kDefaultRequestTimeOut;
    int32_t FConnectTimeOut = kDefaultConnectTimeOut;
    int32_t FMaxRedirects = kDefaultMaxRedirects;
    std::string FCAFile;
    std::string FClientCertificateFile;
    std::string FClientKeyFile;
    UString FUser;
    UString FPassword;
    UString FReferer;
    UString FContentType;
    UString FResponseContentType;
    uint32_t FResponseCode = 0;
};

} // namespace qb
