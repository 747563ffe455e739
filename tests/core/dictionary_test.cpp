/*
 * Tests the integer-keyed and string-keyed hash dictionaries and the string list, both against
 * fixed expectations and against standard containers used as references. Each test builds a
 * dictionary and drives it through Add, Put, Extract, Remove or Clear. It then checks lookups and
 * the live counters that CountedObject and Named keep, so ownership is tested as well as contents.
 * The id tests fix the table-size rounding, growth at three-quarters load and the handling of
 * clusters of keys that share a home slot. The string tests fix case-sensitive names, a hash
 * function that always collides, and accessors that read the key from the stored object. Tests
 * that read a counter reset it first, because the counters are static and shared by every test.
 */
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "core/id_dictionary.h"
#include "core/string_dictionary.h"
#include "counted_object.h"

using namespace qb;
using test::CountedObject;

namespace {

// A named object for the string dictionaries.
class Named : public TObject {
public:
    // Each construction raises Alive and each destruction lowers it, so a test can count how many
    // Named objects a dictionary has freed.
    explicit Named(UStringView name)
        : Name(name)
    {
        ++Alive;
    }
    ~Named() override { --Alive; }
    UString Name;
    static inline int Alive = 0;
};

// Accessor that the string dictionaries use to read the key out of a stored Named, which is why
// AddObject takes no separate name.
constexpr TNameAccessor kNameOfNamed = ObjectName<Named, &Named::Name>;

TEST(StringHashTest, KnownValues)
{
    // Fixed values for both hash functions: the empty string hashes to zero under both, and the
    // default hash tells case apart.
    EXPECT_EQ(HashStringDefault(u"abc"), 0xE5BCD385u);
    EXPECT_EQ(HashStringDefault(u""), 0u);
    EXPECT_EQ(HashStringRS(u"abc"), 0xB1012AACu);
    EXPECT_EQ(HashStringRS(u""), 0u);
    EXPECT_NE(HashStringDefault(u"Div"), HashStringDefault(u"div"));
}

TEST(IdDictionaryTest, TableSizesFollowTheRequestedCapacity)
{
    // Each pair is a requested capacity and the slot count it yields. Every pair fits the rule
    // "smallest power of two, at least four, whose three quarters exceed the capacity". For 23, 32
    // slots give 24 > 23. For 24, 32 slots give exactly 24, so the table needs 64.
    const std::pair<int32_t, uint32_t> cases[] = {{0, 4}, {2, 4}, {3, 8}, {16, 32}, {23, 32}, {24, 64}, {31, 64}, {511, 1024}};
    for (auto [capacity, size] : cases) {
        THtIdPointerDictionary d(capacity);
        EXPECT_EQ(d.Size(), size) << "capacity " << capacity;
    }
    // A capacity just above 2^30 throws EOutOfMemory rather than allocating.
    EXPECT_THROW(THtIdPointerDictionary((1 << 30) + 1), EOutOfMemory);
}

TEST(IdDictionaryTest, GrowsWhenThreeQuartersFull)
{
    THtIdPointerDictionary d(16);
    EXPECT_EQ(d.Size(), 32u);
    std::vector<int> values(25);
    for (int32_t k = 0; k < 24; ++k)
        d.Add(k * 7, &values[size_t(k)]);
    EXPECT_EQ(d.Size(), 32u);
    // With 32 slots, 24 entries fill exactly three quarters and cause no growth. The 25th entry
    // doubles the table to 64, and every earlier key must still be found after the rehash.
    d.Add(24 * 7, &values[24]);
    EXPECT_EQ(d.Size(), 64u);
    for (int32_t k = 0; k < 25; ++k)
        EXPECT_EQ(d.Get(k * 7), &values[size_t(k)]) << k;
}

TEST(IdDictionaryTest, SmallNegativeAndCollidingKeysCoexist)
{
    THtIdPointerDictionary d(16); // 32 slots
    // The keys mix several that share a home slot in a 32-slot table with negative keys and both
    // int32 extremes. Every Add must return a non-negative slot.
    std::vector<int32_t> keys = {0, 1, 2, 32, 64, -32, -1, -2, 31, 63, INT32_MIN, INT32_MAX};
    std::vector<int> values(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_GE(d.Add(keys[i], &values[i]), 0);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(d.Get(keys[i]), &values[i]) << keys[i];
    EXPECT_FALSE(d.ContainsKey(3));
    EXPECT_FALSE(d.ContainsKey(96)); // same home as 0, 32 and 64
    EXPECT_EQ(d.Count(), int32_t(keys.size()));
}

TEST(IdDictionaryTest, AddKeepsAndPutReplaces)
{
    CountedObject::Alive = 0;
    {
        // The true argument makes the dictionary own its values: Put, Remove, Clear and
        // destruction free them, while Extract hands the object back unfreed.
        THtIdObjectDictionary d(0, true);
        auto* first = new CountedObject(1);
        int32_t slot = d.Add(5, first);
        EXPECT_GE(slot, 0);
        auto* refused = new CountedObject(2);
        // Add on a key already present keeps the stored value and returns the bitwise complement
        // of the occupied slot. That result is negative, which lets a caller tell a refused add
        // from a new slot.
        EXPECT_EQ(d.Add(5, refused), ~slot);
        EXPECT_EQ(d.Get(5), first);
        delete refused;

        d.Put(5, first); // the same value again: kept
        EXPECT_EQ(CountedObject::Alive, 1);
        d.Put(5, new CountedObject(3)); // frees the first
        EXPECT_EQ(CountedObject::Alive, 1);
        EXPECT_EQ(static_cast<CountedObject*>(d.Get(5))->Id, 3);

        // Extract removes the entry without freeing it, so the caller deletes it. A second Extract
        // of the same key yields null.
        TObject* taken = d.Extract(5);
        EXPECT_EQ(d.Extract(5), nullptr);
        delete taken;
        d.Put(6, new CountedObject(4));
        d.Put(7, new CountedObject(5));
        // Remove frees the owned object stored under 6, leaving only the object under 7 alive.
        d.Remove(6);
        EXPECT_EQ(CountedObject::Alive, 1);
    }
    EXPECT_EQ(CountedObject::Alive, 0); // destruction freed the rest
}

TEST(IdDictionaryTest, RemovingFromAClusterKeepsTheRestReachable)
{
    THtIdPointerDictionary d(16); // 32 slots: 3, 35, 67 and 99 share a home
    int a, b, c, x;
    d.Add(3, &a);
    d.Add(4, &x); // sits inside the cluster, pushed up by the colliding keys
    d.Add(35, &b);
    d.Add(67, &c);
    // Removing the first key of the cluster must leave 35, 67 and the displaced 4 reachable from
    // their homes. A lookup that stopped at the emptied slot would lose them.
    EXPECT_EQ(d.Extract(3), &a);
    EXPECT_EQ(d.Get(35), &b);
    EXPECT_EQ(d.Get(67), &c);
    EXPECT_EQ(d.Get(4), &x);
    EXPECT_FALSE(d.ContainsKey(99));
    EXPECT_FALSE(d.ContainsKey(3));
    EXPECT_EQ(d.Extract(3), nullptr);
}

TEST(IdDictionaryTest, GetNextVisitsEveryEntryOnce)
{
    THtIdPointerDictionary d;
    std::vector<int> values(100);
    for (int32_t k = 0; k < 100; ++k)
        d.Add(k * 13 - 400, &values[size_t(k)]);
    std::set<void*> seen;
    // GetNext takes a slot cursor by reference, returns the next stored value and advances the
    // cursor. Once it returns null, the cursor equals Size(), and further calls keep returning
    // null.
    int32_t from = 0;
    while (void* v = d.GetNext(from))
        EXPECT_TRUE(seen.insert(v).second);
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(from, int32_t(d.Size()));
    EXPECT_EQ(d.GetNext(from), nullptr);
}

TEST(IdDictionaryTest, ClearFreesAndResizes)
{
    CountedObject::Alive = 0;
    THtIdObjectDictionary d(100, true);
    // A capacity of 100 times four thirds is about 133, so the table takes the next power of two,
    // 256.
    EXPECT_EQ(d.Size(), 256u);
    for (int32_t k = 0; k < 50; ++k)
        d.Add(k, new CountedObject(k));
    // Clear(0) frees every owned object and drops the table to the 4-slot minimum, the same size a
    // capacity of 0 gives.
    d.Clear(0);
    EXPECT_EQ(CountedObject::Alive, 0);
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Size(), 4u);
    d.Add(1, new CountedObject(1));
    EXPECT_NE(d.Get(1), nullptr);
    // A non-empty table never shrinks.
    d.SetCapacity(0);
    EXPECT_EQ(d.Size(), 4u);
    // Growing by SetCapacity rehashes the existing entry, and Get still finds it afterwards.
    d.SetCapacity(100);
    EXPECT_EQ(d.Size(), 256u);
    EXPECT_NE(d.Get(1), nullptr);
}

// Random operations against std::unordered_map, through growth and
// removals, catch any break of the ordered-cluster invariant.
TEST(IdDictionaryTest, MatchesAReferenceMapUnderRandomOperations)
{
    std::mt19937 random(12345);
    THtIdPointerDictionary d;
    std::unordered_map<int32_t, void*> reference;
    std::vector<int> storage(64);
    for (int step = 0; step < 20000; ++step) {
        // Keys from a small range, spread so that many share homes.
        int32_t key = int32_t(random() % 600) * (random() % 2 ? 64 : 1) - 1000;
        void* value = &storage[size_t(random() % storage.size())];
        // Half the steps put, a quarter extract and a quarter look up, so removals happen
        // throughout growth.
        switch (random() % 4) {
        case 0:
        case 1:
            d.Put(key, value);
            reference[key] = value;
            break;
        case 2:
            // Extract must return what the reference holds, or null for a key never put or already
            // removed.
            EXPECT_EQ(d.Extract(key), reference.count(key) ? reference[key] : nullptr);
            reference.erase(key);
            break;
        case 3:
            EXPECT_EQ(d.Get(key), reference.count(key) ? reference[key] : nullptr);
            break;
        }
    }
    EXPECT_EQ(d.Count(), int32_t(reference.size()));
    for (auto& [key, value] : reference)
        EXPECT_EQ(d.Get(key), value);
}

TEST(StringDictionaryTest, NamesAreCaseSensitiveAndAddReplaces)
{
    Named::Alive = 0;
    {
        // This dictionary owns its values and reads each key through kNameOfNamed.
        THtObjectDictionary d(0, true, kNameOfNamed);
        auto* lower = static_cast<Named*>(d.AddObject(new Named(u"div")));
        // "DIV" becomes a second entry beside "div", because names compare case-sensitively.
        d.AddObject(new Named(u"DIV"));
        EXPECT_EQ(d.Count(), 2);
        EXPECT_EQ(d.Get(u"div"), lower);
        auto* replacement = new Named(u"div");
        d.Add(u"div", replacement); // frees the first
        EXPECT_EQ(Named::Alive, 2);
        EXPECT_EQ(d.Get(u"div"), replacement);

        std::u16string text = u"<div class>";
        TObject* found = nullptr;
        // Find takes a pointer and a length, so a name can be matched inside a longer buffer;
        // found is set on a hit. Three units from the offset give "div", a hit, while two give
        // "di", a miss.
        EXPECT_TRUE(d.Find(text.data() + 1, 3, found));
        EXPECT_EQ(found, replacement);
        EXPECT_FALSE(d.Find(text.data() + 1, 2, found));
        EXPECT_FALSE(d.ContainsKey(u"Div"));
        // Remove on an owning dictionary frees the removed object.
        d.Remove(u"DIV");
        EXPECT_EQ(Named::Alive, 1);
    }
    EXPECT_EQ(Named::Alive, 0);
}

// Every name hashes alike: all entries form one cluster, and lookups
// must compare the names themselves.
uint32_t CollidingHash(const char16_t*, int32_t)
{
    return 7;
}

TEST(StringDictionaryTest, CollidingHashesStillSeparateNames)
{
    // This dictionary does not own its values, because the unique_ptrs in items keep the objects
    // alive. The fourth argument replaces the hash function.
    THtObjectDictionary d(0, false, kNameOfNamed, CollidingHash);
    std::vector<std::unique_ptr<Named>> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back(std::make_unique<Named>(u"n" + FromASCII(std::to_string(i))));
        d.AddObject(items.back().get());
    }
    for (int i = 0; i < 40; i += 3)
        EXPECT_EQ(d.Extract(items[size_t(i)]->Name), items[size_t(i)].get());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(d.Get(items[size_t(i)]->Name), i % 3 == 0 ? nullptr : items[size_t(i)].get()) << i;
    EXPECT_EQ(d.Get(u"n40"), nullptr);

