// The rewrite of a learner's member, checked against clang's own dump of it and built again once
// rewritten, by the page's own toolchain (clang in WebAssembly, npm @yowasp/clang), as the
// exercise's build does it. Without the package installed the tests say so and skip.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { rewrite, definedNames, plainText } = require('../exercise/rewrite.js');
const { starterOf, members } = require('../exercise/starters.js');
const { exercises } = require('./exercises.js');
const pipeline = require('../exercise/pipeline.js');
const toolchain = require('../exercise/toolchain.js');

const missing = 'needs @yowasp/clang: npm ci --prefix web';
const files = require('../exercise/clang-node.js').sourceFiles();

// The page's own toolchain, prepared once: each text is checked, dumped and built as the page
// does it, the first name given being the member the runner calls.
const prepared = (async () => {
    let runClang;
    try {
        runClang = require('../exercise/clang-node.js').load().runClang;
    } catch {
        return null;
    }
    const tc = await toolchain.create(runClang);
    await tc.prepare(files);
    return tc;
})();

const errorsOf = (diagnostics) => diagnostics.filter((d) => d.severity === 'error');
const told = (diagnostics) => diagnostics.map((d) => `${d.file ?? 'yours.cpp'}:${d.line}:${d.column}: ${d.severity}: ${d.text}`).join('\n');

// Each text once: its dump, its rewrite, and the rewrite built.
const builds = new Map();
function build(text, names) {
    const key = `${names.join(',')}\n${text}`;
    if (!builds.has(key)) {
        builds.set(key, (async () => {
            const tc = await prepared;
            if (tc === null) return null;
            const checked = await tc.check(pipeline.exerciseInc(names[0], text));
            assert.deepEqual(errorsOf(checked.diagnostics), [], `the learner's text itself builds:\n${told(checked.diagnostics)}`);
            const result = rewrite(text, checked.ast);
            const rebuilt = await tc.build(pipeline.exerciseInc(names[0], result.text));
            return { ...result, errors: errorsOf(rebuilt.diagnostics), stderr: told(rebuilt.diagnostics) };
        })());
    }
    return builds.get(key);
}

const linesOf = (text) => text.split('\n');

// Every line the rewrite leaves alone is the learner's to the byte; one it changes holds the
// learner's characters in their order, unless a token was replaced (delete, swap, ++, a type).
function assertLinesKept(original, rewritten) {
    const before = linesOf(original);
    const after = linesOf(rewritten);
    assert.equal(after.length, before.length, 'no newline added or removed');
    before.forEach((line, i) => {
        if (/^\s*(\}|\{|else|return;|std::cout .*;|\/\/.*)?\s*$/.test(line)) assert.equal(after[i], line, `line ${i + 1} untouched`);
        if (/delete|swap|exchange|\+\+|--|[-+*/%]=|auto|,/.test(line)) return;
        let at = 0;
        for (const character of line) {
            at = after[i].indexOf(character, at);
            assert.ok(at >= 0, `line ${i + 1} keeps the learner's text in order: ${after[i]}`);
            ++at;
        }
    });
}

test('each learner member of the fixture builds once rewritten, with the hole each has named', async (t) => {
    if ((await prepared) === null) return t.skip(missing);
    await Promise.all(exercises.map((exercise) => t.test(exercise.name, async () => {
        const built = await build(exercise.text, [exercise.member]);
        assert.deepEqual(built.errors, [], built.stderr);
        assert.deepEqual(built.unseen.map((each) => each.line), exercise.unseen);
        for (const each of built.unseen) assert.match(each.text, new RegExp(`^line ${each.line}: a write through a reference is not drawn$`));
        assertLinesKept(exercise.text, built.text);
    })));
});

