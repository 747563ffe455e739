// Inline SVG: the input is turned into SVG markup and drawn on the
// recording canvas of the fixed-metric kind, every record described; the
// page is hit-tested on a grid, every element measured (as quillboard boxes
// does), and the markup drawn once more as an SVG picture.
//
// The first byte chooses how the rest becomes markup: even, the bytes are
// the markup inside an svg element (raw text: attributes, path data,
// transforms as written); odd, they drive a generator that writes
// elements from a fixed vocabulary (shapes, groups, uses pointing at ids
// that exist or not, gradients, clip paths, text, nested svg and pictures)
// with numbers, path data and transforms taken from the bytes, so that
// references and nesting are reached far more often than random text would.

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/fixed_metric_canvas.h"
#include "graphics/image.h"
#include "graphics/meta_canvas.h"
#include "layout/document.h"
#include "layout/paint.h"
#include "layout/svg_element.h"
#include "layout/svg_paint.h"
#include "layout/svg_picture.h"
#include "markup/tree_walk.h"

namespace {

// Turns the input bytes into SVG markup, reading them strictly in order through Byte, so the same
// input always gives the same markup. Once the bytes run out Byte yields 0 and the helpers still
// produce text: Num then gives v = -32 with form 0, that is "-32%".
class TGenerator {
public:
    TGenerator(const uint8_t* AData, size_t ASize)
        : Data(AData)
        , Size(ASize)
    {
    }

    // Writes the outer svg with width, height, an optional viewBox and one of four aspect
    // settings, then appends elements until the bytes or the element budget run out. The outer svg
    // is always closed.
    std::string Run()
    {
        std::string out = "<svg width='" + Num() + "' height='" + Num() + "'";
        if (Byte() & 1)
            out += " viewBox='" + Num() + " " + Num() + " " + Num() + " " + Num() + "'";
        // Entry 0 is empty, so a byte that is a multiple of 4 adds no aspect attribute.
        static const char* const aspects[] = {"", " preserveAspectRatio='none'", " preserveAspectRatio='xMinYMax slice'",
            " preserveAspectRatio='xMaxYMin meet'"};
        out += aspects[Byte() % 4];
        out += ">";
        Elements(out, 0);
        out += "</svg>";
        return out;
    }

private:
    const uint8_t* Data;
    size_t Size;
    // Pos is the next byte to read. Count is the number of elements started across every nesting
    // level; both are shared by all recursive calls.
    size_t Pos = 0;
    int Count = 0;

    // The 400-element budget counts elements at every depth, so deep nesting cannot grow the
    // markup past it.
    bool More() const { return Pos < Size && Count < 400; }
    uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
    std::string Num()
    {
        // v lies in -32..223, and a second byte picks the form. For example, bytes 40, 3, 25 give
        // v = 8, form 3, and exponent 25 % 40 - 20 = 5, so the result is "8e5". Forms 4 to 7 are
        // the plain integer.
        int v = int(Byte()) - 32;
        switch (Byte() % 8) {
        case 0: return std::to_string(v) + "%";
        case 1: return std::to_string(v) + ".5";
        case 2: return std::to_string(v * 1000);
        case 3: return std::to_string(v) + "e" + std::to_string(int(Byte() % 40) - 20);
        default: return std::to_string(v);
        }
    }
    // There are only eight ids, i0 to i7, so use, clip-path, gradient href and the
    // url(#i1)/url(#i2) paints often find an element with that id.
    std::string Id() { return "i" + std::to_string(Byte() % 8); }
    std::string Paint()
    {
        static const char* const paints[] = {"red", "none", "#0f08", "currentColor", "url(#i1)", "url(#i2)",
            "url(#nowhere)", "rgba(0,0,255,.5)"};
        return paints[Byte() % 8];
    }
    std::string PathData()
    {
        // sizeof cmds - 1 leaves out the terminating NUL, giving 21 letters. The last letter is
        // not an SVG path command, so some path data is invalid.
        static const char cmds[] = "MmLlHhVvCcSsQqTtAaZzK";
        std::string d;
        // Gives 1 to 12 commands, each followed by 0 to 7 numbers whatever the command expects, so
        // argument counts are often wrong.
        int n = 1 + Byte() % 12;
        for (int i = 0; i < n; ++i) {
            d += cmds[Byte() % (sizeof cmds - 1)];
            int args = Byte() % 8;
            for (int k = 0; k < args; ++k)
                d += " " + Num();
        }
        return d;
    }
    std::string Transform()
    {
        static const char* const fns[] = {"translate", "scale", "rotate", "skewX", "skewY", "matrix"};
        std::string t;
        // Gives 1 to 3 transform functions, each with 0 to 6 comma-separated numbers.
        int n = 1 + Byte() % 3;
        for (int i = 0; i < n; ++i) {
            t += fns[Byte() % 6];
            t += "(";
            int args = Byte() % 7;
            for (int k = 0; k < args; ++k)
                t += (k ? "," : "") + Num();
            t += ") ";
        }
        return t;
    }
    // Always writes an id, then each of the low seven bits of one byte turns on one attribute
    // group. For example, b = 5 adds fill and transform.
    std::string Common()
    {
        std::string a = " id='" + Id() + "'";
        uint8_t b = Byte();
        if (b & 1)
            a += " fill='" + Paint() + "'";
        if (b & 2)
            a += " stroke='" + Paint() + "' stroke-width='" + Num() + "'";
        if (b & 4)
            a += " transform='" + Transform() + "'";
        if (b & 8)
            a += " clip-path='url(#" + Id() + ")'";
        if (b & 16)
            a += " opacity='." + std::to_string(Byte() % 10) + "'";
        if (b & 32)
            a += " stroke-dasharray='" + Num() + " " + Num() + "'";
        if (b & 64)
            a += " fill-rule='evenodd' text-anchor='middle'";
        return a;
    }

