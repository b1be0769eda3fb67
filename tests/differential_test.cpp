/*
 * Replays long random sequences of operations and stops at the first step that reports a fault.
 * Random bytes feed nextOperation, which also sees the state of the replay, and a new Replay
 * starts every sequence.
 */
#include "list_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    // An unset or empty variable gives the fallback. strtoull turns text without leading digits
    // into 0, and 0 operations would run nothing.
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// DLL_SEED replays or varies a run; DLL_DIFFERENTIAL_OPERATIONS shortens it for slow tools.
TEST(Differential, MatchesAStdListModelOverRandomOperationSequences) {
    const std::uint64_t seed = fromEnvironment("DLL_SEED", 20261221);
    const std::uint64_t operations = fromEnvironment("DLL_DIFFERENTIAL_OPERATIONS", 1'000'000);
    constexpr std::size_t perSequence = 2000;

    std::mt19937_64 random { seed };
    std::vector<std::uint8_t> bytes(perSequence * 8);
    std::uint64_t done = 0;
    for (int sequence = 0; done < operations; ++sequence) {
        std::generate(bytes.begin(), bytes.end(),
                      [&random] { return static_cast<std::uint8_t>(random()); });
        ByteReader in { bytes.data(), bytes.size() };
        Replay replay;
        // done counts across sequences while i starts again in each, so with 5000 operations the
        // third sequence stops after 1000.
        for (std::size_t i = 0; i < perSequence && done < operations; ++i, ++done) {
            const std::string fault =
                replay.step(nextOperation(in, replay.reference(), replay.otherLength()));
            ASSERT_EQ(fault, "") << "seed " << seed << ", sequence " << sequence << ", operation "
                                 << i << " (rerun with DLL_SEED=" << seed << ")";
        }
    }
}

} // namespace
