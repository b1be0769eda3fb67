// The program a learner's own member is built into (wasm32-wasip1): it runs the member on the
// learner's list and on a few lists of its own, each case on a fresh list, with every step
// recorded as the page's module records the library's (web/recording.hpp), then checks what the
// member left against what the library's own member leaves on an equal list. It knows every node
// alive, since it hands out the memory: a freed node's memory is never handed out again while a
// case runs, so that a freed node read is told apart, and addresses stay distinct. Whatever
// happens, it prints one JSON document on stdout (see web/exercise/pipeline.js): a null or
// freed node followed, a loop or a recursion without end, a throw or an abort stops the run
// where it stands, with the trace so far, unwinding nothing.
//
//   runner <member> <values...> <args...>   (deletePosition, deleteValue, insert, push_front:
//                                             one arg; reverse, pop_back: none)

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "live.hpp"

#include "DoubleEndedLinkedList.hpp"
#include "recording.hpp"

#include <iostream>
#include <sstream>
#include <utility>

// The learner's side, built with each try in a translation unit of its own: a list of the
// learner's class (derived from DLL, with no field of its own), and the learner's member, the one
// chosen, called on such a list with the call's argument, where it takes one.
extern "C" dll::DLL* dll_yours_make();
extern "C" void dll_yours_call(dll::DLL* list, int arg);

// The stack's ends, as the linker lays it out.
extern "C" char __stack_low[];  // NOLINT(*-avoid-c-arrays,bugprone-reserved-identifier)
extern "C" char __stack_high[]; // NOLINT(*-avoid-c-arrays,bugprone-reserved-identifier)

