#pragma once

// The process-wide session of the HTTP client: libcurl initialised once and
// one share handle that every client joins (host names resolved and TLS
// sessions, both per matching TLS settings). Opened by the first client,
// closed at program end.

typedef void CURLSH;

namespace qb {

class THtInetSession {
public:
    // Opens the session on first use; thread-safe.
    static CURLSH* Handle();
};

} // namespace qb