    std::vector<UString> visited;
    // Traverse calls the function with the user pointer and each stored value. The test expects as
    // many calls as Count reports.
    d.Traverse(&visited, [](void* user, void* value) {
        static_cast<std::vector<UString>*>(user)->push_back(static_cast<Named*>(static_cast<TObject*>(value))->Name);
    });
    EXPECT_EQ(visited.size(), size_t(d.Count()));
}

TEST(StringDictionaryTest, PointerDictionaryReadsNamesFromRecords)
{
    struct Record {
        UString Name;
        int Value;
    };
    std::vector<Record> records = {{u"amp", 38}, {u"lt", 60}, {u"gt", 62}};
    // A pointer dictionary of plain records: RecordName reads the key from the Name field, and
    // HashStringRS replaces the default hash.
    THtPointerDictionary d(16, RecordName<Record, &Record::Name>, HashStringRS);
    for (Record& r : records)
        d.AddPointer(&r);
    void* found = nullptr;
    ASSERT_TRUE(d.Find(u"lt", found));
    EXPECT_EQ(static_cast<Record*>(found)->Value, 60);
    EXPECT_EQ(d.Get(u"quot"), nullptr);
    // Remove returns the removed record's pointer, because this dictionary does not own the
    // records.
    EXPECT_EQ(d.Remove(u"amp"), &records[0]);
    EXPECT_FALSE(d.ContainsKey(u"amp"));
    EXPECT_EQ(d.Count(), 2);
}

