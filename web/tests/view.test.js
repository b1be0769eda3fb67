// A step as a value, on hand-made traces: what each place shows is the trace's record of that
// moment, the same whichever way the place was reached.
'use strict';
const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { storyOf, viewAt } = require('../view.js');
const { Replay } = require('../replay.js');
const fixtures = require('./fixtures.js');

const open = (made) => storyOf(made.trace, made.before, made.member);
// What a view says, without its naming function, for comparing two views.
const plain = (view) => JSON.parse(JSON.stringify({ ...view, nameOf: undefined,
    state: { ...view.state, nodes: [...view.state.nodes] }, freed: [...view.freed] }));

describe('deletePosition(1) on 10 -> 20 -> 30, place by place', () => {
    const made = fixtures.deletePosition1();
    const story = open(made);
    const { steps } = made.trace;

    test('every place is the same value forward, backward and from a fresh story', () => {
        const forward = steps.map((_, at) => plain(viewAt(story, at)));
        forward.push(plain(viewAt(story, steps.length)));
        for (let at = steps.length; at >= 0; --at) assert.deepEqual(plain(viewAt(story, at)), forward[at], `place ${at}`);
        for (const at of [7, 0, 12, 3]) assert.deepEqual(plain(viewAt(open(made), at)), forward[at], `fresh, place ${at}`);
        assert.throws(() => viewAt(story, steps.length + 1), RangeError);
    });

    test('the line that ran is the step\'s, the line that runs next the next step\'s; at 0 the first step\'s is next', () => {
        assert.deepEqual(viewAt(story, 0).source, { ran: null, next: { file: fixtures.file, line: 310 } });
        for (let at = 1; at <= steps.length; ++at) {
            const { source } = viewAt(story, at);
            assert.deepEqual(source.ran, { file: fixtures.file, line: steps[at - 1].line });
            assert.deepEqual(source.next, at < steps.length ? { file: fixtures.file, line: steps[at].line } : null);
        }
    });

    test('the state at each place, and the freed box kept from the free on', () => {
        const at = (k) => viewAt(story, k);
        assert.equal(at(5).state.nodes.get(0x10).next, 0x20);
        assert.equal(at(6).state.nodes.get(0x10).next, 0x30);
        assert.deepEqual(at(9).state.lists.A, { length: 2, first: 0x10, last: 0x30 });
        assert.equal(at(11).freed.size, 0);
        assert.equal(at(12).state.nodes.has(0x20), false);
        assert.deepEqual([...at(12).freed], [[0x20, { address: 0x20, data: 20, next: null, prev: null }]]);
    });

    test('the marks: the cursor stays on the last node reached, the written field with old and new, unchanged said', () => {
        assert.equal(viewAt(story, 3).marks.cursor, null);
        assert.equal(viewAt(story, 4).marks.cursor, 0x10);
        assert.equal(viewAt(story, 7).marks.cursor, 0x20);
        assert.deepEqual(viewAt(story, 6).marks.written, { list: null, node: 0x10, field: 'next', old: '0x20', new: '0x30', unchanged: false });
        assert.deepEqual(viewAt(story, 9).marks.written, { list: 'A', node: null, field: 'length', old: '3', new: '2', unchanged: false });
        assert.equal(viewAt(story, 10).marks.written.unchanged, true);
        assert.equal(viewAt(story, 12).marks.freed, 0x20);
        assert.deepEqual(viewAt(story, 6).link, { link: 'next', from: 0x10, before: 0x20, after: 0x30 });
    });

    test('the view follows the field written, not the walk\'s cursor', () => {
        assert.deepEqual(viewAt(story, 9).follow, { list: 'A', field: 'length' });
        assert.deepEqual(viewAt(story, 7).follow, { node: 0x30, field: 'prev' });
        assert.deepEqual(viewAt(story, 5).follow, { node: 0x20, field: null });
    });

    test('the tags are the step\'s frames\' variables, each with its function; a pointer to a freed node says so', () => {
        const names = (view) => view.variables.all.map((v) => `${v.frame}.${v.name}`);
        assert.deepEqual(names(viewAt(story, 0)), []);
        assert.deepEqual(names(viewAt(story, 5)), ['deletePosition.node', 'deletePosition.i']);
        assert.deepEqual(names(viewAt(story, 6)), ['unlink.head', 'unlink.tail', 'unlink.prev', 'unlink.next', 'deletePosition.node']);
        const five = viewAt(story, 5).variables;
        assert.deepEqual(five.tags, [{ address: 0x10, variables: five.all }], 'i stands beside node');
        const last = viewAt(story, 12).variables;
        assert.deepEqual(last.all.filter((v) => v.freed).map((v) => v.text), ['head → node 20 (freed)', 'node → node 20 (freed)']);
        assert.deepEqual(last.loose.map((v) => v.name), ['next']);
        assert.equal(last.tags[0].address, 0x20, 'a freed node\'s box still holds its tags');
        assert.deepEqual(viewAt(story, 6).variables.all.map((v) => v.outer), [false, false, false, false, true]);
    });

    test('the calls: each frame with its line, the innermost current', () => {
        assert.deepEqual(viewAt(story, 6).calls.map(({ function: f, line, current }) => [f, line, current]),
            [['deletePosition', 320, false], ['destroy', 601, false], ['unlink', 583, true]]);
        assert.deepEqual(viewAt(story, 0).calls, []);
    });

    test('sentences: the branch taken, a write that changes nothing, and the closing from the facts', () => {
        assert.equal(viewAt(story, 1).says, '`index < 0` is false, for 1 and 0.');
        assert.equal(viewAt(story, 1).decision, 'no');
        assert.equal(viewAt(story, 10).says, 'Node 20\'s nextNode is set to null again, as it was: the write changes nothing.');
        assert.equal(viewAt(story, 12).closing, 'Done: 1 node freed, 5 fields written.');
        assert.equal(viewAt(story, 11).closing, null);
        assert.equal(viewAt(story, 6).write, '10.nextNode: 0x20 → 0x30');
    });

    test('a question is asked at the place before its step, with that place\'s variables, until it is answered', () => {
        const asked = viewAt(story, 5, { predicting: true });
        assert.deepEqual({ ...asked.question, text: undefined },
            { kind: 'link', from: 0x10, field: 'next', answer: 0x30, text: undefined });
        assert.equal(asked.source.next.line, steps[5].line);
        assert.deepEqual(asked.variables.all.map((v) => v.frame), ['deletePosition', 'deletePosition']);
        assert.equal(viewAt(story, 5, { predicting: true, answered: new Set([6]) }).question, null);
        assert.equal(viewAt(story, 5).question, null);
        assert.equal(viewAt(story, 8, { predicting: true }).question, null, 'a length write asks nothing');
        assert.equal(viewAt(story, 0, { predicting: true }).question.answer, 'no');
        assert.equal(viewAt(story, 12, { predicting: true }).question, null);
    });

    test('Next write and Step out', () => {
        assert.equal(viewAt(story, 0).moves.nextWrite, 6);
        assert.equal(viewAt(story, 11).moves.nextWrite, 12);
        assert.equal(viewAt(story, 12).moves.nextWrite, null);
        assert.equal(viewAt(story, 0).moves.stepOut, null);
        assert.equal(viewAt(story, 6).moves.stepOut, 10, 'out of unlink: release\'s first step');
        assert.equal(viewAt(story, 9).moves.stepOut, 10, 'out of unlink at its last step: the next');
        assert.equal(viewAt(story, 10).moves.stepOut, 12, 'out of release: the end');
        assert.equal(viewAt(story, 4).moves.stepOut, 12, 'out of the member: the end');
    });

    test('Tidy at the end shows no mark and no written arrow', () => {
        const tidy = viewAt(story, 12, { tidy: true });
        assert.deepEqual([tidy.tidy, tidy.marks, tidy.link, tidy.follow, tidy.moves.tidy, tidy.moves.back],
            [true, { cursor: null, made: null, freed: null, written: null }, null, null, false, true]);
        assert.equal(viewAt(story, 11, { tidy: true }).tidy, false, 'only the end is tidied');
    });
});

