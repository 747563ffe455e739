#pragma once

// THtGlobal: the services every document of the process shares: lines of
// global CSS and their parsed sheet, the text provider for URLs, the named
// sources of virtual images ("name/item" addresses), the class of the
// script adapter new documents get, and the background picture loader.
//
// One instance per process, made on first use (HtGlobal()); making a second
// one raises "Only single instance of THtGlobal is allowed".

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/ustring.h"
#include "css/css_style_sheet.h"

namespace qb {

class TElement;
class THtDocument;
class THtImageLoader;
class THtScriptAdapter;

// A source of pictures named by the first part of their address.
class THtVirtualImageSource {
public:
    virtual ~THtVirtualImageSource() = default;
    // The bytes of Item; false when the source has none.
    virtual bool GetImage(UStringView Item, TBytes& ImageData) = 0;
};

// Pictures stored with the program ("_resource/NAME[:TYPE]"). This build
// ships none as resources: every item gives no data.
class THtVirtualImageRes : public THtVirtualImageSource {
public:
    bool GetImage(UStringView Item, TBytes& ImageData) override;
};

class THtGlobal {
public:
    THtGlobal();
    ~THtGlobal();
    THtGlobal(const THtGlobal&) = delete;
    THtGlobal& operator=(const THtGlobal&) = delete;

    // Lines of CSS every new document starts with.
    std::vector<UString> Styles;
    // The sheet of Styles: lines added since the last call are parsed into it.
    TCSSStyleSheet& StyleSheet();
    // The text of all Styles lines (what a new document parses).
    UString StyleText() const;

    // Answers GetURL when set.
    std::function<UString(THtDocument* Sender, UStringView Url, TElement* Element)> OnGetUrl;
    // The text at Url: OnGetUrl when set, else the document's default reader
    // (local files and web addresses under its rules); empty without a
    // document and without OnGetUrl.
    UString GetURL(THtDocument* Sender, UStringView Url, TElement* Element);

    // Makes the script adapter of a new document.
    using TScriptAdapterClass = std::function<std::unique_ptr<THtScriptAdapter>()>;
    TScriptAdapterClass ScriptAdapterClass;

    // Virtual pictures: a source named Name (case-insensitive) answers the
    // addresses "Name/item". The source is owned from now on.
    void RegisterVirtualImageSource(UStringView SourceName, std::unique_ptr<THtVirtualImageSource> Source);
    bool IsVirtualImage(UStringView Url) const;
    bool GetImage(UStringView Url, TBytes& ImageData);

    // The background loader, started on first use.
    THtImageLoader& Loader();

private:
    mutable std::mutex FLock;
    TCSSStyleSheet FSheet;
    size_t FParsedLines = 0;
    std::map<UString, std::unique_ptr<THtVirtualImageSource>, std::less<>> FSources;
    std::unique_ptr<THtImageLoader> FLoader;
};

// The process's services, made on first use.
THtGlobal& HtGlobal();

} // namespace qb