// The macros each line must hold, in the order they open.
const marks = {
    'deletePosition, walked with a for and relinked by hand': {
        1: ['DLL_FRAME(index)'],
        2: ['DLL_DECIDE(index < 0)', 'DLL_DECIDE(index >= length)'],
        6: ['DLL_VAR(Node*, node)', 'DLL_REACH(first)'],
        7: ['DLL_VAR(int, i)', 'DLL_DECIDE(i < index)', '++i'],
        8: ['DLL_REACH(DLL_LIVE(node)->nextNode)'],
        10: ['DLL_WRITE(DLL_LIVE(DLL_LIVE(node)->prevNode)->nextNode) = DLL_LIVE(node)->nextNode'],
        12: ['DLL_WRITE(first) = DLL_LIVE(node)->nextNode'],
        17: ['DLL_FREE( DLL_LIVE(node))'],
        18: ['DLL_WRITE(length) -= 1'],
    },
    'deletePosition, counted with a while and relinked through a choice of fields': {
        6: ['DLL_VAR(Node*, temp) = DLL_REACH(this->first)'],
        8: ['DLL_DECIDE(count != index)'],
        9: ['temp = DLL_REACH(DLL_LIVE(temp)->nextNode)'],
        10: ['++count'],
        12: ['DLL_VAR(Node*, before) = DLL_REACH(DLL_LIVE(temp)->prevNode)'],
        14: ['DLL_WRITE(DLL_DECIDE(before) ? DLL_LIVE(before)->nextNode : first) = after'],
        17: ['DLL_WRITE(this->length) -= 1'],
    },
    'deletePosition through a helper that recurses for ever': {
        1: ['DLL_FRAME(index)'],
        4: ['DLL_LIVE(walkTo(index))->nextNode'],
        12: ['DLL_VAR(Node*, node) = walkTo(index)'],
    },
    'deletePosition that writes the links through references to them': {
        9: ['Node*& before = DLL_DECIDE(DLL_LIVE(node)->prevNode != nullptr) ? DLL_LIVE(DLL_LIVE(node)->prevNode)->nextNode : first'],
        11: ['before = DLL_LIVE(node)->nextNode'],
        14: ['DLL_WRITE(length) -= 1'],
    },
    'reverse with std::swap, stepping on along the link that was prevNode': {
        1: ['{ DLL_FRAME();'],
        3: ['DLL_DECIDE(node != nullptr)'],
        4: ['DLL_SWAP(DLL_LIVE(node)->nextNode, DLL_LIVE(node)->prevNode)'],
        7: ['DLL_SWAP(first, last)'],
    },
    'reverse with temporaries': {
        3: ['DLL_VAR(Node*, temp) = nullptr'],
        4: ['DLL_DECIDE((current != NULL))'],
        10: ['temp = DLL_REACH(first)'],
        12: ['DLL_WRITE(last) = temp'],
    },
    'reverse that counts first, in a loop that never steps and does nothing else': {
        2: ['DLL_VAR(int, count) = 0'],
        3: ['DLL_VAR(Node*, node) = DLL_REACH(first)', 'DLL_DECIDE(node != nullptr)', 'DLL_LIVE(node)->nextNode)'],
    },
};

test('each line holds the macros its writes, walks, tests and locals need, nested as written', async (t) => {
    if ((await prepared) === null) return t.skip(missing);
    await Promise.all(Object.entries(marks).map(([name, lines]) => t.test(name, async () => {
        const exercise = exercises.find((each) => each.name === name);
        const built = await build(exercise.text, [exercise.member]);
        const rewritten = linesOf(built.text);
        for (const [line, wanted] of Object.entries(lines)) {
            let at = 0;
            for (const piece of wanted) {
                const found = rewritten[line - 1].indexOf(piece, at);
                assert.ok(found >= 0, `line ${line} holds ${piece} (after column ${at}): ${rewritten[line - 1]}`);
                at = found + piece.length;
            }
        }
    })));
});

