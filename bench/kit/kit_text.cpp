// Throughput of ReplaceStrWithStr, StringToHexString and UnicodeToHex on a 10 MB text.
// The references copy the same bytes once, and four times into a new text (the size of
// UnicodeToHex's output); each figure is bytes of input per second.
#include "kit/KitHex.h"
#include "kit/KitText.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

constexpr size_t kTextBytes = 10 * 1024 * 1024;

// Words, blanks, line ends and now and then a "#", like a long request or form text.
std::string MakeText(bool accented) {
    static const char* const kWords[] = {"lorem",
                                         "ipsum",
                                         "dolor",
                                         "sit",
                                         "amet",
                                         "consectetur",
                                         "adipiscing",
                                         "elit",
                                         "sed",
                                         "do",
                                         "eiusmod",
                                         "tempor",
                                         "Ternvale",
                                         "request",
                                         "HTTPGET",
                                         "caf\xC3\xA9",
                                         "na\xC3\xAFve",
                                         "\xE2\x82\xAC"
                                         "42"};
    const size_t words = accented ? std::size(kWords) : std::size(kWords) - 3;
    std::mt19937 rng(42);
    std::string s;
    s.reserve(kTextBytes + 32);
    while (s.size() < kTextBytes) {
        s += kWords[rng() % words];
        const unsigned r = rng() % 100;
        s += r < 2 ? "#" : r < 8 ? "\n" : " ";
    }
    s.resize(kTextBytes);
    // Never end inside a multi-byte character.
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80)
        s.pop_back();
    if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
    return s;
}

const fw::Text& AsciiText() {
    static const fw::Text text(MakeText(false));
    return text;
}

const fw::Text& AccentedText() {
    static const fw::Text text(MakeText(true));
    return text;
}

void Finish(benchmark::State& state, const fw::Text& input) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input.LenB());
}

void BM_Reference_Copy(benchmark::State& state) {
    const fw::Text& t = AsciiText();
    for (auto _ : state) {
        std::string copy = t.Bytes();
        benchmark::DoNotOptimize(copy.data());
    }
    Finish(state, t);
}

// The runtime's own use: every "#" of a request becomes "$".
void BM_ReplaceStrWithStr_Hash(benchmark::State& state) {
    const fw::Text& t = AsciiText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::ReplaceStrWithStr(t, fw::Text("#"), fw::Text("$")));
    Finish(state, t);
}

// The same bytes written four times into a new text: what producing UnicodeToHex's
// output costs at the least.
void BM_Reference_Copy4x(benchmark::State& state) {
    const fw::Text& t = AsciiText();
    for (auto _ : state) {
        std::string out;
        out.reserve(4 * t.Bytes().size());
        for (int i = 0; i < 4; ++i)
            out += t.Bytes();
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, t);
}

// A letter, matched in both cases, on most words.
void BM_ReplaceStrWithStr_Letter(benchmark::State& state) {
    const fw::Text& t = AsciiText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::ReplaceStrWithStr(t, fw::Text("e"), fw::Text("E")));
    Finish(state, t);
}

// A word by a longer one: the search resumes inside each replacement.
void BM_ReplaceStrWithStr_Word(benchmark::State& state) {
    const fw::Text& t = AsciiText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::ReplaceStrWithStr(t, fw::Text("IPSUM"), fw::Text("ipsum-ipsum")));
    Finish(state, t);
}

// A removal: the search resumes before each removed word.
void BM_ReplaceStrWithStr_Removal(benchmark::State& state) {
    const fw::Text& t = AsciiText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::ReplaceStrWithStr(t, fw::Text("dolor "), fw::Text()));
    Finish(state, t);
}

void BM_ReplaceStrWithStr_Accented(benchmark::State& state) {
    const fw::Text& t = AccentedText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::ReplaceStrWithStr(t, fw::Text("CAF\xC3\x89"), fw::Text("tea")));
    Finish(state, t);
}

void BM_StringToHexString_Raw(benchmark::State& state) {
    const fw::Text raw = fw::Text::FromBytes(AccentedText().Bytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::StringToHexString(raw));
    Finish(state, raw);
}

void BM_StringToHexString_Ascii(benchmark::State& state) {
    const fw::Text& t = AsciiText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::StringToHexString(t));
    Finish(state, t);
}

void BM_StringToHexString_Accented(benchmark::State& state) {
    const fw::Text& t = AccentedText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::StringToHexString(t));
    Finish(state, t);
}

void BM_UnicodeToHex_Ascii(benchmark::State& state) {
    const fw::Text& t = AsciiText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::UnicodeToHex(t));
    Finish(state, t);
}

void BM_UnicodeToHex_Accented(benchmark::State& state) {
    const fw::Text& t = AccentedText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewConst::UnicodeToHex(t));
    Finish(state, t);
}

} // namespace

BENCHMARK(BM_Reference_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_Copy4x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceStrWithStr_Hash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceStrWithStr_Letter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceStrWithStr_Word)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceStrWithStr_Removal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceStrWithStr_Accented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringToHexString_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringToHexString_Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringToHexString_Accented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeToHex_Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeToHex_Accented)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
