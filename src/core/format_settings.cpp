/*
 * Holds the process-wide settings in a function-local static, built on first use; FormatSettings
 * reads it, SetFormatSettings overwrites it by copy.
 */
#include "core/format_settings.h"

namespace qb {

namespace {

TFormatSettings& ProcessSettings()
{
    static TFormatSettings settings;
    return settings;
}

} // namespace

const TFormatSettings& FormatSettings()
{
    return ProcessSettings();
}

void SetFormatSettings(const TFormatSettings& settings)
{
    ProcessSettings() = settings;
}

} // namespace qb
