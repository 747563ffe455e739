#pragma once

namespace qb {

// Root of the objects that the engine's optionally-owning containers hold.
// An owning list, dictionary or trie frees its items through this virtual
// destructor, so one container can hold items of different classes.
class TObject {
public:
    virtual ~TObject() = default;
};

} // namespace qb
