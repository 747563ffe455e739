// The HTTP client against a real local server: the request it sends, reuse
// of connections, decoding, status codes, redirects, TLS checks and limits.

#include <chrono>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "local_server.h"
#include "net/inet_client.h"

using namespace qb;
using namespace qb::test;
using testing::HasSubstr;

namespace {

// What /echo sends back about the request it received.
struct TEcho {
    int Connection = 0;
    std::string Scheme;
    std::string RequestLine;
    std::vector<std::string> Headers;
    std::string Body;
};

TEcho ParseEcho(const UString& text)
{
    std::istringstream in(ToUTF8(text));
    TEcho echo;
    std::string line;
    std::getline(in, line);
    std::istringstream first(line.substr(1));
    first >> echo.Connection >> echo.Scheme;
    std::getline(in, echo.RequestLine);
    while (std::getline(in, line) && !line.empty())
        echo.Headers.push_back(line);
    std::ostringstream rest;
    rest << in.rdbuf();
    echo.Body = rest.str();
    return echo;
}

bool HasHeader(const TEcho& echo, const std::string& prefix)
{
    for (const std::string& h : echo.Headers)
        if (h.rfind(prefix, 0) == 0)
            return true;
    return false;
}

std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EHtInetException& e) {
        return e.what();
    }
    return "";
}

class InetClientTest : public testing::Test {
protected:
    static void SetUpTestSuite() { FServer = new TLocalServer; }
    static void TearDownTestSuite()
    {
        delete FServer;
        FServer = nullptr;
    }

    static UString Url(const std::string& scheme, const std::string& path, const std::string& listener = "main")
    {
        return FromUTF8(FServer->Url(scheme, path, listener));
    }
    static std::string ServerLog()
    {
        THtInetClient client;
        return ToUTF8(client.Get(Url("http", "/log")));
    }

    void SetUp() override { FClient.SetCAFile(FServer->CAFile()); }

    static TLocalServer* FServer;
    THtInetClient FClient;
};

TLocalServer* InetClientTest::FServer = nullptr;

TEST_F(InetClientTest, HeaderLinesInTheirOrder)
{
    FClient.SetUser(u"anna");
    FClient.SetPassword(u"s3cret");
    FClient.SetReferer(u"https://example.org/page");
    TEcho post = ParseEcho(FClient.Post(Url("https", "/echo"), "a=1&b", u"application/x-www-form-urlencoded"));
    std::string host = "Host: 127.0.0.1:" + std::to_string(FServer->Port("main"));
    EXPECT_EQ(post.RequestLine, "POST /echo HTTP/1.1");
    EXPECT_THAT(post.Headers, testing::ElementsAre(host, "Authorization: Basic YW5uYTpzM2NyZXQ=",
        "Referer: https://example.org/page", "Content-Type: application/x-www-form-urlencoded",
        "Content-Length: 5", "User-Agent: Mozilla/5.0", "Connection: keep-alive"));
    EXPECT_EQ(post.Body, "a=1&b");

    // A later GET sends no Content-Length and none of the POST's content
    // type; the client's own setting is sent with every request.
    FClient.SetPassword(u"");
    FClient.SetReferer(u"");
    TEcho get = ParseEcho(FClient.Get(Url("https", "/echo")));
    EXPECT_THAT(get.Headers, testing::ElementsAre(host, "User-Agent: Mozilla/5.0", "Connection: keep-alive"));
    EXPECT_EQ(FClient.ContentType(), u"");
    FClient.SetContentType(u"text/plain");
    EXPECT_THAT(ParseEcho(FClient.Get(Url("https", "/echo"))).Headers,
        testing::ElementsAre(host, "Content-Type: text/plain", "User-Agent: Mozilla/5.0", "Connection: keep-alive"));
    TEcho del = ParseEcho(FClient.Delete(Url("https", "/echo"), "x", u"application/json"));
    EXPECT_EQ(del.RequestLine, "DELETE /echo HTTP/1.1");
    EXPECT_TRUE(HasHeader(del, "Content-Type: application/json"));
    EXPECT_EQ(FClient.ContentType(), u"text/plain");

    THtInetClient fresh;
    TEcho empty = ParseEcho(fresh.Post(Url("http", "/echo"), "", u""));
    EXPECT_THAT(empty.Headers, testing::ElementsAre(HasSubstr("Host:"), "Content-Type: text/html; charset=utf-8",
        "User-Agent: Mozilla/5.0", "Connection: keep-alive"));
}

