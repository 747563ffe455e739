/*
 * Keeps one process-wide debug sink behind a mutex, with an atomic flag so that DebugLog returns
 * without locking while no sink is set.
 */
#include "core/debug_log.h"

#include <atomic>
#include <mutex>

namespace qb {

namespace {

struct TDebugLog {
    std::mutex Lock;
    TDebugLogSink Sink;
    std::atomic<bool> Enabled{false};
};

TDebugLog& Log()
{
    static TDebugLog log;
    return log;
}

} // namespace

void SetDebugLogSink(TDebugLogSink Sink)
{
    TDebugLog& log = Log();
    std::lock_guard lock(log.Lock);
    // The flag and the sink change together under the lock.
    log.Enabled = static_cast<bool>(Sink);
    log.Sink = std::move(Sink);
}

bool DebugLogEnabled()
{
    return Log().Enabled;
}

void DebugLog(std::string_view Line)
{
    TDebugLog& log = Log();
    if (!log.Enabled)
        return;
    std::lock_guard lock(log.Lock);
    // The sink is checked again under the lock, because it may have been cleared after Enabled was
    // read.
    if (log.Sink)
        log.Sink(Line);
}

} // namespace qb
