// Building a long text from many short pieces: the chunked builder against
// std::u16string appends, with and without a reserve.

#include <array>
#include <string>

#include <benchmark/benchmark.h>

#include "core/fast_string.h"

namespace {

// Pieces of the kind a serializer writes: markup, attribute values, text.
const std::array<std::u16string, 8> kPieces = {
    u"<p class=\"", u"desc", u"\">", u"Volunteers meet at the pier on Saturday",
    u"</p>", u"\r\n", u"<hr>", u" ",
};
// The pieces are appended in a cycle, so the text is 200000 / 8 = 25000 copies of the eight
// pieces.
constexpr int kAppends = 200000;

// Code units in the finished text: the sum of the piece lengths over every append. It sets the
// byte throughput, and in one benchmark the exact reserve.
size_t TotalUnits()
{
    size_t n = 0;
    for (int i = 0; i < kAppends; ++i)
        n += kPieces[size_t(i) % kPieces.size()].size();
    return n;
}

void FastStringAppend(benchmark::State& state)
{
    for (auto _ : state) {
        // Each iteration starts a new builder and includes AsString in the timing, so the result
        // is a finished u16string, like the std baselines.
        qb::TFastString s(65535);
        for (int i = 0; i < kAppends; ++i)
            s.Add(kPieces[size_t(i) % kPieces.size()]);
        std::u16string result = s.AsString();
        benchmark::DoNotOptimize(result.data());
    }
    // Each code unit is a two-byte char16_t, hence units times two.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalUnits() * 2));
}
BENCHMARK(FastStringAppend);

void StdStringAppend(benchmark::State& state)
{
    for (auto _ : state) {
        std::u16string s;
        for (int i = 0; i < kAppends; ++i)
            s += kPieces[size_t(i) % kPieces.size()];
        benchmark::DoNotOptimize(s.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalUnits() * 2));
}
BENCHMARK(StdStringAppend);

void StdStringAppendReserved(benchmark::State& state)
{
    size_t total = TotalUnits();
    for (auto _ : state) {
        std::u16string s;
        // Reserving the exact final length means no append reallocates, so this baseline times
        // only the copying.
        s.reserve(total);
        for (int i = 0; i < kAppends; ++i)
            s += kPieces[size_t(i) % kPieces.size()];
        benchmark::DoNotOptimize(s.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total * 2));
}
BENCHMARK(StdStringAppendReserved);

// Single characters, as the escaping writers append them.
void FastStringAddChar(benchmark::State& state)
{
    // 1,600,000 single characters per iteration; i % 26 cycles them through 'a' to 'z'.
    for (auto _ : state) {
        qb::TFastString s(65535);
        for (int i = 0; i < kAppends * 8; ++i)
            s.AddChar(char16_t(u'a' + i % 26));
        std::u16string result = s.AsString();
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kAppends * 8 * 2);
}
BENCHMARK(FastStringAddChar);

void StdStringPushBack(benchmark::State& state)
{
    for (auto _ : state) {
        std::u16string s;
        for (int i = 0; i < kAppends * 8; ++i)
            s.push_back(char16_t(u'a' + i % 26));
        benchmark::DoNotOptimize(s.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kAppends * 8 * 2);
}
BENCHMARK(StdStringPushBack);

} // namespace