describe('merge', () => {
    const made = fixtures.merge();
    const story = open(made);

    test('comp is said once, and its branch in words', () => {
        assert.equal(viewAt(story, 1).says, '`!comp(2, 1)` is true: 2 does not go before 1. (comp: less-than.)');
        assert.equal(viewAt(story, 3).says, '`!comp(2, 4)` is false: 2 goes before 4.');
    });

    test('Step out of merge\'s own step after link has returned lands at the end', () => {
        assert.equal(viewAt(story, 8).moves.stepOut, 9);
        assert.equal(viewAt(story, 5).moves.stepOut, 8, 'out of link: merge\'s next step');
    });

    test('an int stands beside its frame\'s first pointer tag', () => {
        const { tags } = viewAt(story, 3).variables;
        assert.deepEqual(tags.map(({ address, variables }) => [address, variables.map((v) => v.name)]), [[0x20, ['ours', 'count']], [0x90, ['tail']]]);
    });

    test('a caller\'s line is the line of its call', () => {
        assert.deepEqual(viewAt(story, 4).calls.map((c) => [c.function, c.line]), [['merge', 209], ['link', 570]]);
    });
});

describe('a node freed and made again at its address', () => {
    const before = { A: fixtures.list([[0x10, 1], [0x20, 2]]), B: fixtures.list([]) };
    const frame = [['assign', 40]];
    const trace = fixtures.traceOf([
        [{ kind: 'wrote', node: 0x10, field: 'next', before: 0x20, after: null }, frame],
        [{ kind: 'wrote', node: 0x20, field: 'prev', before: 0x10, after: null }, frame],
        [{ kind: 'freed', node: 0x20 }, frame],
        [{ kind: 'made', node: 0x20, after: 7 }, frame],
    ], { made: 1, freed: 1, written: 2, unchanged: 0 });
    const story = storyOf(trace, before, { name: 'assign', which: 'A', values: [], text: 'A.assign()' });

    test('its freed box stands from the free until it is made again, and no longer', () => {
        assert.deepEqual([2, 3, 4].map((at) => [...viewAt(story, at).freed.keys()]), [[], [0x20], []]);
        assert.equal(viewAt(story, 4).state.nodes.get(0x20).data, 7);
    });
});

