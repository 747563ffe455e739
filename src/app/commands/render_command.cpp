// quillboard render: lays an HTML file out for a viewport and paints the
// whole page with the Qt backend into a PNG file: WIDTH pixels wide and as
// tall as the content (at least HEIGHT), on white unless the page sets a
// background, with --time MS as it shows MS milliseconds after load, with its
// pictures (from files beside the page, data: addresses, and with --web the
// web); or,
// with --pdf, into a paged PDF laid out WIDTH pixels wide.

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/command.h"
#include "app/command_input.h"
#include "app/png_writer.h"
#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "layout/document.h"
#include "layout/document_animation.h"
#include "layout/paging.h"
#include "markup/html_encoding.h"

namespace qb::app {

namespace {

// Pictures taller than this are cut: a page of runaway height would
// otherwise ask for gigabytes of pixels.
constexpr float kMaxPictureHeight = 20000;

// The bottom of the page's content: the lowest margin edge of the
// document's top-level elements.
float ContentBottom(THtDocument& Doc)
{
    float bottom = 0;
    std::vector<TElement*> content;
    Doc.PushContent(content);
    for (TElement* e : content)
        if (e->LineBlocks.Count() > 0)
            bottom = std::max(bottom, e->AbsoluteBorderRect().Bottom + e->MarginBottom);
    return bottom;
}

THtArgbPixels ToPixels(const QImage& Image)
{
    QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
    THtArgbPixels pixels;
    pixels.Width = argb.width();
    pixels.Height = argb.height();
    pixels.Pixels.resize(size_t(pixels.Width) * size_t(pixels.Height));
    for (int y = 0; y < pixels.Height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::copy(row, row + pixels.Width, pixels.Pixels.begin() + ptrdiff_t(y) * pixels.Width);
    }
    return pixels;
}

// Takes "--pdf OUT.pdf" out of the arguments; the rest are the viewport's.
std::string TakePdfOutput(std::vector<std::string>& Args)
{
    std::string pdf;
    for (size_t i = 0; i < Args.size(); ++i)
        if (Args[i] == "--pdf") {
            if (i + 1 >= Args.size())
                throw EUsageError("--pdf needs a file name");
            if (!pdf.empty())
                throw EUsageError("expected one --pdf file");
            pdf = Args[i + 1];
            Args.erase(Args.begin() + ptrdiff_t(i), Args.begin() + ptrdiff_t(i) + 2);
            --i;
        }
    return pdf;
}

// Takes "--web" and "--ca-file FILE" out of the arguments.
void TakeWebOptions(std::vector<std::string>& Args, bool& Web, std::string& CAFile)
{
    for (size_t i = 0; i < Args.size(); ++i)
        if (Args[i] == "--web") {
            Web = true;
            Args.erase(Args.begin() + ptrdiff_t(i--));
        } else if (Args[i] == "--ca-file") {
            if (i + 1 >= Args.size())
                throw EUsageError("--ca-file needs a file name");
            CAFile = Args[i + 1];
            Args.erase(Args.begin() + ptrdiff_t(i), Args.begin() + ptrdiff_t(i) + 2);
            --i;
        }
}

int RunRender(const TCommandContext& context)
{
    std::vector<std::string> rest(context.Args.begin(), context.Args.end());
    std::string pdf = TakePdfOutput(rest);
    bool web = false;
    std::string caFile;
    TakeWebOptions(rest, web, caFile);
    if (!caFile.empty() && !web)
        throw EUsageError("--ca-file is for --web");
    int32_t time = TakeAnimationTime(rest);
    if (time >= 0 && !pdf.empty())
        throw EUsageError("--time is for the PNG: pages run no animations");
    TViewportArguments args = ParseViewportArguments(rest, true);
    if (args.Output.empty() && pdf.empty())
        throw EUsageError("missing -o OUT.png or --pdf OUT.pdf");
    if (!args.Output.empty() && !pdf.empty())
        throw EUsageError("-o and --pdf write one file each: give one");
    float width = args.Width, height = args.Height;
    std::string bytes = ReadCommandInput(context, args.Source);

    TQtGuiApplicationGuard application;
    RegisterQtCanvas();
    if (!pdf.empty()) {
        TPrintSetup setup;
        setup.LayoutWidth = width;
        HTMLtoPDFFile(DecodeHtmlBytes(bytes).Text, FromUTF8(pdf), {}, setup);
        return 0;
    }
    THtDocument document(&QtCanvasKind());
    document.LoadBytes(bytes);
    // Pictures beside a page read from a file; from the web only with --web.
    if (!args.Source.empty() && args.Source != "-")
        document.CurrentFile = FromUTF8(std::filesystem::absolute(args.Source).string());
    document.WebLoading = web;
    document.WebCAFile = caFile;
    document.Layout(width, height);
    if (time >= 0)
        TDocumentVirtualTime(document).Run(time);

    int32_t w = int32_t(std::ceil(width));
    int32_t h = int32_t(std::ceil(std::min(std::max(height, ContentBottom(document)), kMaxPictureHeight)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    document.Draw(static_cast<QPaintDevice*>(&image), TRect{0, 0, w, h});
    WritePng(args.Output, ToPixels(image));
    return 0;
}

} // namespace

extern const TCommand RenderCommand = {
    "render",
    "FILE -o OUT.png [--time MS] [--web [--ca-file CA.pem]] | --pdf OUT.pdf [--width 800] [--height 600]",
    "lay an HTML file out for a viewport of that width in CSS pixels and paint the whole page into a PNG file, "
    "as tall as the content (at least the height), on white unless the page sets a background; "
    "--time paints it as it is MS milliseconds after load, its animations and transitions run on a virtual clock; "
    "pictures are read from files in the page file's folder and from data: addresses, and with --web from http "
    "and https addresses (--ca-file trusts more certificate authorities); without --web no network is used; "
    "--pdf writes A4 pages of the page laid out at that width instead (scaled down when wider than a page)",
    RunRender,
};

} // namespace qb::app
