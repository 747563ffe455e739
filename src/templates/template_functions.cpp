/*
 * Keeps one process-wide table of section functions, keyed by the ASCII lower-cased name and
 * guarded by a mutex. The three entry points all go through Registry, whose first call builds the
 * table with the built-ins.
 */
#include "templates/template_functions.h"

#include <mutex>

#include "core/string_dictionary.h"
#include "markup/name_table.h"
#include "templates/builtin_functions.h"

namespace qb {

namespace {

class TFunctionRegistry {
public:
    TFunctionRegistry()
    {
        // The built-ins are added during construction, so no lookup can see the table without
        // them.
        for (const THtBuiltinFunction& builtin : BuiltinTemplateFunctions())
            Add(builtin.Name, builtin.F);
    }

    void Add(UStringView Name, THtTemplateFunction F)
    {
        UString name = AsciiLower(Name);
        std::lock_guard<std::mutex> guard(FLock);
        FFunctions.Add(name, new THtTemplateFunctionContainer(name, F, Name));
    }

    void Remove(UStringView Name)
    {
        UString name = AsciiLower(Name);
        std::lock_guard<std::mutex> guard(FLock);
        FFunctions.Remove(name);
    }

    THtTemplateFunction Find(UStringView Name)
    {
        UString name = AsciiLower(Name);
        std::lock_guard<std::mutex> guard(FLock);
        TObject* found = nullptr;
        if (!FFunctions.Find(name, found) || !found)
            return nullptr;
        // Only the function pointer leaves the lock, so the caller never touches the dictionary
        // entry afterwards.
        return static_cast<THtTemplateFunctionContainer*>(found)->F;
    }

private:
    std::mutex FLock;
    THtObjectDictionary FFunctions{
        16, true, ObjectName<THtTemplateFunctionContainer, &THtTemplateFunctionContainer::Name>};
};

TFunctionRegistry& Registry()
{
    // A function-local static is built once, on first use, and C++11 makes its initialization
    // thread-safe.
    static TFunctionRegistry registry;
    return registry;
}

} // namespace

void RegisterTemplateFunction(UStringView AName, THtTemplateFunction AFunction)
{
    Registry().Add(AName, AFunction);
}

void UnregisterTemplateFunction(UStringView AName)
{
    Registry().Remove(AName);
}

THtTemplateFunction FindTemplateFunction(UStringView Name)
{
    return Registry().Find(Name);
}

} // namespace qb
