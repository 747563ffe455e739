/*
 * Plays each kind of record back onto a canvas, describes it as one line of text, and writes or
 * reads its payload. A recorded object is used as it is when the canvas draws with objects of the
 * same kind and nothing fades. Otherwise brushes and pens are cloned for the canvas's kind, paths
 * are rebuilt from their text form, fonts are looked up by name in the canvas's collection, and
 * images are rebuilt from their encoded bytes. Each SavePayload writes its fields in the order its
 * static Load reads them, and the base SavetoStream puts the kind code in front. The play opacity
 * fades paths, lines, ellipses, rectangles, text and images; the other kinds ignore it.
 */
#include "graphics/meta_records.h"

#include <cstdio>

#include "core/number_functions.h"
#include "graphics/canvas.h"
#include "graphics/custom_path.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/meta_stream.h"

namespace qb {

namespace {

const THtCanvasKind& TargetKind(THtCanvas& Canvas)
{
    // This is the kind whose objects the canvas draws with; for a recording canvas it is the
    // reference kind's.
    return Canvas.Kind().ObjectKind();
}

// The brush to play with: the recorded one when the canvas draws with
// objects of its kind and nothing fades, otherwise a copy made by the
// canvas's kind with its colours faded.
THtBrush& BrushFor(THtCanvas& Canvas, THtBrush& Brush, float Opacity, std::unique_ptr<THtBrush>& Holder)
{
    const THtCanvasKind* target = &TargetKind(Canvas);
    // The recorded brush is reused only when it belongs to that kind and the opacity is 1. Holder
    // owns any copy and must outlive the drawing call.
    if (Brush.CanvasKind() == target && Opacity == 1)
        return Brush;
    Holder = Brush.CloneFor(target);
    if (Opacity != 1) {
        Holder->SetColor(FadeColor(Holder->Color(), Opacity));
        // Each gradient stop colour goes through FadeColor with the same opacity, and the stops
        // are set again with their positions unchanged.
        if (Holder->Kind != hbSolid) {
            std::vector<TAlphaColor> colors = Holder->GradientColors;
            for (TAlphaColor& c : colors)
                c = FadeColor(c, Opacity);
            std::vector<float> positions = Holder->GradientPositions;
            Holder->SetGradientColors(positions, colors);
        }
    }
    return *Holder;
}

THtPen& PenFor(THtCanvas& Canvas, THtPen& Pen, float Opacity, std::unique_ptr<THtPen>& Holder)
{
    const THtCanvasKind* target = &TargetKind(Canvas);
    if (Pen.CanvasKind() == target && Opacity == 1)
        return Pen;
    Holder = Pen.CloneFor(target);
    // Unlike BrushFor, this passes the colour through FadeColor even when only the kind differs.
    Holder->SetColor(FadeColor(Holder->Color(), Opacity));
    return *Holder;
}

// The path to play: the recorded one when it is of the canvas's kind,
// otherwise one of that kind made from its path data; none when the path has
// no recorded form to make it from.
const THtPath* PathFor(THtCanvas& Canvas, const THtPath& Path, std::unique_ptr<THtPath>& Holder)
{
    if (Path.CanvasKind() == &TargetKind(Canvas))
        return &Path;
    const THtCustomPath* recorded = Path.CustomPath();
    // Without a recorded form there is nothing to rebuild the path from, and callers skip the
    // drawing.
    if (!recorded)
        return nullptr;
    // The copy keeps the clip flag and the fill rule, then takes the recorded path data.
    Holder = Canvas.Kind().CreatePath(Path.ForClip());
    Holder->SetFillModeWinding(Path.FillModeWinding());
    Holder->Parse(recorded->AsString());
    return Holder.get();
}

UString Num(float v)
{
    // Two decimal digits keep descriptions short and easy to compare.
    return FloatToStrDigits(2, v);
}

void AddNums(TFastString& S, std::initializer_list<float> values)
{
    for (float v : values)
        S.AddChar(u' ').Add(Num(v));
}

void AddColor(TFastString& S, TAlphaColor c)
{
    char text[12];
    // Eight hex digits after a space, so 0x80FF0000 gives " 80FF0000"; the buffer holds those nine
    // characters and the terminator.
    std::snprintf(text, sizeof text, " %08X", unsigned(c));
    S.Add(FromASCII(text));
}

void DescribeBrush(TFastString& S, const THtBrush& B)
{
    switch (B.Kind) {
    case hbSolid:
        S.Add(u" brush");
        AddColor(S, B.Color());
        // Solid brushes end here; gradients go on to list their stops.
        return;
    case hbGradient:
        S.Add(u" gradient");
        AddNums(S, {B.GradientRect.Left, B.GradientRect.Top, B.GradientRect.Right, B.GradientRect.Bottom, B.Angle});
        break;
    case hbRadial:
        S.Add(u" radial");
        AddNums(S, {B.CX, B.CY, B.FX, B.FY, B.Radius});
        break;
    }
    // Stops are listed as a position then a colour, up to the length of the shorter vector.
    for (size_t k = 0; k < B.GradientColors.size() && k < B.GradientPositions.size(); ++k) {
        S.Add(u" @").Add(Num(B.GradientPositions[k]));
        AddColor(S, B.GradientColors[k]);
    }
}

void DescribePen(TFastString& S, const THtPen& P)
{
    S.Add(u" pen");
    AddColor(S, P.Color());
    AddNums(S, {P.Width()});
    if (P.Style() != hpsSolid)
        S.Add(u" style ").Add(FloatToStrDigits(0, P.Style()));
    if (!P.Dashes.empty()) {
        S.Add(u" dashes");
        for (float d : P.Dashes)
            AddNums(S, {d});
    }
    if (P.Fill)
        DescribeBrush(S, *P.Fill);
}

void DescribeRect(TFastString& S, const TRectF& R)
{
    AddNums(S, {R.Left, R.Top, R.Right, R.Bottom});
}

UString PathText(const THtPath& Path)
{
    const THtCustomPath* recorded = Path.CustomPath();
    return recorded ? recorded->AsString() : UString(u"(no recorded form)");
}

// Puts a font's colour, decoration colour and opacity back when drawing ends.
class TFontState {
public:
    // Captures the colour, decoration colour and opacity at construction. THtMetaTextRec::Draw
    // changes a font that belongs to the record or to the canvas's collection and is used again,
    // and the destructor undoes this even if DrawString throws.
    explicit TFontState(THtFont& AFont)
        : Font(AFont)
        , Color(AFont.Color())
        , Decoration(AFont.TextDecorationColor())
        , Opacity(AFont.Opacity())
    {
    }
    ~TFontState()
    {
        Font.SetColor(Color);
        Font.SetTextDecorationColor(Decoration);
        Font.SetOpacity(Opacity);
    }
    TFontState(const TFontState&) = delete;
    TFontState& operator=(const TFontState&) = delete;

private:
    THtFont& Font;
    TAlphaColor Color, Decoration;
    float Opacity;
};

} // namespace

void THtMetaCanvasRec::SavetoStream(TMetaWriter& ST)
{
    // Every record starts with its kind code. A code of 0 marks a record that is not stored, and
    // its payload is left out.
    ST.Word(KindCode());
    if (KindCode() != 0)
        SavePayload(ST);
}

// Text

void THtMetaTextRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    // A record without a font draws nothing.
    if (!Font)
        return;
    THtFont* font = Font;
    if (font->CanvasKind() != &TargetKind(Canvas)) {
        // A font of another kind is replaced by the canvas collection's font with the same real
        // name, height and style, and the recorded scale is copied onto it.
        font = &Canvas.FontCollection().GetFont(Font->RealName, Font->Height(), Font->Style());
        font->SetScale(Font->Scale());
    }
    TFontState restore(*font);
    // The recorded colours and opacity are set on the font for this call only. The two opacities
    // multiply, so 0.5 recorded and 0.5 played give 0.25.
    font->SetColor(TextStyle.Color);
    font->SetTextDecorationColor(UnderlineColor);
    font->SetOpacity(Opacity * AOpacity);
    // The stored text is drawn whole, with the recorded style.
    Canvas.DrawString(Text, R, *font, TextStyle);
}