    // Appends sibling elements to Out. Containers call this again with Depth + 1 and write their
    // closing tag once the nested call returns.
    void Elements(std::string& Out, int Depth)
    {
        while (More()) {
            ++Count;
            uint8_t k = Byte();
            // A 0xFF byte ends the current container early. Depth above 12 returns at once, which
            // bounds the recursion.
            if (k == 0xFF || Depth > 12)
                return; // closes the container
            // There are 18 kinds; cases 7 and 8 both make a group, so groups come up about twice
            // as often as other kinds.
            switch (k % 18) {
            case 0: Out += "<rect x='" + Num() + "' y='" + Num() + "' width='" + Num() + "' height='" + Num() + "' rx='" + Num() + "'" + Common() + "/>"; break;
            case 1: Out += "<circle cx='" + Num() + "' cy='" + Num() + "' r='" + Num() + "'" + Common() + "/>"; break;
            case 2: Out += "<ellipse cx='" + Num() + "' cy='" + Num() + "' rx='" + Num() + "' ry='" + Num() + "'" + Common() + "/>"; break;
            case 3: Out += "<line x1='" + Num() + "' y1='" + Num() + "' x2='" + Num() + "' y2='" + Num() + "'" + Common() + "/>"; break;
            case 4: Out += "<path d='" + PathData() + "'" + Common() + "/>"; break;
            case 5: Out += "<polygon points='" + Num() + "," + Num() + " " + Num() + "," + Num() + " " + Num() + "'" + Common() + "/>"; break;
            case 6: Out += "<polyline points='" + Num() + " " + Num() + " " + Num() + "'" + Common() + "/>"; break;
            case 7:
            case 8:
                Out += "<g" + Common() + ">";
                Elements(Out, Depth + 1);
                Out += "</g>";
                break;
            case 9: Out += "<use href='#" + Id() + "' x='" + Num() + "' y='" + Num() + "'" + Common() + "/>"; break;
            case 10:
                // The closing tag is chosen by a separate byte from the opening one, so the two
                // tags can differ.
                Out += std::string(Byte() & 1 ? "<linearGradient" : "<radialGradient") + " id='" + Id() + "' x1='" + Num()
                    + "' x2='" + Num() + "' r='" + Num() + "' fx='" + Num() + "'"
                    + (Byte() & 1 ? " gradientUnits='userSpaceOnUse'" : "") + (Byte() & 1 ? " href='#" + Id() + "'" : "")
                    + (Byte() & 1 ? " gradientTransform='" + Transform() + "'" : "") + ">";
                // Writes 0 to 4 stops.
                for (int s = Byte() % 5; s > 0; --s)
                    Out += "<stop offset='" + Num() + (Byte() & 1 ? "px" : "") + "' stop-color='" + Paint() + "' stop-opacity='" + Num() + "'/>";
                Out += Byte() & 1 ? "</linearGradient>" : "</radialGradient>";
                break;
            case 11:
                Out += "<clipPath id='" + Id() + "'>";
                Elements(Out, Depth + 1);
                Out += "</clipPath>";
                break;
            case 12:
                Out += "<text x='" + Num() + "' y='" + Num() + "'" + Common() + ">ab<tspan dx='" + Num() + "' y='" + Num() + "'>cd</tspan></text>";
                break;
            case 13:
                Out += "<svg x='" + Num() + "' y='" + Num() + "' width='" + Num() + "' height='" + Num() + "' viewBox='" + Num() + " " + Num() + " " + Num() + " " + Num() + "'" + Common() + ">";
                Elements(Out, Depth + 1);
                Out += "</svg>";
                break;
            case 14:
                Out += "<defs>";
                Elements(Out, Depth + 1);
                Out += "</defs>";
                break;
            case 15:
                // The data URL holds SVG markup whose own image holds another, encoded twice, so
                // pictures are drawn inside pictures.
                Out += "<image width='" + Num() + "' height='" + Num() + "' href=\"data:image/svg+xml,%3Csvg width='5' height='5'%3E%3Crect width='" + Num() + "' height='3'/%3E%3Cimage width='4' height='4' href='data:image/svg+xml,%253Csvg%253E%253C/svg%253E'/%3E%3C/svg%3E\"/>";
                break;
            case 16: Out += "<a" + Common() + ">"; Elements(Out, Depth + 1); Out += "</a>"; break;
            default:
                // HTML laid out in the box, holding a drawing of its own.
                Out += "<foreignObject x='" + Num() + "' y='" + Num() + "' width='" + Num() + "' height='" + Num() + "'" + Common() + "><div>x <svg width='" + Num() + "' height='" + Num() + "'>";
                Elements(Out, Depth + 1);
                Out += "</svg></div></foreignObject>";
                break;
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Empty inputs and inputs over 20000 bytes are skipped.
    if (size < 1 || size > 20000)
        return 0;
    std::string markup;
    // The low bit of the first byte chooses between the generator and the raw bytes wrapped in an
    // svg element.
    if (data[0] & 1)
        markup = TGenerator(data + 1, size - 1).Run();
    else
        markup = "<svg>" + std::string(reinterpret_cast<const char*>(data + 1), size - 1) + "</svg>";
    qb::UString text = qb::FromUTF8(markup);

    qb::THtDocument doc(&qb::FixedMetricCanvasKind());
    // Every URL the document asks for is answered with an empty string.
    doc.OnGetUrl = [](qb::THtDocument&, qb::UStringView, qb::TElement*) { return qb::UString(); };
    doc.LoadHTML(text);
    doc.Layout(400, 300);
    std::unique_ptr<qb::THtCanvas> canvas = qb::FixedMetricRecordingKind().CreateCanvas();
    auto& meta = static_cast<qb::THtMetaCanvas&>(*canvas);
    // The scene must begin before PaintDocument records onto the canvas.
    meta.BeginScene(qb::THtCanvasScene{});
    qb::PaintDocument(doc, meta, qb::TRectF{0, 0, 400, 300});
    // AsText describes every record, so each one is read; the volatile store keeps the call.
    volatile size_t length = meta.Meta()->AsText().size(); // keeps the reads
    (void)length;
    // Steps of 37 and 53 give 9 rows (y = 0 to 296) by 8 columns (x = 0 to 371), that is 72 hit
    // tests.
    for (float y = 0; y < 300; y += 37)
        for (float x = 0; x < 400; x += 53) {
            volatile qb::TElement* hit = doc.ElementAtPoint(qb::TPointF{x, y});
            (void)hit;
        }
    qb::WalkTree(&doc, [](qb::THtNode* n) {
        auto* e = static_cast<qb::TElement*>(n);
        // Only non-text nodes that are SVG content get a document box measured.
        if (!e->IsText() && qb::IsSvgContent(*e)) {
            volatile float left = qb::SvgDocumentBox(*e).Left;
            (void)left;
        }
        return true;
    }, [](qb::THtNode*) {});

    qb::THtImage picture;
    // Draws the same markup text once more, this time as a standalone SVG picture.
    qb::RenderSvgPicture(picture, text, 0, qb::FixedMetricRecordingKind());
    return 0;
}