namespace runner {

namespace {

constexpr unsigned long stepLimit = 100000;    // a member's tests, over one case
constexpr std::size_t depthLimit = 200;        // frames
constexpr std::size_t madeLimit = 50000;       // nodes made in one case
constexpr std::size_t registrySize = 1U << 17; // a power of two, past madeLimit and then some

bool fromLearner(const char* file) {
    return file != nullptr && std::strcmp(trace::baseName(file), "yours.cpp") == 0;
}

// Every node of the case: the list's first ones and those made since, alive or freed. Found by
// address, in a table that allocates nothing.
struct Held {
    const void* at;
    unsigned generation;
    bool freed;
    int madeLine;   // in the learner's text, or 0
    int freedLine;  // the same
    int unlinkLine; // the first line that wrote a link to it away
};

class Registry {
public:
    Held* find(const void* at) noexcept {
        for (std::size_t slot = start(at);; slot = (slot + 1) & (registrySize - 1)) {
            Held& held = table[slot];
            if (held.generation != generation)
                return nullptr;
            if (held.at == at)
                return &held;
        }
    }
    Held* add(const void* at) noexcept {
        if (count == madeLimit)
            return nullptr;
        std::size_t slot = start(at);
        while (table[slot].generation == generation && table[slot].at != at)
            slot = (slot + 1) & (registrySize - 1);
        Held& held = table[slot];
        if (held.generation != generation) {
            ++count;
            order[count - 1] = &held;
        }
        held = { at, generation, false, 0, 0, 0 };
        return &held;
    }
    void clear() noexcept {
        ++generation;
        count = 0;
    }
    [[nodiscard]] std::size_t size() const noexcept { return count; }
    [[nodiscard]] const Held& at(std::size_t index) const noexcept { return *order[index]; }

private:
    static std::size_t start(const void* at) noexcept {
        return (trace::addressOf(at) / 4 * 2654435761U) & (registrySize - 1);
    }
    Held table[registrySize] {}; // NOLINT(*-avoid-c-arrays)
    Held* order[madeLimit] {};   // NOLINT(*-avoid-c-arrays)
    unsigned generation { 1 };
    std::size_t count { 0 };
};

Registry registry;
bool quarantine = false; // while a case runs: nothing freed goes back to the heap
bool tracking = false;   // while the learner's member runs
unsigned long ticks = 0;
std::array<int, 256> lastTests {}; // the lines of the last tests made, round and round
std::size_t depth = 0;
bool recordingNow = false;

// The learner's line a step stands on: its own, or, inside a member of the library's, the line
// of the learner's frame that called into it.
int learnerLine(const char* file, int line) noexcept {
    if (fromLearner(file))
        return line;
    for (const dll::observe::Frame* frame = dll::observe::Frame::innermost; frame != nullptr;
         frame = frame->caller) {
        if (fromLearner(frame->where))
            return frame->at;
    }
    return 0;
}
int learnerLineNow() noexcept {
    const dll::observe::Frame* const frame = dll::observe::Frame::innermost;
    return frame == nullptr ? 0 : learnerLine(frame->where, frame->at);
}

// A stop no observation point marks: inside a member of the library's, the line of the learner's
// call into it; in the learner's own frame, no line, only the last one that ran before it.
[[noreturn]] void stopUnmarked(const char* kind, const char* does) {
    const dll::observe::Frame* const frame = dll::observe::Frame::innermost;
    if (frame != nullptr && !fromLearner(frame->where)) {
        const int line = learnerLineNow();
        stopAt(kind, line, "line " + std::to_string(line) + " " + does);
    }
    if (frame == nullptr)
        stopAt(kind, 0, std::string("the member ") + does);
    stopAt(kind, 0, std::string("the member ") + does + " after line " + std::to_string(frame->at));
}

std::string nodeName(const void* at) {
    // Each node by its value, as the learner's list shows it.
    return "node " + std::to_string(static_cast<const Node*>(at)->data);
}

} // namespace

Node* checkedLive(Node* node, const char* file, int at) noexcept {
    if (!tracking)
        return node;
    const int line = learnerLine(file, at);
    if (node == nullptr)
        stopAt("null", line, "line " + std::to_string(line) + " follows a null pointer");
    const Held* const held = registry.find(node);
    if (held == nullptr)
        stopAt("null", line,
               "line " + std::to_string(line) + " follows a pointer that holds no node");
    if (held->freed) {
        std::string text =
            "line " + std::to_string(line) + " uses " + nodeName(node) + " after it was freed";
        if (held->freedLine != 0)
            text += " (at line " + std::to_string(held->freedLine) + ")";
        stopAt("freed", line, text);
    }
    return node;
}

namespace {

void heard(const dll::observe::Event& event) noexcept {
    using dll::observe::What;
    if (recordingNow)
        trace::Recording::hear(event);
    if (event.what == What::made) {
        Held* const held = registry.add(event.where);
        const int line = learnerLine(event.file, event.line);
        if (held == nullptr)
            stopAt("loop", line, "line " + std::to_string(line) + " makes nodes without end");
        held->madeLine = tracking ? line : 0;
    } else if (event.what == What::wrote && event.link && tracking && event.before != 0 &&
               event.before != event.after) {
        // NOLINTNEXTLINE(*-reinterpret-cast,performance-no-int-to-ptr)
        Held* const held = registry.find(reinterpret_cast<const void*>(event.before));
        if (held != nullptr && held->unlinkLine == 0) // the first write that lets it go
            held->unlinkLine = learnerLine(event.file, event.line);
    } else if (event.what == What::decided && tracking) {
        const int line = learnerLine(event.file, event.line);
        lastTests.at(ticks % lastTests.size()) = line;
        if (++ticks > stepLimit) {
            // A loop's own test stands above its body's: the least line of the last tests made.
            int loop = line;
            for (const int each : lastTests)
                loop = each > 0 && each < loop ? each : loop;
            stopAt("loop", loop, "the loop at line " + std::to_string(loop) + " does not end");
        }
    }
}

void framed(const dll::observe::Frame& frame, bool begun) noexcept {
    if (!begun) {
        --depth;
        return;
    }
    if (++depth > depthLimit && tracking) {
        const int line = frame.caller != nullptr
                             ? learnerLine(frame.caller->where, frame.caller->at)
                             : frame.declared;
        stopAt("recursion", line,
               "the calls at line " + std::to_string(line) + " go deeper than " +
                   std::to_string(depthLimit) + " and do not end");
    }
}

} // namespace
} // namespace runner

