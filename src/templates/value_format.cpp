/*
 * Formats one template value as a number or as a date read by mask. Any EHtException raised on the
 * way becomes a false result instead of leaving the call.
 */
#include "templates/value_format.h"

#include "core/date_by_mask.h"
#include "core/exception.h"
#include "core/format_date_time.h"
#include "core/format_float.h"
#include "core/number_functions.h"

namespace qb {

bool FormatTemplateValue(UStringView Value, UStringView Format, bool NumberFormat, UString& Out)
{
    try {
        if (NumberFormat) {
            Out = FormatFloat(Format, StrToFloatStrict(Value, TExponent::Allowed));
            return true;
        }
        if (Value.empty())
            return false;
        Out = FormatDateTime(Format, DateByMask(Value));
        return true;
    } catch (const EHtException&) {
        // Only EHtException is caught here. Other exceptions from parsing or formatting pass on to
        // the caller.
        return false;
    }
}

} // namespace qb
