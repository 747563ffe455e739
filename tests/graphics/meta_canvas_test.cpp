// The recording canvas: what each operation records, playing back onto
// another canvas, the binary stream (round trips, damaged and truncated
// streams), pages and export through a registered exporter.

#include <sstream>

#include <gtest/gtest.h>

#include "css/css_background.h"
#include "graphics/brush.h"
#include "graphics/custom_path.h"
#include "graphics/fixed_metric_canvas.h"
#include "graphics/font.h"
#include "graphics/meta_canvas.h"
#include "graphics/paged_exporter.h"

using namespace qb;

namespace {

// The canvas from the recording kind is cast to THtMetaCanvas without a check and its ownership
// moves to the returned pointer; a default scene is begun before any drawing.
std::unique_ptr<THtMetaCanvas> NewRecorder()
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    auto* meta = static_cast<THtMetaCanvas*>(canvas.release());
    meta->BeginScene(THtCanvasScene{});
    return std::unique_ptr<THtMetaCanvas>(meta);
}

// Records are compared as their UTF-8 text listing, one line per record.
std::string Text(const THtMetaList& list)
{
    return ToUTF8(list.AsText());
}

// GetFont hands back a reference from the shared collection, so a change made to the font, such as
// its opacity, is seen by every later caller until it is undone.
THtFont& Font(float height = 16)
{
    return FixedMetricCanvasKind().SharedFontCollection().GetFont(u"Arial", height, {});
}

// A drawing with one record of every kind that streams keep.
void DrawSample(THtCanvas& c)
{
    THtTextStyle style;
    style.Color = 0xFF112233;
    style.LetterSpacing = 1.5f;
    style.WritingMode = wmVerticalRL;
    // After a save and load, the record's Text compares equal to the plain-space string u"Hello
    // world".
    c.DrawString(u"Hello\u00A0world", TRectF{1, 2, 100, 20}, Font(), style);
    std::unique_ptr<THtPath> path = c.Kind().CreatePath();
    path->Parse(u"M0 0 L10 0 Q15 5 10 10 Z");
    path->SetFillModeWinding(false);
    std::unique_ptr<THtBrush> gradient = c.Kind().CreateBrush(0xFF000000);
    gradient->CreateGradient(TRectF{0, 0, 0, 10}, 0xFFFF0000, 0xFF0000FF, 180, TRectF{0, 0, 10, 10});
    c.FillPath(*gradient, *path);
    THtPen& pen = c.GetPen(0xFF00FF00, 2);
    const float dashes[] = {4, 2};
    // After a stream round trip these dashes read back as {2, 1}, that is, divided by the pen
    // width of 2.
    pen.SetDashes(dashes);
    pen.SetLineJoin(ljRound);
    pen.SetLineCap(lcSquare);
    pen.SetStyle(hpsDashDot);
    pen.SetDashOffset(1);
    pen.Mode = ldmXOR;
    c.DrawPath(pen, *path);
    c.DrawLine(pen, 0, 0, 5, 5);
    // Record indices used below: 0 text, 1 filled path, 2 stroked path, 3 line, 4 save, 5
    // translation, 6 and 7 clips, 8 filled ellipse, then stroked ellipse, round rectangle,
    // rectangle and restore, 13 in all.
    c.SaveState();
    c.TranslateTransform(3, 4);
    c.IntersectClip(TRectF{0, 0, 50, 50});
    std::unique_ptr<THtPath> clip = c.Kind().CreatePath(true);
    clip->AddEllipse(0, 0, 20, 10);
    c.IntersectClip(*clip);
    std::unique_ptr<THtBrush> radial = c.Kind().CreateBrush(0xFF000000);
    // This brush matrix, scale(2, 1), is checked on record 8 after loading.
    radial->CreateRadialGradient(1, 2, 3, 4, 5, 6, 7, THtCustomMatrix::CreateScaled(2, 1));
    const float positions[] = {0, 1};
    const TAlphaColor colors[] = {0xFF000000, 0xFFFFFFFF};
    radial->SetGradientColors(positions, colors);
    c.FillEllipse(*radial, 0, 0, 8, 8);
    c.DrawEllipse(c.GetPen(0xFF000000, 1), 0, 0, 8, 8);
    c.FillRoundRect(c.GetBrush(0x80FF0000), TRectF{0, 0, 30, 20}, 4, 5);
    c.DrawRectangle(c.GetPen(0xFF0000FF, 1), 1, 1, 5, 5);
    c.RestoreState();
}

