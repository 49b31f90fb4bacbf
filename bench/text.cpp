// links: dw_win32
// The code page's conversions at the sizes the clipboard sees: a copied
// colour (a dozen bytes) and a megabyte pasted from another program, in
// ANSI to UTF-8, and UTF-8 (with characters the page lacks) to ANSI.
#include "win32/internal/cp1252.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Every byte of the page but zero, over and over, to n bytes.
std::string ansi_text(size_t n) {
    std::string out;
    out.reserve(n);
    while (out.size() < n)
        out += static_cast<char>(1 + out.size() % 255);
    return out;
}

void AnsiToUtf8(benchmark::State& state) {
    const std::string ansi = ansi_text(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(dw::cp1252::to_utf8(ansi));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ansi.size()));
}
BENCHMARK(AnsiToUtf8)->Arg(16)->Arg(1 << 20);

void Utf8ToAnsi(benchmark::State& state) {
    std::string utf8 = dw::cp1252::to_utf8(ansi_text(static_cast<size_t>(state.range(0))));
    utf8 += "\xe4\xb8\xad\xf0\x9f\x98\x80"; // two characters the page lacks
    for (auto _ : state)
        benchmark::DoNotOptimize(dw::cp1252::from_utf8(utf8));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(Utf8ToAnsi)->Arg(16)->Arg(1 << 20);

} // namespace
