#pragma once

// Makes writes fail as on a full disk: while a TFileSizeLimit lives, files
// of the process cannot grow past the given size (the write fails with
// EFBIG instead of the process getting SIGXFSZ).

#include <csignal>

#include <sys/resource.h>

namespace qb::test {

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        FActive = ::getrlimit(RLIMIT_FSIZE, &FSaved) == 0;
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = FSaved;
        limit.rlim_cur = Bytes;
        FActive = FActive && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit()
    {
        if (FActive)
            ::setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    // Whether the limit holds (the test cannot simulate a full disk otherwise).
    bool Active() const { return FActive; }

private:
    struct rlimit FSaved {};
    void (*FOldHandler)(int) = nullptr;
    bool FActive = false;
};

} // namespace qb::test
