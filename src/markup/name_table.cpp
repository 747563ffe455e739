/*
 * Interns name spellings: THtNameTable keeps records in a string trie under a length limit and a
 * character budget, and links each record to the record of its ASCII lower-case spelling.
 * InternName serves both process-wide tables, one for tags and one for attributes. It first tries
 * a per-thread direct-mapped cache of records and takes the table's lock only on a miss. The
 * shared tables are allocated once and never destroyed, so their records, and the pointers the
 * caches hold, last as long as the process.
 */
#include "markup/name_table.h"

#include <array>

#include "core/string_hash.h"

namespace qb {

THtNameTable::THtNameTable(size_t AMaxLength, size_t ACharBudget)
    : FMaxLength(AMaxLength)
    , FCharsLeft(ACharBudget)
{
}

const THtStringRec* THtNameTable::Find(const char16_t* p, size_t Len) const
{
    TObject* value;
    // The empty name is never looked up or stored.
    if (Len == 0 || !FTrie.FindPChar(p, int32_t(Len), value))
        return nullptr;
    return static_cast<const THtStringRec*>(value);
}

THtStringRec* THtNameTable::Add(const char16_t* p, size_t Len)
{
    auto* rec = new THtStringRec;
    rec->Value.assign(p, Len);
    rec->Hash = HashStringDefault(p, int32_t(Len));
    rec->TagId = TagIdOf(rec->Value);
    FTrie.Add(rec->Value, rec);
    // The budget is unsigned and is charged without a check; Intern checks it before calling.
    FCharsLeft -= Len;
    return rec;
}

const THtStringRec* THtNameTable::Intern(const char16_t* p, size_t Len)
{
    if (const THtStringRec* found = Find(p, Len))
        return found;
    if (Len == 0 || Len > FMaxLength)
        return nullptr;
    bool upper = HasAsciiUpper(UStringView(p, Len));
    // The lower-case twin is added too, so budget for both.
    if (Len * (upper ? 2 : 1) > FCharsLeft)
        return nullptr;
    THtStringRec* rec = Add(p, Len);
    if (!upper) {
        rec->Lower = rec;
    } else {
        UString lower = AsciiLower(rec->Value);
        // The lower-case spelling may already be interned, and then it is shared rather than added
        // again; either way it becomes its own Lower.
        const THtStringRec* twin = Find(lower.data(), lower.size());
        rec->Lower = twin ? twin : Add(lower.data(), lower.size());
        const_cast<THtStringRec*>(rec->Lower)->Lower = rec->Lower;
    }
    return rec;
}

namespace {

// Enough for every tag and attribute name of HTML, SVG and MathML several
// times over; at most about 4 KiB of trie tables per character.
constexpr size_t kCharBudget = 8192;

struct TSharedTable {
    THtNameTable Table;
    std::mutex Lock;

    explicit TSharedTable(size_t maxLength)
        : Table(maxLength, kCharBudget)
    {
    }
};

TSharedTable& SharedTable(THtNameKind kind)
{
    // Each table is built once, on first use, by static initialization, so threads racing here get
    // the same one.
    static TSharedTable* tags = [] {
        auto* t = new TSharedTable(kMaxInternedTagLength);
        t->Table.Intern(u"*", 1);
        t->Table.Intern(u"style", 5);
        return t;
    }();
    static TSharedTable* attributes = new TSharedTable(kMaxInternedAttributeLength);
    return kind == THtNameKind::Tag ? *tags : *attributes;
}

// Direct-mapped cache of records by hash; records live as long as the process.
struct TNameCache {
    std::array<const THtStringRec*, 512> Slots{};
};

} // namespace

const THtStringRec* InternName(THtNameKind Kind, const char16_t* p, size_t Len)
{
    if (Len == 0 || Len > (Kind == THtNameKind::Tag ? kMaxInternedTagLength : kMaxInternedAttributeLength))
        return nullptr;
    // One cache per thread and kind: a hit reads only this thread's slots, so no lock is needed.
    thread_local TNameCache caches[2];
    TNameCache& cache = caches[Kind == THtNameKind::Tag ? 0 : 1];
    uint32_t hash = HashStringDefault(p, int32_t(Len));
    // 512 is a power of two, so the mask keeps the low 9 bits of the folded hash; a hash of 0x201
    // folds to 0x200, which is slot 0.
    const THtStringRec*& slot = cache.Slots[(hash ^ (hash >> 9)) & (cache.Slots.size() - 1)];
    // A slot can hold another name with the same index, so hash, length and text must all match.
    if (slot && slot->Hash == hash && slot->Value.size() == Len
        && std::char_traits<char16_t>::compare(slot->Value.data(), p, Len) == 0)
        return slot;
    TSharedTable& shared = SharedTable(Kind);
    const THtStringRec* rec;
    {
        std::lock_guard<std::mutex> guard(shared.Lock);
        rec = shared.Table.Intern(p, Len);
    }
    // Refused names are not cached: each further request for one goes to the locked table again.
    if (rec)
        slot = rec;
    return rec;
}

} // namespace qb
