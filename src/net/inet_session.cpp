/*
 * A function-local static TSession does libcurl's global initialisation and creates the share
 * handle on the first Handle call, and undoes both at program exit. The share's lock callbacks
 * route to one mutex per kind of shared data.
 */
#include "net/inet_session.h"

#include <array>
#include <mutex>

#include <curl/curl.h>

#include "net/inet_exception.h"

namespace qb {

namespace {

class TSession {
public:
    TSession()
    {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw EHtInetException("Cannot initialise the HTTP library");
        FShare = curl_share_init();
        if (!FShare) {
            curl_global_cleanup();
            throw EHtInetException("Cannot open the HTTP session");
        }
        curl_share_setopt(FShare, CURLSHOPT_LOCKFUNC, &TSession::Lock);
        curl_share_setopt(FShare, CURLSHOPT_UNLOCKFUNC, &TSession::Unlock);
        curl_share_setopt(FShare, CURLSHOPT_USERDATA, this);
        // Only DNS and TLS session data are shared; connections stay with each client's own
        // handle.
        curl_share_setopt(FShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(FShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    ~TSession()
    {
        curl_share_cleanup(FShare);
        curl_global_cleanup();
    }
    CURLSH* Share() const { return FShare; }

private:
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self)
    {
        // Each curl_lock_data value has its own mutex, so DNS lookups and TLS session use never
        // wait on each other.
        static_cast<TSession*>(self)->FLocks[size_t(data) % kLockCount].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self)
    {
        static_cast<TSession*>(self)->FLocks[size_t(data) % kLockCount].unlock();
    }

    CURLSH* FShare = nullptr;
    static constexpr size_t kLockCount = CURL_LOCK_DATA_LAST;
    std::array<std::mutex, kLockCount> FLocks;
};

} // namespace

CURLSH* THtInetSession::Handle()
{
    static TSession session;
    return session.Share();
}

} // namespace qb
