/*
 * Times number reading and result building from solver/numbers.h. One group runs the whole path
 * from three texts to two lines; the other reads single long texts, where a thrown RuntimeError
 * counts as a normal outcome.
 */
#include "solver/numbers.h"

#include "app/runtime_error.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

// Reading the three coefficients as typed and building the two result lines.
void calculation(benchmark::State &state, std::u16string_view a, std::u16string_view b,
                 std::u16string_view c)
{
    for (auto _ : state) {
        solver::ResultLines lines = solver::resultLines(
            solver::readNumber(a), solver::readNumber(b), solver::readNumber(c), u',');
        // Keeps the optimizer from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(lines);
    }
}
// The discriminant is 9 - 8 = 1, giving roots 2 and 1; the next case has 100 - 36 = 64, giving 3
// and 1/3, and the last has -4.
BENCHMARK_CAPTURE(calculation, two_whole_roots, u"1", u"-3", u"2");
BENCHMARK_CAPTURE(calculation, a_root_with_decimals, u"3", u"-10", u"3");
BENCHMARK_CAPTURE(calculation, no_roots, u"1", u"0", u"1");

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
