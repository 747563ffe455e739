#pragma once

// Starts tests/net/http_test_server.py on 127.0.0.1 for the duration of a
// test, with certificates made for it in a fresh folder. Listeners: "main"
// and "second" (plain HTTP and HTTPS on one port each), "mtls" (HTTPS that
// requires a client certificate), "othername" (HTTPS with a certificate for
// another host name) and "silent" (accepts and never answers).

#include <string>
#include <string_view>
#include <sys/types.h>

namespace qb::test {

// Bytes as the hexadecimal digits the server's /text and /late answer with
// (their hex= parameter).
std::string Hex(std::string_view Bytes);

class TLocalServer {
public:
    TLocalServer();
    ~TLocalServer();
    TLocalServer(const TLocalServer&) = delete;
    TLocalServer& operator=(const TLocalServer&) = delete;

    int Port(const std::string& listener) const;
    // scheme://127.0.0.1:port/path
    std::string Url(const std::string& scheme, const std::string& path, const std::string& listener = "main") const;
    std::string CAFile() const { return FDir + "/ca.pem"; }
    std::string ClientCertificateFile() const { return FDir + "/client-with-key.pem"; }

private:
    std::string FDir;
    std::string FReadyLine;
    pid_t FPid = -1;
    int FStdin = -1;
};

} // namespace qb::test