void THtMetaTextRec::Describe(TFastString& S) const
{
    S.Add(u"text");
    DescribeRect(S, R);
    S.Add(u" \"").Add(Text).Add(u"\"");
    if (Font) {
        S.Add(u" font ").Add(Font->Family());
        AddNums(S, {Font->Height()});
    }
    AddColor(S, TextStyle.Color);
    if (Opacity != 1)
        S.Add(u" opacity ").Add(Num(Opacity));
}

void THtMetaTextRec::SavePayload(TMetaWriter& ST) const
{
    ST.String(Text);
    if (Font)
        ST.Font(*Font);
    else {
        ST.String(u"");
        ST.Single(0);
        ST.Int32(0);
        ST.Int32(0);
        ST.Single(0);
        ST.Byte(0);
    }
    ST.Bool(RTL);
    ST.Bool(Ellipsis);
    ST.RectF(R);
    ST.Int32(int32_t(UnderlineColor));
    ST.Single(Opacity);
    ST.TextStyle(TextStyle);
}

std::unique_ptr<THtMetaTextRec> THtMetaTextRec::Load(TMetaReader& ST)
{
    auto rec = std::make_unique<THtMetaTextRec>();
    // Fields are read in the order SavePayload writes them.
    rec->Text = ST.String();
    // The reader supplies a font reference, so a loaded text record always has a font.
    rec->Font = &ST.Font();
    rec->RTL = ST.Bool();
    rec->Ellipsis = ST.Bool();
    rec->R = ST.RectF();
    rec->UnderlineColor = TAlphaColor(ST.Int32());
    rec->Opacity = ST.Single();
    rec->TextStyle = ST.TextStyle();
    return rec;
}

