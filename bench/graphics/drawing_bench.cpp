// Baselines of the drawing model, in MB/s of input:
// - PathDataParse: SVG path data of real icons (written by make_svg_paths.py
//   from the Adwaita icon theme) read into recorded paths;
// - SplitString: the text of the big news page cut into runs, beside ICU's
//   line break iterator on the same text when ICU is there.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "news_text.h"

#include "core/ustring.h"
#include "graphics/custom_path.h"
#include "graphics/text_run.h"

#ifdef QB_HAVE_ICU
#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#endif

namespace {

// Holds one entry per non-empty line of the path file. Bytes is the sum of those lines' UTF-8
// lengths, with newlines left out, and it is the input size that MB/s is based on.
struct TPathSet {
    std::vector<qb::UString> Paths;
    int64_t Bytes = 0;
};

const TPathSet& Paths()
{
    // The file is read and split only on the first call, so later runs reuse it and loading is
    // never timed.
    static const TPathSet set = [] {
        TPathSet s;
        std::string text = ReadBenchFile(QB_BENCH_SVG_PATHS);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // A last line with no trailing newline runs to the end of the text.
            if (end == std::string::npos)
                end = text.size();
            // Empty lines are skipped and count no bytes: "M0 0\n\nL1 1" gives two paths and Bytes
            // 8.
            if (end > start) {
                s.Paths.push_back(qb::FromUTF8(std::string_view(text).substr(start, end - start)));
                s.Bytes += int64_t(end - start);
            }
            // When end is text.size(), start becomes size + 1 and the loop stops.
            start = end + 1;
        }
        return s;
    }();
    return set;
}

void PathDataParse(benchmark::State& state)
{
    const TPathSet& set = Paths();
    if (set.Paths.empty()) {
        state.SkipWithError("SVG path set missing");
        return;
    }
    // One path object is reused for every string, and Clear() runs before each Parse.
    qb::THtCustomPath path;
    for (auto _ : state) {
        for (const qb::UString& d : set.Paths) {
            path.Clear();
            path.Parse(d);
        }
        // Reading the last path's records keeps the parsing from being optimised away.
        benchmark::DoNotOptimize(path.Recs().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * set.Bytes);
    state.counters["paths"] = double(set.Paths.size());
}
BENCHMARK(PathDataParse)->Unit(benchmark::kMillisecond);

void SplitString(benchmark::State& state)
{
    const qb::UString& text = NewsText();
    if (text.empty()) {
        state.SkipWithError("news_big.html missing");
        return;
    }
    int64_t runs = 0;
    for (auto _ : state) {
        // The list is built inside the loop, so creating and destroying it is timed in each
        // iteration.
        qb::THtTextRuns list;
        qb::SplitString(text, list);
        runs = list.Count();
        benchmark::DoNotOptimize(runs);
    }
    // Two bytes per UTF-16 code unit. The ICU case below uses the same count, so the two MB/s
    // figures compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
    state.counters["runs"] = double(runs);
}
BENCHMARK(SplitString)->Unit(benchmark::kMillisecond);

#ifdef QB_HAVE_ICU
void IcuLineBreaks(benchmark::State& state)
{
    const qb::UString& text = NewsText();
    if (text.empty()) {
        state.SkipWithError("news_big.html missing");
        return;
    }
    // This is ICU's read-only aliasing constructor, so the iterator reads the text's own buffer
    // without a copy.
    icu::UnicodeString u(false, text.data(), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createLineInstance(icu::Locale::getUS(), status));
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU line breaker unavailable");
        return;
    }
    int64_t count = 0;
    for (auto _ : state) {
        // setText runs again on each pass, so every iteration walks the whole text from the start.
        breaks->setText(u);
        count = 0;
        // The count includes first() at position 0 and the boundary at the end of the text.
        for (int32_t p = breaks->first(); p != icu::BreakIterator::DONE; p = breaks->next())
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
    state.counters["breaks"] = double(count);
}
BENCHMARK(IcuLineBreaks)->Unit(benchmark::kMillisecond);
#endif

} // namespace
