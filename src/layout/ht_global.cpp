/*
 * Keeps the services shared by every document in one process-wide object. A flag set in the
 * constructor makes a second instance throw, and HtGlobal() builds the instance on first use.
 * Three pieces of state sit behind one mutex: the map of virtual picture sources, the count of CSS
 * lines already parsed into the sheet, and the lazily made loader. A virtual address is split at
 * its first "/"; the lower-cased name picks the source, and the rest goes to that source's
 * GetImage.
 */
#include "layout/ht_global.h"

#include <atomic>

#include "core/ascii_text.h"
#include "core/exception.h"
#include "layout/document.h"
#include "layout/image_loader.h"
#include "layout/script_adapter.h"
#include "net/inet_session.h"

namespace qb {

namespace {

// Set by the constructor and cleared by the destructor.
std::atomic<bool> GInstance{false};

// "name/item": the name in lower case, and the item.
void SplitVirtualUrl(UStringView Url, UString& Name, UStringView& Item)
{
    // Without a slash, npos makes the whole address the name and leaves the item empty:
    // "Icons/a/b.png" gives "icons" and "a/b.png", while "Logo" gives "logo" and "".
    size_t slash = Url.find(u'/');
    Name = AsciiLower(Url.substr(0, slash));
    Item = slash == UStringView::npos ? UStringView() : Url.substr(slash + 1);
}

} // namespace

bool THtVirtualImageRes::GetImage(UStringView Item, TBytes& ImageData)
{
    (void)Item;
    ImageData.clear();
    return false;
}

THtGlobal::THtGlobal()
{
    // exchange reads and sets the flag in one step, so two constructions racing cannot both pass.
    if (GInstance.exchange(true))
        throw EHtException(u"Only single instance of THtGlobal is allowed");
    ScriptAdapterClass = [] { return std::make_unique<THtScriptAdapter>(); };
    // The key is lower case because every lookup lower-cases the name first.
    FSources.emplace(u"_resource", std::make_unique<THtVirtualImageRes>());
}

THtGlobal::~THtGlobal()
{
    // The loader's thread is joined here, before the flag is cleared.
    FLoader.reset();
    GInstance = false;
}

TCSSStyleSheet& THtGlobal::StyleSheet()
{
    std::lock_guard lock(FLock);
    if (FParsedLines < Styles.size()) {
        UString text;
        for (size_t i = FParsedLines; i < Styles.size(); ++i) {
            text += Styles[i];
            text += u'\n';
        }
        FSheet.Parse(text);
        FParsedLines = Styles.size();
    }
    return FSheet;
}

// Reads Styles without the lock.
UString THtGlobal::StyleText() const
{
    UString text;
    for (const UString& line : Styles) {
        text += line;
        text += u'\n';
    }
    return text;
}

UString THtGlobal::GetURL(THtDocument* Sender, UStringView Url, TElement* Element)
{
    // The handler answers even when Sender is null.
    if (OnGetUrl)
        return OnGetUrl(Sender, Url, Element);
    if (!Sender)
        return {};
    std::string bytes;
    if (!Sender->ResourceReader().Read(Url, bytes))
        return {};
    return DecodeHtmlBytes(bytes).Text;
}

void THtGlobal::RegisterVirtualImageSource(UStringView SourceName, std::unique_ptr<THtVirtualImageSource> Source)
{
    std::lock_guard lock(FLock);
    // A null Source unregisters the name. Registering a name again replaces the old source, which
    // is destroyed.
    UString name = AsciiLower(SourceName);
    if (Source)
        FSources[name] = std::move(Source);
    else
        FSources.erase(name);
}

bool THtGlobal::IsVirtualImage(UStringView Url) const
{
    UString name;
    UStringView item;
    // The address is split before the lock is taken; only the map access is locked.
    SplitVirtualUrl(Url, name, item);
    std::lock_guard lock(FLock);
    return FSources.contains(name);
}

bool THtGlobal::GetImage(UStringView Url, TBytes& ImageData)
{
    UString name;
    UStringView item;
    SplitVirtualUrl(Url, name, item);
    std::lock_guard lock(FLock);
    auto it = FSources.find(name);
    // The source runs under FLock, which is not recursive, so a source must not call the locking
    // methods of THtGlobal. A source that reports success but gives no bytes counts as a miss.
    return it != FSources.end() && it->second->GetImage(item, ImageData) && !ImageData.empty();
}

THtImageLoader& THtGlobal::Loader()
{
    std::lock_guard lock(FLock);
    // The loader is made under the lock, so callers that race on first use share one loader.
    if (!FLoader)
        FLoader = std::make_unique<THtImageLoader>();
    return *FLoader;
}

THtGlobal& HtGlobal()
{
    // Made once under the static's own lock; lives until the process ends.
    // The HTTP library is set up first, so that it is torn down after the
    // loader thread stopped (its per-thread state is freed with the thread).
    static bool http = (THtInetSession::Handle(), true);
    (void)http;
    static THtGlobal global;
    return global;
}

} // namespace qb
