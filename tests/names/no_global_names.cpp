// With DLL_NO_GLOBAL_NAMES, a file may have a Node and a DLL of its own and use dll::DLL.
#define DLL_NO_GLOBAL_NAMES
#include "DoubleEndedLinkedList.hpp"

#include <cstdlib>
#include <sstream>
#include <string>

struct Node {
    const char* label = "ours";
};
class DLL {
public:
    int value { 42 };
};

int main() { // NOLINT(bugprone-exception-escape): a failure ends the test
    const dll::DLL list { 1, 2 };
    std::ostringstream line;
    list.display(line);
    const Node node;
    const bool ok = line.str() == "1->2->\n" && DLL {}.value == 42 &&
                    std::string(node.label) == "ours" && list.getFirst()->data == 1;
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
