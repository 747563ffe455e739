// Rendering the 1000-article news feed: the template engine against kainjow
// mustache and mstch, on the same feed, producing the same page.
//
// Every engine gets its data tree and its parsed template (where the engine
// keeps one) before the timing starts; a render is timed from the tree to
// the finished text. The mustache engines run the shared news.mustache with
// its "tag" partial; ours runs the same page written in its own marker
// language (news_template() below). Before the runs, the pages are compared
// once with the differences the mustache engines have among themselves
// normalized (what they escape, how they indent section bodies); the
// result is the counter same_page.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <benchmark/benchmark.h>

#include "bench_files.h"

#include "core/ustring.h"
#include "markup/xml_node.h"
#include "templates/report_document.h"
#include "templates/template.h"
#include "templates/template_functions.h"

#ifdef QB_HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif
#ifdef QB_HAVE_KAINJOW
#include <kainjow/mustache.hpp>
#endif
#ifdef QB_HAVE_MSTCH
#include <mstch/mstch.hpp>
#endif

namespace {

const std::string kDir = QB_BENCH_DATA_DIR "/tpl/";

// news.mustache in our marker language, with the line breaks that a
// mustache engine leaves when it drops the lines that hold only a section
// marker. The partial is written in place;
// "comments" is always a non-empty text, so the mustache engines always
// render its link and never its inverted form; "quote" is text or null,
// which a section function tells apart (sections of this engine test only
// for nodes and for "true").
const char16_t* NewsTemplate()
{
    return uR"(<!DOCTYPE html>
<html lang="{{site.lang}}"><head><meta charset="utf-8"><title>{{site.title}}</title></head>
<body>
<div id="top"><ul>{{#site.sections}}<li><a href="{{url}}">{{name}}</a></li>{{/site.sections}}</ul></div>
<div class="main">
{{#articles}}<article class="story sec-{{section_slug}}{{#featured}} featured{{/featured}}" id="a{{id}}">
  <header><span class="kicker">{{section}}</span>
  <h2><a href="{{url}}">{{title}}</a></h2>
  <p class="byline">By <a href="{{author.url}}" class="author">{{author.name}}</a> &middot; <time datetime="{{date_iso}}">{{date}}</time>
  &middot; <a href="#c{{id}}">{{comments}} comments</a></p></header>
  {{#image}}<figure><img src="{{src}}" width="{{width}}" height="{{height}}" alt="{{alt}}"><figcaption>{{caption}}</figcaption></figure>{{/image}}
  <p class="summary">{{summary}}</p>
  {{#paragraphs}}<p>{{.}}</p>
{{/paragraphs}}  {{#blockquote}}{{{quote}}}{{/blockquote}}
  <ul class="tags">{{#tags}}<li><a href="/tag/{{slug}}">{{name}}</a></li>{{/tags}}</ul>
</article>
{{/articles}}{{^articles}}<p>No stories.</p>{{/articles}}
</div>
<div id="foot"><p>{{{site.footer_html}}}</p></div>
</body></html>
)";
}

// A quote, when the feed has one ("null" stands for none).
qb::UString Blockquote(const qb::THtTemplate&, qb::UStringView Body)
{
    if (Body.empty() || Body == u"null")
        return {};
    return u"<blockquote>" + qb::UString(Body) + u"</blockquote>";
}

struct TFeed {
    std::string Json = ReadBenchFile(kDir + "news_1000.json");
    std::unique_ptr<qb::THtXMLNode> Tree = qb::THtXMLNode::CreatefromJSON(qb::FromUTF8(Json));
};

const TFeed& Feed()
{
    static const TFeed feed;
    return feed;
}

std::unique_ptr<qb::THtTemplate> MakeTemplate()
{
    static const bool registered = [] {
        qb::RegisterTemplateFunction(u"blockquote", Blockquote);
        return true;
    }();
    (void)registered;
    auto tmpl = std::make_unique<qb::THtTemplate>(NewsTemplate());
    tmpl->SetVariable(u".", Feed().Tree.get());
    return tmpl;
}

std::string OurPage()
{
    return qb::ToUTF8(MakeTemplate()->Render());
}

// The escaping every engine shares stays; what only some of them escape
// (apostrophes, line feeds, "/", "=", "`") is put back, and the blanks that
// begin lines are dropped (kainjow keeps the indentation of a closing
// marker's line in the section body, mstch does not).
std::string Normalized(const std::string& page)
{
    static const std::pair<std::string_view, char> kReferences[] = {
        {"&apos;", '\''}, {"&#39;", '\''}, {"&#x27;", '\''}, {"&#xA;", '\n'}, {"&#x2F;", '/'}, {"&#x3D;", '='},
        {"&#x60;", '`'}};
    std::string result;
    result.reserve(page.size());
    for (size_t i = 0; i < page.size();) {
        bool replaced = false;
        if (page[i] == '&') {
            for (const auto& [reference, c] : kReferences) {
                if (std::string_view(page).substr(i, reference.size()) == reference) {
                    result.push_back(c);
                    i += reference.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result.push_back(page[i++]);
        // The engines indent the lines of a section body differently.
        if (!result.empty() && result.back() == '\n')
            while (i < page.size() && page[i] == ' ')
                ++i;
    }
    return result;
}

void Report(benchmark::State& state, const char* name, size_t bytes, const std::string& page)
{
    state.counters["renders/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["page_bytes"] = double(bytes);
    if (!page.empty())
        state.counters["same_page"] = Normalized(page) == Normalized(OurPage()) ? 1 : 0;
    if (const char* dump = std::getenv("QB_DUMP_PAGES"))
        std::ofstream(std::string(dump) + "/" + name + ".html") << (page.empty() ? OurPage() : page);
}

void BM_Quillboard(benchmark::State& state)
{
    std::unique_ptr<qb::THtTemplate> tmpl = MakeTemplate();
    size_t length = 0;
    for (auto _ : state) {
        qb::UString page = tmpl->Render();
        length = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    Report(state, "quillboard", length * 2, {});
}
BENCHMARK(BM_Quillboard)->Unit(benchmark::kMillisecond);

// The same, ending in UTF-8 bytes as the mustache engines do.
void BM_Quillboard_UTF8(benchmark::State& state)
{
    std::unique_ptr<qb::THtTemplate> tmpl = MakeTemplate();
    size_t length = 0;
    for (auto _ : state) {
        std::string page = qb::ToUTF8(tmpl->Render());
        length = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    Report(state, "quillboard_utf8", length, {});
}
BENCHMARK(BM_Quillboard_UTF8)->Unit(benchmark::kMillisecond);

// The whole report: template parsed, expanded, the page parsed into the
// document and written out again, as Generate does.
void BM_Quillboard_ReportDocument(benchmark::State& state)
{
    MakeTemplate();
    size_t length = 0;
    for (auto _ : state) {
        auto document = qb::THtReportDocument::CreatefromString(NewsTemplate());
        // The report's root is its context; the feed's two parts are its variables.
        document->RegisterVariable(u"site", Feed().Tree->NodebyName(u"site"), false);
        document->RegisterVariable(u"articles", Feed().Tree->NodebyName(u"articles"), false);
        qb::UString page = document->Render();
        length = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    Report(state, "report_document", length * 2, {});
}

#ifdef QB_HAVE_KAINJOW
using kainjow::mustache::data;

data ToKainjow(const nlohmann::json& json)
{
    switch (json.type()) {
    case nlohmann::json::value_t::object: {
        data object{data::type::object};
        for (auto& [key, value] : json.items())
            object.set(key, ToKainjow(value));
        return object;
    }
    case nlohmann::json::value_t::array: {
        data list{data::type::list};
        for (const auto& item : json)
            list.push_back(ToKainjow(item));
        return list;
    }
    case nlohmann::json::value_t::string:
        return data(json.get<std::string>());
    case nlohmann::json::value_t::boolean:
        return data(json.get<bool>() ? data::type::bool_true : data::type::bool_false);
    case nlohmann::json::value_t::null:
        return data(data::type::bool_false);
    default:
        return data(json.dump());
    }
}

void Kainjow(benchmark::State& state, bool inlinePartial)
{
    data root = ToKainjow(nlohmann::json::parse(Feed().Json));
    std::string tagText = ReadBenchFile(kDir + "tag.mustache");
    while (!tagText.empty() && (tagText.back() == '\n' || tagText.back() == '\r'))
        tagText.pop_back();
    std::string text = ReadBenchFile(kDir + "news.mustache");
    if (inlinePartial)
        text.replace(text.find("{{> tag}}"), 9, tagText);
    else
        root.set("tag", data(kainjow::mustache::partial([tagText] { return tagText; })));
    kainjow::mustache::mustache tmpl{text};
    std::string page;
    for (auto _ : state) {
        page = tmpl.render(root);
        benchmark::DoNotOptimize(page.data());
    }
    if (!tmpl.is_valid())
        state.SkipWithError(tmpl.error_message().c_str());
    Report(state, inlinePartial ? "kainjow_inlined" : "kainjow", page.size(), page);
}
BENCHMARK_CAPTURE(Kainjow, partial, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Kainjow, inlined, true)->Unit(benchmark::kMillisecond);
#endif

#ifdef QB_HAVE_MSTCH
mstch::node ToMstch(const nlohmann::json& json)
{
    switch (json.type()) {
    case nlohmann::json::value_t::object: {
        mstch::map object;
        for (auto& [key, value] : json.items())
            object.emplace(key, ToMstch(value));
        return object;
    }
    case nlohmann::json::value_t::array: {
        mstch::array list;
        for (const auto& item : json)
            list.push_back(ToMstch(item));
        return list;
    }
    case nlohmann::json::value_t::string:
        return json.get<std::string>();
    case nlohmann::json::value_t::boolean:
        return json.get<bool>();
    case nlohmann::json::value_t::null:
        return nullptr;
    default:
        return json.dump();
    }
}

// mstch parses the template as part of each render; it keeps no parsed form.
void Mstch(benchmark::State& state)
{
    mstch::node root = ToMstch(nlohmann::json::parse(Feed().Json));
    std::string tagText = ReadBenchFile(kDir + "tag.mustache");
    std::string text = ReadBenchFile(kDir + "news.mustache");
    std::map<std::string, std::string> partials{{"tag", tagText}};
    std::string page;
    for (auto _ : state) {
        page = mstch::render(text, root, partials);
        benchmark::DoNotOptimize(page.data());
    }
    Report(state, "mstch", page.size(), page);
}
BENCHMARK(Mstch)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_Quillboard_ReportDocument)->Unit(benchmark::kMillisecond);

} // namespace
