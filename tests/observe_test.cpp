// The observation points, built in (DLL_OBSERVE): for every member, the writes they tell, replayed
// over a model of the nodes and both lists' fields as they stood before, give exactly the lists
// it leaves; each told old value is the one the model holds; every node made is told, every node
// freed is told with both links already cleared; and each event names a line of the headers that
// holds the point that told it.
//
// Built with DLL_OBSERVE (tests/CMakeLists.txt).
#include "DoubleEndedLinkedList.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
bool refuseWorkingMemory = false; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
} // namespace

// The sort asks for its working memory with the nothrow new[]: refused, as the free-store tests
// refuse it, it sorts in place.
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    if (refuseWorkingMemory)
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

using dll::observe::What;

struct Told {
    What what;
    const void* where;
    std::intptr_t before;
    std::intptr_t after;
    std::string file;
    int line;
};

std::vector<Told>* told = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void hear(What what, const void* where, std::intptr_t before, std::intptr_t after, const char* file,
          int line) noexcept {
    told->push_back({ what, where, before, after, file, line });
}

// Installs the hook while it lives.
class Listening {
public:
    explicit Listening(std::vector<Told>& into) {
        told = &into;
        dll::observe::hook = &hear;
    }
    ~Listening() {
        dll::observe::hook = nullptr;
        told = nullptr;
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
    Listening(Listening&&) = delete;
    Listening& operator=(Listening&&) = delete;
};

std::intptr_t integer(const void* address) {
    return reinterpret_cast<std::intptr_t>(address); // NOLINT(*-reinterpret-cast)
}

// What the model holds of one node, and of a list's own fields.
struct NodeState {
    std::intptr_t data;
    std::intptr_t next;
    std::intptr_t prev;
};

// The nodes and the fields of two lists, as read from them or as a replay leaves them. A field
// is keyed by its address.
struct Model {
    std::map<std::intptr_t, NodeState> nodes;
    std::map<std::intptr_t, std::intptr_t> fields; // the lists' length, first and last

    static Model of(const DLL& a, const DLL& b) {
        Model model;
        for (const DLL* list : { &a, &b }) {
            const dll::observe::ListFields at = list->observedFields();
            model.fields[integer(at.length)] = list->getLength();
            model.fields[integer(at.first)] = integer(list->getFirst());
            model.fields[integer(at.last)] = integer(list->getLast());
            for (const Node* node = list->getFirst(); node != nullptr; node = node->nextNode)
                model.nodes[integer(node)] = { node->data, integer(node->nextNode),
                                               integer(node->prevNode) };
        }
        return model;
    }

    // The field a write landed in, or null for a member's own working state (a chain's ends, a
    // sort's chains, a list of its own on the stack).
    std::intptr_t* field(std::intptr_t where) {
        if (const auto found = fields.find(where); found != fields.end())
            return &found->second;
        const auto in = [&](std::size_t offset) -> NodeState* {
            const auto found = nodes.find(where - static_cast<std::intptr_t>(offset));
            return found != nodes.end() ? &found->second : nullptr;
        };
        if (NodeState* node = in(offsetof(Node, data)))
            return &node->data;
        if (NodeState* node = in(offsetof(Node, nextNode)))
            return &node->next;
        if (NodeState* node = in(offsetof(Node, prevNode)))
            return &node->prev;
        return nullptr;
    }

    friend bool operator==(const Model& x, const Model& y) {
        const auto same = [](const NodeState& p, const NodeState& q) {
            return p.data == q.data && p.next == q.next && p.prev == q.prev;
        };
        return x.fields == y.fields && x.nodes.size() == y.nodes.size() &&
               std::equal(x.nodes.begin(), x.nodes.end(), y.nodes.begin(),
                          [&](const auto& p, const auto& q) {
                              return p.first == q.first && same(p.second, q.second);
                          });
    }
};

// Each header's lines, read once.
const std::vector<std::string>& linesOf(const std::string& file) {
    static std::map<std::string, std::vector<std::string>> read;
    auto [at, added] = read.try_emplace(file);
    if (added) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            at->second.push_back(line);
    }
    return at->second;
}

const char* pointOf(What what) {
    switch (what) {
    case What::made:
        return "DLL_MADE";
    case What::freed:
        return "DLL_FREE";
    case What::reached:
        return "DLL_REACH";
    default:
        return "DLL_";
    }
}

