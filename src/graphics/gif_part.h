#pragma once

// The common base of the pieces of a GIF (header, frames, extensions) and the
// ordered lists that hold them.

#include <cstdint>

#include "core/object.h"
#include "core/object_list.h"
#include "graphics/gif_types.h"

namespace qb {

class THtGifImage;
class TGifStream;

class THtGIFPart : public TObject {
public:
    explicit THtGIFPart(THtGifImage* AImage)
        : FImage(AImage)
    {
    }
    THtGIFPart(const THtGIFPart&) = delete;
    THtGIFPart& operator=(const THtGIFPart&) = delete;

    virtual void LoadFromStream(TGifStream& Stream) = 0;
    virtual THtGIFVersion Version() const { return THtGIFVersion::gv87a; }
    THtGifImage* Image() const { return FImage; }

protected:
    THtGifImage* FImage;
};

// An ordered list of parts. It holds them without owning them as a container
// would; Delete and Clear free the parts they take out.
class THtGIFPartList : public TObject {
public:
    explicit THtGIFPartList(THtGifImage* AImage)
        : FImage(AImage)
    {
    }
    ~THtGIFPartList() override { Clear(); }
    THtGIFPartList(const THtGIFPartList&) = delete;
    THtGIFPartList& operator=(const THtGIFPartList&) = delete;

    // An item already present is not added again; its index is returned.
    int32_t Add(THtGIFPart* Item);
    // Adds a part just made, which cannot be in the list yet (parts add
    // themselves when they are made: no search, however long the list).
    void AddNew(THtGIFPart* Item) { FItems.Add(Item); }
    void Insert(int32_t Index, THtGIFPart* Item);
    // Takes the item out and frees it.
    void Delete(int32_t Index);
    // Frees every item, from the last to the first.
    void Clear();
    // Takes an item out without freeing it.
    void Remove(const THtGIFPart* Item);
    int32_t IndexOf(const THtGIFPart* Item) const;
    int32_t Count() const { return FItems.Count(); }
    THtGIFPart* Items(int32_t Index) const { return static_cast<THtGIFPart*>(FItems[Index]); }
    THtGifImage* Image() const { return FImage; }

    virtual void LoadFromStream(TGifStream& Stream) = 0;

protected:
    THtGifImage* FImage;
    THtObjectList FItems{false};
};

} // namespace qb
