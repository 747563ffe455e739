#pragma once

#include "core/object.h"

namespace qb::test {

// An object that counts how many of its kind are alive, to see what an
// owning container frees.
class CountedObject : public TObject {
public:
    explicit CountedObject(int id = 0)
        : Id(id)
    {
        ++Alive;
    }
    ~CountedObject() override { --Alive; }
    int Id;
    static inline int Alive = 0;
};

} // namespace qb::test