// Paths

void THtMetaPathRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    std::unique_ptr<THtPath> pathHolder;
    // A record without a path, or whose path cannot be rebuilt for this canvas, draws nothing.
    const THtPath* path = Path ? PathFor(Canvas, *Path, pathHolder) : nullptr;
    if (!path)
        return;
    // Fill chooses between brush and pen; a record lacking the chosen one draws nothing.
    if (Fill && Brush) {
        std::unique_ptr<THtBrush> holder;
        Canvas.FillPath(BrushFor(Canvas, *Brush, AOpacity, holder), *path);
    } else if (!Fill && Pen) {
        std::unique_ptr<THtPen> holder;
        Canvas.DrawPath(PenFor(Canvas, *Pen, AOpacity, holder), *path);
    }
}

void THtMetaPathRec::Describe(TFastString& S) const
{
    S.Add(Fill ? u"fill path " : u"stroke path ");
    if (Path)
        S.Add(PathText(*Path));
    if (Fill && Brush)
        DescribeBrush(S, *Brush);
    if (!Fill && Pen)
        DescribePen(S, *Pen);
}

void THtMetaPathRec::SavePayload(TMetaWriter& ST) const
{
    // A missing path is written as empty data that is not for clipping and uses winding, and a
    // missing brush or pen as a default-made one, so the layout does not change.
    ST.String(Path ? PathText(*Path) : UString());
    ST.Bool(Path && Path->ForClip());
    ST.Bool(!Path || Path->FillModeWinding());
    ST.Bool(Fill);
    if (Fill) {
        THtBrush none;
        ST.Brush(Brush ? *Brush : none);
    } else {
        THtPen none;
        ST.Pen(Pen ? *Pen : none);
    }
}

namespace {

std::unique_ptr<THtPath> LoadPath(TMetaReader& ST)
{
    UString data = ST.String();
    bool forClip = ST.Bool();
    bool winding = ST.Bool();
    // The path is made by the reader's canvas kind.
    std::unique_ptr<THtPath> path = ST.Kind.CreatePath(forClip);
    path->SetFillModeWinding(winding);
    try {
        path->Parse(data);
    } catch (const EHtPath& e) {
        throw EHtMetaStream("Recorded drawing is damaged: " + std::string(e.what()));
    }
    return path;
}

} // namespace

