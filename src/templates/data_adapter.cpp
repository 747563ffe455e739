#include "templates/data_adapter.h"

#include <atomic>
#include <mutex>

#include "core/string_dictionary.h"
#include "markup/name_table.h"
#include "templates/xml_adapter.h"

namespace qb {

namespace {

struct TAdapterClassEntry : public TObject {
    TAdapterClassEntry(UStringView AType, THtAdapterClass AClass)
        : Type(AType)
        , Class(AClass)
    {
    }
    UString Type; // lower case
    THtAdapterClass Class;
};

class TAdapterClasses {
public:
    TAdapterClasses()
    {
        Add(u"xml", &THtXMLAdapter::Create);
        Add(u"json", &THtXMLAdapter::Create);
    }

    void Add(UStringView Type, THtAdapterClass Class)
    {
        UString type = AsciiLower(Type);
        std::lock_guard<std::mutex> guard(FLock);
        FClasses.Add(type, new TAdapterClassEntry(type, Class));
    }

    void Remove(UStringView Type)
    {
        UString type = AsciiLower(Type);
        std::lock_guard<std::mutex> guard(FLock);
        FClasses.Remove(type);
    }

    THtAdapterClass Find(UStringView Type)
    {
        UString type = AsciiLower(Type);
        std::lock_guard<std::mutex> guard(FLock);
        TObject* found = nullptr;
        if (!FClasses.Find(type, found) || !found)
            return nullptr;
        return static_cast<TAdapterClassEntry*>(found)->Class;
    }

private:
    std::mutex FLock;
    THtObjectDictionary FClasses{16, true, ObjectName<TAdapterClassEntry, &TAdapterClassEntry::Type>};
};

TAdapterClasses& Classes()
{
    static TAdapterClasses classes;
    return classes;
}

std::atomic<THtSQLAdapter*> GDefaultAdapter{nullptr};

} // namespace

const UString* THtAdapterParams::Find(UStringView Name) const
{
    for (const THtAdapterParam& param : Values)
        if (param.Name == Name)
            return &param.Value;
    return nullptr;
}

void RegisterAdapterClass(UStringView AdapterType, THtAdapterClass AClass)
{
    Classes().Add(AdapterType, AClass);
}

void UnregisterAdapterClass(UStringView AdapterType)
{
    Classes().Remove(AdapterType);
}

THtAdapterClass FindAdapterClass(UStringView AdapterType)
{
    return Classes().Find(AdapterType);
}

THtSQLAdapter* DefaultAdapter()
{
    return GDefaultAdapter.load();
}

void SetDefaultAdapter(THtSQLAdapter* Adapter)
{
    GDefaultAdapter.store(Adapter);
}

} // namespace qb
