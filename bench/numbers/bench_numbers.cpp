#include "solver/numbers.h"

#include "app/runtime_error.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

// Reading the three coefficients as typed, solving, and writing the roots' texts for a
// line whose width is measured (here in code units; the window measures in its font).
void calculation(benchmark::State &state, std::u16string_view a, std::u16string_view b,
                 std::u16string_view c)
{
    const solver::Room room{20,
                            [](std::u16string_view text) { return static_cast<int>(text.size()); }};
    for (auto _ : state) {
        const solver::Answer answer = solver::solve(
            solver::readNumber(a, u','), solver::readNumber(b, u','), solver::readNumber(c, u','));
        if (answer.kind == solver::Answer::Kind::TwoRoots) {
            std::u16string first = solver::numberText(u"X1 = ", answer.x1, u',', room);
            std::u16string second = solver::numberText(u"X2 = ", answer.x2, u',', room);
            benchmark::DoNotOptimize(first);
            benchmark::DoNotOptimize(second);
        }
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK_CAPTURE(calculation, two_whole_roots, u"1", u"-3", u"2");
BENCHMARK_CAPTURE(calculation, a_root_with_decimals, u"3", u"-10", u"3");
BENCHMARK_CAPTURE(calculation, no_roots, u"1", u"0", u"1");
BENCHMARK_CAPTURE(calculation, a_tie, u"1", u"97,01", u"12,110625");
BENCHMARK_CAPTURE(calculation, tiny_coefficients, u"1e-170", u"3e-170", u"2e-170");
BENCHMARK_CAPTURE(calculation, a_root_too_wide, u"1", u"0", u"-2e40");

// Reading a 100,000-character text.
void longRead(benchmark::State &state, std::u16string text)
{
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(solver::readNumber(text));
        } catch (const app::RuntimeError &error) {
            // For a text that fails to read, the time includes the throw and the catch.
            benchmark::DoNotOptimize(error.number());
        }
    }
    // Items are characters, so the reported rate is characters per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK_CAPTURE(longRead, digits_overflow, std::u16string(100'000, u'7'))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(longRead, fraction_digits, u"0," + std::u16string(99'998, u'3'))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(longRead, letters, std::u16string(100'000, u'a'))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(longRead, blanks_then_digit, std::u16string(99'999, u' ') + u"8")
    ->Unit(benchmark::kMicrosecond);

} // namespace