// Replays the events over `model`, reporting the first that disagrees with it.
void replay(Model& model, const std::vector<Told>& events) {
    for (const Told& event : events) {
        const std::vector<std::string>& lines = linesOf(event.file);
        ASSERT_TRUE(event.line >= 1 && static_cast<std::size_t>(event.line) <= lines.size())
            << event.file << ":" << event.line;
        ASSERT_NE(lines[static_cast<std::size_t>(event.line) - 1].find(pointOf(event.what)),
                  std::string::npos)
            << event.file << ":" << event.line << " does not hold " << pointOf(event.what);
        const std::intptr_t where = integer(event.where);
        switch (event.what) {
        case What::made:
            ASSERT_EQ(model.nodes.count(where), 0U);
            model.nodes[where] = { event.after, 0, 0 };
            break;
        case What::freed: {
            const auto node = model.nodes.find(where);
            ASSERT_NE(node, model.nodes.end()) << "freed a node it did not hold";
            EXPECT_EQ(node->second.next, 0) << "freed with a next link";
            EXPECT_EQ(node->second.prev, 0) << "freed with a prev link";
            model.nodes.erase(node);
            break;
        }
        case What::reached:
            ASSERT_EQ(model.nodes.count(where), 1U) << "reached a node it did not hold";
            break;
        default:
            if (std::intptr_t* field = model.field(where)) {
                ASSERT_EQ(*field, event.before) << event.file << ":" << event.line;
                *field = event.after;
            }
        }
    }
}

struct Case {
    const char* name;
    std::function<void(DLL& a, DLL& b)> run;
};

const std::vector<int> few { 4, -2, 9, 0, 9, 9, 3 };

std::vector<int> many(int count) {
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        values.push_back((i * 7919) % 1000 - 500);
    return values;
}

class EveryWriteIsTold : public testing::TestWithParam<Case> {};

TEST_P(EveryWriteIsTold, AndTheToldWritesReplayToTheListsItLeaves) {
    DLL a(few.begin(), few.end());
    const std::vector<int> others = many(150);
    DLL b(others.begin(), others.end());
    Model model = Model::of(a, b);
    std::vector<Told> events;
    {
        const Listening listening { events };
        GetParam().run(a, b);
    }
    replay(model, events);
    EXPECT_TRUE(model == Model::of(a, b));
}

// Every member that writes, and the walks.
std::vector<Case> cases() {
    return {
        { "insert", [](DLL& a, DLL&) { a.insert(5); } },
        { "push_front", [](DLL& a, DLL&) { a.push_front(5); } },
        { "insertMiddle", [](DLL& a, DLL&) { a.insert(std::next(a.cbegin(), 3), 5); } },
        { "insertCount", [](DLL& a, DLL&) { a.insert(std::next(a.cbegin(), 2), 4, 8); } },
        { "insertList",
          [](DLL& a, DLL&) {
              a.insert(a.cbegin(), { 1, 2, 3 });
          } },
        { "insertSinglePass",
          [](DLL& a, DLL&) {
              std::istringstream in { "1 2 3" };
              a.insert(a.cend(), std::istream_iterator<int>(in), std::istream_iterator<int>());
          } },
        { "eraseOne", [](DLL& a, DLL&) { a.erase(std::next(a.cbegin(), 2)); } },
        { "eraseRange", [](DLL& a, DLL&) { a.erase(std::next(a.cbegin()), std::prev(a.cend())); } },
        { "popFront", [](DLL& a, DLL&) { a.pop_front(); } },
        { "popBack", [](DLL& a, DLL&) { a.pop_back(); } },
        { "clear", [](DLL& a, DLL&) { a.clear(); } },
        { "resizeUp", [](DLL& a, DLL&) { a.resize(10, 1); } },
        { "resizeDownNearFront", [](DLL&, DLL& b) { b.resize(20); } },
        { "resizeDownNearBack", [](DLL&, DLL& b) { b.resize(140); } },
        { "assignMore", [](DLL& a, DLL&) { a.assign(12, 6); } },
        { "assignFewer",
          [](DLL& a, DLL&) {
              a.assign({ 1, 2 });
          } },
        { "assignSinglePass",
          [](DLL& a, DLL&) {
              std::istringstream in { "7 8" };
              a.assign(std::istream_iterator<int>(in), std::istream_iterator<int>());
          } },
        { "copyAssign", [](DLL& a, const DLL& b) { a = b; } },
        { "moveAssign", [](DLL& a, DLL& b) { a = std::move(b); } },
        { "swap", [](DLL& a, DLL& b) { a.swap(b); } },
        { "deletePosition", [](DLL& a, DLL&) { a.deletePosition(4); } },
        { "deletePositionLast", [](DLL& a, DLL&) { a.deletePosition(6); } },
        { "deletePositionInvalid",
          [](DLL& a, DLL&) {
              testing::internal::CaptureStdout();
              a.deletePosition(9);
              static_cast<void>(testing::internal::GetCapturedStdout());
          } },
        { "deleteValue", [](DLL& a, DLL&) { a.deleteValue(9); } },
        { "reverse", [](DLL&, DLL& b) { b.reverse(); } },
        { "sortShort", [](DLL& a, DLL&) { a.sort(); } },
        { "sortByRadix", [](DLL&, DLL& b) { b.sort(); } },
        { "sortDescendingByRadix", [](DLL&, DLL& b) { b.sort(std::greater<>()); } },
        { "sortByComparison",
          [](DLL&, DLL& b) { b.sort([](int x, int y) { return x % 7 < y % 7; }); } },
        { "merge",
          [](DLL& a, DLL& b) {
              a.sort();
              b.sort();
              a.merge(b);
          } },
        { "spliceWhole", [](DLL& a, DLL& b) { a.splice(std::next(a.cbegin(), 2), b); } },
        { "spliceOne", [](DLL& a, DLL& b) { a.splice(a.cbegin(), b, std::next(b.cbegin(), 5)); } },
        { "spliceRange",
          [](DLL& a, DLL& b) {
              a.splice(a.cend(), b, std::next(b.cbegin(), 5), std::prev(b.cend()));
          } },
        { "spliceWithin",
          [](DLL& a, DLL&) { a.splice(a.cbegin(), a, std::next(a.cbegin(), 3), a.cend()); } },
        { "remove", [](DLL& a, DLL&) { a.remove(9); } },
        { "removeIf", [](DLL&, DLL& b) { b.remove_if([](int v) { return v < 0; }); } },
        { "unique", [](DLL& a, DLL&) { a.unique(); } },
        { "uniqueBy",
          [](DLL&, DLL& b) { b.unique([](int x, int y) { return x / 100 == y / 100; }); } },
        { "walkBack",
          [](DLL& a, DLL&) {
              for (auto it = a.crbegin(); it != a.crend(); ++it)
                  static_cast<void>(*it);
              for (auto it = a.cend(); it != a.cbegin();)
                  --it;
          } },
    };
}
INSTANTIATE_TEST_SUITE_P(Members, EveryWriteIsTold, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& each) { return each.param.name; });

