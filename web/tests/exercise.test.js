// "Write your own", end to end in Node: learners' members built into the runner by the page's
// compiler, run on their lists and the runner's own cases, and judged, each with the verdict and
// the findings (kind and line) it must get. The members come written with the observation
// macros by hand, as the rewrite emits them, on the learner's own lines; the rewrite's own
// fixture (exercises.js) goes through the rewrite itself. Each build is a whole clang run
// (seconds), so they are made once, several at a time, in worker threads.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const { Worker } = require('node:worker_threads');
const { describe, test, before, after } = require('node:test');
const pipeline = require('../exercise/pipeline.js');
const { verdict } = require('../exercise/verdict.js');

const files = require('../exercise/clang-node.js').sourceFiles();

// The compiles, each in a worker of its own: clang in wasm runs on the thread that calls it.
const workerCode = `
const { parentPort, workerData } = require('node:worker_threads');
let tc = null;
parentPort.on('message', async ({ id, step, inc }) => {
    try {
        if (!tc) {
            const { runClang } = await import(workerData.clang);
            tc = await require(workerData.toolchain).create(runClang);
            await tc.prepare(workerData.files);
        }
        parentPort.postMessage({ id, value: await tc[step](inc) });
    } catch (error) {
        parentPort.postMessage({ id, error: String(error && error.stack || error) });
    }
});`;
// The page's toolchain: the headers precompiled and the runner compiled once in each worker.
const toolchainFile = path.join(__dirname, '..', 'exercise', 'toolchain.js');
function pool(size) {
    const clang = require.resolve('@yowasp/clang', { paths: [path.join(__dirname, '..')] });
    const toolchain = toolchainFile;
    const workers = Array.from({ length: size }, () => new Worker(workerCode, { eval: true,
        workerData: { clang, files, toolchain } }));
    const idle = [...workers];
    const waiting = [];
    let next = 0;
    const call = (step, inc) => new Promise((resolve, reject) => {
        const start = (worker) => {
            const id = next++;
            const heard = (message) => {
                if (message.id !== id)
                    return;
                worker.off('message', heard);
                const following = waiting.shift();
                if (following) following(worker); else idle.push(worker);
                if (message.error) reject(new Error(message.error)); else resolve(message.value);
            };
            worker.on('message', heard);
            worker.postMessage({ id, step, inc });
        };
        const worker = idle.pop();
        if (worker) start(worker); else waiting.push(start);
    });
    return {
        toolchain: { check: (inc) => call('check', inc), build: (inc) => call('build', inc) },
        close: () => Promise.all(workers.map((worker) => worker.terminate())),
    };
}

// The program's runner in Node: each run in a worker of its own, ended past a time limit, so that
// a runner that never stops fails its test rather than hanging it.
const runCode = `
const { workerData, parentPort } = require('node:worker_threads');
const { WASI } = require('node:wasi');
const fs = require('node:fs');
const fd = fs.openSync(workerData.out, 'w');
const wasi = new WASI({ version: 'preview1', args: ['runner', ...workerData.args], stdout: fd, returnOnExit: true });
let exitCode = null;
let trap = null;
try {
    const instance = new WebAssembly.Instance(new WebAssembly.Module(workerData.wasm),
        { wasi_snapshot_preview1: wasi.wasiImport });
    exitCode = wasi.start(instance);
} catch (error) {
    trap = String(error.message);
}
fs.closeSync(fd);
parentPort.postMessage({ exitCode, trap });`;
const runner = {
    run(wasm, args, { timeLimitMs }) {
        const out = path.join(os.tmpdir(), `exercise-${process.pid}-${Math.random().toString(36).slice(2)}`);
        const worker = new Worker(runCode, { eval: true, workerData: { wasm, args, out } });
        return new Promise((resolve) => {
            const ended = (ran) => {
                clearTimeout(timer);
                const stdout = fs.existsSync(out) ? fs.readFileSync(out, 'utf8') : '';
                fs.rmSync(out, { force: true });
                resolve({ stdout, stderr: '', exitCode: null, trap: null, ...ran });
            };
            const timer = setTimeout(() => worker.terminate().then(() => ended({ trap: 'time limit' })), timeLimitMs);
            worker.once('message', ended);
            worker.once('error', (error) => ended({ trap: String(error.message) }));
        });
    },
};