std::unique_ptr<THtMetaPathRec> THtMetaPathRec::Load(TMetaReader& ST)
{
    auto rec = std::make_unique<THtMetaPathRec>();
    rec->Path = LoadPath(ST);
    rec->Fill = ST.Bool();
    if (rec->Fill)
        rec->Brush = ST.Brush();
    else
        rec->Pen = ST.Pen();
    return rec;
}

// Lines

void THtMetaLineRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    if (!Pen)
        return;
    // The canvas supplies the pen, which takes all of the recorded pen's settings before its
    // colour is faded.
    THtPen& pen = Canvas.GetPen(Pen->Color(), Pen->Width());
    pen.Assign(*Pen);
    pen.SetColor(FadeColor(Pen->Color(), AOpacity));
    Canvas.DrawLine(pen, x1, y1, x2, y2);
}

void THtMetaLineRec::Describe(TFastString& S) const
{
    S.Add(u"line");
    AddNums(S, {x1, y1, x2, y2});
    if (Pen)
        DescribePen(S, *Pen);
}

void THtMetaLineRec::SavePayload(TMetaWriter& ST) const
{
    for (float v : {x1, y1, x2, y2})
        ST.Single(v);
    THtPen none;
    ST.Pen(Pen ? *Pen : none);
}

std::unique_ptr<THtMetaLineRec> THtMetaLineRec::Load(TMetaReader& ST)
{
    auto rec = std::make_unique<THtMetaLineRec>();
    rec->x1 = ST.Single();
    rec->y1 = ST.Single();
    rec->x2 = ST.Single();
    rec->y2 = ST.Single();
    rec->Pen = ST.Pen();
    return rec;
}

// Images

THtMetaImageRec::~THtMetaImageRec()
{
    // Only an image the record made itself is freed here.
    if (FImageSelfCreated)
        delete Image;
}

void THtMetaImageRec::SetOwnImage(std::unique_ptr<THtImage> AImage)
{
    // Replacing the image frees an earlier image the record owned; a null image leaves the record
    // owning nothing.
    if (FImageSelfCreated)
        delete Image;
    Image = AImage.release();
    FImageSelfCreated = Image != nullptr;
}

THtImage* THtMetaImageRec::ImageFor(THtCanvas& Canvas)
{
    const THtCanvasKind* target = &TargetKind(Canvas);
    // A recorded image plays on any canvas.
    if (Image && (Image->IsMeta() || Image->CanvasKind() == target))
        return Image;
    // Other images are rebuilt from encoded bytes, taken from the image or else from ImageData.
    // The result is kept in FConverted and remade only when the target kind changes.
    if (!FConverted || FConvertedKind != target) {
        TBytes data = Image ? Image->Data() : TBytes();
        if (data.empty())
            data = ImageData;
        // With no bytes at all there is nothing to draw.
        if (data.empty())
            return nullptr;
        FConverted = Canvas.Kind().CreateImage(data);
        FConvertedKind = target;
    }
    // An image that fails to load draws nothing.
    return FConverted->Loaded() ? FConverted.get() : nullptr;
}

void THtMetaImageRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    // The recorded opacity and the play opacity multiply.
    if (THtImage* image = ImageFor(Canvas))
        Canvas.DrawImage(*image, RDest, Opacity * AOpacity);
}

void THtMetaImageRec::Unify()
{
    if (!Image)
        return;
    TBytes data = Image->Data();
    // A recorded image has no encoded form; the reference stays.
    if (data.empty() && Image->IsMeta())
        return;
    // The encoded bytes move into ImageData and the reference is dropped, which frees the image
    // only if the record made it; playback then rebuilds the image from ImageData.
    if (!data.empty())
        ImageData = std::move(data);
    SetOwnImage(nullptr);
}

void THtMetaImageRec::SavetoStream(TMetaWriter& ST)
{
    // The bytes are fetched here because SavePayload is const; an image that was never unified is
    // saved from its current data.
    if (ImageData.empty() && Image)
        ImageData = Image->Data();
    THtMetaCanvasRec::SavetoStream(ST);
}