TEST_F(InetClientTest, CredentialsOnlyOverHttpsToTheOriginAskedFor)
{
    FClient.SetUser(u"anna");
    FClient.SetPassword(u"s3cret");
    EXPECT_TRUE(HasHeader(ParseEcho(FClient.Get(Url("https", "/echo"))), "Authorization:"));
    EXPECT_FALSE(HasHeader(ParseEcho(FClient.Get(Url("http", "/echo"))), "Authorization:"));

    std::string elsewhere = FServer->Url("https", "/echo", "second");
    TEcho moved = ParseEcho(FClient.Get(Url("https", "/redirect?to=" + elsewhere)));
    EXPECT_EQ(moved.Scheme, "https");
    EXPECT_FALSE(HasHeader(moved, "Authorization:"));
    TEcho same = ParseEcho(FClient.Get(Url("https", "/redirect?to=/echo")));
    EXPECT_TRUE(HasHeader(same, "Authorization:"));
}

TEST_F(InetClientTest, ConnectionsAreReusedForTheSameSchemeHostAndPortOnly)
{
    int first = ParseEcho(FClient.Get(Url("http", "/echo?a"))).Connection;
    EXPECT_EQ(ParseEcho(FClient.Get(Url("http", "/echo?a"))).Connection, first);
    EXPECT_EQ(ParseEcho(FClient.Get(Url("http", "/echo?b"))).Connection, first);

    TEcho secure = ParseEcho(FClient.Get(Url("https", "/echo?b")));
    EXPECT_EQ(secure.Scheme, "https");
    EXPECT_NE(secure.Connection, first);
    TEcho otherPort = ParseEcho(FClient.Get(Url("https", "/echo?b", "second")));
    EXPECT_NE(otherPort.Connection, secure.Connection);

    THtInetClient other;
    EXPECT_NE(ParseEcho(other.Get(Url("http", "/echo?a"))).Connection, first);
}

TEST_F(InetClientTest, ARepeatedUrlSendsTheVerbAskedFor)
{
    UString url = Url("http", "/echo");
    EXPECT_EQ(ParseEcho(FClient.Post(url, "x", u"")).RequestLine, "POST /echo HTTP/1.1");
    EXPECT_EQ(ParseEcho(FClient.Delete(url, "x", u"")).RequestLine, "DELETE /echo HTTP/1.1");
    EXPECT_EQ(ParseEcho(FClient.Get(url)).RequestLine, "GET /echo HTTP/1.1");
}

TEST_F(InetClientTest, BodiesDecodeByTheirCharset)
{
    struct Case {
        std::string contentType; // "-" for none
        std::string hex;
        UString text;
    } cases[] = {
        {"text/html; charset=UTF-8", "e282ac", u"\u20AC"},
        {"text/html;charset=utf-8", "c3a9", u"\u00E9"},
        {"text/html", "80e9", u"\u20AC\u00E9"},
        {"text/html; charset=\"utf-8\"", "c3a9", u"\u00C3\u00A9"},
        {"text/plain; charset=iso-8859-1", "e9", u"\u00E9"},
        {"-", "e9", u"\u00E9"},
        // A long value is read whole.
        {"text/html; format=flowed; delsp=yes; charset=utf-8; x=yyyyyyyyyy", "c3a9", u"\u00E9"},
    };
    for (const Case& c : cases) {
        std::string query = "/text?hex=" + c.hex;
        if (c.contentType != "-") {
            std::string escaped;
            for (char ch : c.contentType)
                escaped += ch == ' ' ? "%20" : ch == ';' ? "%3B" : ch == '"' ? "%22" : ch == '=' ? "%3D" : std::string(1, ch);
            query += "&ct=" + escaped;
        }
        EXPECT_EQ(FClient.Get(Url("http", query)), c.text) << c.contentType;
        EXPECT_EQ(ToUTF8(FClient.ResponseContentType()), c.contentType == "-" ? "" : c.contentType);
    }
}

