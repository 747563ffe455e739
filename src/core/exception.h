#pragma once

// Every error the engine raises derives from EHtException. The message is kept
// as UTF-16 text, as the engine shows it; what() gives the same text in UTF-8.

#include <exception>
#include <string>
#include <string_view>

#include "core/ustring.h"

namespace qb {

class EHtException : public std::exception {
public:
    explicit EHtException(UStringView message);
    explicit EHtException(std::string_view utf8Message);

    const UString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FWhat.c_str(); }

private:
    UString FMessage;
    std::string FWhat;
};

// Declares an exception class that carries only a message.
#define QB_DECLARE_EXCEPTION(Name, Base)  \
    class Name : public Base {            \
    public:                               \
        using Base::Base;                 \
    }

// The errors of the keyed lists ("SDuplicateString", "SSortedListError", "SListIndexError").
QB_DECLARE_EXCEPTION(EStringListError, EHtException);
// Text that cannot be read as the number or date it should hold, and
// values that cannot be converted (impossible dates, unusable patterns).
QB_DECLARE_EXCEPTION(EConvertError, EHtException);
// A call that breaks a function's stated precondition (a defect of the caller).
QB_DECLARE_EXCEPTION(EAssertionFailed, EHtException);
// The compression library's errors.
QB_DECLARE_EXCEPTION(EZCompressionError, EHtException);
QB_DECLARE_EXCEPTION(EZDecompressionError, EHtException);

} // namespace qb