// Every allocation, counted in: a node's memory is the runner's to know. While a case runs,
// what is freed stays where it is, so that no later node takes its address.
void* operator new(std::size_t size) {
    void* const at = std::malloc(size == 0 ? 1 : size); // NOLINT(*-no-malloc,*-owning-memory)
    if (at == nullptr)
        runner::stopAt("abort", runner::learnerLineNow(), "memory ran out");
    return at;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return std::malloc(size == 0 ? 1 : size); // NOLINT(*-no-malloc,*-owning-memory)
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return std::malloc(size == 0 ? 1 : size); // NOLINT(*-no-malloc,*-owning-memory)
}
void operator delete(void* at) noexcept {
    if (at == nullptr)
        return;
    if (runner::quarantine) {
        runner::Held* const held = runner::registry.find(at);
        if (held != nullptr && runner::tracking) {
            if (held->freed)
                runner::stopAt("freed", runner::learnerLineNow(),
                               "line " + std::to_string(runner::learnerLineNow()) + " frees " +
                                   runner::nodeName(at) + " a second time");
            if (held->freedLine == 0)
                held->freedLine = runner::learnerLineNow();
        }
        if (held != nullptr)
            held->freed = true;
        return;
    }
    std::free(at); // NOLINT(*-no-malloc,*-owning-memory)
}
void operator delete[](void* at) noexcept {
    operator delete(at);
}
void operator delete(void* at, std::size_t /*size*/) noexcept {
    operator delete(at);
}
void operator delete[](void* at, std::size_t /*size*/) noexcept {
    operator delete(at);
}
void operator delete(void* at, const std::nothrow_t& /*tag*/) noexcept {
    operator delete(at);
}
void operator delete[](void* at, const std::nothrow_t& /*tag*/) noexcept {
    operator delete(at);
}

// A throw stops the run: nothing is unwound in a build without exception handling.
extern "C" void* __cxa_allocate_exception(std::size_t /*size*/) noexcept {
    runner::stopUnmarked("throw", "throws");
}
extern "C" [[noreturn]] void __cxa_throw(void* /*thrown*/, void* /*type*/,
                                         void (* /*destroy*/)(void*)) {
    runner::stopUnmarked("throw", "throws");
}
// An abort, a broken precondition's or the learner's own, and a failed assertion.
extern "C" void abort() {
    runner::stopUnmarked("abort", "aborts the program");
}
extern "C" void __assert_fail(const char* expression, const char* file, int line,
                              const char* /*function*/) {
    const int at = runner::learnerLine(file, line);
    runner::stopAt("abort", at,
                   "line " + std::to_string(at) + " fails an assertion: " + expression);
}

namespace runner {
namespace {

using trace::Text;

// JSON's own escapes, for any text a member wrote.
void putString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20) {
            static const char digits[] = "0123456789abcdef"; // NOLINT(*-avoid-c-arrays)
            out += "\\u00";
            out += digits[byte >> 4U];
            out += digits[byte & 15U];
        } else {
            out += c;
        }
    }
    out += '"';
}
void putValues(std::string& out, const std::vector<int>& values) {
    out += '[';
    for (std::size_t at = 0; at < values.size(); ++at) {
        if (at > 0)
            out += ',';
        out += std::to_string(values[at]);
    }
    out += ']';
}
std::string listText(const std::vector<int>& values) {
    std::string text = "[";
    for (std::size_t at = 0; at < values.size(); ++at)
        text += (at > 0 ? ", " : "") + std::to_string(values[at]);
    return text + "]";
}

struct Finding {
    const char* kind;
    int line;
    std::string text;
};

struct Case {
    std::vector<int> list;
    std::vector<int> args;
};

struct Member {
    const char* name;
    std::size_t argCount;
};
constexpr Member members[] = {
    // NOLINT(*-avoid-c-arrays)
    { "deletePosition", 1 }, { "deleteValue", 1 }, { "insert", 1 },
    { "push_front", 1 },     { "reverse", 0 },     { "pop_back", 0 },
};

void callLibrary(DLL& list, const std::string& member, const std::vector<int>& args) {
    const int arg = args.empty() ? 0 : args[0];
    if (member == "deletePosition")
        list.deletePosition(arg);
    else if (member == "deleteValue")
        list.deleteValue(arg);
    else if (member == "insert")
        list.insert(arg);
    else if (member == "push_front")
        list.push_front(arg);
    else if (member == "reverse")
        list.reverse();
    else if (member == "pop_back")
        list.pop_back();
}

std::string callText(const std::string& member, const std::vector<int>& args) {
    std::string text = member + "(";
    for (std::size_t at = 0; at < args.size(); ++at)
        text += (at > 0 ? ", " : "") + std::to_string(args[at]);
    return text + ")";
}

