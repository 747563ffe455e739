/*
 * Reads GIF extension blocks. The label byte after '!' picks a class from a registry, and that
 * class may narrow the choice by reading ahead; the chosen class then creates an extension object
 * that reads its own body. TGIFExtensionList runs this loop over the extensions in front of a
 * frame. Before each read it rewinds the stream, so every extension re-reads and checks its own
 * introducer and label. Both registries are static vectors guarded by one mutex and searched
 * newest first. Application extensions are looked up a second time by their 11-byte identifier.
 */
#include "graphics/gif_extensions.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "graphics/gif_frame.h"
#include "graphics/gif_stream.h"

namespace qb {

namespace {

constexpr uint8_t kExtensionIntroducer = '!';

std::mutex& RegistryLock()
{
    // As a function-local static, the mutex is created on first use, before any registry lookup
    // that needs it.
    static std::mutex lock;
    return lock;
}

// Removes the latest entry equal to entry; the registries answer from the end.
template<typename Entry>
void RemoveLatest(std::vector<Entry>& registry, const Entry& entry)
{
    std::lock_guard guard(RegistryLock());
    auto last = std::find(registry.rbegin(), registry.rend(), entry);
    if (last != registry.rend())
        registry.erase(std::next(last).base());
}

std::vector<std::pair<uint8_t, const TGIFExtensionClass*>>& ExtensionRegistry()
{
    // The built-in classes come first, so anything added by RegisterExtension sits after them and
    // is found before them.
    static std::vector<std::pair<uint8_t, const TGIFExtensionClass*>> registry = {
        {0x01, &TGIFTextExtension::Class},
        {0xF9, &TGIFGraphicControlExtension::Class},
        {0xFE, &TGIFCommentExtension::Class},
        {0xFF, &TGIFApplicationExtension::Class},
    };
    return registry;
}

TGIFApplicationExtension::TKey MakeKey(std::string_view text)
{
    // The key starts zeroed; text longer than 11 bytes is cut off and shorter text leaves zero
    // padding.
    TGIFApplicationExtension::TKey key{};
    for (size_t i = 0; i < key.size() && i < text.size(); ++i)
        key[i] = uint8_t(text[i]);
    return key;
}

std::vector<std::pair<TGIFApplicationExtension::TKey, const TGIFExtensionClass*>>& ApplicationRegistry()
{
    static std::vector<std::pair<TGIFApplicationExtension::TKey, const TGIFExtensionClass*>> registry = {
        {MakeKey("NETSCAPE2.0"), &TGIFAppExtNSLoop::Class},
        {MakeKey("ANIMEXTS1.0"), &TGIFAppExtNSLoop::Class},
    };
    return registry;
}

// Text sub-blocks: each byte becomes the character of the same code.
UString ReadTextBlocks(TGifStream& Stream)
{
    UString text;
    uint8_t size;
    // Reading stops at a zero-size terminator or when no byte is left. A size byte never exceeds
    // 255, so each block fits the buffer.
    while (Stream.ReadByte(size) && size != 0) {
        uint8_t block[255];
        Stream.ReadExact(block, size);
        text.append(block, block + size);
    }
    return text;
}

const TGIFExtensionClass* FindApplicationClass(const TGIFExtensionClass& Self, TGifStream& Stream)
{
    // FindApplicationClass only reads ahead, and FindExtension seeks back afterwards. An
    // unreadable size byte, or any size other than 10 or 11, keeps Self, and so does an 11-byte
    // size followed by a short key.
    size_t start = Stream.Position();
    uint8_t size;
    if (!Stream.ReadByte(size)) {
        Stream.Seek(start);
        return &Self;
    }
    if (size == 11) {
        TGIFApplicationExtension::TKey key;
        if (Stream.Read(key.data(), key.size()) == key.size()) {
            std::lock_guard guard(RegistryLock());
            auto& registry = ApplicationRegistry();
            for (auto it = registry.rbegin(); it != registry.rend(); ++it)
                if (it->first == key)
                    return it->second;
            // A well-formed identifier that no one registered is read as raw sub-blocks.
            return &TGIFUnknownAppExtension::Class;
        }
    } else if (size == 10) {
        uint8_t ident[10];
        if (Stream.Read(ident, sizeof ident) == sizeof ident)
            return &TGIFUnknownAppExtension::Class;
        // A short 10-byte identifier yields null, which makes FindExtension return null;
        // TGIFExtensionList then throws "Unknown extension type".
        return nullptr;
    }
    Stream.Seek(start);
    return &Self;
}

template <typename T>
TGIFExtension* CreateExtension(THtGIFFrame* AFrame)
{
    return new T(AFrame);
}

} // namespace

const TGIFExtensionClass TGIFGraphicControlExtension::Class = {
    "TGIFGraphicControlExtension", 0xF9, CreateExtension<TGIFGraphicControlExtension>, nullptr};
const TGIFExtensionClass TGIFTextExtension::Class = {
    "TGIFTextExtension", 0x01, CreateExtension<TGIFTextExtension>, nullptr};
const TGIFExtensionClass TGIFCommentExtension::Class = {
    "TGIFCommentExtension", 0xFE, CreateExtension<TGIFCommentExtension>, nullptr};
const TGIFExtensionClass TGIFApplicationExtension::Class = {
    "TGIFApplicationExtension", 0xFF, CreateExtension<TGIFApplicationExtension>, FindApplicationClass};
const TGIFExtensionClass TGIFUnknownAppExtension::Class = {
    "TGIFUnknownAppExtension", 0xFF, CreateExtension<TGIFUnknownAppExtension>, nullptr};
const TGIFExtensionClass TGIFAppExtNSLoop::Class = {
    "TGIFAppExtNSLoop", 0xFF, CreateExtension<TGIFAppExtNSLoop>, nullptr};

// --- TGIFExtension ---

TGIFExtension::TGIFExtension(THtGIFFrame* AFrame)
    : THtGIFPart(AFrame->Image())
    , FFrame(AFrame)
{
    FFrame->Extensions().AddNew(this);
}

TGIFExtension::~TGIFExtension()
{
    // Because the destructor leaves the frame's list, deleting a half-read extension also removes
    // it from that list.
    FFrame->Extensions().Remove(this);
}

void TGIFExtension::LoadFromStream(TGifStream& Stream)
{
    uint8_t head[2];
    Stream.ReadExact(head, 2);
    if (head[0] != kExtensionIntroducer)
        throw EHtGIFException("Bad extension introducer");
    // Label() comes from the class that FindExtension chose, so a subclass created for the wrong
    // label is rejected here.
    if (head[1] != Label())
        throw EHtGIFException("Internal error: Extension Instance does not match Extension Label");
    ReadBody(Stream);
}

void TGIFExtension::RegisterExtension(uint8_t ALabel, const TGIFExtensionClass* AClass)
{
    std::lock_guard guard(RegistryLock());
    // Appending places the new class after all earlier ones, so it wins the newest-first search.
    ExtensionRegistry().emplace_back(ALabel, AClass);
}

void TGIFExtension::UnregisterExtension(uint8_t ALabel, const TGIFExtensionClass* AClass)
{
    RemoveLatest(ExtensionRegistry(), std::pair(ALabel, AClass));
}

const TGIFExtensionClass* TGIFExtension::FindExtension(TGifStream& Stream)
{
    size_t start = Stream.Position();
    uint8_t label;
    // At end of stream there is no label, so the result is null.
    if (!Stream.ReadByte(label))
        return nullptr;
    const TGIFExtensionClass* found = nullptr;
    {
        std::lock_guard guard(RegistryLock());
        auto& registry = ExtensionRegistry();
        for (auto it = registry.rbegin(); it != registry.rend(); ++it)
            if (it->first == label) {
                found = it->second;
                break;
            }
    }
    // Each refinement reads ahead from just after the label.
    size_t afterLabel = Stream.Position();
    // Refinement repeats until a class returns itself, has no FindSubExtension, or yields null.
    // For example, 0xFF selects TGIFApplicationExtension, which refines to TGIFAppExtNSLoop for
    // "NETSCAPE2.0", and that class has no refiner, so the loop stops.
    while (found && found->FindSubExtension) {
        Stream.Seek(afterLabel);
        const TGIFExtensionClass* sub = found->FindSubExtension(*found, Stream);
        if (sub == found)
            break;
        found = sub;
    }
    // The stream goes back to just after '!', as the caller expects.
    Stream.Seek(start);
    return found;
}

// --- TGIFExtensionList ---

void TGIFExtensionList::LoadFromStream(TGifStream& Stream)
{
    uint8_t b;
    while (Stream.ReadByte(b)) {
        if (b != kExtensionIntroducer) {
            // A byte other than '!' ends the run and is given back so the caller can read it, for
            // example an image descriptor.
            Stream.Move(-1);
            return;
        }
        const TGIFExtensionClass* cls = TGIFExtension::FindExtension(Stream);
        if (!cls)
            throw EHtGIFException("Unknown extension type");
        // FindExtension left the stream after '!'; stepping back one byte lets the extension read
        // the introducer and the label itself.
        Stream.Move(-1);
        TGIFExtension* extension = cls->Create(FFrame);
        try {
            extension->LoadFromStream(Stream);
        } catch (...) {
            delete extension;
            throw;
        }
        Add(extension);
    }
}

// --- TGIFGraphicControlExtension ---

TGIFGraphicControlExtension::TGIFGraphicControlExtension(THtGIFFrame* AFrame)
    : TGIFExtension(AFrame)
{
    // The block size is preset to 4, the size of a graphic control body.
    FGCExtension.BlockSize = 4;
    // The first graphic control extension built for a frame becomes its active one, and later ones
    // do not replace it.
    if (!FFrame->GraphicControlExtension())
        FFrame->SetGraphicControlExtension(this);
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension()
{
    // The frame's pointer is cleared only when it still points here, so a later extension never
    // clears the active one.
    if (FFrame->GraphicControlExtension() == this)
        FFrame->SetGraphicControlExtension(nullptr);
}

void TGIFGraphicControlExtension::ReadBody(TGifStream& Stream)
{
    // Six bytes as they stand; a short read overwrites only what arrived.
    uint8_t raw[TGIFGCERec::kSize] = {FGCExtension.BlockSize, FGCExtension.PackedFields,
        uint8_t(FGCExtension.DelayTime), uint8_t(FGCExtension.DelayTime >> 8),
        FGCExtension.TransparentColorIndex, FGCExtension.Terminator};
    Stream.Read(raw, sizeof raw);
    FGCExtension.Parse(raw);
}

uint32_t TGIFGraphicControlExtension::TransparentColor() const
{
    return FFrame->ActiveColorTable().GetColor(TransparentColorIndex());
}

TFrameDisposalMethod TGIFGraphicControlExtension::Disposal() const
{
    // Disposal is held in bits 2 to 4: packed fields 0x09 give (0x09 >> 2) & 7 = 2, which is
    // background disposal.
    int value = FGCExtension.PackedFields >> 2 & 7;
    return value <= 3 ? TFrameDisposalMethod(value) : TFrameDisposalMethod::fdmUnspecified;
}

// --- TGIFTextExtension, TGIFCommentExtension ---

void TGIFTextExtension::ReadBody(TGifStream& Stream)
{
    uint8_t raw[TGIFPlainTextExtensionRec::kSize];
    // The fixed plain-text header must arrive in full; the text sub-blocks follow it.
    Stream.ReadExact(raw, sizeof raw);
    FPlainTextExtension.Parse(raw);
    FText = ReadTextBlocks(Stream);
}

uint32_t TGIFTextExtension::ForegroundColor() const
{
    // GetColor throws on an empty active table and reads entry 0 for an index outside it.
    return FFrame->ActiveColorTable().GetColor(ForegroundColorIndex());
}

uint32_t TGIFTextExtension::BackgroundColor() const
{
    return FFrame->ActiveColorTable().GetColor(BackgroundColorIndex());
}

void TGIFCommentExtension::ReadBody(TGifStream& Stream)
{
    FText = ReadTextBlocks(Stream);
}

// --- application extensions ---

void TGIFApplicationExtension::RegisterExtension(const TKey& AIdent, const TGIFExtensionClass* AClass)
{
    std::lock_guard guard(RegistryLock());
    ApplicationRegistry().emplace_back(AIdent, AClass);
}

void TGIFApplicationExtension::UnregisterExtension(const TKey& AIdent, const TGIFExtensionClass* AClass)
{
    RemoveLatest(ApplicationRegistry(), std::pair(AIdent, AClass));
}

std::string TGIFApplicationExtension::Identifier() const
{
    return std::string(FIdent.Identifier.begin(), FIdent.Identifier.end());
}

std::string TGIFApplicationExtension::Authentication() const
{
    return std::string(FIdent.Authentication.begin(), FIdent.Authentication.end());
}

void TGIFApplicationExtension::ReadBody(TGifStream& Stream)
{
    uint8_t size = 0;
    Stream.ReadExact(&size, 1);
    // Only the 10- and 11-byte identifier blocks are accepted; anything shorter is rejected before
    // the identifier is read.
    if (size < 10)
        throw EHtGIFException("Unsupported Application Extension block size");
    uint8_t raw[TGIFApplicationRec::kSize];
    Stream.ReadExact(raw, sizeof raw);
    FIdent.Parse(raw);
    // A 10-byte identifier block borrowed one byte of what follows.
    Stream.Move(ptrdiff_t(size) - 11);
    ReadData(Stream);
}

void TGIFApplicationExtension::ReadData(TGifStream&)
{
    // This runs when FindApplicationClass kept the base class, for example for an identifier block
    // of 12 bytes, which passes the size check in ReadBody and ends here.
    throw EAbstractError("Abstract Error");
}

void TGIFUnknownAppExtension::ReadData(TGifStream& Stream)
{
    FBlocks.clear();
    uint8_t size;
    // Each sub-block is stored with its size until a zero terminator or the end of the stream.
    while (Stream.ReadByte(size) && size != 0) {
        TGIFBlock block;
        block.Size = size;
        block.Data.resize(size);
        Stream.ReadExact(block.Data.data(), size);
        FBlocks.push_back(std::move(block));
    }
}

void TGIFAppExtNSLoop::ReadData(TGifStream& Stream)
{
    uint8_t size;
    while (Stream.ReadByte(size) && size != 0) {
        uint8_t block[255];
        Stream.ReadExact(block, size);
        // Since size is at least 1, block[0] is always read, and its low three bits give the
        // sub-block ID. ID 1 carries the loop count and ID 2 carries a buffer size; other IDs are
        // skipped.
        switch (block[0] & 7) {
        case 1:
            if (size < 3)
                throw EHtGIFException("Invalid GIF data");
            // The loop count is little-endian: sub-block bytes 01 05 00 give 5 loops.
            FLoops = uint16_t(block[1] | block[2] << 8);
            break;
        case 2:
            if (size < 5)
                throw EHtGIFException("Invalid GIF data");
            // The buffer size is read little-endian from bytes 1 to 4: 02 10 27 00 00 gives 10000.
            FBufferSize = uint32_t(block[1]) | uint32_t(block[2]) << 8 | uint32_t(block[3]) << 16
                | uint32_t(block[4]) << 24;
            break;
        default:
            break;
        }
    }
}

} // namespace qb