TEST_F(InetClientTest, StatusCodes)
{
    std::string message = ErrorOf([&] { FClient.Get(Url("http", "/status?code=401&len=500")); });
    EXPECT_EQ(message, "401: " + std::string(THtInetClient::kMaxErrorBodyLength, 'x'));
    EXPECT_EQ(FClient.ResponseCode(), 401u);

    EXPECT_EQ(FClient.Get(Url("http", "/missing")), u"no such page");
    EXPECT_EQ(FClient.ResponseCode(), 404u);
    EXPECT_EQ(FClient.Post(Url("http", "/status?code=500&body=broken"), "", u""), u"broken");
    EXPECT_EQ(FClient.ResponseCode(), 500u);

    // Bytes come as they are, whatever the status.
    TBytes bytes = FClient.GetBytes(Url("http", "/missing"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "no such page");
}

TEST_F(InetClientTest, RedirectsAreFollowedWithinBounds)
{
    EXPECT_EQ(FClient.Get(Url("http", "/chain?n=10")), u"end of chain");
    EXPECT_THAT(ErrorOf([&] { FClient.Get(Url("http", "/chain?n=11")); }), HasSubstr("Too many redirects"));
    FClient.SetMaxRedirects(2);
    EXPECT_THAT(ErrorOf([&] { FClient.Get(Url("http", "/chain?n=3")); }), HasSubstr("Too many redirects"));
    FClient.SetMaxRedirects(THtInetClient::kDefaultMaxRedirects);

    for (std::string target : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"})
        EXPECT_THAT(ErrorOf([&] { FClient.Get(Url("http", "/redirect?to=" + target)); }),
            HasSubstr("only http and https")) << target;

    // Up from http to https is fine; down from https to http is not.
    std::string secure = FServer->Url("https", "/echo");
    EXPECT_EQ(ParseEcho(FClient.Get(Url("http", "/redirect?to=" + secure))).Scheme, "https");
    std::string plain = FServer->Url("http", "/echo?tag=down");
    EXPECT_THAT(ErrorOf([&] { FClient.Get(Url("https", "/redirect?to=" + plain)); }),
        HasSubstr("from https to http refused"));
    EXPECT_THAT(ServerLog(), testing::Not(HasSubstr("http GET /echo?tag=down")));

    // A POST answered with 303 goes on as a GET without its body.
    TEcho after = ParseEcho(FClient.Post(Url("http", "/redirect?code=303&to=/echo"), "payload", u""));
    EXPECT_EQ(after.RequestLine, "GET /echo HTTP/1.1");
    EXPECT_EQ(after.Body, "");
    EXPECT_FALSE(HasHeader(after, "Content-Type:")) << "the body's type goes with the body";
    TEcho kept = ParseEcho(FClient.Post(Url("http", "/redirect?code=307&to=/echo"), "payload", u""));
    EXPECT_EQ(kept.RequestLine, "POST /echo HTTP/1.1");
    EXPECT_EQ(kept.Body, "payload");
}

TEST_F(InetClientTest, CertificatesAreVerifiedAndNeverBypassed)
{
    THtInetClient untrusting;
    UString url = Url("https", "/echo?tag=untrusted");
    std::string message = ErrorOf([&] { untrusting.Get(url); });
    EXPECT_THAT(message, HasSubstr("certificate"));
    // No second try over plain http on the same port.
    EXPECT_THAT(ServerLog(), testing::Not(HasSubstr("/echo?tag=untrusted")));
    EXPECT_THAT(ErrorOf([&] { untrusting.GetBytes(url); }), HasSubstr("certificate"));

    EXPECT_EQ(ParseEcho(FClient.Get(url)).Scheme, "https");

    // A trusted certificate for another host name is refused too.
    EXPECT_THAT(ErrorOf([&] { FClient.Get(Url("https", "/echo", "othername")); }),
        testing::AnyOf(HasSubstr("certificate"), HasSubstr("match")));
}

TEST_F(InetClientTest, ClientCertificateOnlyWhenOneIsNamed)
{
    UString url = Url("https", "/echo", "mtls");
    EXPECT_NE(ErrorOf([&] { FClient.Get(url); }), "");
    THtInetClient withCertificate;
    withCertificate.SetCAFile(FServer->CAFile());
    withCertificate.SetClientCertificateFile(FServer->ClientCertificateFile());
    EXPECT_EQ(ParseEcho(withCertificate.Get(url)).Scheme, "https");
}

TEST_F(InetClientTest, SizeLimitAndShortBodies)
{
    FClient.SetMaxResponseSize(1000);
    for (const char* withLength : {"1", "0"}) {
        TBytes exact = FClient.GetBytes(Url("http", std::string("/bytes?n=1000&cl=") + withLength));
        ASSERT_EQ(exact.size(), 1000u);
        EXPECT_EQ(exact[999], (999 * 7) % 251);
        EXPECT_THAT(ErrorOf([&] { FClient.GetBytes(Url("http", std::string("/bytes?n=1001&cl=") + withLength)); }),
            HasSubstr("exceeds the size limit of 1000 bytes")) << "Content-Length " << withLength;
    }
    // A huge announced length is refused before anything is read.
    EXPECT_THAT(ErrorOf([&] { FClient.Get(Url("http", "/short?announce=100000000000&send=10")); }),
        HasSubstr("exceeds the size limit"));
    // Fewer bytes than announced are an error, not zero bytes at the end.
    EXPECT_THAT(ErrorOf([&] { FClient.GetBytes(Url("http", "/short?announce=100&send=50")); }),
        HasSubstr("curl error 18"));
}

TEST_F(InetClientTest, TimeOutsEndSilentPeers)
{
    THtInetClient defaults;
    EXPECT_EQ(defaults.ConnectTimeOut(), 5000);
    EXPECT_EQ(defaults.TimeOut(), 30000);
    EXPECT_EQ(defaults.MaxResponseSize(), uint64_t(64) << 20);

    auto started = std::chrono::steady_clock::now();
    FClient.SetTimeOut(1000);
    EXPECT_THAT(ErrorOf([&] { FClient.Get(Url("http", "/stall?secs=10")); }), HasSubstr("curl error 28"));
    FClient.SetConnectTimeOut(300);
    EXPECT_THAT(ErrorOf([&] { FClient.Get(Url("https", "/", "silent")); }), HasSubstr("curl error 28"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

TEST_F(InetClientTest, DeadlineEndsDrippingPeers)
{
    EXPECT_EQ(THtInetClient().RequestTimeOut(), 60000);
    // Two bytes a second never trips the idle time-out; the deadline ends it.
    auto started = std::chrono::steady_clock::now();
    FClient.SetRequestTimeOut(1500);
    EXPECT_THAT(ErrorOf([&] { FClient.GetBytes(Url("http", "/drip?n=40&every=0.5")); }), HasSubstr("curl error 28"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
    // The deadline covers the redirects too, and a request within it succeeds.
    EXPECT_EQ(FClient.Get(Url("http", "/chain?n=3")), u"end of chain");
}

TEST_F(InetClientTest, CredentialsInTheUrl)
{
    auto withCredentials = [](const std::string& scheme, const std::string& path, const std::string& listener = "main") {
        std::string url = FServer->Url(scheme, path, listener);
        return FromUTF8(url.insert(url.find("://") + 3, "anna:s3cret@"));
    };
    EXPECT_FALSE(HasHeader(ParseEcho(FClient.Get(withCredentials("http", "/echo"))), "Authorization:"))
        << "never over plain http";
    TEcho secure = ParseEcho(FClient.Get(withCredentials("https", "/echo")));
    EXPECT_TRUE(HasHeader(secure, "Authorization: Basic YW5uYTpzM2NyZXQ=")) << "over https to the origin asked for";
    std::string elsewhere = FServer->Url("https", "/echo", "second");
    EXPECT_FALSE(HasHeader(ParseEcho(FClient.Get(withCredentials("https", "/redirect?to=" + elsewhere))), "Authorization:"));

    // No error text shows them.
    for (const UString& url : {withCredentials("http", "/chain?n=11"), withCredentials("https", "/chain?n=11"),
             withCredentials("http", "/stall?secs=10"), withCredentials("http", "/", "silent")}) {
        FClient.SetTimeOut(1000);
        FClient.SetConnectTimeOut(300);
        std::string message = ErrorOf([&] { FClient.Get(url); });
        EXPECT_NE(message, "") << ToUTF8(url);
        EXPECT_THAT(message, testing::Not(HasSubstr("s3cret"))) << message;
    }
    std::string moved = ErrorOf([&] { FClient.Get(Url("http", "/redirect?to=ftp://bob:hunter2@127.0.0.1/x")); });
    EXPECT_THAT(moved, HasSubstr("only http and https"));
    EXPECT_THAT(moved, testing::Not(HasSubstr("hunter2")));
    EXPECT_THAT(ErrorOf([&] { FClient.Get(u"ftp://anna:s3cret@127.0.0.1/"); }), testing::Not(HasSubstr("s3cret")));
}

TEST_F(InetClientTest, UrlsThatAreNotFetched)
{
    UString longUrl = Url("http", "/echo?tag=long&pad=") + UString(4096, u'p');
    EXPECT_TRUE(FClient.GetBytes(longUrl).empty());
    EXPECT_THAT(ServerLog(), testing::Not(HasSubstr("tag=long")));

    EXPECT_THAT(ErrorOf([&] { FClient.Get(u"file:///etc/passwd"); }), HasSubstr("Unsupported URL scheme"));
    EXPECT_THAT(ErrorOf([&] { FClient.Get(u"not a url"); }), HasSubstr("Invalid URL"));
}

} // namespace
