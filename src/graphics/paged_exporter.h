#pragma once

// Exporters of paged output (PDF and the like), registered by format name
// (compared without regard to ASCII case). A recording canvas renders each
// page's drawing through one.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "core/ustring.h"

namespace qb {

class THtMetaList;

class THtPagedExporter {
public:
    using TFactory = std::function<std::unique_ptr<THtPagedExporter>()>;

    virtual ~THtPagedExporter();

    virtual std::string_view FileFormat() const = 0;
    virtual void BeginDocument() = 0;
    virtual void EndDocument() = 0;
    // Draws one page; false stops the export. The base counts the page and
    // keeps its size; exporters draw and then call it.
    virtual bool RenderPage(THtMetaList& AMeta, float APageWidthPixels, float APageHeightPixels);
    virtual void SavetoStream(std::ostream& AStream) = 0;
    // Creates (or replaces) the file and writes the document into it.
    void SavetoFile(UStringView AFileName);

    // The title in the document's information; set before BeginDocument.
    void SetTitle(UStringView ATitle) { FTitle = UString(ATitle); }
    const UString& Title() const { return FTitle; }

    int32_t Page() const { return fPage; }
    float PageWidthPixels() const { return FPageWidthPixels; }
    float PageHeightPixels() const { return FPageHeightPixels; }

    // Registers (or replaces) the exporter of a format.
    static void RegisterExporter(std::string_view AFormat, TFactory AFactory);
    static void UnregisterExporter(std::string_view AFormat);
    // The factory of a format; empty when none is registered.
    static TFactory FindExporter(std::string_view AFormat);

protected:
    int32_t fPage = -1;
    float FPageWidthPixels = 0, FPageHeightPixels = 0;
    UString FTitle;
};

} // namespace qb
