#include "layout/svg_picture.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/ascii_text.h"
#include "graphics/canvas_kind.h"
#include "graphics/image.h"
#include "graphics/meta_canvas.h"
#include "graphics/meta_list.h"
#include "graphics/meta_records.h"
#include "layout/document.h"
#include "layout/image_element.h"
#include "layout/paint.h"
#include "layout/svg_element.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

// The nesting depth of the picture being drawn on this thread; -1 outside
// any. Pictures draw synchronously, so the depth of an inner picture is
// the one of the picture painting it plus one.
thread_local int tPictureDepth = -1;

class TPictureDepth {
public:
    explicit TPictureDepth(int Depth)
        : FSaved(tPictureDepth)
    {
        tPictureDepth = Depth;
    }
    ~TPictureDepth() { tPictureDepth = FSaved; }
    TPictureDepth(const TPictureDepth&) = delete;
    TPictureDepth& operator=(const TPictureDepth&) = delete;

private:
    int FSaved;
};

TSVGElement* FirstSvg(THtDocument& Doc)
{
    TSVGElement* found = nullptr;
    WalkTree(&Doc, [&](THtNode* n) {
        if (!found)
            found = dynamic_cast<TSVGElement*>(n);
        return !found;
    }, [](THtNode*) {});
    return found;
}

UString ImageHref(const TElement& E)
{
    const UString& h = E.GetAttribute(u"href");
    if (!h.empty())
        return h;
    const UString& x = E.GetAttribute(u"xlink:href");
    return !x.empty() ? x : E.GetAttribute(u"src");
}

// The recording refers to the pictures the drawing's image elements hold,
// which go with the temporary document: the first record of each picture
// takes it over, the others share it inside the same list.
void AdoptPictures(THtDocument& Doc, THtMetaList& List)
{
    std::map<const THtImage*, TSVGBaseElement*> holders;
    WalkTree(&Doc, [&](THtNode* n) {
        if (auto* e = dynamic_cast<TSVGBaseElement*>(n); e && e->Picture)
            holders[e->Picture.get()] = e;
        return true;
    }, [](THtNode*) {});
    if (holders.empty())
        return;
    for (int32_t k = 0; k < List.Count(); ++k) {
        auto* rec = dynamic_cast<THtMetaImageRec*>(List.GetRec(k));
        if (!rec || !rec->Image)
            continue;
        auto it = holders.find(rec->Image);
        if (it != holders.end() && it->second->Picture)
            rec->SetOwnImage(std::move(it->second->Picture));
    }
}

} // namespace

bool LooksLikeSvgMarkup(UStringView Text)
{
    size_t i = 0;
    // A byte-order mark and blanks may come first.
    while (i < Text.size() && (Text[i] <= u' ' || Text[i] == 0xFEFF))
        ++i;
    UStringView t = Text.substr(i);
    return (t.size() >= 4 && AsciiSameText(t.substr(0, 4), u"<svg")) || (t.size() >= 5 && t.substr(0, 5) == u"<?xml");
}

const THtCanvasKind& RecordingKindFor(const THtCanvasKind& Kind)
{
    if (dynamic_cast<const THtMetaCanvasKind*>(&Kind))
        return Kind;
    static std::mutex lock;
    static std::map<const THtCanvasKind*, std::unique_ptr<THtMetaCanvasKind>> kinds;
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = kinds[&Kind];
    if (!slot)
        slot = std::make_unique<THtMetaCanvasKind>(Kind);
    return *slot;
}

bool RenderSvgPicture(THtImage& Image, UStringView Markup, int NestingDepth, const THtCanvasKind& Kind)
{
    if (NestingDepth < 0 || NestingDepth > kMaxSvgPictureNesting || Markup.size() > kMaxSvgPictureChars)
        return false;
    const auto& recording = static_cast<const THtMetaCanvasKind&>(RecordingKindFor(Kind));
    TPictureDepth depth(NestingDepth);
    THtDocument doc(&recording);
    // Reads nothing from outside: the handler answers every address with
    // nothing, and the page has no file or web access of its own.
    doc.OnGetUrl = [](THtDocument&, UStringView, TElement*) { return UString(); };
    doc.WebLoading = false;
    doc.CurrentFile.clear();
    doc.LoadHTML(Markup);
    doc.Layout(300, 150);
    TSVGElement* svg = FirstSvg(doc);
    if (!svg)
        return false;
    TRectF box = svg->AbsoluteBorderRect();
    int32_t w = int32_t(std::lround(box.Width())), h = int32_t(std::lround(box.Height()));
    if (!std::isfinite(box.Left) || !std::isfinite(box.Top) || w <= 0 || h <= 0 || w > 100000 || h > 100000)
        return false;
    std::unique_ptr<THtCanvas> canvas = recording.CreateCanvas();
    auto& meta = static_cast<THtMetaCanvas&>(*canvas);
    meta.BeginScene(THtCanvasScene{});
    // The svg element's box is the picture: its top-left at the origin.
    meta.TranslateTransform(-box.Left, -box.Top);
    PaintDocument(doc, meta, box);
    meta.EndScene();
    std::unique_ptr<THtMetaList> list = meta.ExtractMeta();
    if (!list)
        return false;
    list->Unify();
    AdoptPictures(doc, *list);
    Image.SetMeta(list.release(), false, w, h);
    Image.SetLoaded(true);
    return true;
}

bool RenderSvgPicture(THtImage& Image, UStringView Markup, int NestingDepth)
{
    const THtCanvasKind* kind = Image.CanvasKind() ? Image.CanvasKind() : DefaultCanvasKind();
    return kind && RenderSvgPicture(Image, Markup, NestingDepth, *kind);
}

THtImage* SvgElementImage(TSVGBaseElement& E)
{
    UString url = ImageHref(E);
    if (url == E.PictureSource && (E.Picture || E.PictureTried))
        return E.Picture.get();
    E.PictureSource = url;
    E.Picture.reset();
    E.PictureTried = true;
    if (!E.Document || url.empty())
        return nullptr;
    std::string bytes;
    if (!DecodeDataUrl(url, bytes) || bytes.empty())
        return nullptr;
    const THtCanvasKind& kind = E.Document->CanvasKind();
    UString text = FromUTF8(std::string_view(bytes).substr(0, 64));
    if (LooksLikeSvgMarkup(text)) {
        std::unique_ptr<THtImage> image = kind.CreateImage();
        if (image && RenderSvgPicture(*image, FromUTF8(bytes), tPictureDepth + 1, kind))
            E.Picture = std::move(image);
        return E.Picture.get();
    }
    E.Picture = DecodeDataImage(kind, url);
    return E.Picture.get();
}

} // namespace qb
