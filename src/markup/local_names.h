#pragma once

// Names of one parse in XML mode. Data documents bring names of their own,
// which stay out of the process-wide tables: equal names of one parse share
// one counted record, which lives as long as some node still uses it.

#include <cstddef>

#include "core/string_trie.h"
#include "markup/name.h"

namespace qb {

class THtLocalNames {
public:
    THtLocalNames(THtNameKind AKind, size_t AMaxLength, size_t ACharBudget)
        : FKind(AKind)
        , FMaxLength(AMaxLength)
        , FCharsLeft(ACharBudget)
    {
    }
    THtLocalNames(const THtLocalNames&) = delete;
    THtLocalNames& operator=(const THtLocalNames&) = delete;

    // The shared name for this spelling; a copy of its own when the name is
    // too long or the table's budget is spent.
    THtName Intern(const char16_t* p, size_t Len);

private:
    class TBox : public TObject {
    public:
        THtName Name;
    };

    THtStringTrie FTrie{true};
    THtNameKind FKind;
    size_t FMaxLength;
    size_t FCharsLeft;
};

} // namespace qb
