// The cascade over two real pages, with and without parsing, beside
// litehtml's document creation (which parses and cascades).

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "css/cascade.h"
#include "markup/html_page.h"

#ifdef QB_HAVE_LITEHTML
#include <litehtml.h>
#endif

namespace {

std::string Page(const char* name)
{
    return ReadBenchFile(std::string(QB_BENCH_DATA_DIR) + "/html/" + name);
}

// A large real sheet over a page that was not written for it: most of its
// rules find no element, which is what an ancestor filter is for.
const char* const kBootstrap = "/usr/share/javascript/bootstrap4/css/bootstrap.css";

int64_t StyledElements(qb::TCSSCascade& cascade, qb::THtmlPage& page, const qb::UString* extraSheet = nullptr)
{
    auto* root = static_cast<qb::TStyledHTMLNode*>(page.Root.get());
    cascade.CollectStyleSheets(root);
    if (extraSheet)
        cascade.ParseStyles(*extraSheet);
    cascade.CalcStyles(root);
    return 0;
}

void BM_Cascade(benchmark::State& state, const char* name, const char* sheet = nullptr, bool filter = true)
{
    std::string bytes = Page(name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    qb::UString extra;
    if (sheet) {
        std::string css = ReadBenchFile(sheet);
        if (css.empty()) {
            state.SkipWithError("bootstrap.css is missing (libjs-bootstrap4)");
            return;
        }
        extra = qb::FromUTF8(css);
    }
    for (auto _ : state) {
        state.PauseTiming();
        qb::THtmlPage page = qb::ParseHtmlBytes(bytes, qb::TStyledHTMLNode::Class());
        state.ResumeTiming();
        qb::TCSSCascade cascade;
        cascade.UseAncestorFilter = filter;
        StyledElements(cascade, page, sheet ? &extra : nullptr);
        benchmark::DoNotOptimize(page.Root.get());
        state.PauseTiming();
        page.Root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_ParseAndCascade(benchmark::State& state, const char* name)
{
    std::string bytes = Page(name);
    if (bytes.empty()) {
        state.SkipWithError("page missing");
        return;
    }
    for (auto _ : state) {
        qb::THtmlPage page = qb::ParseHtmlBytes(bytes, qb::TStyledHTMLNode::Class());
        qb::TCSSCascade cascade;
        StyledElements(cascade, page);
        benchmark::DoNotOptimize(page.Root.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK_CAPTURE(BM_Cascade, news_big, "news_big.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseAndCascade, news_big, "news_big.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseAndCascade, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, news_big_bootstrap, "news_big.html", kBootstrap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, news_big_bootstrap_no_filter, "news_big.html", kBootstrap, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, news_big_no_filter, "news_big.html", nullptr, false)->Unit(benchmark::kMillisecond);

#ifdef QB_HAVE_LITEHTML

// Measures text with fixed widths: only parsing and the cascade are timed.
class TFixedContainer : public litehtml::document_container {
public:
    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int, litehtml::font_style, unsigned int,
        litehtml::font_metrics* fm) override
    {
        if (fm) {
            fm->ascent = size * 4 / 5;
            fm->descent = size / 5;
            fm->height = size;
            fm->x_height = size / 2;
            fm->draw_spaces = true;
        }
        return litehtml::uint_ptr(size);
    }
    void delete_font(litehtml::uint_ptr) override {}
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override
    {
        return int(std::char_traits<litehtml::tchar_t>::length(text)) * int(font) / 2;
    }
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color,
        const litehtml::position&) override
    {
    }
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "Times New Roman"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
    void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
    void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override
    {
        sz.width = sz.height = 0;
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
    void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override
    {
        client.x = client.y = 0;
        client.width = 1024;
        client.height = 768;
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>&) override
    {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override
    {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = 1024;
        media.height = media.device_height = 768;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "en";
        culture.clear();
    }
};

void BM_Litehtml_ParseAndCascade(benchmark::State& state, const char* name)
{
    std::string bytes = Page(name);
    std::string master = ReadBenchFile(std::string(QB_BENCH_DATA_DIR) + "/css/litehtml-default.css");
    if (bytes.empty() || master.empty()) {
        state.SkipWithError("page or litehtml's default sheet missing");
        return;
    }
    litehtml::context context;
    context.load_master_stylesheet(master.c_str());
    TFixedContainer container;
    for (auto _ : state) {
        litehtml::document::ptr document = litehtml::document::createFromString(bytes.c_str(), &container, &context);
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK_CAPTURE(BM_Litehtml_ParseAndCascade, news_big, "news_big.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Litehtml_ParseAndCascade, wikipedia, "wikipedia.html")->Unit(benchmark::kMillisecond);

#endif

} // namespace