// Each member as a learner writes it (text) and as the rewrite makes it (instrumented, line for
// line), its list and call, and what the judgement must hold.
const members = [
    {
        name: 'deletePosition walked with a for and relinked by hand',
        member: 'deletePosition', list: [10, 20, 30], args: [1],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; ++i)
        node = node->nextNode;
    if (node->prevNode != nullptr)
        node->prevNode->nextNode = node->nextNode;
    else
        first = node->nextNode;
    if (node->nextNode != nullptr)
        node->nextNode->prevNode = node->prevNode;
    else
        last = node->prevNode;
    delete node;
    --length;
}`,
        instrumented: `void deletePosition(int index) { DLL_FRAME(index);
    if (DLL_DECIDE((index < 0 || index >= length))) {
        std::cout << "Invalid Index\\n";
        return;
    }
    DLL_VAR(Node*, node) = DLL_REACH(first);
    for (DLL_VAR(int, i) = 0; DLL_DECIDE(i < index); ++i)
        node = DLL_REACH(DLL_LIVE(node)->nextNode);
    if (DLL_DECIDE(DLL_LIVE(node)->prevNode != nullptr))
        DLL_WRITE(DLL_LIVE(DLL_LIVE(node)->prevNode)->nextNode) = DLL_LIVE(node)->nextNode;
    else
        DLL_WRITE(first) = DLL_LIVE(node)->nextNode;
    if (DLL_DECIDE(DLL_LIVE(node)->nextNode != nullptr))
        DLL_WRITE(DLL_LIVE(DLL_LIVE(node)->nextNode)->prevNode) = DLL_LIVE(node)->prevNode;
    else
        DLL_WRITE(last) = DLL_LIVE(node)->prevNode;
    DLL_FREE(DLL_LIVE(node));
    DLL_WRITE(length) -= 1;
}`,
        verdict: 'right', findings: [],
    },
    {
        name: 'deletePosition that unlinks the node and never frees it',
        member: 'deletePosition', list: [10, 20, 30], args: [1],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; ++i)
        node = node->nextNode;
    (node->prevNode ? node->prevNode->nextNode : first) = node->nextNode;
    (node->nextNode ? node->nextNode->prevNode : last) = node->prevNode;
    --length;
}`,
        instrumented: `void deletePosition(int index) { DLL_FRAME(index);
    if (DLL_DECIDE((index < 0 || index >= length))) {
        std::cout << "Invalid Index\\n";
        return;
    }
    DLL_VAR(Node*, node) = DLL_REACH(first);
    for (DLL_VAR(int, i) = 0; DLL_DECIDE(i < index); ++i)
        node = DLL_REACH(DLL_LIVE(node)->nextNode);
    DLL_WRITE(DLL_DECIDE(DLL_LIVE(node)->prevNode) ? DLL_LIVE(DLL_LIVE(node)->prevNode)->nextNode : first) = DLL_LIVE(node)->nextNode;
    DLL_WRITE(DLL_DECIDE(DLL_LIVE(node)->nextNode) ? DLL_LIVE(DLL_LIVE(node)->nextNode)->prevNode : last) = DLL_LIVE(node)->prevNode;
    DLL_WRITE(length) -= 1;
}`,
        verdict: 'wrong', findings: [{ kind: 'leak', line: 9, text: 'on [10, 20, 30], deletePosition(1) leaks node 20 (unlinked at line 9)' }],
    },
    {
        name: 'deletePosition that forgets last when the last node goes',
        member: 'deletePosition', list: [7], args: [0],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; ++i)
        node = node->nextNode;
    if (node->prevNode) node->prevNode->nextNode = node->nextNode;
    else first = node->nextNode;
    if (node->nextNode) node->nextNode->prevNode = node->prevNode;
    delete node;
    --length;
}`,
        instrumented: `void deletePosition(int index) { DLL_FRAME(index);
    if (DLL_DECIDE((index < 0 || index >= length))) {
        std::cout << "Invalid Index\\n";
        return;
    }
    DLL_VAR(Node*, node) = DLL_REACH(first);
    for (DLL_VAR(int, i) = 0; DLL_DECIDE(i < index); ++i)
        node = DLL_REACH(DLL_LIVE(node)->nextNode);
    if (DLL_DECIDE(DLL_LIVE(node)->prevNode)) DLL_WRITE(DLL_LIVE(DLL_LIVE(node)->prevNode)->nextNode) = DLL_LIVE(node)->nextNode;
    else DLL_WRITE(first) = DLL_LIVE(node)->nextNode;
    if (DLL_DECIDE(DLL_LIVE(node)->nextNode)) DLL_WRITE(DLL_LIVE(DLL_LIVE(node)->nextNode)->prevNode) = DLL_LIVE(node)->prevNode;
    DLL_FREE(DLL_LIVE(node));
    DLL_WRITE(length) -= 1;
}`,
        verdict: 'wrong', findings: [{ kind: 'freed', line: 12, text: 'on [7], deletePosition(0) leaves last pointing at a freed node' }],
    },
    {
        name: 'deletePosition that lets index be length and follows null past the end',
        // Right on the learner's own call: the runner's case of an empty list finds it.
        member: 'deletePosition', list: [10, 20, 30], args: [1],
        text: `void deletePosition(int index) {
    if (index < 0 || index > length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; ++i)
        node = node->nextNode;
    Node* after = node->nextNode;
    (node->prevNode ? node->prevNode->nextNode : first) = after;
    (after ? after->prevNode : last) = node->prevNode;
    delete node;
    --length;
}`,
        instrumented: `void deletePosition(int index) { DLL_FRAME(index);
    if (DLL_DECIDE((index < 0 || index > length))) {
        std::cout << "Invalid Index\\n";
        return;
    }
    DLL_VAR(Node*, node) = DLL_REACH(first);
    for (DLL_VAR(int, i) = 0; DLL_DECIDE(i < index); ++i)
        node = DLL_REACH(DLL_LIVE(node)->nextNode);
    DLL_VAR(Node*, after) = DLL_REACH(DLL_LIVE(node)->nextNode);
    DLL_WRITE(DLL_DECIDE(DLL_LIVE(node)->prevNode) ? DLL_LIVE(DLL_LIVE(node)->prevNode)->nextNode : first) = after;
    DLL_WRITE(DLL_DECIDE(after) ? DLL_LIVE(after)->prevNode : last) = DLL_LIVE(node)->prevNode;
    DLL_FREE(DLL_LIVE(node));
    DLL_WRITE(length) -= 1;
}`,
        verdict: 'stopped', findings: [{ kind: 'null', line: 9, text: 'on [], deletePosition(0): line 9 follows a null pointer' }],
    },
    {
        name: 'deletePosition that reads the node after deleting it',
        member: 'deletePosition', list: [10, 20, 30], args: [0],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; ++i)
        node = node->nextNode;
    delete node;
    (node->prevNode ? node->prevNode->nextNode : first) = node->nextNode;
    (node->nextNode ? node->nextNode->prevNode : last) = node->prevNode;
    --length;
}`,
        instrumented: `void deletePosition(int index) { DLL_FRAME(index);
    if (DLL_DECIDE((index < 0 || index >= length))) {
        std::cout << "Invalid Index\\n";
        return;
    }
    DLL_VAR(Node*, node) = DLL_REACH(first);
    for (DLL_VAR(int, i) = 0; DLL_DECIDE(i < index); ++i)
        node = DLL_REACH(DLL_LIVE(node)->nextNode);
    DLL_FREE(DLL_LIVE(node));
    DLL_WRITE(DLL_DECIDE(DLL_LIVE(node)->prevNode) ? DLL_LIVE(DLL_LIVE(node)->prevNode)->nextNode : first) = DLL_LIVE(node)->nextNode;
    DLL_WRITE(DLL_DECIDE(DLL_LIVE(node)->nextNode) ? DLL_LIVE(DLL_LIVE(node)->nextNode)->prevNode : last) = DLL_LIVE(node)->prevNode;
    DLL_WRITE(length) -= 1;
}`,
        verdict: 'stopped', findings: [{ kind: 'freed', line: 10, text: 'on [10, 20, 30], deletePosition(0): line 10 uses node 10 after it was freed (at line 9)' }],
    },
    {
        name: 'deletePosition whose walk never counts, and so loops for ever',
        member: 'deletePosition', list: [10, 20, 30], args: [1],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    int i = 0;
    while (i < index)
        node = node->nextNode ? node->nextNode : first;
    destroy(node, node, 1);
}`,
        instrumented: `void deletePosition(int index) { DLL_FRAME(index);
    if (DLL_DECIDE((index < 0 || index >= length))) {
        std::cout << "Invalid Index\\n";
        return;
    }
    DLL_VAR(Node*, node) = DLL_REACH(first);
    DLL_VAR(int, i) = 0;
    while (DLL_DECIDE(i < index))
        node = DLL_REACH(DLL_DECIDE(DLL_LIVE(node)->nextNode) ? DLL_LIVE(node)->nextNode : first);
    destroy(node, node, 1);
}`,
        verdict: 'stopped', findings: [{ kind: 'loop', line: 8, text: 'on [10, 20, 30], deletePosition(1): the loop at line 8 does not end' }],
    },
    {
        name: 'deletePosition through a helper that recurses for ever',
        member: 'deletePosition', list: [10, 20, 30], args: [1],
        text: `Node* at(Node* node, int index) {
    return at(node->nextNode, index - 1);
}
void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    destroy(at(first, index), at(first, index), 1);
}`,
        instrumented: `Node* at(Node* node, int index) { DLL_FRAME(node, index);
    return at(DLL_LIVE(node)->nextNode, index - 1);
}
void deletePosition(int index) { DLL_FRAME(index);
    if (DLL_DECIDE((index < 0 || index >= length))) {
        std::cout << "Invalid Index\\n";
        return;
    }
    destroy(at(first, index), at(first, index), 1);
}`,
        // Past the list's end the helper follows null before it goes deep: a list of its own.
        verdict: 'stopped', findings: [{ kind: 'null', line: 2 }],
    },
    {
        name: 'deleteValue that deletes every node holding the value',
        member: 'deleteValue', list: [10, 20, 30], args: [20],
        text: `void deleteValue(int value) {
    Node* node = first;
    while (node != nullptr) {
        Node* next = node->nextNode;
        if (node->data == value)
            destroy(node, node, 1);
        node = next;
    }
}`,
        instrumented: `void deleteValue(int value) { DLL_FRAME(value);
    DLL_VAR(Node*, node) = DLL_REACH(first);
    while (DLL_DECIDE(node != nullptr)) {
        DLL_VAR(Node*, next) = DLL_REACH(DLL_LIVE(node)->nextNode);
        if (DLL_DECIDE(DLL_LIVE(node)->data == value))
            destroy(node, node, 1);
        node = next;
    }
}`,
        verdict: 'wrong', findings: [{ kind: 'list', line: null, text: 'on [20, 10, 20, 30], deleteValue(20) leaves [10, 30] where the library leaves [10, 20, 30]' }],
    },
    {
        name: 'deletePosition that prints its own message',
        member: 'deletePosition', list: [10, 20, 30], args: [5],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "invalid index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; ++i)
        node = node->nextNode;
    destroy(node, node, 1);
}`,
        instrumented: `void deletePosition(int index) { DLL_FRAME(index);
    if (DLL_DECIDE((index < 0 || index >= length))) {
        std::cout << "invalid index\\n";
        return;
    }
    DLL_VAR(Node*, node) = DLL_REACH(first);
    for (DLL_VAR(int, i) = 0; DLL_DECIDE(i < index); ++i)
        node = DLL_REACH(DLL_LIVE(node)->nextNode);
    destroy(node, node, 1);
}`,
        verdict: 'wrong', findings: [{ kind: 'output', line: null, text: 'on [10, 20, 30], deletePosition(5) prints "invalid index\\n" where the library prints "Invalid Index\\n"' }],
    },
    {
        name: 'reverse that relinks every node and forgets last',
        member: 'reverse', list: [1, 2, 3], args: [],
        text: `void reverse() {
    Node* node = first;
    while (node != nullptr) {
        Node* next = node->nextNode;
        node->nextNode = node->prevNode;
        node->prevNode = next;
        if (next == nullptr)
            first = node;
        node = next;
    }
}`,
        instrumented: `void reverse() { DLL_FRAME();
    DLL_VAR(Node*, node) = DLL_REACH(first);
    while (DLL_DECIDE(node != nullptr)) {
        DLL_VAR(Node*, next) = DLL_REACH(DLL_LIVE(node)->nextNode);
        DLL_WRITE(DLL_LIVE(node)->nextNode) = DLL_LIVE(node)->prevNode;
        DLL_WRITE(DLL_LIVE(node)->prevNode) = next;
        if (DLL_DECIDE(next == nullptr))
            DLL_WRITE(first) = node;
        node = next;
    }
}`,
        verdict: 'wrong', findings: [{ kind: 'link', line: null, text: 'on [1, 2, 3], reverse() leaves last pointing at node 3, not node 1' }],
    },
    {
        name: 'push_front that forgets the old first node\'s back link and the count',
        member: 'push_front', list: [10, 20], args: [5],
        text: `void push_front(int value) {
    Node* node = new Node(value);
    node->nextNode = first;
    first = node;
    if (last == nullptr)
        last = node;
}`,
        instrumented: `void push_front(int value) { DLL_FRAME(value);
    DLL_VAR(Node*, node) = DLL_MADE(new Node(value));
    DLL_WRITE(DLL_LIVE(node)->nextNode) = first;
    DLL_WRITE(first) = node;
    if (DLL_DECIDE(last == nullptr))
        DLL_WRITE(last) = node;
}`,
        verdict: 'wrong', findings: [
            { kind: 'link', line: null, text: 'on [10, 20], push_front(5) leaves node 10\'s prevNode pointing at null, not node 5' },
            { kind: 'link', line: null, text: 'on [10, 20], push_front(5) leaves length 2 for 3 nodes' },
        ],
    },
    {
        name: 'insert that makes a node and drops it',
        member: 'insert', list: [10], args: [5],
        text: `void insert(int value) {
    Node* node = new Node(value);
    if (node->data == 0)
        push_back(0);
}`,
        instrumented: `void insert(int value) { DLL_FRAME(value);
    DLL_VAR(Node*, node) = DLL_MADE(new Node(value));
    if (DLL_DECIDE(DLL_LIVE(node)->data == 0))
        push_back(0);
}`,
        verdict: 'wrong', findings: [
            { kind: 'leak', line: 2, text: 'on [10], insert(5) leaks node 5 (made at line 2)' },
            { kind: 'list', line: null, text: 'on [10], insert(5) leaves [10] where the library leaves [10, 5]' },
        ],
    },
    {
        name: 'pop_back that throws on an empty list',
        member: 'pop_back', list: [1, 2], args: [],
        text: `void pop_back() {
    if (length < 3)
        throw length;
    destroy(last, last, 1);
}`,
        instrumented: `void pop_back() { DLL_FRAME();
    if (DLL_DECIDE(length < 3))
        throw length;
    destroy(last, last, 1);
}`,
        verdict: 'stopped', findings: [{ kind: 'throw', line: null, text: 'on [1, 2], pop_back(): the member throws after line 2' }],
    },
    {
        name: 'pop_back that frees the last node twice',
        member: 'pop_back', list: [1, 2], args: [],
        text: `void pop_back() {
    Node* node = last;
    destroy(node, node, 1);
    delete node;
}`,
        instrumented: `void pop_back() { DLL_FRAME();
    DLL_VAR(Node*, node) = DLL_REACH(last);
    destroy(node, node, 1);
    DLL_FREE(DLL_LIVE(node));
}`,
        verdict: 'stopped', findings: [{ kind: 'freed', line: 4, text: 'on [1, 2], pop_back(): line 4 uses node 2 after it was freed (at line 3)' }],
    },
    {
        name: 'reverse by recursion that never reaches its end',
        member: 'reverse', list: [1, 2], args: [],
        text: `void turn(Node* node) {
    std::swap(node->nextNode, node->prevNode);
    turn(node);
}
void reverse() {
    turn(first);
}`,
        instrumented: `void turn(Node* node DLL_CALLER) { DLL_FRAME(node);
    DLL_SWAP(DLL_LIVE(node)->nextNode, DLL_LIVE(node)->prevNode);
    turn(node);
}
void reverse() { DLL_FRAME();
    turn(first);
}`,
        verdict: 'stopped', findings: [{ kind: 'recursion', line: 3 }],
    },
    {
        name: 'insert that links the new node back to the first, a ring',
        member: 'insert', list: [10, 20], args: [5],
        text: `void insert(int value) {
    Node* node = new Node(value);
    node->prevNode = last;
    node->nextNode = first;
    (last ? last->nextNode : first) = node;
    last = node;
    ++length;
}`,
        instrumented: `void insert(int value) { DLL_FRAME(value);
    DLL_VAR(Node*, node) = DLL_MADE(new Node(value));
    DLL_WRITE(DLL_LIVE(node)->prevNode) = last;
    DLL_WRITE(DLL_LIVE(node)->nextNode) = first;
    DLL_WRITE(DLL_DECIDE(last) ? DLL_LIVE(last)->nextNode : first) = node;
    DLL_WRITE(last) = node;
    DLL_WRITE(length) += 1;
}`,
        verdict: 'wrong', findings: [{ kind: 'link', line: null, text: 'on [10, 20], insert(5) leaves the links from first going round without end' }],
    },
    {
        name: 'push_front that makes nodes for as long as the list is not empty',
        member: 'push_front', list: [10], args: [5],
        text: `void push_front(int value) {
    while (length > 0)
        insert(cbegin(), value);
}`,
        instrumented: `void push_front(int value) { DLL_FRAME(value);
    while (DLL_DECIDE(length > 0))
        insert(cbegin(), value);
}`,
        verdict: 'stopped', findings: [{ kind: 'loop', line: 3, text: 'on [10], push_front(5): line 3 makes nodes without end' }],
    },
    {
        name: 'pop_back that frees the last node twice, its second delete not checked first',
        member: 'pop_back', list: [1, 2], args: [],
        text: `void pop_back() {
    Node* node = last;
    destroy(node, node, 1);
    delete node;
}`,
        // As a rewrite that left the operand of delete bare would have it.
        instrumented: `void pop_back() { DLL_FRAME();
    Node* node = last;
    destroy(node, node, 1);
    DLL_FREE(node);
}`,
        verdict: 'stopped', findings: [{ kind: 'freed', line: 4, text: 'on [1, 2], pop_back(): line 4 frees node 2 a second time' }],
    },
    {
        name: 'deleteValue that steps on with node + 1, as through an array',
        member: 'deleteValue', list: [10, 20, 30], args: [20],
        text: `void deleteValue(int value) {
    Node* node = first;
    while (node != nullptr && node->data != value)
        node = node + 1;
    if (node != nullptr)
        destroy(node, node, 1);
}`,
        instrumented: `void deleteValue(int value) { DLL_FRAME(value);
    DLL_VAR(Node*, node) = DLL_REACH(first);
    while (DLL_DECIDE(node != nullptr) && DLL_DECIDE(DLL_LIVE(node)->data != value))
        node = node + 1;
    if (DLL_DECIDE(node != nullptr))
        destroy(node, node, 1);
}`,
        verdict: 'stopped', findings: [{ kind: 'null', line: 3, text: 'on [10, 20, 30], deleteValue(20): line 3 follows a pointer that holds no node' }],
    },
    {
        name: 'reverse through a helper with no frame of its own, whose recursion only the stack ends',
        member: 'reverse', list: [1, 2], args: [],
        text: `static int depth(int n) { return depth(n + 1) + 1; }
void reverse() {
    if (depth(0) > 0)
        std::swap(first, last);
}`,
        // As a rewrite that missed the helper would have it: no test ticks and no frame is
        // counted, so only the engine's stack ends it.
        instrumented: `static int depth(int n) { return depth(n + 1) + 1; }
void reverse() { DLL_FRAME();
    if (DLL_DECIDE(depth(0) > 0))
        DLL_SWAP(first, last);
}`,
        verdict: 'stopped', findings: [{ kind: 'recursion', line: null, text: 'the member calls deeper than the stack holds, without end' }],
    },
    {
        name: 'reverse through a helper whose loop has no test the runner ticks and no effect',
        member: 'reverse', list: [1, 2], args: [],
        text: `static int settle(int n) { while (n >= 0) n = n | 1; return n; }
void reverse() {
    if (settle(0) > 0)
        std::swap(first, last);
}`,
        // A loop without effects that an optimizer may take as ending: built as written, it runs
        // until the run's time limit.
        instrumented: `static int settle(int n) { while (n >= 0) n = n | 1; return n; }
void reverse() { DLL_FRAME();
    if (DLL_DECIDE(settle(0) > 0))
        DLL_SWAP(first, last);
}`,
        verdict: 'stopped', findings: [{ kind: 'loop', line: null, text: 'the member runs past the time limit' }],
    },
    {
        name: 'a member the rewrite breaks: the page\'s fault, said so',
        member: 'pop_back', list: [1, 2], args: [],
        text: `void pop_back() {
    Node* node = last;
    destroy(node, node, 1);
}`,
        // DLL_FREE takes a node, not a watched variable: this build fails where the learner's passed.
        instrumented: `void pop_back() { DLL_FRAME();
    DLL_VAR(Node*, node) = DLL_REACH(last);
    DLL_FREE(node);
}`,
        verdict: 'error', findings: [{ kind: 'compile', line: 3, text: 'line 3: the page could not build the member as it records it: no matching function for call to \'freed\'' }],
    },
    {
        name: 'deletePosition misspelt: the library\'s own is never judged as the learner\'s',
        member: 'deletePosition', list: [10, 20], args: [0],
        text: `void deletePositon(int index) {
    DLL::deletePosition(index);
}`,
        instrumented: null,
        verdict: 'error', findings: [{ kind: 'compile', line: null, text: 'no member deletePosition is written' }],
    },
    {
        name: 'deletePosition that does not compile',
        member: 'deletePosition', list: [10], args: [0],
        text: `void deletePosition(int index) {
    Node* node = first;
    node->next = nullptr;
    destroy(node, node, 1);
}`,
        instrumented: null,
        verdict: 'error', findings: [{ kind: 'compile', line: 3 }],
    },
];