// The model must catch what it is there to catch: a write left untold, or told with another old
// value, and a freed node's links left set.
TEST(TheReplay, FailsOnAWriteLeftUntoldOrToldWrong) {
    DLL a(few.begin(), few.end());
    DLL b;
    const Model before = Model::of(a, b);
    std::vector<Told> events;
    {
        const Listening listening { events };
        a.deletePosition(3);
    }
    const auto fails = [&](const std::vector<Told>& changed) {
        Model model = before;
        testing::TestPartResultArray failures;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            replay(model, changed);
        }
        return failures.size() > 0 || !(model == Model::of(a, b));
    };
    EXPECT_FALSE(fails(events));
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].what != What::wroteLink && events[i].what != What::wroteValue)
            continue;
        std::vector<Told> dropped = events;
        dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(i));
        std::vector<Told> wrong = events;
        wrong[i].before += 8;
        EXPECT_TRUE(fails(dropped) || events[i].before == events[i].after) << "dropped write " << i;
        EXPECT_TRUE(fails(wrong)) << "wrong old value " << i;
    }
}

// The values of the nodes each walk reaches, in order, as the member runs on { 0, 10, ..., 60 }.
struct Walk {
    const char* name;
    std::function<void(DLL& list)> run;
    std::vector<int> reached;
};

// The values, as they stood before, of the nodes of `lists` that `run` reaches, in order.
std::vector<int> walkedBy(std::initializer_list<const DLL*> lists,
                          const std::function<void()>& run) {
    std::map<const void*, int> values;
    for (const DLL* list : lists) {
        for (const Node* node = list->getFirst(); node != nullptr; node = node->nextNode)
            values[node] = node->data;
    }
    std::vector<Told> events;
    {
        const Listening listening { events };
        run();
    }
    std::vector<int> walked;
    for (const Told& event : events) {
        if (event.what == What::reached)
            walked.push_back(values.at(event.where));
    }
    return walked;
}

class TheWalk : public testing::TestWithParam<Walk> {};

TEST_P(TheWalk, ReachesTheNodesTheCodeReachesInOrder) {
    DLL list { 0, 10, 20, 30, 40, 50, 60 };
    EXPECT_EQ(walkedBy({ &list }, [&] { GetParam().run(list); }), GetParam().reached);
}

