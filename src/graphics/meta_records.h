#pragma once

// The records of a recorded drawing, one class per drawing operation. Each
// plays itself onto any canvas at an opacity, writes its binary form, and
// describes itself in one line of text (which tests compare).
//
// Records of drawing objects hold copies of pens, brushes and paths, but
// fonts and images by reference: fonts live in their collection, images in
// their owner's cache until the list is unified.

#include <cstdint>
#include <memory>

#include "core/bytes.h"
#include "core/fast_string.h"
#include "core/object.h"
#include "css/css_background.h"
#include "graphics/brush.h"
#include "graphics/canvas_types.h"
#include "graphics/path.h"

namespace qb {

class THtCanvas;
class THtFont;
class THtImage;
class TMetaReader;
class TMetaWriter;

class THtMetaCanvasRec : public TObject {
public:
    // The code of the record in streams; 0 for records that are not stored.
    virtual uint16_t KindCode() const { return 0; }
    virtual void Draw(THtCanvas& Canvas, float AOpacity) = 0;
    // Drops references to objects owned elsewhere where it can.
    virtual void Unify() {}
    // Writes the kind code and the payload.
    virtual void SavetoStream(TMetaWriter& ST);
    // One line describing the record.
    virtual void Describe(TFastString& S) const = 0;

protected:
    virtual void SavePayload(TMetaWriter& ST) const { (void)ST; }
};

class THtMetaTextRec : public THtMetaCanvasRec {
public:
    uint16_t KindCode() const override { return 1; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;
    static std::unique_ptr<THtMetaTextRec> Load(TMetaReader& ST);

    UString Text;
    THtFont* Font = nullptr; // not owned
    bool RTL = false, Ellipsis = false;
    TRectF R;
    TAlphaColor UnderlineColor = 0;
    float Opacity = 1;
    THtTextStyle TextStyle;

protected:
    void SavePayload(TMetaWriter& ST) const override;
};

class THtMetaPathRec : public THtMetaCanvasRec {
public:
    uint16_t KindCode() const override { return 2; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;
    static std::unique_ptr<THtMetaPathRec> Load(TMetaReader& ST);

    std::unique_ptr<THtPath> Path;
    std::unique_ptr<THtBrush> Brush;
    std::unique_ptr<THtPen> Pen;
    bool Fill = false;

protected:
    void SavePayload(TMetaWriter& ST) const override;
};

class THtMetaLineRec : public THtMetaCanvasRec {
public:
    uint16_t KindCode() const override { return 3; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;
    static std::unique_ptr<THtMetaLineRec> Load(TMetaReader& ST);

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::unique_ptr<THtPen> Pen;

protected:
    void SavePayload(TMetaWriter& ST) const override;
};

class THtMetaImageRec : public THtMetaCanvasRec {
public:
    ~THtMetaImageRec() override;
    uint16_t KindCode() const override { return 4; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Unify() override;
    void SavetoStream(TMetaWriter& ST) override;
    void Describe(TFastString& S) const override;
    static std::unique_ptr<THtMetaImageRec> Load(TMetaReader& ST);
    // Takes an image the record owns from now on.
    void SetOwnImage(std::unique_ptr<THtImage> AImage);

    THtImage* Image = nullptr; // not owned unless FImageSelfCreated
    TRectF RSource, RDest;
    TBytes ImageData;
    float Opacity = 1;

protected:
    void SavePayload(TMetaWriter& ST) const override;
    // The image to draw on Canvas: the recorded one when the canvas can draw
    // it, else one of the canvas's kind made from the encoded bytes, kept
    // with the record (a recording canvas keeps a reference to it).
    THtImage* ImageFor(THtCanvas& Canvas);

    bool FImageSelfCreated = false;
    std::unique_ptr<THtImage> FConverted;
    const THtCanvasKind* FConvertedKind = nullptr;
};

class THtMetaMatrixRec : public THtMetaCanvasRec {
public:
    uint16_t KindCode() const override { return 5; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;
    static std::unique_ptr<THtMetaMatrixRec> Load(TMetaReader& ST);

    THtCustomMatrix M;

protected:
    void SavePayload(TMetaWriter& ST) const override;
};

class THtMetaStateRec : public THtMetaCanvasRec {
public:
    explicit THtMetaStateRec(bool ASave = true)
        : Save(ASave)
    {
    }
    uint16_t KindCode() const override { return 6; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;
    static std::unique_ptr<THtMetaStateRec> Load(TMetaReader& ST);

    bool Save;

protected:
    void SavePayload(TMetaWriter& ST) const override;
};

class THtMetaClipRec : public THtMetaCanvasRec {
public:
    uint16_t KindCode() const override { return 7; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;
    static std::unique_ptr<THtMetaClipRec> Load(TMetaReader& ST);

    TRectF Clip;
    std::unique_ptr<THtPath> Path;

protected:
    void SavePayload(TMetaWriter& ST) const override;
};

class THtMetaEllipseRec : public THtMetaCanvasRec {
public:
    uint16_t KindCode() const override { return 8; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;
    static std::unique_ptr<THtMetaEllipseRec> Load(TMetaReader& ST);

    float X = 0, Y = 0, w = 0, h = 0;
    std::unique_ptr<THtBrush> Brush;
    std::unique_ptr<THtPen> Pen;

protected:
    void SavePayload(TMetaWriter& ST) const override;
};

class THtMetaRectRec : public THtMetaCanvasRec {
public:
    // Raises "Error Message" without a brush and a pen.
    THtMetaRectRec(float AX, float AY, float Aw, float Ah, std::unique_ptr<THtBrush> ABrush,
        std::unique_ptr<THtPen> APen);
    uint16_t KindCode() const override { return 9; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;
    static std::unique_ptr<THtMetaRectRec> Load(TMetaReader& ST);

    float X, Y, w, h;
    float Rx = 0, Ry = 0;
    bool Rounded = false;
    std::unique_ptr<THtPen> Pen;
    std::unique_ptr<THtBrush> Brush;

protected:
    void SavePayload(TMetaWriter& ST) const override;
};

class THtMetaLinkRec : public THtMetaCanvasRec {
public:
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;

    TRectF R;
    UString Href;
    bool IsAnchor = false;
};

// The start (at an opacity) or the end of an opacity group; not kept in
// streams.
class THtMetaLayerRec : public THtMetaCanvasRec {
public:
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;

    bool Begin = false;
    float Opacity = 1;
};

class THtMetaShadowRec : public THtMetaCanvasRec {
public:
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void Describe(TFastString& S) const override;

    UString PathData; // empty when the shadow had no path with a recorded form
    THtShadowProps Props;
};

class THtMetaFillImageRec : public THtMetaImageRec {
public:
    uint16_t KindCode() const override { return 0; }
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void SavetoStream(TMetaWriter& ST) override { THtMetaCanvasRec::SavetoStream(ST); }
    void Describe(TFastString& S) const override;
    // A copy of the background detached from the element: its measures are
    // resolved to pixels now.
    void SetBackground(const TElementBackground& ABackground);

    float OriginDeltaX = 0, OriginDeltaY = 0, Radius = 0;
    TElementBackground Background;
};

} // namespace qb
