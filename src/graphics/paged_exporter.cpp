/*
 * Keeps a process-wide registry of exporter factories keyed by lower-cased format name. It also
 * holds the page bookkeeping that derived exporters call after drawing each page. A finished
 * document is written to a file through the derived SavetoStream.
 */
#include "graphics/paged_exporter.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/text_files.h"

namespace qb {

namespace {

// The map is built on first call, so registrations made from other files' static initialisers find
// it ready.
std::map<std::string, THtPagedExporter::TFactory>& Exporters()
{
    static std::map<std::string, THtPagedExporter::TFactory> exporters;
    return exporters;
}

// Only ASCII letters are lowered, and every other byte is kept as it is. So "PDF" and "pdf" share
// one key.
std::string FormatKey(std::string_view AFormat)
{
    std::string key(AFormat);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return key;
}

} // namespace

THtPagedExporter::~THtPagedExporter() = default;

bool THtPagedExporter::RenderPage(THtMetaList& AMeta, float APageWidthPixels, float APageHeightPixels)
{
    (void)AMeta;
    // fPage starts at -1, so after the first page it is 0. Page() is therefore the zero-based
    // index of the last page rendered.
    ++fPage;
    FPageWidthPixels = APageWidthPixels;
    FPageHeightPixels = APageHeightPixels;
    return true;
}

void THtPagedExporter::SavetoFile(UStringView AFileName)
{
    // trunc replaces an existing file's contents, and binary keeps the written bytes unchanged.
    std::ofstream file(std::filesystem::path(ToUTF8(AFileName)), std::ios::binary | std::ios::trunc);
    if (!file)
        throw EFCreateError("Cannot create file \"" + ToUTF8(AFileName) + "\"");
    SavetoStream(file);
    // Flushing before the check reports write failures that buffering would otherwise hold back.
    if (!file.flush())
        throw EWriteError("Cannot write file \"" + ToUTF8(AFileName) + "\"");
}

void THtPagedExporter::RegisterExporter(std::string_view AFormat, TFactory AFactory)
{
    Exporters()[FormatKey(AFormat)] = std::move(AFactory);
}

void THtPagedExporter::UnregisterExporter(std::string_view AFormat)
{
    Exporters().erase(FormatKey(AFormat));
}

THtPagedExporter::TFactory THtPagedExporter::FindExporter(std::string_view AFormat)
{
    auto it = Exporters().find(FormatKey(AFormat));
    // An empty std::function means the format is unknown, so callers test it before calling.
    return it == Exporters().end() ? TFactory() : it->second;
}

} // namespace qb