// The member's cases: the learner's own first, then the edges the member has.
std::vector<Case> casesOf(const std::string& member, const std::vector<int>& list,
                          const std::vector<int>& args) {
    std::vector<Case> cases { { list, args } };
    const std::vector<int> base = list.size() >= 3 ? list : std::vector<int> { 10, 20, 30 };
    const int n = static_cast<int>(base.size());
    const auto add = [&](std::vector<int> values, std::vector<int> with) {
        for (const Case& each : cases) {
            if (each.list == values && each.args == with)
                return;
        }
        cases.push_back({ std::move(values), std::move(with) });
    };
    if (member == "deletePosition") {
        add({}, { 0 });
        add({ 7 }, { 0 });
        for (const int index : { -1, 0, n / 2, n - 1, n })
            add(base, { index });
    } else if (member == "deleteValue") {
        int absent = 0;
        for (const int value : base)
            absent = std::max(absent, value + 1);
        add({}, { 7 });
        add({ 7 }, { 7 });
        add(base, { absent });
        add(base, { base[static_cast<std::size_t>(n / 2)] });
        add({ base[1], base[0], base[1], base[2] }, { base[1] });
    } else if (member == "insert" || member == "push_front") {
        const int value = args.empty() ? 5 : args[0];
        add({}, { value });
        add({ 7 }, { value });
        add(base, { value });
    } else { // reverse, pop_back; pop_back's list must not be empty
        if (member == "pop_back" && list.empty())
            cases.clear();
        if (member == "reverse")
            add({}, {});
        add({ 7 }, {});
        add({ 7, 8 }, {});
        add(base, {});
    }
    return cases;
}

// The values first to last, at most limit of them.
std::vector<int> valuesOf(const DLL& list) {
    std::vector<int> values;
    for (const int value : list)
        values.push_back(value);
    return values;
}

// The list's own fields, as a learner's member left them: read, not walked through the list's
// members, which trust them.
struct Fields {
    int length;
    Node* first;
    Node* last;
};
Fields fieldsOf(const DLL& list) {
    const dll::observe::ListFields fields = list.observedFields();
    Fields read {};
    std::memcpy(&read.length, fields.length, sizeof read.length);
    std::memcpy(&read.first, fields.first, sizeof read.first);
    std::memcpy(&read.last, fields.last, sizeof read.last);
    return read;
}

// Everything printed at the end or at a stop.
struct Run {
    std::string member;
    std::vector<int> args;
    std::string cases; // those done, each a JSON object
    std::size_t caseCount = 0;
    // The case running now.
    const Case* now = nullptr;
    std::string before;
    std::string yoursOutput;
    std::ostringstream* captured = nullptr;
    std::streambuf* saved = nullptr;
    trace::Recording* recording = nullptr;
};
Run run;

void putFinding(std::string& out, const Finding& finding) {
    out += "{\"kind\":\"";
    out += finding.kind;
    out += "\",\"line\":";
    out += finding.line > 0 ? std::to_string(finding.line) : "null";
    out += ",\"text\":";
    putString(out, finding.text);
    out += '}';
}

std::string traceText(const trace::Recording& recording) {
    std::string text;
    std::vector<char> room(1U << 16);
    Text out(
        room,
        [](void* of, const char* bytes, std::size_t size) {
            static_cast<std::string*>(of)->append(bytes, size);
        },
        &text);
    trace::putTrace(out, recording);
    return text;
}

// A fresh list's snapshot, as the page's bindings hand it over: { length, first, last, summary,
// nodes: [{ address, data, next, prev }] }.
std::string snapshotOf(const DLL& list) {
    const Fields fields = fieldsOf(list);
    const auto address = [](const Node* node) {
        return node == nullptr ? std::string("null") : std::to_string(trace::addressOf(node));
    };
    std::string out = "{\"length\":" + std::to_string(fields.length) +
                      ",\"first\":" + address(fields.first) + ",\"last\":" + address(fields.last) +
                      ",\"summary\":false,\"nodes\":[";
    int count = 0;
    for (const Node* node = fields.first; node != nullptr; node = node->nextNode, ++count) {
        out += count > 0 ? "," : "";
        out += "{\"address\":" + address(node) + ",\"data\":" + std::to_string(node->data) +
               ",\"next\":" + address(node->nextNode) + ",\"prev\":" + address(node->prevNode) +
               "}";
    }
    return out + "]}";
}