TEST(MetaRecording, DrawStringFiltersAndCopiesItsRange)
{
    std::unique_ptr<THtMetaCanvas> c = NewRecorder();
    THtTextStyle style;
    // The start counts from 1: start 2 with count 3 takes "bcd", and start 5 with no count takes
    // the rest, "ef".
    c->DrawString(u"abcdef", TRectF{0, 0, 10, 10}, Font(), style, 2, 3);
    c->DrawString(u"abcdef", TRectF{0, 0, 10, 10}, Font(), style, 5);
    c->DrawString(u"abcdef", TRectF{0, 0, 10, 10}, Font(), style, 1, 0); // empty range
    c->DrawString(u"abcdef", TRectF{0, 0, 10, 10}, Font(), style, 9, 2); // past the end
    // Fully transparent text and a font at opacity 0 are dropped as well, so only the two records
    // above appear.
    style.Color = 0x00FFFFFF;
    c->DrawString(u"transparent", TRectF{0, 0, 10, 10}, Font(), style);
    style.Color = 0xFF000000;
    THtFont& faint = Font(17);
    faint.SetOpacity(0);
    c->DrawString(u"invisible", TRectF{0, 0, 10, 10}, faint, style);
    // Opacity is put back to 1 because the font lives in the shared collection.
    faint.SetOpacity(1);
    EXPECT_EQ(Text(*c->Meta()), "text 0 0 10 10 \"bcd\" font Arial 16 FF000000\n"
                                "text 0 0 10 10 \"ef\" font Arial 16 FF000000\n");
}

TEST(MetaRecording, RectangleWithoutBrushOrPenIsAnError)
{
    try {
        // The constructor itself refuses a record with neither brush nor pen.
        THtMetaRectRec rec(0, 0, 1, 1, nullptr, nullptr);
        FAIL();
    } catch (const EHtException& e) {
        EXPECT_STREQ(e.what(), "Error Message");
    }
}

TEST(MetaPlayback, PlayedOntoAnotherRecorderGivesTheSameRecords)
{
    std::unique_ptr<THtMetaCanvas> first = NewRecorder();
    DrawSample(*first);
    std::unique_ptr<THtMetaCanvas> second = NewRecorder();
    // Playing onto a recorder must reproduce the listing exactly, record for record.
    first->Meta()->Play(*second);
    EXPECT_EQ(Text(*second->Meta()), Text(*first->Meta()));
    EXPECT_EQ(first->Meta()->Count(), 13);

    // Saved and loaded, it gives the same records again.
    std::stringstream stream;
    first->Meta()->SavetoStream(stream);
    THtMetaList loaded;
    // Loading is given the canvas kind and the font collection that the loaded records are built
    // with.
    loaded.LoadfromStream(stream, FixedMetricCanvasKind(), FixedMetricCanvasKind().SharedFontCollection());
    EXPECT_EQ(Text(loaded), Text(*first->Meta()));
    // And saved once more, the same bytes.
    EXPECT_EQ(loaded.SaveToBytes(), first->Meta()->SaveToBytes());
}

