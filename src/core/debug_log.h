#pragma once

// The engine's debug log, for faults that must not stop the engine (an
// exception inside an animation tick, for instance). It is off until the
// host sets a sink; writing to it is safe from any thread.

#include <functional>
#include <string_view>

namespace qb {

// Receives one line of the debug log, without a line break.
using TDebugLogSink = std::function<void(std::string_view Line)>;

// Sets where the log goes; an empty sink switches the log off.
void SetDebugLogSink(TDebugLogSink Sink);
bool DebugLogEnabled();
// Hands Line to the sink, when there is one.
void DebugLog(std::string_view Line);

} // namespace qb