// Each form, in a member of its own lines, and the line it must become exactly.
const forms = [
    ['void deleteValue(int value) {', 'void deleteValue(int value DLL_CALLER) { DLL_FRAME(value);'],
    ['    Node *a = first, *b = last;', '    DLL_VAR(Node*, a) = DLL_REACH(first); DLL_VAR(Node*, b) = DLL_REACH(last);'],
    ['    Node* made = new Node(value), *other = new Node{value};', '    DLL_VAR(Node*, made) = DLL_MADE(new Node(value)); DLL_VAR(Node*, other) = DLL_MADE(new Node{value});'],
    ['    int n, k = 2;', '    DLL_VAR(int, n) = static_cast<int>(0); DLL_VAR(int, k) = 2;'],
    ['    first = last = made;', '    DLL_WRITE(first) = (DLL_WRITE(last) = made, last);'],
    ['    n = length++;', '    n = (DLL_WRITE(length) += 1, length - 1);'],
    ['    n = ++length;', '    n = (DLL_WRITE(length) += 1, length);'],
    ['    n = (length++, 5);', '    n = (DLL_WRITE(length) += 1, 5);'],
    ['    ++a->data;', '    DLL_WRITE(DLL_LIVE(a)->data) += 1;'],
    ['    a->nextNode->data *= 2;', '    DLL_WRITE(DLL_LIVE(DLL_LIVE(a)->nextNode)->data) = a->nextNode->data * (2);'],
    ['    n += k; k--; n++; n -= 2;', '    (n = n + (k)); (k = k - 1); ++n; (n = n - (2));'],
    ['    int z = 0; int* pz = &z; (void)pz;', '    int z = 0; DLL_VAR(int*, pz) = &z; (void)pz;'],
    ['    while (k-- > 0) a = a->nextNode;', '    while (DLL_DECIDE(((k = k - 1) + 1) > 0)) a = DLL_REACH(DLL_LIVE(a)->nextNode);'],
    ['    if (!a || (a->data == value && b)) return;', '    if (DLL_DECIDE((!a)) || (DLL_DECIDE(DLL_LIVE(a)->data == value) && DLL_DECIDE(b))) return;'],
    ['    for (;;) if (a->nextNode) break;', '    for (;DLL_DECIDE(true);) if (DLL_DECIDE(DLL_LIVE(a)->nextNode)) break;'],
    ['    do b = b->prevNode; while (b != nullptr && b->data + 1 < value);', '    do b = DLL_REACH(DLL_LIVE(b)->prevNode); while (DLL_DECIDE(b != nullptr) && DLL_DECIDE((DLL_LIVE(b)->data + 1 < value)));'],
    ['    Node* was = std::exchange(made->nextNode, nullptr);', '    DLL_VAR(Node*, was) = DLL_EXCHANGE(DLL_LIVE(made)->nextNode, nullptr);'],
    ['    (*other).prevNode = was;', '    DLL_WRITE((*DLL_LIVE(other)).prevNode) = was;'],
    ['    Node* c = a, *d = b; std::swap(c, d);', '    Node* c = a, *d = b; std::swap(c, d);'],
    ['    const int most = length; auto step = first;', '    DLL_VAR(const int, most) = length; DLL_VAR(Node*, step) = DLL_REACH(first);'],
    ['    auto drop = [&](Node* n) { n->prevNode = nullptr; return n->nextNode == step; };', '    auto drop = [&](Node* n) { DLL_WRITE(DLL_LIVE(n)->prevNode) = nullptr; return DLL_LIVE(n)->nextNode == step; };'],
    ['    if (drop(made) && most > 0) step = step->nextNode;', '    if (DLL_DECIDE((drop(made))) && DLL_DECIDE(most > 0)) step = DLL_REACH(DLL_LIVE(step)->nextNode);'],
    ['    delete made; delete other;', '    DLL_FREE( DLL_LIVE(made)); DLL_FREE( DLL_LIVE(other));'],
    ['    std::cout << "→ "; a->data = 1;', '    std::cout << "→ "; DLL_WRITE(DLL_LIVE(a)->data) = 1;'],
    ['    if (first = made) n = 1;', '    if (DLL_DECIDE(((DLL_WRITE(first) = made, first)))) n = 1;'],
    ['    for (n = 0;; ++n) if (n > k) break;', '    for (n = 0;DLL_DECIDE(true); ++n) if (DLL_DECIDE(n > k)) break;'],
    ['    for (int j = 0;; ++j) if (j > k) break;', '    for (DLL_VAR(int, j) = 0;DLL_DECIDE(true); ++j) if (DLL_DECIDE(j > k)) break;'],
    ['    for (int p = 0, q = 1; p < q; ++p) k = a->data;', '    for (int p = 0, q = 1; DLL_DECIDE(p < q); ++p) k = DLL_LIVE(a)->data;'],
    ['    Node *e = first, *f = last, *g = f; std::swap(f, g);', '    DLL_VAR(Node*, e) = DLL_REACH(first); Node* f = last; Node* g = f; std::swap(f, g);'],
    ['    int w(3), v{4};', '    DLL_VAR(int, w) = (3); DLL_VAR(int, v) = {4};'],
    ['    Node* spare = last; auto same = [spare](Node* s) { return s == spare; };', '    Node* spare = last; auto same = [spare](Node* s) { return s == spare; };'],
    ['    Node *h = first,', '    DLL_VAR(Node*, h) = DLL_REACH(first)'],
    ['        *i = last;', '; DLL_VAR(Node*, i) = DLL_REACH(last);'],
    ['    if (int t = k; t > 0) n = t;', '    if (DLL_VAR(int, t) = k; DLL_DECIDE(t > 0)) n = t;'],
    ['    (void)e; (void)same; (void)h; (void)i; (void)w; (void)v;', '    (void)e; (void)same; (void)h; (void)i; (void)w; (void)v;'],
    ['}', '}'],
    ['void spliceYours(Node* a, Node* b, Node* c, int d, int e) {}', 'void spliceYours(Node* a, Node* b, Node* c, int d, int e DLL_CALLER) { DLL_FRAME(a, b, c, d);}'],
];