// A matrix set outright is recorded as the step to it, so the recording
// plays back in place wherever it is drawn: nested matrices do not add up
// twice.
TEST(MetaPlayback, MatricesSetOutrightPlayRelativeToWhereTheyAreDrawn)
{
    std::unique_ptr<THtMetaCanvas> first = NewRecorder();
    const THtMatrixData outer = TranslationMatrix(5, 5);
    const THtMatrixData inner = MultiplyMatrix(ScalingMatrix(2, 2), outer); // scale, then the outer move
    first->MatrixTransform(outer, false);
    first->MatrixTransform(inner, false);
    std::unique_ptr<THtMetaCanvas> second = NewRecorder();
    second->MatrixTransform(TranslationMatrix(100, 0), true);
    first->Meta()->Play(*second);
    const THtMatrixData& m = second->CurrentMatrix();
    EXPECT_FLOAT_EQ(m.m11, 2);
    EXPECT_FLOAT_EQ(m.m22, 2);
    // Trace: the second recorder starts at translate(100, 0); the recorded steps replay scale 2
    // and the move (5, 5) on top of it, giving m11 = 2, dx = 100 + 5 = 105 and dy = 5.
    EXPECT_FLOAT_EQ(m.dx, 105);
    EXPECT_FLOAT_EQ(m.dy, 5);
    // Back to the outer matrix, set outright again.
    first->MatrixTransform(outer, false);
    second = NewRecorder();
    first->Meta()->Play(*second);
    // The third step leads from inner back to outer, so a fresh recorder ends exactly at outer:
    // scale 1, dx 5.
    EXPECT_FLOAT_EQ(second->CurrentMatrix().m11, 1);
    EXPECT_FLOAT_EQ(second->CurrentMatrix().dx, 5);
}

TEST(MetaPlayback, PensAndTextStylesSurviveTheStream)
{
    std::unique_ptr<THtMetaCanvas> c = NewRecorder();
    DrawSample(*c);
    std::string bytes = c->Meta()->SaveToBytes();
    THtMetaList loaded;
    loaded.LoadFromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        FixedMetricCanvasKind(), FixedMetricCanvasKind().SharedFontCollection());
    // Index 3 is the DrawLine record; every pen setting made in DrawSample must come back, with
    // the dashes scaled as noted there.
    auto* line = dynamic_cast<THtMetaLineRec*>(loaded.GetRec(3));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Pen->Dashes, (std::vector<float>{2, 1}));
    EXPECT_EQ(line->Pen->Style(), hpsDashDot);
    EXPECT_EQ(line->Pen->LineJoin(), ljRound);
    EXPECT_EQ(line->Pen->LineCap(), lcSquare);
    EXPECT_EQ(line->Pen->DashOffset(), 1);
    EXPECT_EQ(line->Pen->Mode, ldmXOR);
    auto* text = dynamic_cast<THtMetaTextRec*>(loaded.GetRec(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text, u"Hello world");
    // The loaded style compares equal to the recorded one, colour, letter spacing and vertical
    // writing mode included.
    EXPECT_EQ(text->TextStyle, static_cast<THtMetaTextRec*>(c->Meta()->GetRec(0))->TextStyle);
    auto* path = dynamic_cast<THtMetaPathRec*>(loaded.GetRec(1));
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->Path->FillModeWinding());
    auto* ellipse = dynamic_cast<THtMetaEllipseRec*>(loaded.GetRec(8));
    ASSERT_NE(ellipse, nullptr);
    // The radial brush keeps its own matrix through the stream.
    ASSERT_NE(ellipse->Brush->Matrix, nullptr);
    EXPECT_EQ(ellipse->Brush->Matrix->Matrix, ScalingMatrix(2, 1));
}

TEST(MetaPlayback, OpacityFadesEveryColour)
{
    std::unique_ptr<THtMetaCanvas> first = NewRecorder();
    DrawSample(*first);
    std::unique_ptr<THtMetaCanvas> faded = NewRecorder();
    // An opacity of 0.5 halves every alpha: 80 becomes 40 and FF becomes 80 (255 * 0.5 = 127.5,
    // shown as 128), in brushes, pens and gradient stops alike.
    first->Meta()->Play(*faded, 0.5f);
    std::string text = Text(*faded->Meta());
    EXPECT_NE(text.find("fill roundrect 0 0 30 20 4 5 brush 40FF0000"), std::string::npos) << text;
    EXPECT_NE(text.find("stroke rect 1 1 5 5 pen 800000FF 1"), std::string::npos) << text;
    EXPECT_NE(text.find("@0 80000000 @1 80FFFFFF"), std::string::npos) << text;
    EXPECT_NE(text.find("stroke ellipse 0 0 8 8 pen 80000000 1"), std::string::npos) << text;
    EXPECT_NE(text.find("opacity .5"), std::string::npos) << text;
    // The recording itself is unchanged.
    EXPECT_NE(Text(*first->Meta()).find("brush 80FF0000"), std::string::npos);
}