void THtMetaImageRec::Describe(TFastString& S) const
{
    S.Add(u"image");
    DescribeRect(S, RDest);
    if (Image)
        AddNums(S, {float(Image->Width()), float(Image->Height())});
    if (Opacity != 1)
        S.Add(u" opacity ").Add(Num(Opacity));
}

void THtMetaImageRec::SavePayload(TMetaWriter& ST) const
{
    ST.RectF(RSource);
    ST.RectF(RDest);
    ST.Single(Opacity);
    ST.Data(ImageData);
}

std::unique_ptr<THtMetaImageRec> THtMetaImageRec::Load(TMetaReader& ST)
{
    auto rec = std::make_unique<THtMetaImageRec>();
    rec->RSource = ST.RectF();
    rec->RDest = ST.RectF();
    rec->Opacity = ST.Single();
    rec->ImageData = ST.Data();
    // The loaded record owns an image that the reader's kind makes from the stored bytes.
    rec->SetOwnImage(ST.Kind.CreateImage(rec->ImageData));
    return rec;
}

void THtMetaFillImageRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    if (THtImage* image = ImageFor(Canvas))
        Canvas.FillImage(RDest, *image, OriginDeltaX, OriginDeltaY, Background, Opacity * AOpacity, Radius);
}

void THtMetaFillImageRec::Describe(TFastString& S) const
{
    S.Add(u"fill image");
    DescribeRect(S, RDest);
    AddNums(S, {OriginDeltaX, OriginDeltaY});
}

namespace {

// The measure in pixels as it stands now, with its keyword flags.
void Detach(TMeasure& M)
{
    // A measure that was not given is left as it is.
    if (!M.Given())
        return;
    // The value is taken in pixels now, and the links to style, parent and calculation are cleared
    // so the record no longer depends on them. mfZero is set exactly when the result is 0.
    float v = MeasureToPx(M);
    M.FValue = v;
    M.FMUnit = muPX;
    M.Style = nullptr;
    M.Parent = nullptr;
    M.Calc = nullptr;
    M.Flags = TMeasureFlags((M.Flags & ~mfZero) | (v == 0 ? mfZero : 0));
}

} // namespace

void THtMetaFillImageRec::SetBackground(const TElementBackground& ABackground)
{
    Background.Assign(ABackground);
    // The converted measures are the sizes, the positions, the gradient centre and every stop
    // position.
    for (TMeasure* m : {&Background.SizeX, &Background.SizeY, &Background.PositionX, &Background.PositionY,
             &Background.Gradient.CenterX, &Background.Gradient.CenterY})
        Detach(*m);
    for (TGradientStop& stop : Background.Gradient.Colors)
        Detach(stop.Pos);
}

// Matrices and states

void THtMetaMatrixRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    (void)AOpacity;
    // Replayed as a step on top of the matrix in effect, matching how
    // THtMetaCanvas::MatrixTransform records it, so a recording drawn inside a translated canvas
    // lands translated.
    Canvas.MatrixTransform(M.Matrix, true);
}

void THtMetaMatrixRec::Describe(TFastString& S) const
{
    const THtMatrixData& m = M.Matrix;
    S.Add(u"matrix");
    AddNums(S, {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy});
}

void THtMetaMatrixRec::SavePayload(TMetaWriter& ST) const
{
    ST.Matrix(M.Matrix);
}

std::unique_ptr<THtMetaMatrixRec> THtMetaMatrixRec::Load(TMetaReader& ST)
{
    auto rec = std::make_unique<THtMetaMatrixRec>();
    rec->M.Matrix = ST.Matrix();
    return rec;
}

void THtMetaStateRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    (void)AOpacity;
    if (Save)
        Canvas.SaveState();
    else
        Canvas.RestoreState();
}

void THtMetaStateRec::Describe(TFastString& S) const
{
    S.Add(Save ? u"save" : u"restore");
}

