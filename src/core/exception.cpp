/*
 * Fills both forms of one message, UTF-16 for Message and UTF-8 for what(), converting from
 * whichever form was given.
 */
#include "core/exception.h"

namespace qb {

EHtException::EHtException(UStringView message)
    : FMessage(message)
    , FWhat(ToUTF8(message))
{
}

EHtException::EHtException(std::string_view utf8Message)
    : FMessage(FromUTF8(utf8Message))
    , FWhat(utf8Message)
{
}

} // namespace qb
