/*
 * Plays, unifies, saves, loads and describes a list of records by walking it in order and leaving
 * each step to the record. Saving writes the record count, and then each record writes its kind
 * code and payload. Loading reads each kind code and calls the matching record's Load, which reads
 * the payload in the order it was written. Loaded records are collected in a local vector before
 * the list is touched, so a reader exception leaves the existing records as they were.
 */
#include "graphics/meta_list.h"

#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <vector>

#include "graphics/meta_stream.h"

namespace qb {

void THtMetaList::Play(THtCanvas& ACanvas, float AOpacity) const
{
    // Records run in list order, so save, restore, matrix and clip records affect the drawing
    // records that follow them.
    for (int32_t k = 0; k < Count(); ++k)
        GetRec(k)->Draw(ACanvas, AOpacity);
}

void THtMetaList::Unify()
{
    for (int32_t k = 0; k < Count(); ++k)
        GetRec(k)->Unify();
}

std::string THtMetaList::SaveToBytes() const
{
    TMetaWriter writer;
    // The count includes records written as kind 0, which the reader takes as a bare code.
    writer.Int32(Count());
    for (int32_t k = 0; k < Count(); ++k)
        GetRec(k)->SavetoStream(writer);
    return std::move(writer.Bytes);
}

void THtMetaList::SavetoStream(std::ostream& ST) const
{
    std::string bytes = SaveToBytes();
    ST.write(bytes.data(), std::streamsize(bytes.size()));
}

void THtMetaList::LoadfromStream(std::istream& ST, const THtCanvasKind& ACanvasKind,
    THtFontCollection& AFontCollection)
{
    // The stream is read to its end, so nothing may follow the list in it.
    std::string bytes((std::istreambuf_iterator<char>(ST)), std::istreambuf_iterator<char>());
    LoadFromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        ACanvasKind, AFontCollection);
}

void THtMetaList::LoadFromBytes(std::span<const uint8_t> Data, const THtCanvasKind& ACanvasKind,
    THtFontCollection& AFontCollection)
{
    TMetaReader reader(Data, ACanvasKind, AFontCollection);
    // Every record takes at least its two-byte kind.
    int32_t count = reader.Count(2);
    std::vector<std::unique_ptr<THtMetaCanvasRec>> loaded;
    loaded.reserve(size_t(count));
    for (int32_t k = 0; k < count; ++k) {
        // The codes match what each record writes as its KindCode; a new kind of stored record
        // needs a case here and a static Load.
        switch (reader.Word()) {
        case 1: loaded.push_back(THtMetaTextRec::Load(reader)); break;
        case 2: loaded.push_back(THtMetaPathRec::Load(reader)); break;
        case 3: loaded.push_back(THtMetaLineRec::Load(reader)); break;
        case 4: loaded.push_back(THtMetaImageRec::Load(reader)); break;
        case 5: loaded.push_back(THtMetaMatrixRec::Load(reader)); break;
        case 6: loaded.push_back(THtMetaStateRec::Load(reader)); break;
        case 7: loaded.push_back(THtMetaClipRec::Load(reader)); break;
        case 8: loaded.push_back(THtMetaEllipseRec::Load(reader)); break;
        case 9: loaded.push_back(THtMetaRectRec::Load(reader)); break;
        default: break; // not stored, or unknown: no payload
        }
    }
    // Reached only when every record has loaded; the old records are dropped only now.
    Clear();
    // The loaded records are owned by the list even if it was made non-owning.
    fRecs.SetOwnsObjects(true);
    for (std::unique_ptr<THtMetaCanvasRec>& rec : loaded)
        fRecs.Add(rec.release());
}

UString THtMetaList::AsText() const
{
    TFastString text(1024);
    for (int32_t k = 0; k < Count(); ++k) {
        GetRec(k)->Describe(text);
        text.AddChar(u'\n');
    }
    return text.AsString();
}

} // namespace qb
