// Another project's use of the list: range-for, reverse iteration and display to a stream.
#include <DoubleEndedLinkedList.hpp>

#include <iostream>
#include <numeric>
#include <sstream>
#include <vector>

int main() {
    DLL list;
    for (int value : { 3, 1, 4, 1, 5 })
        list.insert(value);

    int sum = 0;
    for (int value : list)
        sum += value;
    for (int& value : list)
        value *= 10;
    const std::vector<int> backwards(list.crbegin(), list.crend());
    std::ostringstream line;
    list.display(line);

    const bool ok = sum == 14 && backwards == std::vector<int> { 50, 10, 40, 10, 30 } &&
                    line.str() == "30->10->40->10->50->\n" &&
                    std::accumulate(list.rbegin(), list.rend(), 0) == 140;
    std::cout << (ok ? "consumer: the list works from here\n" : "consumer: unexpected results\n");
    return ok ? 0 : 1;
}