void THtMetaStateRec::SavePayload(TMetaWriter& ST) const
{
    ST.Bool(Save);
}

std::unique_ptr<THtMetaStateRec> THtMetaStateRec::Load(TMetaReader& ST)
{
    return std::make_unique<THtMetaStateRec>(ST.Bool());
}

// Clips

void THtMetaClipRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    (void)AOpacity;
    // A record without a path clips to its rectangle.
    if (!Path) {
        Canvas.IntersectClip(Clip);
        return;
    }
    std::unique_ptr<THtPath> holder;
    // A path that cannot be rebuilt for this canvas adds no clip.
    if (const THtPath* path = PathFor(Canvas, *Path, holder))
        Canvas.IntersectClip(*path);
}

void THtMetaClipRec::Describe(TFastString& S) const
{
    S.Add(u"clip");
    if (Path)
        S.Add(u" path ").Add(PathText(*Path));
    else
        DescribeRect(S, Clip);
}

void THtMetaClipRec::SavePayload(TMetaWriter& ST) const
{
    // The rectangle is always written, then a flag, and then the path in the layout that LoadPath
    // reads.
    ST.RectF(Clip);
    ST.Bool(Path != nullptr);
    if (Path) {
        ST.String(PathText(*Path));
        ST.Bool(Path->ForClip());
        ST.Bool(Path->FillModeWinding());
    }
}

std::unique_ptr<THtMetaClipRec> THtMetaClipRec::Load(TMetaReader& ST)
{
    auto rec = std::make_unique<THtMetaClipRec>();
    rec->Clip = ST.RectF();
    if (ST.Bool())
        rec->Path = LoadPath(ST);
    return rec;
}

// Ellipses and rectangles

void THtMetaEllipseRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    // A brush takes precedence and fills; otherwise the pen strokes; with neither, nothing is
    // drawn.
    if (Brush) {
        std::unique_ptr<THtBrush> holder;
        Canvas.FillEllipse(BrushFor(Canvas, *Brush, AOpacity, holder), X, Y, w, h);
    } else if (Pen) {
        std::unique_ptr<THtPen> holder;
        Canvas.DrawEllipse(PenFor(Canvas, *Pen, AOpacity, holder), X, Y, w, h);
    }
}

void THtMetaEllipseRec::Describe(TFastString& S) const
{
    S.Add(Brush ? u"fill ellipse" : u"stroke ellipse");
    AddNums(S, {X, Y, w, h});
    if (Brush)
        DescribeBrush(S, *Brush);
    else if (Pen)
        DescribePen(S, *Pen);
}

void THtMetaEllipseRec::SavePayload(TMetaWriter& ST) const
{
    for (float v : {X, Y, w, h})
        ST.Single(v);
    // The flag tells Load whether a brush or a pen follows; a record with neither writes a default
    // pen.
    ST.Bool(Brush != nullptr);
    THtPen none;
    if (Brush)
        ST.Brush(*Brush);
    else
        ST.Pen(Pen ? *Pen : none);
}

std::unique_ptr<THtMetaEllipseRec> THtMetaEllipseRec::Load(TMetaReader& ST)
{
    auto rec = std::make_unique<THtMetaEllipseRec>();
    rec->X = ST.Single();
    rec->Y = ST.Single();
    rec->w = ST.Single();
    rec->h = ST.Single();
    if (ST.Bool())
        rec->Brush = ST.Brush();
    else
        rec->Pen = ST.Pen();
    return rec;
}

THtMetaRectRec::THtMetaRectRec(float AX, float AY, float Aw, float Ah, std::unique_ptr<THtBrush> ABrush,
    std::unique_ptr<THtPen> APen)
    : X(AX)
    , Y(AY)
    , w(Aw)
    , h(Ah)
    , Pen(std::move(APen))
    , Brush(std::move(ABrush))
{
    // Every rectangle record needs a brush or a pen; with neither, construction throws.
    if (!Pen && !Brush)
        throw EHtException("Error Message");
}

void THtMetaRectRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    // The rounded calls take a rectangle, and the plain ones take an origin and a size.
    TRectF r{X, Y, X + w, Y + h};
    if (Brush) {
        std::unique_ptr<THtBrush> holder;
        THtBrush& brush = BrushFor(Canvas, *Brush, AOpacity, holder);
        if (Rounded)
            Canvas.FillRoundRect(brush, r, Rx, Ry);
        else
            Canvas.FillRectangle(brush, X, Y, w, h);
    } else if (Pen) {
        std::unique_ptr<THtPen> holder;
        THtPen& pen = PenFor(Canvas, *Pen, AOpacity, holder);
        if (Rounded)
            Canvas.RoundRect(pen, r, Rx, Ry);
        else
            Canvas.DrawRectangle(pen, X, Y, w, h);
    }
}

void THtMetaRectRec::Describe(TFastString& S) const
{
    S.Add(Brush ? u"fill " : u"stroke ");
    S.Add(Rounded ? u"roundrect" : u"rect");
    AddNums(S, {X, Y, w, h});
    if (Rounded)
        AddNums(S, {Rx, Ry});
    if (Brush)
        DescribeBrush(S, *Brush);
    else if (Pen)
        DescribePen(S, *Pen);
}

void THtMetaRectRec::SavePayload(TMetaWriter& ST) const
{
    // Radii are written even for plain rectangles, so the layout is fixed.
    for (float v : {X, Y, w, h, Rx, Ry})
        ST.Single(v);
    ST.Bool(Rounded);
    ST.Bool(Brush != nullptr);
    if (Brush)
        ST.Brush(*Brush);
    else
        ST.Pen(*Pen);
}

std::unique_ptr<THtMetaRectRec> THtMetaRectRec::Load(TMetaReader& ST)
{
    float v[6];
    for (float& x : v)
        x = ST.Single();
    bool rounded = ST.Bool();
    std::unique_ptr<THtBrush> brush;
    std::unique_ptr<THtPen> pen;
    if (ST.Bool())
        brush = ST.Brush();
    else
        pen = ST.Pen();
    // The radii and the rounded flag are set after construction.
    auto rec = std::make_unique<THtMetaRectRec>(v[0], v[1], v[2], v[3], std::move(brush), std::move(pen));
    rec->Rx = v[4];
    rec->Ry = v[5];
    rec->Rounded = rounded;
    return rec;
}

// Links and shadows

void THtMetaLinkRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    (void)AOpacity;
    // Links replay as link calls whatever the opacity.
    Canvas.DrawLink(R, Href, IsAnchor);
}

void THtMetaLinkRec::Describe(TFastString& S) const
{
    S.Add(IsAnchor ? u"anchor" : u"link");
    DescribeRect(S, R);
    S.AddChar(u' ').Add(Href);
}

void THtMetaLayerRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    // The drawings inside take the playing opacity themselves.
    (void)AOpacity;
    if (Begin)
        Canvas.BeginLayer(Opacity);
    else
        Canvas.EndLayer();
}

void THtMetaLayerRec::Describe(TFastString& S) const
{
    if (!Begin) {
        S.Add(u"end layer");
        return;
    }
    S.Add(u"layer");
    AddNums(S, {Opacity});
}

void THtMetaShadowRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    (void)AOpacity;
    if (PathData.empty()) {
        Canvas.DrawShadow(nullptr, Props);
        return;
    }
    // The shadow path is rebuilt from its text by the canvas's kind and ended before use; empty
    // data means a shadow with no path.
    std::unique_ptr<THtPath> path = Canvas.Kind().CreatePath();
    path->Parse(PathData);
    path->EndPath();
    Canvas.DrawShadow(path.get(), Props);
}

void THtMetaShadowRec::Describe(TFastString& S) const
{
    S.Add(Props.Inset ? u"inset shadow" : u"shadow");
    DescribeRect(S, Props.R);
    AddNums(S, {Props.HOffset, Props.VOffset, Props.Blur});
    AddColor(S, Props.Color);
    if (!PathData.empty())
        S.Add(u" path ").Add(PathData);
}

} // namespace qb
