// Another project's use of the list: range-for, reverse iteration, display to a stream, the
// container and list operations, and a copy, through the names in namespace dll.
#include <DoubleEndedLinkedList.hpp>

#include <iostream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <vector>

static_assert(DLL_VERSION_MAJOR == 1 && DLL_VERSION_MINOR >= 3, "the header states its version");

// Taken by value: a copy of the caller's list.
static int doubledSum(dll::DLL list) {
    for (int& value : list)
        value *= 2;
    return std::accumulate(list.begin(), list.end(), 0);
}

int main() {
    dll::DLL list { 3, 1, 4, 1, 5 };

    int sum = 0;
    for (int value : list)
        sum += value;
    for (int& value : list)
        value *= 10;
    const std::vector<int> backwards(list.crbegin(), list.crend());
    std::ostringstream line;
    list.display(line);

    list.sort();
    list.unique();
    dll::DLL more { 20, 60 };
    list.merge(more);
    list.insert(std::next(list.begin()), 15);
    std::ostringstream after;
    after << list;
    const dll::DLL copy = list;

    const bool ok = sum == 14 && backwards == std::vector<int> { 50, 10, 40, 10, 30 } &&
                    line.str() == "30->10->40->10->50->\n" &&
                    std::accumulate(list.rbegin(), list.rend(), 0) == 225 &&
                    after.str() == "10->15->20->30->40->50->60->" && more.empty() &&
                    doubledSum(list) == 450 && copy == list;
    std::cout << (ok ? "consumer: the list works from here\n" : "consumer: unexpected results\n");
    return ok ? 0 : 1;
}