TEST(StringListTest, OwnsPairsButNotTheBoundObjects)
{
    CountedObject::Alive = 0;
    CountedObject bound(1), other(2);
    {
        THtStringList list;
        EXPECT_EQ(list.Size(), 64u);
        // The list owns the pairs it creates but not the objects bound to them, so both stack
        // objects are still alive after the list is destroyed.
        list.Add(u"NEWS", &bound);
        list.Add(u"NEWS", &other); // replaces, freeing the first pair
        // AddKey stores a name whose pair holds a null value.
        list.AddKey(u"empty");
        EXPECT_TRUE(list.HasKey(u"NEWS"));
        EXPECT_TRUE(list.HasKey(u"empty"));
        EXPECT_FALSE(list.HasKey(u"news"));
        ASSERT_NE(list.Pair(u"NEWS"), nullptr);
        EXPECT_EQ(list.Pair(u"NEWS")->Value, &other);
        EXPECT_EQ(list.Pair(u"empty")->Value, nullptr);
        EXPECT_EQ(list.Count(), 2);
    }
    EXPECT_EQ(CountedObject::Alive, 2);
}

TEST(StringListTest, MatchesAReferenceMapUnderRandomOperations)
{
    std::mt19937 random(99);
    THtStringList list(0);
    std::map<UString, TObject*> reference;
    std::vector<CountedObject> objects(8);
    for (int step = 0; step < 5000; ++step) {
        UString name = FromASCII("k" + std::to_string(random() % 300));
        TObject* object = &objects[random() % objects.size()];
        if (random() % 3) {
            // Add on an existing name replaces its pair, which matches assignment into the
            // std::map.
            list.Add(name, object);
            reference[name] = object;
        } else {
            list.Remove(name);
            reference.erase(name);
        }
    }
    EXPECT_EQ(list.Count(), int32_t(reference.size()));
    for (auto& [name, object] : reference) {
        ASSERT_NE(list.Pair(name), nullptr);
        EXPECT_EQ(list.Pair(name)->Value, object);
    }
}

} // namespace