TEST(MetaStream, RecordsThatAreNotStoredAreSkipped)
{
    std::unique_ptr<THtMetaCanvas> c = NewRecorder();
    c->DrawLink(TRectF{0, 0, 5, 5}, u"http://example.org/", false);
    THtShadowProps props;
    c->DrawShadow(nullptr, props);
    std::unique_ptr<THtImage> image = FixedMetricCanvasKind().CreateImage();
    image->SetSize(4, 4);
    TElementBackground background;
    c->FillImage(TRectF{0, 0, 5, 5}, *image, 0, 0, background, 1, 0);
    c->SaveState();
    std::string bytes = c->Meta()->SaveToBytes();
    // The exact bytes are pinned, so any change to the stream layout shows up here first.
    EXPECT_EQ(bytes, std::string("\x04\x00\x00\x00" "\x00\x00" "\x00\x00" "\x00\x00" "\x06\x00\x01", 13));
    THtMetaList loaded;
    loaded.LoadFromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        FixedMetricCanvasKind(), FixedMetricCanvasKind().SharedFontCollection());
    // Link, shadow and image fill are recorded on the canvas, but only the save loads back.
    EXPECT_EQ(Text(loaded), "save\n");
}

TEST(MetaStream, DamagedStreamsRaiseAndLeaveTheListAlone)
{
    std::unique_ptr<THtMetaCanvas> c = NewRecorder();
    DrawSample(*c);
    // good is a complete stream; the list gets a save record first, so each failed load can be
    // checked to leave it untouched.
    std::string good = c->Meta()->SaveToBytes();
    auto load = [](const std::string& bytes, THtMetaList& list) {
        list.LoadFromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            FixedMetricCanvasKind(), FixedMetricCanvasKind().SharedFontCollection());
    };
    THtMetaList list;
    list.Add(std::make_unique<THtMetaStateRec>(true));
    // Every cut of the stream is refused.
    for (size_t n = 0; n < good.size(); n += 7) {
        // n runs from 0 in steps of 7 and stays below the full length, so the empty stream and
        // every shorter cut must each raise.
        EXPECT_THROW(load(good.substr(0, n), list), EHtMetaStream) << n;
        EXPECT_EQ(Text(list), "save\n");
    }
    struct {
        const char* Name;
        std::string Bytes;
        const char* Message;
    } cases[] = {
        {"hugeCount", std::string("\xFF\xFF\xFF\x7F", 4), "Recorded drawing is damaged: bad count"},
        {"negativeCount", std::string("\xFF\xFF\xFF\xFF", 4), "Recorded drawing is damaged: bad count"},
        {"hugeString", std::string("\x01\x00\x00\x00\x01\x00\xFF\xFF\xFF\x0F", 10),
            "Recorded drawing is damaged: bad count"},
        {"badPenJoin", std::string("\x01\x00\x00\x00\x03\x00", 6) + std::string(16, '\0') + "\x07",
            "Recorded drawing is damaged: bad value"},
        {"badPathData", std::string("\x01\x00\x00\x00\x02\x00\x01\x00\x00\x00K\x00", 12) + std::string(40, '\0'),
            "Recorded drawing is damaged: Unknown path command K"},
    };
    // Each hand-built stream must fail with exactly its own message.
    for (const auto& bad : cases) {
        try {
            load(bad.Bytes, list);
            ADD_FAILURE() << bad.Name;
        } catch (const EHtMetaStream& e) {
            EXPECT_STREQ(e.what(), bad.Message) << bad.Name;
        }
        EXPECT_EQ(Text(list), "save\n") << bad.Name;
    }
}