void putDocument(const char* stopKind, int stopLine, const std::string& stopText) {
    std::string out = "{\"member\":";
    putString(out, run.member);
    out += ",\"args\":";
    putValues(out, run.args);
    out += ",\"stopped\":";
    if (stopKind == nullptr) {
        out += "null";
    } else {
        out += "{\"kind\":\"";
        out += stopKind;
        out += "\",\"line\":";
        out += stopLine > 0 ? std::to_string(stopLine) : "null";
        out += ",\"text\":";
        putString(out, stopText);
        out += ",\"case\":" + std::to_string(run.caseCount) + "}";
    }
    out += ",\"cases\":[" + run.cases;
    if (stopKind != nullptr && run.now != nullptr) {
        // The case it stopped in, as far as it went.
        out += run.caseCount > 0 ? "," : "";
        out += "{\"list\":";
        putValues(out, run.now->list);
        out += ",\"args\":";
        putValues(out, run.now->args);
        out += ",\"output\":{\"yours\":";
        putString(out, run.captured != nullptr ? run.captured->str() : std::string());
        out += ",\"library\":null},\"after\":{\"yours\":null,\"library\":null},\"findings\":[";
        putFinding(out, { stopKind, stopLine, stopText });
        out += "],\"before\":" + run.before + ",\"trace\":";
        out += run.recording != nullptr ? traceText(*run.recording) : std::string("null");
        out += '}';
    }
    out += "]}\n";
    if (run.saved != nullptr)
        std::cout.rdbuf(run.saved);
    std::cout << out << std::flush;
}

} // namespace

[[noreturn]] void stopAt(const char* kind, int line, const std::string& text) {
    dll::observe::hook = nullptr;
    dll::observe::frameHook = nullptr;
    recordingNow = false;
    tracking = false;
    trace::Recording::stop();
    putDocument(kind, line, text);
    std::_Exit(2);
}

