// What DLL_HARDENED costs: built twice, with and without it, from this one file. Runs one case
// on a list of N values for a number of rounds and prints the best round's time per element;
// under callgrind (--collect-atstart=no) only the rounds are counted.
//
//     hardening_cost CASE N ROUNDS
//
// CASE: forward, backward, ends, insert_erase, splice, sort.
#include "DoubleEndedLinkedList.hpp"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <random>
#include <string>

namespace {

volatile long long sink = 0; // keeps every result alive

std::mt19937 random { 12345 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run

DLL listOf(int n) {
    DLL list;
    for (int i = 0; i < n; ++i)
        list.push_back(static_cast<int>(random()));
    return list;
}

struct Lists {
    DLL list;
    DLL other;
    DLL::const_iterator middle;
};

// One round of a case: `prepare` runs outside the measurement, `run` inside it.
struct Case {
    const char* name;
    void (*prepare)(Lists& lists);
    void (*run)(Lists& lists);
};

void nothing(Lists& /*lists*/) {}

void holdMiddle(Lists& lists) {
    lists.middle = std::next(lists.list.cbegin(), static_cast<long>(lists.list.size() / 2));
}

const std::array<Case, 6> cases { {
    { "forward", nothing,
      [](Lists& lists) {
          long long sum = 0;
          for (int value : lists.list)
              sum += value;
          sink = sum;
      } },
    { "backward", nothing,
      [](Lists& lists) {
          long long sum = 0;
          for (auto it = lists.list.rbegin(); it != lists.list.rend(); ++it)
              sum += *it;
          sink = sum;
      } },
    { "ends", nothing, // every node goes through front, back, push_back and pop_front
      [](Lists& lists) {
          DLL& list = lists.list;
          for (std::size_t i = 0, n = list.size(); i < n; ++i) {
              list.push_back(list.front() ^ list.back());
              list.pop_front();
          }
      } },
    { "insert_erase", holdMiddle, // as many as the list is long, at a held iterator
      [](Lists& lists) {
          for (std::size_t i = 0, n = lists.list.size(); i < n; ++i)
              lists.list.erase(lists.list.insert(lists.middle, static_cast<int>(i)));
      } },
    { "splice", holdMiddle, // the back half over to the other list and back, both as ranges
      [](Lists& lists) {
          DLL& list = lists.list;
          DLL& other = lists.other;
          other.splice(other.cend(), list, lists.middle, list.cend());
          list.splice(list.cend(), other, other.cbegin(), other.cend());
      } },
    { "sort",
      [](Lists& lists) {
          for (int& value : lists.list)
              value = static_cast<int>(random());
      },
      [](Lists& lists) { lists.list.sort(); } },
} };

} // namespace

int main(int argc, char** argv) { // NOLINT(bugprone-exception-escape): a failure ends it
    const Case* found = nullptr;
    for (const Case& each : cases)
        if (argc == 4 && argv[1] == std::string(each.name))
            found = &each;
    if (found == nullptr) {
        std::cerr << "usage: hardening_cost forward|backward|ends|insert_erase|splice|sort N "
                     "ROUNDS\n";
        return 2;
    }
    const auto n = static_cast<int>(std::strtol(argv[2], nullptr, 10));
    const auto rounds = static_cast<int>(std::strtol(argv[3], nullptr, 10));
    Lists lists { listOf(n), {}, {} };
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        found->prepare(lists);
        const auto start = std::chrono::steady_clock::now();
        CALLGRIND_TOGGLE_COLLECT;
        found->run(lists);
        CALLGRIND_TOGGLE_COLLECT;
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / n);
    }
    std::cout << best << '\n';
    return 0;
}
