#pragma once

// A recorded drawing: a list of records that plays back onto any canvas at
// any opacity, and that is saved to and loaded from a binary stream.
//
// The stream: Int32 record count, then per record a Word kind code and its
// payload (see meta_stream.h for the items). Link, shadow and fill-image
// records are written as kind 0 with no payload and are skipped on loading,
// as are unknown kinds.

#include <cstdint>
#include <iosfwd>
#include <span>

#include "core/object_list.h"
#include "core/ustring.h"
#include "graphics/meta_records.h"
#include "graphics/meta_stream.h"

namespace qb {

class THtCanvasKind;
class THtFontCollection;

class THtMetaList : public TObject {
public:
    explicit THtMetaList(bool AOwnsObjects = true)
        : fRecs(AOwnsObjects)
    {
    }

    // Appends ARec (owned when the list owns its records) and returns it.
    template<typename Rec>
    Rec* Add(std::unique_ptr<Rec> ARec)
    {
        Rec* rec = ARec.release();
        fRecs.Add(rec);
        return rec;
    }
    THtMetaCanvasRec* Add(THtMetaCanvasRec* ARec)
    {
        fRecs.Add(ARec);
        return ARec;
    }
    int32_t Count() const { return fRecs.Count(); }
    THtMetaCanvasRec* GetRec(int32_t Index) const { return static_cast<THtMetaCanvasRec*>(fRecs[Index]); }
    bool OwnsObjects() const { return fRecs.OwnsObjects(); }
    void Clear() { fRecs.Clear(); }

    // Each record's Draw in order.
    void Play(THtCanvas& ACanvas, float AOpacity = 1) const;
    // Detaches the records from images owned elsewhere.
    void Unify();

    void SavetoStream(std::ostream& ST) const;
    std::string SaveToBytes() const;
    // Replaces the records by those of the stream (which the list then
    // owns), made by ACanvasKind with fonts from AFontCollection. A damaged
    // or truncated stream raises EHtMetaStream and leaves the list as it was.
    void LoadfromStream(std::istream& ST, const THtCanvasKind& ACanvasKind, THtFontCollection& AFontCollection);
    void LoadFromBytes(std::span<const uint8_t> Data, const THtCanvasKind& ACanvasKind,
        THtFontCollection& AFontCollection);

    // One line per record, for reading and comparing recordings.
    UString AsText() const;

private:
    THtObjectList fRecs;
};

} // namespace qb
