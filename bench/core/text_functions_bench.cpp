// The per-call cost of the functions the style and template engines call
// most: keyword to enumeration, the strict number reader (against strtod on
// the same text), the number pattern (against snprintf) and the date reader.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "core/date_by_mask.h"
#include "core/enum_by_name.h"
#include "core/format_date_time.h"
#include "core/format_float.h"
#include "core/number_functions.h"

namespace {

// kDisplayNames is built by applying QB_ENUM_NAME to each entry of this list, so the table keeps
// this order.
#define BENCH_DISPLAY(X)                                                                                   \
    X(dsInline) X(dsBlock) X(dsListItem) X(dsInlineBlock) X(dsTable) X(dsInlineTable) X(dsTableRowGroup)  \
    X(dsTableHeaderGroup) X(dsTableFooterGroup) X(dsTableRow) X(dsTableColumnGroup) X(dsTableColumn)      \
    X(dsTableCell) X(dsTableCaption) X(dsFlex) X(dsInlineFlex) X(dsGrid) X(dsInlineGrid) X(dsContents)     \
    X(dsNone)
constexpr std::string_view kDisplayNames[] = {BENCH_DISPLAY(QB_ENUM_NAME)};

// Cycled one keyword per iteration, so each timed iteration is a single EnumByName call.
const std::array<std::u16string_view, 6> kKeywords = {
    u"block", u"inline-block", u"table-cell", u"none", u"flex", u"no-such-value"};

void EnumByNameLookup(benchmark::State& state)
{
    size_t i = 0;
    int32_t value = 0;
    for (auto _ : state) {
        // Both the flag and value go through DoNotOptimize, so neither result of the lookup can be
        // dropped.
        bool found = qb::EnumByName("ds", kKeywords[i++ % kKeywords.size()], kDisplayNames, value);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(EnumByNameLookup);

// The wide list's second entry has a comma where the narrow list, read by strtod, has a point.
const std::array<std::u16string_view, 4> kNumbers = {u"12.5", u"-0,25", u"1234567", u"3.14159265"};
const std::array<const char*, 4> kNarrowNumbers = {"12.5", "-0.25", "1234567", "3.14159265"};

void StrToFloatStrictRead(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(qb::StrToFloatStrict(kNumbers[i++ % kNumbers.size()]));
}
BENCHMARK(StrToFloatStrictRead);

void StrtodRead(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtod(kNarrowNumbers[i++ % kNarrowNumbers.size()], nullptr));
}
BENCHMARK(StrtodRead);

// Values are cycled one per iteration, as in the readers above.
const std::array<double, 4> kValues = {1234567.891, -0.5, 42, 0.125};

void FormatFloatPattern(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        // Each iteration is a full call: the pattern is passed again and a new u16string is
        // returned.
        std::u16string s = qb::FormatFloat(u"#,##0.00", kValues[i++ % kValues.size()]);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(FormatFloatPattern);

void SnprintfFixed(benchmark::State& state)
{
    size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        int n = std::snprintf(buffer, sizeof buffer, "%'.2f", kValues[i++ % kValues.size()]);
        // The narrow output is widened unit by unit into a u16string, so both format benchmarks
        // end with the same type and pay for that string.
        std::u16string s(buffer, buffer + n);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(SnprintfFixed);

void DateByMaskAndFormat(benchmark::State& state)
{
    for (auto _ : state) {
        // Reading the date and formatting it are timed together, on the same input in every
        // iteration.
        std::u16string s = qb::FormatDateTime(u"dd.mm.yy hh:nn:ss", qb::DateByMask(u"2018-05-29T13:45:10Z"));
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(DateByMaskAndFormat);

} // namespace