test('each form of write, walk, test and local becomes exactly the line the header would write', async (t) => {
    if ((await prepared) === null) return t.skip(missing);
    const text = `${forms.map(([line]) => line).join('\n')}\n`;
    const built = await build(text, ['deleteValue']);
    assert.deepEqual(built.errors, [], built.stderr);
    assert.deepEqual(built.unseen, []);
    const rewritten = linesOf(built.text);
    forms.forEach(([, wanted], i) => assert.equal(rewritten[i], wanted));
});

// The header's own members, written plainly as a learner would copy them.
const idioms = `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n" << std::flush;
        return;
    }
    Node* node = last;
    if (index != length - 1) {
        node = first;
        for (int i = 0; i < index; ++i)
            node = node->nextNode;
    }
    unlinkYours(node, node, 1);
    releaseYours(node);
}
void deleteValue(int value) {
    Node* node = first;
    while (node != nullptr && node->data != value)
        node = node->nextNode;
    if (node != nullptr)
        destroy(node, node, 1);
}
void reverse() noexcept {
    for (Node* node = first; node != nullptr; node = node->prevNode)
        std::swap(node->nextNode, node->prevNode);
    std::swap(first, last);
}
void linkYours(Node* next, Node* head, Node* tail, int count) noexcept {
    Node* prev = next != nullptr ? next->prevNode : last;
    head->prevNode = prev;
    tail->nextNode = next;
    (prev != nullptr ? prev->nextNode : first) = head;
    (next != nullptr ? next->prevNode : last) = tail;
    length += count;
}
void unlinkYours(Node* head, Node* tail, int count) noexcept {
    Node* prev = head->prevNode;
    Node* next = tail->nextNode;
    (prev != nullptr ? prev->nextNode : first) = next;
    (next != nullptr ? next->prevNode : last) = prev;
    tail->nextNode = nullptr;
    length -= count;
}
static void releaseYours(Node* head) noexcept {
    while (head != nullptr) {
        Node* next = head->nextNode;
        head->nextNode = nullptr;
        head->prevNode = nullptr;
        delete head;
        head = next;
    }
}
`;

