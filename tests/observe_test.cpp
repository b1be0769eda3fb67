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
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using dll::observe::What;

struct Told {
    What what;
    const void* where;
    std::intptr_t before;
    std::intptr_t after;
    std::string file;
    int line;
    // A frame's function, a variable's name or a test's text, and what it told.
    std::string name;
    std::intptr_t value = 0;
    bool pointer = false;
    bool outcome = false;
    bool compared = false;
};

std::vector<Told>* told = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void hear(What what, const void* where, std::intptr_t before, std::intptr_t after, const char* file,
          int line) noexcept {
    Told event { what, where, before, after, file, line, {} };
    if (what == What::reached && before != 0) { // the walk's variable, told first
        Told local { What::local, nullptr, 0, 0, file, line, {} };
        local.name =
            reinterpret_cast<const char*>(before); // NOLINT(*-reinterpret-cast,*-no-int-to-ptr)
        local.value = reinterpret_cast<std::intptr_t>(where); // NOLINT(*-reinterpret-cast)
        local.pointer = true;
        told->push_back(std::move(local));
        event.before = 0;
    }
    if (what == What::called || what == What::returned) {
        event.name = static_cast<const char*>(where);
    } else if (what == What::local) {
        const auto& local = *static_cast<const dll::observe::Local*>(where);
        event.name = local.name;
        event.value = local.value;
        event.pointer = local.pointer;
    } else if (what == What::decided) {
        const auto& decision = *static_cast<const dll::observe::Decision*>(where);
        event.name = decision.test;
        event.outcome = decision.outcome;
        event.compared = decision.compared;
        event.before = decision.left;
        event.after = decision.right;
    }
    told->push_back(std::move(event));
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

// The macros an event of each kind may come from.
std::vector<const char*> pointsOf(What what) {
    switch (what) {
    case What::made:
        return { "DLL_MADE" };
    case What::freed:
        return { "DLL_FREE" };
    case What::reached:
        return { "DLL_REACH", "DLL_WALK" };
    case What::called:
    case What::returned:
        return { "DLL_FRAME", "DLL_CALLED" };
    case What::local:
        return { "DLL_SEE", "DLL_LOCAL", "DLL_WALK" };
    case What::decided:
        return { "DLL_DECIDE", "DLL_COMPARE" };
    default:
        return { "DLL_WRITE", "DLL_SWAP", "DLL_EXCHANGE" };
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
        case What::local:
        case What::decided:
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
          { 50, 40 } },
        { "backFromReverseEnd",
          [](DLL& list) { static_cast<void>(std::prev(list.crend())); },
          { 0 } },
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

TEST(TheFrames, OfDeletePositionAreItsOwnThenDestroyThenUnlink) {
    DLL list { 0, 10, 20, 30, 40, 50, 60 };
    std::vector<const Node*> nodes;
    for (const Node* node = list.getFirst(); node != nullptr; node = node->nextNode)
        nodes.push_back(node);
    const std::vector<Told> events = toldBy([&] { list.deletePosition(4); });
    std::vector<std::string> calls;
    std::vector<std::map<std::string, std::intptr_t>> locals;
    std::vector<std::string> deepest;
    std::vector<std::intptr_t> counted; // i, as told
    bool unlinkChecked = false;
    for (const Told& event : events) {
        if (event.what == What::called) {
            calls.push_back(event.name);
            locals.emplace_back();
            if (calls.size() > deepest.size())
                deepest = calls;
        } else if (event.what == What::returned) {
            calls.pop_back();
            locals.pop_back();
        } else if (event.what == What::local) {
            locals.back()[event.name] = event.value;
            if (event.name == "i") {
                EXPECT_FALSE(event.pointer);
                counted.push_back(event.value);
            }
        } else if (event.what == What::wroteLink && calls.back() == "unlink") {
            EXPECT_EQ(locals.back().at("prev"), integer(nodes[3])) << "prev is node 30";
            EXPECT_EQ(locals.back().at("next"), integer(nodes[5])) << "next is node 50";
            EXPECT_EQ(locals.back().at("head"), integer(nodes[4]));
            unlinkChecked = true;
        } else if (event.what == What::reached) {
            EXPECT_EQ(locals.back().at("node"), integer(event.where))
                << "the walk's node is told before the node it reaches";
        }
    }
    EXPECT_EQ(deepest, (std::vector<std::string> { "deletePosition", "destroy", "unlink" }));
    EXPECT_EQ(counted, (std::vector<std::intptr_t> { 0, 1, 2, 3, 4 }));
    EXPECT_TRUE(unlinkChecked);
    EXPECT_TRUE(calls.empty());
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
    expected.push_back({ false, false, 0, 0 }); // the end: nothing to destroy
    EXPECT_EQ(decided, expected);
}

TEST(TheDecisions, OfDeleteValueEndAtTheValueFound) {
    DLL list { 10, 20, 30 };
    const std::vector<Decided> decided = decidedBy([&] { list.deleteValue(20); });
    EXPECT_EQ(decided,
              (std::vector<Decided> {
                  { true, true, 10, 20 }, { false, true, 20, 20 }, { true, false, 0, 0 } }));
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

TEST(TheDecisions, OfMergeAndUniqueCompareTheValuesTheyOrder) {
    DLL ours { 10, 30 };
    DLL other { 20 };
    EXPECT_EQ(decidedBy([&] { ours.merge(other); }),
              (std::vector<Decided> { { false, true, 20, 10 }, { true, true, 20, 30 } }));
    DLL runs { 1, 1, 2 };
    EXPECT_EQ(decidedBy([&] { runs.unique(); }),
              (std::vector<Decided> { { true, true, 1, 1 }, { false, true, 1, 2 } }));
}

// merge's two walkers are two variables, each told as it moves.
TEST(TheLocals, OfMergeAreOursAndTail) {
    DLL ours { 0, 10, 40 };
    DLL other { 20, 30, 50 };
    std::vector<std::string> names;
    std::vector<std::string> calls;
    for (const Told& event : toldBy([&] { ours.merge(other); })) {
        if (event.what == What::called)
            calls.push_back(event.name);
        else if (event.what == What::returned)
            calls.pop_back();
        else if (event.what == What::local && calls.back() == "merge")
            names.push_back(event.name);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "ours", "ours", "ours", "tail", "tail", "ours" }));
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