// EXERCISE_ONLY=<pattern> judges only the members whose names match it.
const only = process.env.EXERCISE_ONLY ? new RegExp(process.env.EXERCISE_ONLY) : null;
const chosen = members.filter((entry) => only === null || only.test(entry.name));

let builds = null;
before(() => {
    builds = pool(Math.max(1, Math.min(4, os.cpus().length - 1)));
});
after(() => builds.close());

// Each member judged once, all under way together.
const judged = new Map();
function judgement(entry) {
    if (!judged.has(entry)) {
        const rewrite = () => ({ text: entry.instrumented, unseen: [] });
        judged.set(entry, pipeline.judge(entry.member, entry.text, entry.list, entry.args,
            { toolchain: builds.toolchain, runner, rewrite }));
    }
    return judged.get(entry);
}

describe('learners\' members, judged', () => {
    before(() => { chosen.forEach(judgement); });
    for (const entry of chosen) {
        test(entry.name, async () => {
            const judged = await judgement(entry);
            assert.equal(judged.verdict, entry.verdict, JSON.stringify(judged.findings, null, 1));
            for (const wanted of entry.findings) {
                const found = judged.findings.find((f) => f.kind === wanted.kind && f.line === wanted.line &&
                    (wanted.text === undefined || f.text === wanted.text));
                assert.ok(found, `no ${JSON.stringify(wanted)} in ${JSON.stringify(judged.findings, null, 1)}`);
            }
            if (entry.verdict === 'right') {
                assert.deepEqual(judged.findings, []);
                assert.ok(judged.cases.length >= 5 && judged.cases.every((c) => c.right));
            }
        });
    }
});