describe('sort\'s entries', () => {
    const made = fixtures.sort();
    const story = open(made);

    test('the array is made, filled cell by cell, sorted, and freed', () => {
        const cells = (at) => viewAt(story, at).state.entries;
        assert.equal(cells(0), null);
        assert.deepEqual(cells(1).cells, [null, null, null]);
        assert.deepEqual({ ...cells(3), cells: cells(3).cells }, { name: 'entries', cells: [0x10, 0x20, null], written: 1, sorted: false });
        assert.deepEqual([cells(5).cells, cells(5).sorted], [[0x20, 0x30, 0x10], true]);
        assert.equal(cells(7), null);
        assert.deepEqual(viewAt(story, 3).follow, { array: 'entries', index: 1 });
        assert.equal(viewAt(story, 5).says, 'The entries are sorted by value: 1, 2, 3.');
    });

    test('the replay refuses a sort whose cells before are not the array\'s', () => {
        const replay = new Replay(made.before);
        for (const step of made.trace.steps.slice(0, 3)) replay.apply(step);
        assert.throws(() => replay.apply(made.trace.steps[4]), /entries held/);
    });
});

describe('the questions and the sentences', () => {
    const { questionOf, closing, decisionSentence } = require('../decisions.js');
    const step = (fields) => ({ kind: 'wrote', node: null, list: null, field: null, before: null, after: null, left: null, right: null, ...fields });
    const name = (address) => `node ${address}`;

    test('a link write asks for its field, from its node or list, and the answer is its new value; others ask nothing', () => {
        const cases = [
            [step({ node: 0x20, field: 'next', before: 0x30, after: null }), { kind: 'link', from: 0x20, field: 'next', answer: null }],
            [step({ list: 'B', field: 'first', after: 0x48 }), { kind: 'link', from: 'B', field: 'first', answer: 0x48 }],
            [step({ kind: 'reached', node: 0x48 }), { kind: 'walk', from: null, field: null, answer: 0x48 }],
            [step({ kind: 'decided', test: 'index < 0', outcome: false, left: 1, right: 2 }), { kind: 'decision', from: null, field: null, answer: 'no' }],
            [step({ node: 0x20, field: 'data', before: 1, after: 2 }), null],
            [step({ list: 'A', field: 'length', before: 1, after: 2 }), null],
            [step({ kind: 'made', node: 0x20, after: 5 }), null],
            [step({ array: 'entries', field: 'cell', index: 0, after: 0x20 }), null],
        ];
        for (const [made, question] of cases) {
            const asked = questionOf(made, name);
            assert.deepEqual(asked === null ? null : { ...asked, text: undefined }, question === null ? null : { ...question, text: undefined }, JSON.stringify(made));
        }
    });

    test('a decision says the branch taken, with its operands, and what a predicate\'s value means', () => {
        const cases = [
            [{ test: '!comp(other.first->data, ours->data)', outcome: false, left: 0, right: 1 }, '`!comp(0, 1)` is false: 0 goes before 1.'],
            [{ test: 'comp(a, b)', outcome: false, left: 4, right: 4 }, '`comp(4, 4)` is false: 4 does not go before 4.'],
            [{ test: 'pred(kept->data, next->data)', outcome: true, left: 3, right: 3 }, '`pred(3, 3)` is true: 3 and 3 are equal.'],
            [{ test: '!comp(other.first->data, ours->data)', outcome: true, left: null, right: null },
                '`!comp(other.first->data, ours->data)` is true: other.first->data does not go before ours->data.'],
            [{ test: 'pred(f(a, b), c)', outcome: false, left: null, right: null }, '`pred(f(a, b), c)` is false: f(a, b) and c are not equal.'],
            [{ test: 'node->data != value', outcome: true, left: 50, right: 70 }, '`node->data != value` is true, for 50 and 70.'],
            [{ test: 'node != nullptr', outcome: true, left: 0x40, right: null }, '`node != nullptr` is true, for node 64 and null.'],
            [{ test: 'node != nullptr', outcome: false, left: null, right: null }, '`node != nullptr` is false.'],
            [{ test: 'index < 0', outcome: false, left: null, right: undefined }, '`index < 0` is false.'],
        ];
        for (const [decided, said] of cases) assert.equal(decisionSentence(step({ kind: 'decided', ...decided }), name), said);
    });

    test('each member ends with a sentence of what it did, or why it did nothing, from the trace\'s facts', () => {
        const before = { A: { length: 3 }, B: { length: 0 } };
        const decided = (outcome) => ({ kind: 'decided', outcome });
        const facts = (made, freed, written, unchanged = 0) => ({ made, freed, written, unchanged });
        const cases = [
            [{ name: 'deletePosition', which: 'A', values: [9] }, [decided(false), decided(true)], facts(0, 0, 0), 'Invalid Index: 9 is not below the length 3.'],
            [{ name: 'deletePosition', which: 'A', values: [-1] }, [decided(true)], facts(0, 0, 0), 'Invalid Index: -1 is negative.'],
            [{ name: 'deletePosition', which: 'B', values: [0] }, [decided(false), decided(true)], facts(0, 0, 0), 'Invalid Index: 0 is not below the length 0.'],
            [{ name: 'deleteValue', which: 'A', values: [70] }, [decided(true), decided(false)], facts(0, 0, 0), '70 is not in the list: nothing changed.'],
            [{ name: 'deleteValue', which: 'A', values: [20] }, [], facts(0, 1, 5), 'The first node holding 20 is removed.'],
            [{ name: 'deletePosition', which: 'A', values: [1] }, [], facts(0, 1, 5, 1), 'Done: 1 node freed, 5 fields written.'],
            [{ name: 'insert', which: 'A', values: [1] }, [], facts(1, 0, 1, 2), 'Done: 1 node made, 1 field written.'],
            [{ name: 'display', which: 'A', values: [] }, [], facts(0, 0, 0), 'Nothing changed.'],
        ];
        for (const [member, steps, counted, sentence] of cases) assert.equal(closing(member, { steps, facts: counted }, before), sentence);
    });
});

