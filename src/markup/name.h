#pragma once

// THtName: the tag of a node or the name of an attribute. It points to a
// record of the process-wide name table when the name is interned, and
// otherwise to a reference-counted record of its own, so a node costs one
// pointer for its tag and copies of a name share one string.

#include <atomic>
#include <cstdint>
#include <utility>

#include "core/ustring.h"
#include "markup/name_table.h"

namespace qb {

// A name record that is not in the process-wide table: freed with its last THtName.
class THtCountedRec : public THtStringRec {
public:
    std::atomic<int32_t> Refs{1};
};

// The record of the empty name.
extern const THtStringRec kEmptyNameRec;

class THtName {
public:
    THtName() noexcept
        : FBits(reinterpret_cast<uintptr_t>(&EmptyRec()))
    {
    }
    // Refers to an interned record (none gives the empty name).
    explicit THtName(const THtStringRec* Shared) noexcept
        : FBits(reinterpret_cast<uintptr_t>(Shared ? Shared : &EmptyRec()))
    {
    }
    // The interned tag / attribute name when it can be interned, else a copy.
    static THtName Tag(UStringView s);
    static THtName Attribute(UStringView s);
    // A counted record of its own, never interned (names of XML data); an
    // attribute name gets no tag id.
    static THtName Counted(UStringView s, THtNameKind Kind = THtNameKind::Tag);

    THtName(const THtName& other) noexcept
        : FBits(other.FBits)
    {
        AddRef();
    }
    THtName(THtName&& other) noexcept
        : FBits(std::exchange(other.FBits, reinterpret_cast<uintptr_t>(&EmptyRec())))
    {
    }
    THtName& operator=(const THtName& other)
    {
        if (this != &other) {
            other.AddRef();
            Release();
            FBits = other.FBits;
        }
        return *this;
    }
    THtName& operator=(THtName&& other) noexcept
    {
        if (this != &other) {
            Release();
            FBits = std::exchange(other.FBits, reinterpret_cast<uintptr_t>(&EmptyRec()));
        }
        return *this;
    }
    ~THtName() { Release(); }

    const THtStringRec& Rec() const { return *reinterpret_cast<const THtStringRec*>(FBits & ~uintptr_t(1)); }
    const UString& Str() const { return Rec().Value; }
    operator const UString&() const { return Str(); }
    operator UStringView() const { return Str(); }
    UStringView View() const { return Str(); }
    uint32_t Hash() const { return Rec().Hash; }
    // The tag id of the name (Unknown for names outside the list and for
    // attribute names that were not interned).
    THtTagId TagId() const { return Rec().TagId; }
    bool empty() const { return Str().empty(); }
    size_t size() const { return Str().size(); }
    char16_t operator[](size_t i) const { return Str()[i]; }
    // The record is counted rather than interned.
    bool IsOwned() const { return FBits & 1; }
    // Both are the same interned record: equal without comparing text.
    bool SameRecord(const THtName& other) const { return (FBits & ~uintptr_t(1)) == (other.FBits & ~uintptr_t(1)); }

    friend bool operator==(const THtName& a, UStringView b) { return a.View() == b; }
    friend bool operator==(const THtName& a, const THtName& b) { return a.SameRecord(b) || a.View() == b.View(); }

private:
    static const THtStringRec& EmptyRec() { return kEmptyNameRec; }
    static uintptr_t Own(UStringView s, bool WithTagId);
    THtCountedRec& Counter() const { return *static_cast<THtCountedRec*>(const_cast<THtStringRec*>(&Rec())); }
    void AddRef() const
    {
        if (IsOwned())
            Counter().Refs.fetch_add(1, std::memory_order_relaxed);
    }
    void Release()
    {
        if (IsOwned() && Counter().Refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete &Counter();
    }

    uintptr_t FBits; // record address; bit 0 set when the record is counted
};

} // namespace qb