test("the header's own idioms, copied, build rewritten and leave nothing unseen", async (t) => {
    if ((await prepared) === null) return t.skip(missing);
    const built = await build(idioms, ['deletePosition', 'deleteValue', 'reverse']);
    assert.deepEqual(built.errors, [], built.stderr);
    assert.deepEqual(built.unseen, []);
    const rewritten = linesOf(built.text);
    assert.equal(rewritten[22], '    for (DLL_VAR(Node*, node) = DLL_REACH(first); DLL_DECIDE(node != nullptr); node = DLL_REACH(DLL_LIVE(node)->prevNode))');
    assert.equal(rewritten[30], '    DLL_WRITE(DLL_DECIDE(prev != nullptr) ? DLL_LIVE(prev)->nextNode : first) = head;');
    assert.equal(rewritten[26], 'void linkYours(Node* next, Node* head, Node* tail, int count DLL_CALLER) noexcept { DLL_FRAME(next, head, tail, count);');
    assert.equal(rewritten[47], '        DLL_FREE( DLL_LIVE(head));');
    assertLinesKept(idioms, built.text);
});

// Each write the macros cannot take, named at the line and column where it starts.
const holes = `void pop_back() noexcept {
    Node*& slot = first->nextNode;
    slot = nullptr;
    Node** end = &last;
    *end = nullptr;
    *first = *last;
    std::memcpy(first, last, sizeof(Node));
    std::memset(last, 0, sizeof(Node));
    std::swap(first->nextNode, slot);
    for (int& value : *this)
        value = 0;
    ++front();
    int* count = &length;
    (*count)--;
    int kept = 0;
    int& same = kept;
    same = 1;
    std::swap(*first, *last);
    int pair[2];
    pair[0] = 1;
    Node** slots = &first;
    slots[0] = last;
}
`;
const named = [
    [3, 5, 'a write through a reference'],
    [5, 5, 'a write through a pointer to a field'],
    [6, 5, 'a copy of a whole node'],
    [7, 5, 'a memcpy'],
    [8, 5, 'a memset'],
    [9, 5, 'a write through a reference'],
    [11, 9, 'a write through a reference'],
    [12, 5, 'a write through a reference'],
    [14, 5, 'a write through a pointer to a field'],
    [18, 5, 'a copy of a whole node'],
    [22, 5, 'a write through a pointer to a field'],
];

test('each write the macros cannot take is named, with its line and column', async (t) => {
    if ((await prepared) === null) return t.skip(missing);
    const built = await build(holes, ['pop_back']);
    assert.deepEqual(built.errors, [], built.stderr);
    // A reference to another local only renames it: nothing of the list is written through it.
    assert.deepEqual(built.unseen, named.map(([line, column, reason]) => ({ kind: 'unseen', line, column, text: `line ${line}: ${reason} is not drawn` })));
    assertLinesKept(holes, built.text);
});

test('every starter builds as the member it stands for, rewritten, and each signature is the library own', async (t) => {
    if ((await prepared) === null) return t.skip(missing);
    assert.deepEqual(members, ['deletePosition', 'deleteValue', 'insert', 'reverse', 'push_front', 'pop_back']);
    const text = members.map(starterOf).join('');
    const built = await build(text, members);
    assert.deepEqual(built.errors, [], built.stderr);
    for (const member of members) assert.match(built.text, new RegExp(`${member}\\([^)]*\\)( noexcept)? \\{ DLL_FRAME\\(`));
    // Each starter declares the library's member as the header does: one that differed in return
    // type or noexcept would hide it in the learner's class and still build.
    for (const member of members) {
        const declared = new RegExp(`(void|int|bool) ${member}\\(([^)]*)\\)( noexcept)?( \\{|;)`).exec(files['DoubleEndedLinkedList.hpp']);
        assert.ok(declared, member);
        assert.equal(starterOf(member).split(' {')[0], `${declared[1]} ${member}(${declared[2].replace(/ DLL_CALLER/, '')})${declared[3] || ''}`);
    }
});

test('a test as DLL_DECIDE stringizes it reads as the learner wrote it', () => {
    assert.equal(plainText('DLL_LIVE(DLL_LIVE(node)->nextNode)->data != value'), 'node->nextNode->data != value');
    assert.equal(plainText('(DLL_LIVE(walkTo(index))->data)'), '(walkTo(index)->data)');
    assert.deepEqual(definedNames('Node* walkTo(int index) {\n    if (index) { return first; }\n}\nvoid deletePosition(int index) noexcept {}\n'), ['walkTo', 'deletePosition']);
});