TEST(MetaPages, PageCountIsFilledInAtTheEnd)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    auto& c = static_cast<THtMetaCanvas&>(*canvas);
    c.BeginPaging(100, 200, 96);
    for (int p = 0; p < 3; ++p) {
        if (p > 0)
            c.NewPage(coDefault);
        // The marker in the text is replaced by the total page count only at EndPaging, when it is
        // known, so every page reads "page of 3".
        c.DrawString(u"page of $$|$#", TRectF{0, 0, 100, 20}, Font(), THtTextStyle());
    }
    c.EndPaging();
    ASSERT_EQ(c.PageCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(Text(c.MetaPage(p)->Meta), "text 0 0 100 20 \"page of 3\" font Arial 16 FF000000\n");
    std::unique_ptr<THtImage> image = c.MetaPage(0)->AsImage(0, 0);
    EXPECT_TRUE(image->IsMeta());
    // 100 by 200 at 96 per inch gives 378 by 756, which matches the sizes taken as millimetres:
    // 100 / 25.4 * 96 = 377.95 and 200 / 25.4 * 96 = 755.9.
    EXPECT_EQ(image->Width(), 378);
    EXPECT_EQ(image->Height(), 756);
}

// An exporter that keeps what it was asked to render.
class TListingExporter : public THtPagedExporter {
public:
    std::string_view FileFormat() const override { return "TEST"; }
    void BeginDocument() override { Log += "begin\n"; }
    void EndDocument() override { Log += "end\n"; }
    bool RenderPage(THtMetaList& AMeta, float W, float H) override
    {
        THtPagedExporter::RenderPage(AMeta, W, H);
        // The page size arrives in pixels and is cut to whole numbers for the log.
        Log += "page " + std::to_string(int(W)) + "x" + std::to_string(int(H)) + "\n" + Text(AMeta);
        return true;
    }
    void SavetoStream(std::ostream& AStream) override { AStream << Log; }
    std::string Log;
};

TEST(MetaExport, SheetsOfFourPages)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    auto& c = static_cast<THtMetaCanvas&>(*canvas);
    c.SetMultipageOrientation(coPortrait);
    // Two by two pages per sheet: five pages need two sheets, each page drawn at half scale and
    // offset by half the sheet, 378 / 2 = 189 across and 756 / 2 = 378 down.
    c.SetHPages(2);
    c.SetVPages(2);
    c.BeginPaging(100, 200, 96);
    for (int p = 0; p < 5; ++p) {
        if (p > 0)
            c.NewPage(coDefault);
        // The rectangle's width p tells the pages apart in the log.
        c.DrawRectangle(c.GetPen(0xFF000000, 1), 0, 0, float(p), 1);
    }
    c.EndPaging();
    TListingExporter exporter;
    c.ExportTo(exporter);
    EXPECT_EQ(exporter.Page(), 1);
    EXPECT_EQ(exporter.Log, "begin\n"
                            "page 378x756\n"
                            "save\nmatrix .5 0 0 .5 0 0\nstroke rect 0 0 0 1 pen FF000000 1\nrestore\n"
                            "save\nmatrix .5 0 0 .5 189 0\nstroke rect 0 0 1 1 pen FF000000 1\nrestore\n"
                            "save\nmatrix .5 0 0 .5 0 378\nstroke rect 0 0 2 1 pen FF000000 1\nrestore\n"
                            "save\nmatrix .5 0 0 .5 189 378\nstroke rect 0 0 3 1 pen FF000000 1\nrestore\n"
                            "page 378x756\n"
                            "save\nmatrix .5 0 0 .5 0 0\nstroke rect 0 0 4 1 pen FF000000 1\nrestore\n"
                            "end\n");
}

TEST(MetaExport, PdfNeedsARegisteredExporter)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    canvas->BeginPaging(100, 100, 96);
    std::ostringstream out;
    // No exporter is registered for pdf yet, so saving raises EHtException.
    EXPECT_THROW(canvas->SavetoPDFStream(out), EHtException);
    THtPagedExporter::RegisterExporter("pdf", [] { return std::make_unique<TListingExporter>(); });
    canvas->SavetoPDFStream(out);
    // The registry is static, so the exporter is removed again before other tests run.
    THtPagedExporter::UnregisterExporter("pdf");
    // One 100 by 100 page gives a single 378 by 378 sheet with nothing drawn on it.
    EXPECT_EQ(out.str(), "begin\npage 378x378\nend\n");
    EXPECT_FALSE(THtPagedExporter::FindExporter("PDF"));
}

} // namespace