// The module's own traces: for random members on random lists, what each place shows is the
// step's record, and the view at the end is the snapshot after.
const path = require('node:path');
const fs = require('node:fs');
const build = process.env.DLL_WEB_BUILD || path.join(__dirname, '..', '..', 'build', 'web');
const modulePath = path.join(build, 'list-module.js');
describe('on the module\'s traces', { skip: !fs.existsSync(modulePath) && 'the page is not built' }, () => {
    const { hex } = require('../names.js');

    test('for random members: the lines, the calls, the tags, the questions and the end, forward and back alike', async () => {
        const { ListSession } = require('../bindings.js');
        const session = await ListSession.open(require(modulePath));
        let seed = 7;
        const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
        const members = [
            ['insertRandom', 'A', () => [1 + random(12), random(1000)]], ['insertRandom', 'B', () => [1 + random(12), random(1000)]],
            ['sort', 'A', () => [false]], ['sort', 'B', () => [random(2) === 1]], ['merge', null, () => []], ['reverse', 'A', () => []],
            ['unique', 'A', () => []], ['deletePosition', 'A', () => [random(8) - 1]], ['deleteValue', 'A', () => [random(999)]],
            ['push_front', 'B', () => [3]], ['splice', null, () => [0]], ['remove', 'B', () => [3]],
        ];
        const both = () => ({ A: session.snapshot('A'), B: session.snapshot('B') });
        let [links, places] = [0, 0];
        for (let round = 0; round < 120; ++round) {
            const [method, which, args] = members[random(members.length)];
            const before = both();
            session.run(method, which, ...args());
            const after = both();
            const trace = session.trace();
            const story = storyOf(trace, before, { name: method, which, values: [], text: method });
            const { steps } = trace;
            const views = [];
            for (let at = 0; at <= steps.length; ++at) {
                const view = viewAt(story, at, { predicting: true });
                views.push(plain(view));
                places += 1;
                const step = at === 0 ? null : steps[at - 1];
                const upcoming = at < steps.length ? steps[at] : null;
                assert.deepEqual(view.source.next, upcoming === null ? null : { file: upcoming.file, line: upcoming.line });
                if (step !== null) {
                    assert.deepEqual(view.calls.map((c) => [c.function, c.line]), step.frames.map((f) => [f.function, f.line]));
                    assert.equal(view.variables.all.length, step.frames.reduce((n, f) => n + f.variables.length, 0));
                }
                for (const { address } of view.variables.tags) assert.ok(view.state.nodes.has(address) || view.freed.has(address), `${method}: a tag with no box`);
                if (upcoming !== null && upcoming.kind === 'wrote' && ['next', 'prev', 'first', 'last'].includes(upcoming.field)) {
                    links += 1;
                    const { question } = view;
                    assert.deepEqual([question.kind, question.field, question.from, question.answer],
                        ['link', upcoming.field, upcoming.list ?? upcoming.node, upcoming.after]);
                }
            }
            const end = viewAt(story, steps.length);
            for (const list of ['A', 'B']) {
                assert.deepEqual(end.state.lists[list], { length: after[list].length, first: after[list].first, last: after[list].last });
                for (const node of after[list].nodes) assert.deepEqual(end.state.nodes.get(node.address), node, `${method}: ${hex(node.address)}`);
            }
            for (let at = steps.length; at >= 0; at -= 1 + random(3))
                assert.deepEqual(plain(viewAt(story, at, { predicting: true })), views[at], `${method}: back at ${at}`);
        }
        assert.ok(links > 100 && places > 1000, `${links} link writes asked, ${places} places`);
    });
});
