// A program that prints the list with an operator<< of its own, as it did with std::list: its
// printer is chosen, without ambiguity with the list's. (A file of its own, since the printer
// then serves every list printed here.)
#include "DoubleEndedLinkedList.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

std::ostream& operator<<(std::ostream& out, const dll::DLL& list) {
    out << '[';
    for (const int value : list)
        out << ' ' << value;
    return out << " ]";
}

TEST(OwnPrinter, IsChosenOverTheListsOwn) {
    const dll::DLL list { 1, 2 };
    std::ostringstream out;
    out << list << '|';
    std::ostream& asStream = out;
    asStream << list;
    EXPECT_EQ(out.str(), "[ 1 2 ]|[ 1 2 ]");
}
