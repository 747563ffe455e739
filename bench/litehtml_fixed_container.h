#pragma once

// litehtml's document container for benchmarks that run litehtml beside the
// engine: text measures with fixed widths (half the font size per byte, as
// the engine's fixed-metric canvas kind measures per character), and nothing
// is drawn or loaded, so only parsing, the cascade and layout are timed.
// The viewport (client rectangle and media width) is Width x Height.

#include <litehtml.h>
#include <string>

#include "bench_files.h"

// Loads litehtml's own default style sheet (kept with the benchmark data, as
// Debian's package does not ship it) into Context; false when it is missing.
inline bool LoadLitehtmlDefaultSheet(litehtml::context& Context)
{
    std::string master = ReadBenchFile(std::string(QB_BENCH_DATA_DIR) + "/css/litehtml-default.css");
    if (master.empty())
        return false;
    Context.load_master_stylesheet(master.c_str());
    return true;
}

class TFixedContainer : public litehtml::document_container {
public:
    explicit TFixedContainer(int Width = 1024, int Height = 768)
        : FWidth(Width)
        , FHeight(Height)
    {
    }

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
        client.width = FWidth;
        client.height = FHeight;
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>&) override
    {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override
    {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = FWidth;
        media.height = media.device_height = FHeight;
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

private:
    int FWidth, FHeight;
};
