/*
 * Keeps a process-wide list of extension sheets behind one mutex. RegisterExtension parses CSS
 * into a sheet and appends it. UnregisterExtension removes the latest registration with the same
 * key classes. AddExtensions assigns every matching sheet into a document's sheet in registration
 * order.
 */
#include "css/css_extension.h"

#include <algorithm>
#include <mutex>

#include "css/css_style_sheet.h"

namespace qb {

namespace {

struct TExtensions {
    std::mutex Lock;
    std::vector<std::unique_ptr<TCSSExtension>> List;
};

TExtensions& Extensions()
{
    // Constructed on first call, so code registering from another static initializer still finds
    // it ready.
    static TExtensions extensions;
    return extensions;
}

} // namespace

TCSSExtension::~TCSSExtension() = default;

void TCSSExtension::RegisterExtension(std::vector<UString> AKeyClasses, UStringView ACSS)
{
    auto extension = std::make_unique<TCSSExtension>();
    extension->KeyClasses = std::move(AKeyClasses);
    extension->CSS = std::make_unique<TCSSStyleSheet>();
    // Parsing happens before the lock is taken.
    extension->CSS->Parse(ACSS);
    TExtensions& all = Extensions();
    std::lock_guard<std::mutex> guard(all.Lock);
    all.List.push_back(std::move(extension));
}

void TCSSExtension::UnregisterExtension(const std::vector<UString>& AKeyClasses)
{
    TExtensions& all = Extensions();
    std::lock_guard<std::mutex> guard(all.Lock);
    // The search runs from the end, so the most recent entry with an equal key vector is removed;
    // order and duplicates count in that comparison. With no match, nothing changes.
    auto last = std::find_if(all.List.rbegin(), all.List.rend(),
        [&](const std::unique_ptr<TCSSExtension>& e) { return e->KeyClasses == AKeyClasses; });
    if (last != all.List.rend())
        all.List.erase(std::next(last).base());
}

void TCSSExtension::AddExtensions(const std::vector<UString>& ClassList, TCSSStyleSheet& StyleSheet)
{
    TExtensions& all = Extensions();
    std::lock_guard<std::mutex> guard(all.Lock);
    for (const auto& extension : all.List) {
        bool used = std::any_of(extension->KeyClasses.begin(), extension->KeyClasses.end(), [&](const UString& key) {
            return std::find(ClassList.begin(), ClassList.end(), key) != ClassList.end();
        });
        if (used)
            StyleSheet.Assign(*extension->CSS);
    }
}

} // namespace qb