namespace {

// What the learner's member left, against the list's own rules and the library's member.
std::vector<Finding> check(const DLL& list, const std::string& call, std::vector<int>& values) {
    std::vector<Finding> findings;
    const Fields fields = fieldsOf(list);
    const auto named = [](const Node* node) {
        return node == nullptr ? std::string("null") : nodeName(node);
    };
    const auto freed = [](const Node* node) {
        const Held* const held = node == nullptr ? nullptr : registry.find(node);
        return held != nullptr && held->freed;
    };
    const auto unknown = [](const Node* node) {
        return node != nullptr && registry.find(node) == nullptr;
    };
    std::vector<const Node*> walked;
    const Node* previous = nullptr;
    bool broken = false;
    for (const Node* node = fields.first; node != nullptr; node = node->nextNode) {
        const std::string from = previous == nullptr ? "first" : named(previous) + "'s nextNode";
        if (unknown(node)) {
            findings.push_back({ "link", 0, call + " leaves " + from + " pointing at no node" });
            broken = true;
            break;
        }
        if (freed(node)) {
            const Held* const held = registry.find(node);
            findings.push_back({ "freed", held->freedLine,
                                 call + " leaves " + from + " pointing at a freed node" });
            broken = true;
            break;
        }
        // Every node walked is one of the case's, so a walk that does not end comes back.
        if (std::find(walked.begin(), walked.end(), node) != walked.end()) {
            findings.push_back(
                { "link", 0, call + " leaves the links from first going round without end" });
            broken = true;
            break;
        }
        if (node->prevNode != previous)
            findings.push_back({ "link", 0,
                                 call + " leaves " + named(node) + "'s prevNode pointing at " +
                                     named(node->prevNode) + ", not " + named(previous) });
        walked.push_back(node);
        values.push_back(node->data);
        previous = node;
    }
    if (fields.last != previous && !broken) {
        if (freed(fields.last))
            findings.push_back({ "freed", registry.find(fields.last)->freedLine,
                                 call + " leaves last pointing at a freed node" });
        else
            findings.push_back(
                { "link", 0,
                  call + " leaves last pointing at " +
                      (unknown(fields.last) ? std::string("no node") : named(fields.last)) +
                      ", not " + named(previous) });
    }
    if (!broken && fields.length != static_cast<int>(walked.size()))
        findings.push_back({ "link", 0,
                             call + " leaves length " + std::to_string(fields.length) + " for " +
                                 std::to_string(walked.size()) +
                                 (walked.size() == 1 ? " node" : " nodes") });
    for (std::size_t at = 0; at < registry.size() && !broken; ++at) {
        const Held& held = registry.at(at);
        const auto* const node = static_cast<const Node*>(held.at);
        if (held.freed || std::find(walked.begin(), walked.end(), node) != walked.end())
            continue;
        const int line = held.madeLine != 0 ? held.madeLine : held.unlinkLine;
        std::string text = call + " leaks " + nodeName(node);
        if (held.madeLine != 0)
            text += " (made at line " + std::to_string(held.madeLine) + ")";
        else if (held.unlinkLine != 0)
            text += " (unlinked at line " + std::to_string(held.unlinkLine) + ")";
        findings.push_back({ "leak", line, text });
    }
    return findings;
}

void runCase(const Case& each, trace::Recording& recording, DLL& other) {
    const std::string call = callText(run.member, each.args);
    registry.clear();
    quarantine = true;
    ticks = 0;
    lastTests.fill(0);
    // The learner's list is never destroyed: whatever its member left may not bear walking.
    DLL* const list = dll_yours_make();
    for (const int value : each.list)
        list->insert(value);
    run.now = &each;
    run.before = snapshotOf(*list);

    std::ostringstream yoursOut;
    run.captured = &yoursOut;
    run.saved = std::cout.rdbuf(yoursOut.rdbuf());
    run.recording = &recording;
    recording.start(list, &other,
                    { trace::addressOf(__stack_low), trace::addressOf(__stack_high) });
    dll::observe::hook = &heard;
    recordingNow = true;
    tracking = true;
    dll_yours_call(list, each.args.empty() ? 0 : each.args[0]);
    tracking = false;
    recordingNow = false;
    trace::Recording::stop();
    dll::observe::hook = &heard;
    std::cout.rdbuf(run.saved);
    run.saved = nullptr;
    run.captured = nullptr;

    std::vector<int> yours;
    std::vector<Finding> findings = check(*list, call, yours);
    quarantine = false;

    DLL library;
    for (const int value : each.list)
        library.insert(value);
    std::ostringstream libraryOut;
    std::streambuf* const saved = std::cout.rdbuf(libraryOut.rdbuf());
    dll::observe::hook = nullptr;
    callLibrary(library, run.member, each.args);
    dll::observe::hook = &heard;
    std::cout.rdbuf(saved);
    const std::vector<int> theirs = valuesOf(library);

    if (yoursOut.str() != libraryOut.str()) {
        std::string text = call + " prints ";
        putString(text, yoursOut.str());
        text += " where the library prints ";
        putString(text, libraryOut.str());
        findings.insert(findings.begin(), { "output", 0, text });
    }
    const bool walkedWhole = std::none_of(findings.begin(), findings.end(), [](const Finding& f) {
        return std::strcmp(f.kind, "link") == 0 && f.text.find("going round") != std::string::npos;
    });
    if (yours != theirs && walkedWhole)
        findings.insert(findings.begin(), { "list", 0,
                                            call + " leaves " + listText(yours) +
                                                " where the library leaves " + listText(theirs) });

    std::string& out = run.cases;
    out += run.caseCount > 0 ? "," : "";
    out += "{\"list\":";
    putValues(out, each.list);
    out += ",\"args\":";
    putValues(out, each.args);
    out += ",\"output\":{\"yours\":";
    putString(out, yoursOut.str());
    out += ",\"library\":";
    putString(out, libraryOut.str());
    out += "},\"after\":{\"yours\":";
    putValues(out, yours);
    out += ",\"library\":";
    putValues(out, theirs);
    out += "},\"findings\":[";
    for (std::size_t at = 0; at < findings.size(); ++at) {
        out += at > 0 ? "," : "";
        putFinding(out, findings[at]);
    }
    out += "],\"before\":" + run.before + ",\"trace\":" + traceText(recording) + "}";
    ++run.caseCount;
    run.now = nullptr;
    run.recording = nullptr;
}

} // namespace
} // namespace runner

int main(int argc, char** argv) {
    using namespace runner;
    if (argc < 2)
        return 64;
    run.member = argv[1];
    const Member* chosen = nullptr;
    for (const Member& each : members) {
        if (run.member == each.name)
            chosen = &each;
    }
    if (chosen == nullptr || static_cast<std::size_t>(argc - 2) < chosen->argCount)
        return 64;
    std::vector<int> values;
    for (int at = 2; at < argc; ++at)
        values.push_back(std::atoi(argv[at])); // NOLINT(cert-err34-c)
    run.args.assign(values.end() - static_cast<std::ptrdiff_t>(chosen->argCount), values.end());
    values.resize(values.size() - chosen->argCount);

    static trace::Recording recording;
    static DLL other; // the recording's second list, which the learner's member never sees
    dll::observe::hook = &heard;
    dll::observe::frameHook = &framed;
    for (const Case& each : casesOf(run.member, values, run.args))
        runCase(each, recording, other);
    putDocument(nullptr, 0, std::string());
    return 0;
}
