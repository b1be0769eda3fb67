// The observation points, built in (DLL_OBSERVE): for every member, the writes they tell, replayed
// over a model of the nodes and both lists' fields as they stood before, give exactly the lists
// it leaves; each told old value is the one the model holds; every node made is told, every node
// freed is told with both links already cleared; and each event names a line of the headers that
// holds the point that told it. The frames, and the variables each watches, read from memory at
// each event: the values the code holds then, in scope from their declarations, each caller at
// the line of its call; and a test's two sides as the test compares them.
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

// A frame as an event finds it: its function, the line it stands on, and its variables' values.
struct FrameSeen {
    std::string function;
    int line;
    std::vector<std::pair<std::string, std::intptr_t>> variables; // in declaration order
    [[nodiscard]] const std::intptr_t* value(const std::string& name) const {
        for (const auto& [held, holds] : variables)
            if (held == name)
                return &holds;
        return nullptr;
    }
};

struct Told {
    What what;
    const void* where;
    std::intptr_t before;
    std::intptr_t after;
    std::string file;
    int line;
    // A frame's function, or a test's text, and what it told.
    std::string name;
    bool outcome = false;
    bool compared = false;
    bool cell = false;
    std::vector<FrameSeen> frames; // at a step: outermost first
};

std::vector<Told>* told = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

std::vector<FrameSeen> framesNow() {
    std::vector<FrameSeen> frames;
    for (const dll::observe::Frame* at = dll::observe::Frame::innermost; at != nullptr;
         at = at->caller) {
        FrameSeen seen { at->name, at->at, {} };
        for (const dll::observe::Watch* watch = at->watches; watch != nullptr; watch = watch->older)
            seen.variables.emplace_back(std::string(watch->name, watch->length),
                                        watch->read(watch->address));
        std::reverse(seen.variables.begin(), seen.variables.end());
        frames.push_back(std::move(seen));
    }
    std::reverse(frames.begin(), frames.end());
    return frames;
}

void hearFrame(const dll::observe::Frame& frame, bool begun) noexcept {
    Told heard { begun ? What::called : What::returned,
                 &frame,
                 frame.calledFrom,
                 0,
                 frame.where,
                 frame.declared,
                 frame.name,
                 false,
                 false,
                 false,
                 {} };
    told->push_back(std::move(heard));
}

void hear(const dll::observe::Event& event) noexcept {
    Told heard { event.what, event.where, event.before, event.after, event.file, event.line,
                 {},         false,       false,        false,       {} };
    heard.frames = framesNow();
    if (event.what == What::decided) {
        heard.name = event.decision->test;
        heard.outcome = event.decision->outcome;
        heard.compared = event.decision->compared;
        heard.before = event.decision->left;
        heard.after = event.decision->right;
    }
    heard.cell = event.cells != nullptr;
    told->push_back(std::move(heard));
}

