// libFuzzer target: the input is read as a sequence of list operations, each checked against
// the model and the invariants.
#include "list_model.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader in { data, size };
    Replay replay;
    while (!in.empty()) {
        const std::string fault =
            replay.step(nextOperation(in, replay.reference(), replay.otherLength()));
        if (!fault.empty()) {
            std::fprintf(stderr, "%s\n", fault.c_str());
            std::abort();
        }
    }
    return 0;
}
