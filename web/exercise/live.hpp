// What a learner's member, as the rewrite makes it, needs beside the header: DLL_LIVE, defined
// by the runner (web/exercise/runner.cpp), which checks every node the member follows, deletes
// or writes through. Its own header, so that both the runner and the learner's translation unit
// take it from the precompiled header.
#ifndef DLL_EXERCISE_LIVE_HPP
#define DLL_EXERCISE_LIVE_HPP

#include <cstddef>
#include <cstdlib>
#include <string>

namespace dll {
class Node;
} // namespace dll
namespace runner {
[[noreturn]] void stopAt(const char* kind, int line, const std::string& text);
dll::Node* checkedLive(dll::Node* node, const char* file, int line) noexcept;

inline dll::Node* live(dll::Node* node, const char* file, int line) noexcept {
    return checkedLive(node, file, line);
}
inline const dll::Node* live(const dll::Node* node, const char* file, int line) noexcept {
    return checkedLive(const_cast<dll::Node*>(node), file, line); // NOLINT(*-const-cast)
}
[[noreturn]] inline dll::Node* live(std::nullptr_t /*none*/, const char* file, int line) noexcept {
    checkedLive(nullptr, file, line);
    std::_Exit(1);
}
} // namespace runner

// Around every node a learner's member follows, deletes or writes through: it must be alive.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define DLL_LIVE(node) ::runner::live(node, __FILE__, __LINE__)
// NOLINTEND(cppcoreguidelines-macro-usage)

#endif