// Installs the hook while it lives.
class Listening {
public:
    explicit Listening(std::vector<Told>& into) {
        told = &into;
        dll::observe::hook = &hear;
        dll::observe::frameHook = &hearFrame;
    }
    ~Listening() {
        dll::observe::hook = nullptr;
        dll::observe::frameHook = nullptr;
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

// The macros an event of each kind may come from.
std::vector<const char*> pointsOf(What what) {
    switch (what) {
    case What::made:
        return { "DLL_MADE" };
    case What::freed:
        return { "DLL_FREE" };
    case What::reached:
        return { "DLL_REACH" };
    case What::called:
    case What::returned:
        return { "DLL_FRAME" };
    case What::decided:
        return { "DLL_DECIDE" };
    case What::sorted:
        return { "DLL_SORTED" };
    default:
        return { "DLL_WRITE", "DLL_SWAP", "DLL_EXCHANGE", "DLL_CELL" };
    }
}

bool holdsOneOf(const std::string& line, const std::vector<const char*>& points) {
    return std::any_of(points.begin(), points.end(),
                       [&](const char* point) { return line.find(point) != std::string::npos; });
}

// Replays the events over `model`, reporting the first that disagrees with it.
void replay(Model& model, const std::vector<Told>& events) {
    for (const Told& event : events) {
        const std::vector<std::string>& lines = linesOf(event.file);
        ASSERT_TRUE(event.line >= 1 && static_cast<std::size_t>(event.line) <= lines.size())
            << event.file << ":" << event.line;
        ASSERT_TRUE(
            holdsOneOf(lines[static_cast<std::size_t>(event.line) - 1], pointsOf(event.what)))
            << event.file << ":" << event.line << " holds no point of its kind";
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
        case What::called:
        case What::returned:
        case What::decided:
        case What::sorted:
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
        if (events[i].what != What::wrote)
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
        // The sweep starts on first, which it reads, and steps onto each node after it.
        { "remove", [](DLL& list) { list.remove(30); }, { 10, 20, 30, 40, 50, 60 } },
        { "unique", [](DLL& list) { list.unique(); }, { 10, 20, 30, 40, 50, 60 } },
        { "removeIf",
          [](DLL& list) { list.remove_if([](int v) { return v > 25; }); },
          { 10, 20, 30, 40, 50, 60 } },
        { "reverse", [](DLL& list) { list.reverse(); }, all },
        // The gather's step at each node is the cell it fills (TheEntries), no walk's.
        { "sort", [](DLL& list) { list.sort(); }, {} },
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

std::vector<Told> toldBy(const std::function<void()>& run) {
    std::vector<Told> events;
    {
        const Listening listening { events };
        run();
    }
    return events;
}

// Every called has its returned, innermost first, however the member returns.
TEST_P(EveryWriteIsTold, InFramesThatNestAndBalance) {
    DLL a(few.begin(), few.end());
    const std::vector<int> others = many(150);
    DLL b(others.begin(), others.end());
    std::vector<std::string> frames;
    for (const Told& event : toldBy([&] { GetParam().run(a, b); })) {
        if (event.what == What::called) {
            frames.push_back(event.name);
        } else if (event.what == What::returned) {
            ASSERT_FALSE(frames.empty()) << event.name << " returned, never called";
            EXPECT_EQ(frames.back(), event.name);
            frames.pop_back();
        }
    }
    EXPECT_TRUE(frames.empty()) << frames.size() << " frames never returned";
}

// At each step the frames hold the values the code holds: node on the node each reach reaches, i
// counting from 0 once its loop has begun, and unlink's own on the nodes it unlinks.
TEST(TheFrames, OfDeletePositionAreItsOwnThenDestroyThenUnlink) {
    DLL list { 0, 10, 20, 30, 40, 50, 60 };
    std::vector<const Node*> nodes;
    for (const Node* node = list.getFirst(); node != nullptr; node = node->nextNode)
        nodes.push_back(node);
    const std::vector<Told> events = toldBy([&] { list.deletePosition(4); });
    std::vector<std::string> deepest;
    std::vector<std::intptr_t> counted; // i, as each reach finds it
    bool unlinkChecked = false;
    for (const Told& event : events) {
        if (event.what == What::called || event.what == What::returned)
            continue;
        std::vector<std::string> calls;
        for (const FrameSeen& frame : event.frames)
            calls.push_back(frame.function);
        if (calls.size() > deepest.size())
            deepest = calls;
        const FrameSeen& inner = event.frames.back();
        if (event.what == What::wrote && inner.function == "unlink") {
            EXPECT_EQ(*inner.value("prev"), integer(nodes[3])) << "prev is node 30";
            EXPECT_EQ(*inner.value("next"), integer(nodes[5])) << "next is node 50";
            EXPECT_EQ(*inner.value("head"), integer(nodes[4]));
            EXPECT_EQ(*event.frames.front().value("node"), integer(nodes[4]));
            unlinkChecked = true;
        } else if (event.what == What::reached) {
            ASSERT_NE(inner.value("node"), nullptr);
            EXPECT_EQ(*inner.value("node"), integer(event.where))
                << "the walk's node holds the node it reaches";
            if (const std::intptr_t* i = inner.value("i"))
                counted.push_back(*i);
        } else if (event.what == What::decided && event.name != "index != length - 1") {
            EXPECT_EQ(inner.value("node"), nullptr) << event.name << ": before node is declared";
        } else if (event.what == What::decided) {
            EXPECT_EQ(*inner.value("node"), integer(nodes[6])) << "node starts on the last";
        }
    }
    EXPECT_EQ(deepest, (std::vector<std::string> { "deletePosition", "destroy", "unlink" }));
    EXPECT_EQ(counted, (std::vector<std::intptr_t> { 0, 1, 2, 3 }));
    EXPECT_TRUE(unlinkChecked);
}

// A variable leaves its frame with its scope: release's next, declared in its loop, is a new
// variable each time round, and reverse's node is gone once its loop ends.
TEST(TheFrames, DropAVariableWhenItLeavesScope) {
    DLL list { 0, 10, 20 };
    for (const Told& event : toldBy([&] { list.reverse(); })) {
        if (event.what != What::wrote)
            continue;
        const bool swapsEnds =
            list.observedFields().first == event.where || list.observedFields().last == event.where;
        EXPECT_EQ(event.frames.back().value("node") == nullptr, swapsEnds);
    }
    std::size_t nexts = 0;
    for (const Told& event : toldBy([&] { list.clear(); })) {
        if (event.what == What::called || event.what == What::returned)
            continue;
        const FrameSeen& inner = event.frames.back();
        if (inner.function != "release")
            continue;
        nexts =
            std::max(nexts, static_cast<std::size_t>(std::count_if(
                                inner.variables.begin(), inner.variables.end(),
                                [](const auto& variable) { return variable.first == "next"; })));
    }
    EXPECT_EQ(nexts, 1U);
}

// A helper's frame says the line it was called from, a line that calls it.
TEST(TheFrames, OfAHelperTellTheLineItIsCalledFrom) {
    DLL list { 0, 10, 20 };
    int helpers = 0;
    for (const Told& event : toldBy([&] { list.deletePosition(1); })) {
        if (event.what != What::called || event.name == "deletePosition")
            continue;
        ++helpers;
        ASSERT_GT(event.before, 0) << event.name;
    }
    EXPECT_EQ(helpers, 3); // destroy, unlink, release
    // The lines, read from the header, call the next frame's function.
    std::vector<Told> frames;
    for (const Told& event : toldBy([&] { list.deletePosition(0); }))
        if (event.what == What::called)
            frames.push_back(event);
    ASSERT_EQ(frames.size(), 4U);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const std::vector<std::string>& lines = linesOf(frames[i - 1].file);
        const std::string& call = lines.at(static_cast<std::size_t>(frames[i].before) - 1);
        EXPECT_NE(call.find(frames[i].name + "("), std::string::npos) << call;
    }
}

// The decisions as told: their outcomes, and the two ints of each comparison.
struct Decided {
    bool outcome;
    bool compared;
    std::intptr_t left;
    std::intptr_t right;
    friend bool operator==(const Decided& x, const Decided& y) {
        return x.outcome == y.outcome && x.compared == y.compared && x.left == y.left &&
               x.right == y.right;
    }
    friend std::ostream& operator<<(std::ostream& out, const Decided& d) {
        return out << (d.outcome ? "yes" : "no") << " " << d.left << " " << d.right;
    }
};
std::vector<Decided> decidedBy(const std::function<void()>& run) {
    std::vector<Decided> decided;
    for (const Told& event : toldBy(run)) {
        if (event.what == What::decided)
            decided.push_back({ event.outcome, event.compared, event.before, event.after });
    }
    return decided;
}

TEST(TheDecisions, OfDeleteValueCompareEachValueThenReachTheEnd) {
    DLL list { 10, 20, 30, 50 };
    const std::vector<Decided> decided = decidedBy([&] { list.deleteValue(70); });
    std::vector<Decided> expected;
    for (int value : { 10, 20, 30, 50 })
        expected.push_back({ true, true, value, 70 });
    expected.push_back({ false, true, 0, 0 }); // node != nullptr at the end: nothing to destroy
    EXPECT_EQ(decided, expected);
}

TEST(TheDecisions, OfDeleteValueEndAtTheValueFound) {
    DLL list { 10, 20, 30 };
    const std::intptr_t found = integer(list.getFirst()->nextNode);
    const std::vector<Decided> decided = decidedBy([&] { list.deleteValue(20); });
    EXPECT_EQ(decided,
              (std::vector<Decided> {
                  { true, true, 10, 20 }, { false, true, 20, 20 }, { true, true, found, 0 } }));
}

TEST(TheDecisions, OfDeletePositionCheckTheBoundsFirst) {
    DLL list { 10, 20, 30 };
    testing::internal::CaptureStdout();
    const std::vector<Decided> decided = decidedBy([&] { list.deletePosition(9); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid Index\n");
    EXPECT_EQ(decided, (std::vector<Decided> { { false, true, 9, 0 }, { true, true, 9, 3 } }));
    testing::internal::CaptureStdout();
    EXPECT_EQ(decidedBy([&] { list.deletePosition(-1); }),
              (std::vector<Decided> { { true, true, -1, 0 } }));
    static_cast<void>(testing::internal::GetCapturedStdout());
    EXPECT_EQ(decidedBy([&] { list.deletePosition(2); }),
              (std::vector<Decided> { { false, true, 2, 0 },
                                      { false, true, 2, 3 },
                                      { false, true, 2, 2 } })); // the last: no walk
}

TEST(TheDecisions, OfMergeAndUniqueByTheListsOwnOrdersCompareTheValuesTheyOrder) {
    DLL ours { 10, 30 };
    DLL other { 20 };
    // !comp(20, 10), then !comp(20, 30): the values comp was asked about, as the two sides.
    EXPECT_EQ(decidedBy([&] { ours.merge(other); }),
              (std::vector<Decided> { { true, true, 20, 10 }, { false, true, 20, 30 } }));
    DLL runs { 1, 1, 2 };
    EXPECT_EQ(decidedBy([&] { runs.unique(); }),
              (std::vector<Decided> { { true, true, 1, 1 }, { false, true, 1, 2 } }));
}

// A caller's own predicate tells nothing, and a test after a told one takes none of its values.
TEST(TheDecisions, ByACallersPredicateHaveAnOutcomeOnly) {
    DLL ours { 10, 30 };
    DLL other { 20 };
    const auto less = [](int x, int y) { return x < y; };
    EXPECT_EQ(decidedBy([&] {
                  ours.merge(other, less);
                  ours.unique();
                  ours.remove_if([](int value) { return value == 20; });
              }),
              (std::vector<Decided> { { true, false, 0, 0 },
                                      { false, false, 0, 0 },
                                      { false, true, 10, 20 },
                                      { false, true, 20, 30 },
                                      { false, false, 0, 0 },
                                      { true, false, 0, 0 },
                                      { false, false, 0, 0 } }));
}

// merge's walkers are its variables in the order they are declared, tail and count only once a
// run of the other list's has begun.
TEST(TheVariables, OfMergeAreOursThenTailAndCount) {
    DLL ours { 0, 10, 40 };
    DLL other { 20, 30, 50 };
    std::vector<std::vector<std::string>> seen;
    for (const Told& event : toldBy([&] { ours.merge(other); })) {
        if (event.what == What::called || event.what == What::returned ||
            event.frames.front().function != "merge")
            continue;
        std::vector<std::string> names;
        for (const auto& variable : event.frames.front().variables)
            names.push_back(variable.first);
        if (seen.empty() || seen.back() != names)
            seen.push_back(names);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>> {
                        { "ours" }, { "ours", "tail", "count" }, { "ours" } }));
}

// A decision reads a comparison's two sides as the comparison has them, and runs the test once.
TEST(TheDecomposer, TakesBothSidesOfAComparisonAndOnlyTheOutcomeOfAnyOtherTest) {
    std::vector<Told> events;
    int calls = 0;
    const auto counted = [&calls](int value) {
        ++calls;
        return value;
    };
    bool results[4] {}; // NOLINT(*-avoid-c-arrays)
    {
        const Listening listening { events };
        const int index = 3;
        const int length = 5;
        results[0] = DLL_DECIDE(counted(index) >= length);
        results[1] = DLL_DECIDE(index < counted(length) - 1);
        results[2] = DLL_DECIDE(!(index == length));
        const Node* none = nullptr;
        // cppcheck-suppress nullPointer
        results[3] = DLL_DECIDE(none == nullptr);
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ((std::vector<bool>(std::begin(results), std::end(results))),
              (std::vector<bool> { false, true, true, true }));
    ASSERT_EQ(events.size(), 4U);
    EXPECT_EQ(events[0].name, "counted(index) >= length");
    EXPECT_EQ(events[1].name, "index < counted(length) - 1");
    EXPECT_EQ((std::vector<Decided> {
                  { events[0].outcome, events[0].compared, events[0].before, events[0].after },
                  { events[1].outcome, events[1].compared, events[1].before, events[1].after },
                  { events[2].outcome, events[2].compared, events[2].before, events[2].after },
                  { events[3].outcome, events[3].compared, events[3].before, events[3].after } }),
              (std::vector<Decided> { { false, true, 3, 5 },
                                      { true, true, 3, 4 },
                                      { true, false, 0, 0 },
                                      { true, true, 0, 0 } }));
}

// sort's entries: each cell told as the gather writes it, then the sort of them once, from the
// line of the call it is handed to; the nodes are relinked after.
TEST(TheEntries, AreGatheredCellByCellThenSortedOnce) {
    for (const int count : { 7, 150 }) {
        const std::vector<int> values = many(count);
        DLL list(values.begin(), values.end());
        const std::vector<Told> events = toldBy([&] { list.sort(); });
        const auto cells = std::count_if(events.begin(), events.end(),
                                         [](const Told& event) { return event.cell; });
        EXPECT_EQ(cells, count);
        const auto sorted = std::find_if(events.begin(), events.end(), [](const Told& event) {
            return event.what == What::sorted;
        });
        ASSERT_NE(sorted, events.end());
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const Told& event) { return event.what == What::sorted; }),
                  1);
        EXPECT_TRUE(
            std::none_of(sorted, events.end(), [](const Told& event) { return event.cell; }));
        EXPECT_TRUE(std::none_of(events.begin(), sorted, [](const Told& event) {
            return event.what == What::wrote && !event.cell;
        })) << "no node written before the entries are sorted";
    }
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