describe('the trace of a learner\'s member', () => {
    const { Replay } = require('../replay.js');
    const right = members[0];
    const empty = { length: 0, first: null, last: null, summary: false, nodes: [] };
    // The macro each kind of step comes from: the instrumented line a step names must hold it.
    const pointOf = { made: /DLL_MADE/, freed: /DLL_FREE/, reached: /DLL_REACH/, wrote: /DLL_(WRITE|SWAP|EXCHANGE)/,
        decided: /DLL_DECIDE/ };

    test('passes the checks the page\'s traces pass, on every case', async () => {
        const { result } = await judgement(right);
        const sources = { 'yours.cpp': result.sources['yours.cpp'].split('\n') };
        for (const name of pipeline.sourceNames) sources[name] = files[name].split('\n');
        const instrumented = right.instrumented.split('\n');
        assert.ok(result.cases.length >= 5);
        for (const [c, each] of result.cases.entries()) {
            const { steps } = each.trace;
            assert.ok(each.trace.recorded && steps.length === each.trace.count, `case ${c}: every step kept`);
            const state = new Replay({ A: each.before, B: empty });
            for (const [k, step] of steps.entries()) {
                const at = `case ${c}, step ${k + 1} (${step.kind} at ${step.file}:${step.line})`;
                const following = steps[k + 1];
                assert.deepEqual(step.next, following === undefined ? null : { file: following.file, line: following.line }, `${at}: next`);
                assert.equal(step.frames[0].function, 'deletePosition', `${at}: the outermost frame, named as written`);
                assert.equal(step.frames[0].file, 'yours.cpp', at);
                const inner = step.frames.at(-1);
                assert.deepEqual([inner.file, inner.line], [step.file, step.line], `${at}: the innermost frame stands on the step`);
                for (const [f, frame] of step.frames.entries()) {
                    const callee = step.frames[f + 1];
                    if (callee !== undefined && !callee.function.startsWith('~'))
                        assert.match(sources[frame.file][frame.line - 1], new RegExp(`\\b${callee.function}\\(`),
                            `${at}: ${frame.function} at line ${frame.line} does not call ${callee.function}`);
                }
                if (step.file === 'yours.cpp') {
                    assert.match(instrumented[step.line - 1], pointOf[step.kind], at);
                    if (step.test !== null) assert.doesNotMatch(step.test, /DLL_/, `${at}: the test as written`);
                }
                state.apply(step);
            }
            const replayed = state.snapshot('A');
            assert.deepEqual(replayed.nodes.map((node) => node.data), each.after.yours, `case ${c}: the replay's values`);
            assert.deepEqual(each.after.yours, each.after.library, `case ${c}`);
        }
    });

    test('a caller\'s frame stands on its call of the library\'s member', async () => {
        const { result } = await judgement(members.find((m) => m.name.startsWith('deleteValue that deletes every')));
        const source = result.sources['yours.cpp'].split('\n');
        const steps = result.cases[0].trace.steps.filter((step) => step.frames.length > 1);
        assert.ok(steps.length > 0, 'destroy\'s steps are recorded');
        for (const step of steps) {
            assert.deepEqual([step.frames[0].function, step.frames[0].file, step.frames[1].function],
                ['deleteValue', 'yours.cpp', 'destroy']);
            assert.match(source[step.frames[0].line - 1], /\bdestroy\(/);
        }
    });
});

// The rewrite's own fixture: each member as a learner writes it, through check, the rewrite,
// build and run, with the verdict and findings it must get.
describe('the rewrite\'s learners\' members, end to end', () => {
    const { rewrite } = require('../exercise/rewrite.js');
    const exercises = require('./exercises.js').exercises.filter((entry) => only === null || only.test(entry.name));
    const judgedHere = new Map();
    const judge = (entry) => {
        if (!judgedHere.has(entry)) {
            judgedHere.set(entry, pipeline.judge(entry.member, entry.text, entry.list, entry.args,
                { toolchain: builds.toolchain, runner, rewrite }));
        }
        return judgedHere.get(entry);
    };
    before(() => { exercises.forEach(judge); });
    for (const entry of exercises) {
        test(entry.name, async () => {
            const judged = await judge(entry);
            assert.equal(judged.verdict, entry.verdict, JSON.stringify(judged.findings, null, 1));
            for (const wanted of entry.findings) {
                assert.ok(judged.findings.some((f) => f.kind === wanted.kind && f.line === wanted.line),
                    `no ${JSON.stringify(wanted)} in ${JSON.stringify(judged.findings, null, 1)}`);
            }
            assert.deepEqual(judged.findings.filter((f) => f.kind === 'unseen').map((f) => f.line).sort(),
                (entry.unseen ?? []).map((u) => u.line ?? u).sort());
            // A right member run on the judge's cases too (an empty list and one node at least),
            // not only the learner's.
            if (entry.verdict === 'right')
                assert.ok(judged.cases.length >= 4 && judged.cases.every((c) => c.right), JSON.stringify(judged.cases));
        });
    }
});

describe('the verdict', () => {
    const run = (cases, stopped = null) => ({ member: 'deletePosition', args: [0], stopped, cases });
    const done = (list, args, findings = []) => ({ list, args, findings });

    test('a build that failed is an error, each error on the learner\'s line and warnings left to the editor', () => {
        const judged = verdict({ compile: [
            { kind: 'compile', severity: 'error', line: 3, column: 5, text: 'no member named \'next\' in \'dll::Node\'' },
            { kind: 'compile', severity: 'warning', line: 2, column: 1, text: 'unused variable \'x\'' },
            { kind: 'compile', severity: 'error', line: null, column: null, text: 'linker failed' },
        ] });
        assert.deepEqual(judged, { verdict: 'error', cases: [], findings: [
            { kind: 'compile', line: 3, text: 'line 3: no member named \'next\' in \'dll::Node\'' },
            { kind: 'compile', line: null, text: 'linker failed' },
        ] });
    });

    test('each case named by its list and call, a fault found on several told once, a stop in the case it stopped', () => {
        const judged = verdict(run([
            done([10, 20], [0]),
            done([7], [0], [{ kind: 'leak', line: 4, text: 'deletePosition(0) leaks node 7 (unlinked at line 4)' }]),
            done([7, 8], [1], [{ kind: 'link', line: null, text: 'deletePosition(1) leaves length 2 for 1 node' }]),
            done([8], [0], [{ kind: 'link', line: null, text: 'deletePosition(0) leaves length 2 for 1 node' }]),
            done([], [0], [{ kind: 'null', line: 6, text: 'line 6 follows a null pointer' }]),
        ], { kind: 'null', line: 6, text: 'line 6 follows a null pointer', case: 4 }));
        assert.equal(judged.verdict, 'stopped');
        assert.deepEqual(judged.cases.map((each) => [each.name, each.right]), [
            ['on [10, 20], deletePosition(0)', true], ['on [7], deletePosition(0)', false],
            ['on [7, 8], deletePosition(1)', false], ['on [8], deletePosition(0)', false], ['on [], deletePosition(0)', false],
        ]);
        assert.deepEqual(judged.findings, [
            { kind: 'leak', line: 4, text: 'on [7], deletePosition(0) leaks node 7 (unlinked at line 4)' },
            { kind: 'link', line: null, text: 'on [7, 8], deletePosition(1) leaves length 2 for 1 node' },
            { kind: 'null', line: 6, text: 'on [], deletePosition(0): line 6 follows a null pointer' },
        ]);
    });

    test('right only with no finding on any case; unseen writes told without changing it', () => {
        const clean = run([done([1], [0]), done([], [0])]);
        assert.equal(verdict(clean).verdict, 'right');
        const unseen = verdict({ ...clean, unseen: [{ kind: 'unseen', line: 8, text: 'line 8: a write through a reference is not drawn' }] });
        assert.equal(unseen.verdict, 'right');
        assert.deepEqual(unseen.findings, [{ kind: 'unseen', line: 8, text: 'line 8: a write through a reference is not drawn' }]);
        assert.equal(verdict(run([done([1], [0]), done([], [0], [{ kind: 'output', line: null, text: 'deletePosition(0) prints "" where the library prints "Invalid Index\\n"' }])])).verdict, 'wrong');
        // A program that died before any case: the stop alone.
        const died = verdict(run([], { kind: 'abort', line: null, text: 'the program stopped: unreachable', case: 0 }));
        assert.deepEqual([died.verdict, died.findings], ['stopped', [{ kind: 'abort', line: null, text: 'the program stopped: unreachable' }]]);
    });
});
