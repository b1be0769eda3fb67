// The headers as the source panel shows them: each line as a reader reads it, without the
// observation macros, over every line of the very headers the module is compiled from.
// Build the module first: cmake --workflow --preset web (DLL_WEB_BUILD names another build folder).
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test, before } = require('node:test');
const { ListSession } = require('../bindings.js');
const { readable, readings } = require('../source.js');

const build = process.env.DLL_WEB_BUILD || path.join(__dirname, '..', '..', 'build', 'web');
const factory = require(path.join(build, 'list-module.js'));

let sources;
before(async () => {
    sources = (await ListSession.open(factory)).sources();
});

const codeOf = (line) => (/^\s*#/.test(line) ? '' : line.split('//')[0]);
const balance = (text) => {
    const count = (pattern) => (text.match(pattern) || []).length;
    return [count(/\(/g) - count(/\)/g), count(/\{/g) - count(/\}/g), count(/\[/g) - count(/\]/g)];
};

describe('every line of every header, as the panel shows it', () => {
    test('holds no observation macro, and no other call-like DLL_ macro than the precondition', () => {
        const left = [];
        for (const [file, lines] of Object.entries(sources)) {
            for (const [i, line] of lines.entries()) {
                for (const [, name, call] of codeOf(readable(line)).matchAll(/\b(DLL_[A-Z_]+)\b(\s*\()?/g))
                    if (name !== 'DLL_EXPECTS' && (call !== undefined || name.startsWith('DLL_CALLER'))) left.push(`${file}:${i + 1}: ${name}`);
            }
        }
        assert.deepEqual(left, []);
        assert.ok(Object.keys(sources).length >= 4);
    });

    test('keeps each line\'s parentheses, braces and brackets balanced as the file\'s are', () => {
        let rewritten = 0;
        for (const [file, lines] of Object.entries(sources)) {
            for (const [i, line] of lines.entries()) {
                const read = readable(line);
                if (read !== line) rewritten += 1;
                assert.deepEqual(balance(codeOf(read)), balance(codeOf(line)), `${file}:${i + 1}: ${read}`);
                if (!/\bDLL_/.test(codeOf(line))) assert.equal(read, line, `${file}:${i + 1} has no macro to hide`);
            }
        }
        assert.ok(rewritten > 50, `${rewritten} lines rewritten`);
    });

    test('has a reading for every macro the observation header defines', () => {
        const observe = sources['DoubleEndedLinkedListObserve.hpp'];
        const defined = new Set(observe.flatMap((line) => [...line.matchAll(/^#define (DLL_[A-Z_]+)\(/g)].map((m) => m[1])));
        assert.ok(defined.size >= 6);
        assert.deepEqual([...defined].filter((name) => !Object.hasOwn(readings, name)), []);
    });
});

describe('a line reads as the code without the macro', () => {
    const cases = [
        ['        DLL_WRITE(tail->nextNode) = nullptr;', '        tail->nextNode = nullptr;'],
        ['        DLL_WRITE(prev != nullptr ? prev->nextNode : first) = next;', '        (prev != nullptr ? prev->nextNode : first) = next;'],
        ['        DLL_WRITE(length) -= count;', '        length -= count;'],
        ['    DLL_WRITE(*joinAt) = fronts.at(chain);', '    *joinAt = fronts.at(chain);'],
        ['        node = DLL_REACH(Reverse ? node->prevNode : node->nextNode);', '        node = (Reverse ? node->prevNode : node->nextNode);'],
        ['        ours = DLL_REACH(ours->nextNode); // the run ended', '        ours = ours->nextNode; // the run ended'],
        ['        return DLL_MADE(new Node { value });', '        return new Node { value };'],
        ['            DLL_FREE(head);', '            delete head;'],
        ['        DLL_SWAP(node->nextNode, node->prevNode);', '        std::swap(node->nextNode, node->prevNode);'],
        ['    link(pos.node, head, tail, DLL_EXCHANGE(other.length, 0));', '    link(pos.node, head, tail, std::exchange(other.length, 0));'],
        ['    for (Node* node = DLL_REACH(first); node != nullptr; node = DLL_REACH(node->prevNode))',
            '    for (Node* node = first; node != nullptr; node = node->prevNode)'],
        ['    DLL_WRITE(DLL_REACH(at)->nextNode) = DLL_EXCHANGE(f, DLL_MADE(new Node { 1 }));',
            '    at->nextNode = std::exchange(f, new Node { 1 });'],
        ['    DLL_SWAP(ends, Ends { first, last });', '    std::swap(ends, Ends { first, last });'],
        ['        if (DLL_DECIDE(index < 0) || DLL_DECIDE(index >= length)) {', '        if (index < 0 || index >= length) {'],
        ['            for (DLL_VAR(int, i) = 0; i < index; ++i)', '            for (int i = 0; i < index; ++i)'],
        ['        DLL_VAR(Node* const, head) = DLL_EXCHANGE(other.first, nullptr);', '        Node* const head = std::exchange(other.first, nullptr);'],
        ['        if (DLL_DECIDE(node != nullptr))', '        if (node != nullptr)'],
        ['        if (DLL_DECIDE(!comp(other.first->data, ours->data))) {', '        if (!comp(other.first->data, ours->data)) {'],
        ['    void unlink(Node* head, Node* tail, int count DLL_CALLER) noexcept {', '    void unlink(Node* head, Node* tail, int count) noexcept {'],
        ['    [[gnu::always_inline]] void keep(DLL_CALLER_ONLY) noexcept {', '    [[gnu::always_inline]] void keep() noexcept {'],
        ['bool DLL::radixSort(DLL_CALLER_ONLY_PARAM) noexcept {', 'bool DLL::radixSort() noexcept {'],
        ['        DLL_CELL(*entries, origin) = { node->data, step };', '        *entries = { node->data, step };'],
        ['        detail::insertionSort(DLL_SORTED(entries.data()), size(), comp);', '        detail::insertionSort(entries.data(), size(), comp);'],
        ['        DLL_FRAME(head, tail);', ''],
        ['        DLL_FRAME();', ''],
        ['//   DLL_FREE(node);                delete node', '//   DLL_FREE(node);                delete node'],
        ['#define DLL_FREE(node) delete node', '#define DLL_FREE(node) delete node'],
        ['        DLL_EXPECTS(first != nullptr, "pop_front");', '        DLL_EXPECTS(first != nullptr, "pop_front");'],
    ];
    for (const [line, read] of cases) test(`${line.trim()} reads ${read.trim()}`, () => assert.equal(readable(line), read));

    // A macro that is a statement of its own, as a table may add: its line reads blank.
    test('a line holding only an observation statement reads blank, and one beside code loses just the statement', () => {
        const table = { ...readings, DLL_CALLED: () => '' };
        assert.equal(readable('        DLL_CALLED(insert, value);', table), '');
        assert.equal(readable('        DLL_CALLED(insert);   ', table), '');
        assert.equal(readable('    { DLL_CALLED(sort); go(); }', table), '    {  go(); }');
        assert.equal(readable('        DLL_CALLED(insert); // told', table), '         // told');
    });
});
