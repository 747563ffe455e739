#pragma once

// GIF extension blocks and the registries that map a label byte (and, for
// application extensions, an 11-byte identifier) to the class that reads it.
// Both registries are searched from the last entry registered to the first,
// so a later registration overrides an earlier one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/ustring.h"
#include "graphics/gif_part.h"

namespace qb {

class THtGIFFrame;
class TGIFExtension;

// A class reference of the registries: what a label selects.
struct TGIFExtensionClass {
    const char* Name;
    uint8_t Label;
    TGIFExtension* (*Create)(THtGIFFrame* AFrame);
    // Refines the choice from the bytes after the label; none keeps this class.
    const TGIFExtensionClass* (*FindSubExtension)(const TGIFExtensionClass& Self, TGifStream& Stream);
};

QB_DECLARE_EXCEPTION(EAbstractError, EHtException);

class TGIFExtension : public THtGIFPart {
public:
    // Adds itself to AFrame's extension list; leaves it when destroyed.
    explicit TGIFExtension(THtGIFFrame* AFrame);
    ~TGIFExtension() override;

    THtGIFVersion Version() const override { return THtGIFVersion::gv89a; }
    virtual const TGIFExtensionClass& ClassType() const = 0;
    uint8_t Label() const { return ClassType().Label; }
    THtGIFFrame* Frame() const { return FFrame; }

    // Checks the introducer and the label, then reads the body.
    void LoadFromStream(TGifStream& Stream) override;

    // The latest class registered for a label reads it.
    static void RegisterExtension(uint8_t ALabel, const TGIFExtensionClass* AClass);
    // Takes back the latest registration of AClass for ALabel: the one before answers again.
    static void UnregisterExtension(uint8_t ALabel, const TGIFExtensionClass* AClass);
    // With the stream just after "!": the class for the label that follows,
    // refined by its FindSubExtension; the stream is left where it was.
    static const TGIFExtensionClass* FindExtension(TGifStream& Stream);

protected:
    virtual void ReadBody(TGifStream& Stream) = 0;

    THtGIFFrame* FFrame;
};

class TGIFExtensionList : public THtGIFPartList {
public:
    TGIFExtensionList(THtGifImage* AImage, THtGIFFrame* AFrame)
        : THtGIFPartList(AImage)
        , FFrame(AFrame)
    {
    }
    TGIFExtension* Extension(int32_t Index) const { return static_cast<TGIFExtension*>(Items(Index)); }
    // Reads the run of extensions ahead of an image descriptor.
    void LoadFromStream(TGifStream& Stream) override;

private:
    THtGIFFrame* FFrame;
};

class TGIFGraphicControlExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    // Becomes its frame's graphic control extension when the frame has none.
    explicit TGIFGraphicControlExtension(THtGIFFrame* AFrame);
    ~TGIFGraphicControlExtension() override;
    const TGIFExtensionClass& ClassType() const override { return Class; }

    uint16_t Delay() const { return FGCExtension.DelayTime; }
    bool Transparent() const { return FGCExtension.PackedFields & 0x01; }
    bool UserInput() const { return FGCExtension.PackedFields & 0x02; }
    uint8_t TransparentColorIndex() const { return FGCExtension.TransparentColorIndex; }
    // The colour of the transparent index in the frame's active colour table.
    uint32_t TransparentColor() const;
    // The disposal field; values 4 to 7, which have no meaning, read as unspecified.
    TFrameDisposalMethod Disposal() const;
    const TGIFGCERec& Record() const { return FGCExtension; }

protected:
    void ReadBody(TGifStream& Stream) override;

private:
    TGIFGCERec FGCExtension;
};

class TGIFTextExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFExtension::TGIFExtension;
    const TGIFExtensionClass& ClassType() const override { return Class; }

    uint16_t Left() const { return FPlainTextExtension.Left; }
    uint16_t Top() const { return FPlainTextExtension.Top; }
    uint16_t GridWidth() const { return FPlainTextExtension.Width; }
    uint16_t GridHeight() const { return FPlainTextExtension.Height; }
    uint8_t CharWidth() const { return FPlainTextExtension.CellWidth; }
    uint8_t CharHeight() const { return FPlainTextExtension.CellHeight; }
    uint8_t ForegroundColorIndex() const { return FPlainTextExtension.TextFGColorIndex; }
    uint8_t BackgroundColorIndex() const { return FPlainTextExtension.TextBGColorIndex; }
    uint32_t ForegroundColor() const;
    uint32_t BackgroundColor() const;
    const UString& Text() const { return FText; }

protected:
    void ReadBody(TGifStream& Stream) override;

private:
    UString FText;
    TGIFPlainTextExtensionRec FPlainTextExtension;
};

class TGIFCommentExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFExtension::TGIFExtension;
    const TGIFExtensionClass& ClassType() const override { return Class; }
    const UString& Text() const { return FText; }

protected:
    void ReadBody(TGifStream& Stream) override;

private:
    UString FText;
};

class TGIFApplicationExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFExtension::TGIFExtension;
    const TGIFExtensionClass& ClassType() const override { return Class; }

    // Identifier and authentication code, 11 bytes together.
    using TKey = std::array<uint8_t, 11>;
    static void RegisterExtension(const TKey& AIdent, const TGIFExtensionClass* AClass);
    static void UnregisterExtension(const TKey& AIdent, const TGIFExtensionClass* AClass);

    std::string Identifier() const;
    std::string Authentication() const;

protected:
    void ReadBody(TGifStream& Stream) override;
    // What follows the identifier; an application class without its own reader
    // cannot read data.
    virtual void ReadData(TGifStream& Stream);

private:
    TGIFApplicationRec FIdent;
};

// One data sub-block of an application extension nobody registered.
struct TGIFBlock {
    uint8_t Size = 0;
    TBytes Data;
};

class TGIFUnknownAppExtension : public TGIFApplicationExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFApplicationExtension::TGIFApplicationExtension;
    const TGIFExtensionClass& ClassType() const override { return Class; }
    const std::vector<TGIFBlock>& Blocks() const { return FBlocks; }

protected:
    void ReadData(TGifStream& Stream) override;

private:
    std::vector<TGIFBlock> FBlocks;
};

// The looping extension ("NETSCAPE2.0", "ANIMEXTS1.0").
class TGIFAppExtNSLoop : public TGIFApplicationExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFApplicationExtension::TGIFApplicationExtension;
    const TGIFExtensionClass& ClassType() const override { return Class; }
    uint16_t Loops() const { return FLoops; }
    uint32_t BufferSize() const { return FBufferSize; }

protected:
    void ReadData(TGifStream& Stream) override;

private:
    uint16_t FLoops = 0;
    uint32_t FBufferSize = 0;
};

} // namespace qb