const std::vector<int> all { 0, 10, 20, 30, 40, 50, 60 };
std::vector<Walk> walks() {
    return {
        { "deletePosition", [](DLL& list) { list.deletePosition(4); }, { 0, 10, 20, 30, 40 } },
        { "deletePositionOfTheLast", [](DLL& list) { list.deletePosition(6); }, {} },
        { "deleteValue", [](DLL& list) { list.deleteValue(30); }, { 0, 10, 20, 30 } },
        { "next",
          [](DLL& list) { static_cast<void>(std::next(list.cbegin(), 3)); },
          { 10, 20, 30 } },
        { "prev", [](DLL& list) { static_cast<void>(std::prev(list.cend(), 2)); }, { 60, 50 } },
        { "reverseIterator",
          [](DLL& list) { static_cast<void>(std::next(list.crbegin(), 2)); },
          { 60, 50 } },
        { "backFromReverseEnd",
          [](DLL& list) { static_cast<void>(std::prev(list.crend())); },
          { 10 } },
        { "resizeFromTheFront", [](DLL& list) { list.resize(2); }, { 10, 20 } },
        { "resizeFromTheBack", [](DLL& list) { list.resize(5); }, { 60, 50 } },
        { "remove", [](DLL& list) { list.remove(30); }, all },
        { "unique", [](DLL& list) { list.unique(); }, all },
        { "removeIf", [](DLL& list) { list.remove_if([](int v) { return v > 25; }); }, all },
        { "reverse", [](DLL& list) { list.reverse(); }, all },
        { "sort", [](DLL& list) { list.sort(); }, all },
        { "merge",
          [](DLL& list) {
              DLL other { 25 };
              list.merge(other);
          },
          { 0, 10, 20, 30, 40 } },
    };
}
INSTANTIATE_TEST_SUITE_P(Members, TheWalk, testing::ValuesIn(walks()),
                         [](const testing::TestParamInfo<Walk>& each) { return each.param.name; });

// merge walks ours and, for each run of other's that goes before one of ours, along the run.
TEST(TheWalk, OfMergeGoesAlongOursAndAlongEachRunOfTheOther) {
    DLL ours { 0, 10, 20, 30, 40 };
    DLL other { 25, 26, 27, 45 };
    EXPECT_EQ(walkedBy({ &ours, &other }, [&] { ours.merge(other); }),
              (std::vector<int> { 0, 10, 20, 30, 26, 27, 40 }));
}

// Without working memory the sort merges runs of 1, 2, 4, ... nodes in place. Each pass walks
// the list once to find its runs, and each comparison then steps one node on (a step past the
// back, onto null, is not told: at most one a pass). A tool that takes over operator new[], such
// as valgrind, leaves nothing to refuse.
TEST(TheWalk, OfTheSortInPlaceStepsOnceANodeEachPassAndOnceAComparison) {
    refuseWorkingMemory = true;
    int* probe = new (std::nothrow) int[1];
    refuseWorkingMemory = false;
    if (probe != nullptr) {
        delete[] probe;
        GTEST_SKIP() << "operator new[] is taken over here";
    }
    const std::vector<int> values = many(150); // past smallSort, so the sort asks for memory
    DLL list(values.begin(), values.end());
    DLL other;
    Model model = Model::of(list, other);
    std::vector<Told> events;
    int comparisons = 0;
    {
        const Listening listening { events };
        refuseWorkingMemory = true;
        list.sort([&comparisons](int x, int y) {
            ++comparisons;
            return x < y;
        });
        refuseWorkingMemory = false;
    }
    replay(model, events);
    EXPECT_TRUE(model == Model::of(list, other));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    const auto steps = std::count_if(events.begin(), events.end(),
                                     [](const Told& event) { return event.what == What::reached; });
    const int passes = 8; // runs of 1 to 128 nodes, below 150
    EXPECT_LE(steps, passes * 150 + comparisons);
    EXPECT_GE(steps, passes * 150 + comparisons - passes);
}

// A write that leaves a field as it was is invisible to a replay: the chain's writes of a new
// node's links (its next is null already) are checked for here.
TEST(TheChain, WritesBothLinksOfEachNewNodeAsItJoins) {
    DLL list { 1, 2 };
    std::vector<Told> events;
    {
        const Listening listening { events };
        list.insert(std::next(list.cbegin()), 3, 8);
    }
    int made = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].what != What::made)
            continue;
        ++made;
        ASSERT_LT(i + 2, events.size());
        const auto node = integer(events[i].where);
        EXPECT_EQ(integer(events[i + 1].where),
                  node + static_cast<std::intptr_t>(offsetof(Node, prevNode)));
        EXPECT_EQ(integer(events[i + 2].where),
                  node + static_cast<std::intptr_t>(offsetof(Node, nextNode)));
    }
    EXPECT_EQ(made, 3);
}

TEST(NoHook, MeansNothingIsTold) {
    std::vector<Told> events;
    told = &events;
    DLL a { 1, 2, 3 };
    a.reverse();
    a.deletePosition(1);
    told = nullptr;
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(a, (DLL { 3, 1 }));
}

} // namespace
