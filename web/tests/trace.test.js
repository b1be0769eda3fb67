// The trace the module makes of each member, step by step: every step's variables are what the
// frames hold in memory at that step, as a second module reading them straight from the frames
// prints them; every caller stands at its call of the frame below it; the line that runs next is
// the next step's; a variable shows only once its declaration has run; and each member's own
// frame is the outermost. Build the module first: cmake --workflow --preset web.
// DLL_PROPERTY_SEED replays a run, and DLL_PROPERTY_RUNS=N runs the property N times.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test, before, beforeEach } = require('node:test');
const fc = require('fast-check');
const { ListSession } = require('../bindings.js');

const build = process.env.DLL_WEB_BUILD || path.join(__dirname, '..', '..', 'build', 'web');
const factory = require(path.join(build, 'list-module.js'));

const { runs, memberOf, entryFor: memberEntry } = require('./members.js');
const { prepare } = window.listFields;

// Two sessions given the same calls: one hands over its trace, the other prints each step's
// frames as it reads them from memory. The same calls place the same nodes at the same addresses.
let traced;
let printed;
let sources;
before(async () => {
    sources = (await ListSession.open(factory)).sources();
});
beforeEach(async () => {
    traced = await ListSession.open(factory);
    printed = await ListSession.open(factory);
    printed.setPrinting(true);
});

// The function whose frame is outermost in each member the page offers.
const outermost = {
    insert: 'insert', push_front: 'push_front', deleteValue: 'deleteValue', remove: 'remove', pop_front: 'pop_front',
    pop_back: 'pop_back', sort: 'sort', sortGreater: 'sort', reverse: 'reverse', unique: 'unique', clear: 'clear',
    deletePosition: 'deletePosition', insertAt: 'insert', eraseAt: 'erase', merge: 'merge', splice: 'splice',
    insertRandom: 'insert', display: null,
};

const member = memberOf({ values: 6, count: 120 });
const entryFor = (m, lengthOf) => memberEntry(m, lengthOf, 300);

// A step's frames as the printing module writes them.
const printedOf = (step) => step.frames.map((frame) => `${frame.function}(${frame.variables
    .map((variable) => `${variable.name}=${variable.value === null ? 'null' : variable.value}`).join(',')})`).join(' > ');

// The line that declares name, a DLL_VAR of it or its function's DLL_FRAME naming it.
const declares = (line, name) => new RegExp(`DLL_VAR\\(.*,\\s*${name}\\)|DLL_FRAME\\([^)]*\\b${name}\\b`).test(line);

// Checks the trace of the member just run on both sessions against what it must say.
function assertTrace(name, text) {
    const trace = traced.trace();
    const lines = printed.printedSteps();
    assert.ok(trace.recorded, `${text}: past the bound`);
    assert.equal(trace.steps.length, trace.count, `${text}: every step kept`);
    assert.deepEqual(trace.steps.map(printedOf), lines, `${text}: the variables as memory holds them`);
    for (const [k, step] of trace.steps.entries()) {
        const at = `${text}, step ${k + 1} (${step.kind} at ${step.file}:${step.line})`;
        const after = trace.steps[k + 1];
        assert.deepEqual(step.next, after === undefined ? null : { file: after.file, line: after.line }, `${at}: next`);
        assert.equal(step.frames[0]?.function, outermost[name], `${at}: the outermost frame`);
        const inner = step.frames.at(-1);
        assert.deepEqual([inner.file, inner.line], [step.file, step.line], `${at}: the innermost frame stands on the step`);
        for (const [f, frame] of step.frames.entries()) {
            const source = sources[frame.file];
            const callee = step.frames[f + 1];
            // A destructor is called by its object's scope ending, which no line of text names.
            if (callee !== undefined && !callee.function.startsWith('~'))
                assert.match(source[frame.line - 1], new RegExp(`\\b${callee.function}(<.*>)?\\(`),
                    `${at}: ${frame.function} at line ${frame.line} does not call ${callee.function}: ${source[frame.line - 1]}`);
            // Its function's frame line is the nearest one above: each declaration lies between.
            let top = frame.line;
            while (top > 1 && !/\bDLL_FRAME\(/.test(source[top - 1])) --top;
            for (const variable of frame.variables) {
                let line = frame.line;
                while (line >= top && !declares(source[line - 1], variable.name)) --line;
                assert.ok(line >= top, `${at}: ${frame.function} shows ${variable.name} before its declaration has run`);
            }
        }
    }
    return trace;
}

function runBoth(entry) {
    const made = prepare(entry.name, entry.which, entry.values, (list) => traced.length(list));
    const ran = traced.run(made.method, made.target, ...made.args);
    const again = printed.run(made.method, made.target, ...made.args);
    assert.equal(ran.failure, undefined, `${made.text}: ${ran.failure}`);
    assert.deepEqual(again, ran);
    return made;
}

describe('every step of every member', () => {
    test('for sequences of members on both lists', async (t) => {
        const called = new Set();
        await fc.assert(fc.asyncProperty(fc.array(member, { minLength: 1, maxLength: 30, size: 'medium' }), async (members) => {
            await traced.restart();
            await printed.restart();
            printed.setPrinting(true);
            for (const m of members) {
                const entry = entryFor(m, (list) => traced.length(list));
                if (entry === null) continue;
                called.add(entry.name);
                assertTrace(entry.name, runBoth(entry).text);
            }
        }), runs(40));
        t.diagnostic(`${called.size} operations`);
    });

    test('for every operation the page offers, once each', () => {
        const entries = [['insertRandom', 'A', [12, 7]], ['insertRandom', 'B', [9, 8]], ['insert', 'A', [3]],
            ['push_front', 'B', [3]], ['display', 'A', []], ['deletePosition', 'A', [4]], ['deleteValue', 'A', [3]],
            ['insertAt', 'A', [2, 5]], ['eraseAt', 'B', [1]], ['sort', 'A', []], ['sortGreater', 'B', []],
            ['reverse', 'B', []], ['unique', 'A', []], ['remove', 'B', [3]], ['merge', 'A', []], ['pop_front', 'A', []],
            ['pop_back', 'A', []], ['splice', 'A', [0]], ['clear', 'A', []]];
        assert.deepEqual(new Set(entries.map(([name]) => name)), new Set(Object.keys(outermost)));
        for (const [name, which, values] of entries) assertTrace(name, runBoth({ name, which, values }).text);
    });
});

describe('the steps a learner follows', () => {
    const fill = (values) => {
        for (const v of values) runBoth({ name: 'insert', which: 'A', values: [v] });
    };
    const variable = (frame, name) => frame.variables.find((each) => each.name === name);

    test('deletePosition holds node on the last node before its walk, and throughout deletePosition(length - 1)', () => {
        fill([0, 10, 20, 30, 40, 50, 60]);
        const { nodes } = traced.snapshot('A');
        runBoth({ name: 'deletePosition', which: 'A', values: [4] });
        const trace = assertTrace('deletePosition', 'deletePosition(4)');
        const walk = trace.steps.findIndex((step) => step.kind === 'reached');
        const before = trace.steps.slice(0, walk).map((step) => step.frames[0]);
        assert.deepEqual(before.map((frame) => variable(frame, 'node')?.value),
            [undefined, undefined, nodes[6].address]); // index < 0, index >= length: before its declaration
        assert.deepEqual(trace.steps.filter((step) => step.kind === 'reached').map((step) =>
            [variable(step.frames[0], 'node').value, variable(step.frames[0], 'i')?.value]),
        nodes.slice(0, 5).map((node, i) => [node.address, i === 0 ? undefined : i - 1]));

        const last = traced.snapshot('A').nodes.at(-1).address;
        runBoth({ name: 'deletePosition', which: 'A', values: [5] });
        const tail = assertTrace('deletePosition', 'deletePosition(5)');
        const shown = tail.steps.map((step) => variable(step.frames[0], 'node')).filter((held) => held !== undefined);
        assert.ok(shown.length >= tail.steps.length - 2);
        assert.deepEqual(new Set(shown.map((held) => held.value)), new Set([last]));
        assert.equal(tail.steps.filter((step) => step.kind === 'reached').length, 0);
    });

    test('deleteValue(70) on 10, 20, 30, 50 holds node on each value it compares', () => {
        fill([10, 20, 30, 50]);
        const { nodes } = traced.snapshot('A');
        runBoth({ name: 'deleteValue', which: 'A', values: [70] });
        const trace = assertTrace('deleteValue', 'deleteValue(70)');
        const tests = trace.steps.filter((step) => step.kind === 'decided');
        assert.deepEqual(tests.map((step) => [step.test, step.left, step.right, step.outcome,
            variable(step.frames[0], 'node').value]), [
            ...nodes.map((node) => ['node->data != value', node.data, 70, true, node.address]),
            ['node != nullptr', null, null, false, null],
        ]);
    });

    test('merge calls splice from the line that holds the call, and splice shows its own variables', () => {
        fill([1, 4, 6, 9]);
        for (const v of [0, 2, 4, 7, 10]) runBoth({ name: 'insert', which: 'B', values: [v] });
        runBoth({ name: 'merge', which: 'A', values: [] });
        const trace = assertTrace('merge', 'merge(B)');
        const spliced = trace.steps.filter((step) => step.frames[1]?.function === 'splice');
        assert.ok(spliced.length > 0);
        for (const step of spliced)
            assert.match(sources[step.frames[0].file][step.frames[0].line - 1], /^\s*splice\(end\(\), other\);/);
        // Its link of the whole chain, with splice's own head and tail, on B's old first and last.
        const linked = spliced.filter((step) => step.frames.at(-1).function === 'link');
        assert.ok(linked.length > 0);
        for (const step of linked)
            assert.deepEqual(step.frames[1].variables.map((each) => [each.name, each.value]), [['head', step.frames[2].variables[0].value],
                ['tail', step.frames[2].variables[1].value]]);
    });

    test('merge and unique test by their orders on the two values each was asked about', () => {
        fill([1, 4, 6, 9]);
        for (const v of [0, 2, 4, 7, 10]) runBoth({ name: 'insert', which: 'B', values: [v] });
        runBoth({ name: 'merge', which: 'A', values: [] });
        const merged = assertTrace('merge', 'merge(B)').steps.filter((step) => step.kind === 'decided');
        assert.deepEqual(merged.slice(0, 2).map((step) => [step.test, step.left, step.right, step.outcome]), [
            ['!comp(other.first->data, ours->data)', 0, 1, false],
            ['comp(tail->nextNode->data, ours->data)', 2, 1, false],
        ]);
        for (const step of merged)
            assert.equal(step.outcome, step.test.startsWith('!') !== step.left < step.right, step.test);
        runBoth({ name: 'unique', which: 'A', values: [] });
        const tested = assertTrace('unique', 'unique()').steps.filter((step) => step.kind === 'decided');
        assert.ok(tested.length > 0);
        for (const step of tested)
            assert.deepEqual([step.test, step.outcome], ['pred(kept->data, next->data)', step.left === step.right]);
    });

    test('sort gathers the entries cell by cell, sorts them in one step, then relinks', () => {
        fill([5, 3, 9, 1, 3, 7, 2, 8, 5, 0, 6, 4]);
        const { nodes } = traced.snapshot('A');
        runBoth({ name: 'sort', which: 'A', values: [] });
        const trace = assertTrace('sort', 'sort()');
        const cells = trace.steps.filter((step) => step.field === 'cell');
        assert.deepEqual(cells.map((step) => [step.array, step.index, step.after]), nodes.map((node, i) => ['entries', i, node.address]));
        assert.ok(cells.every((step) => step.frames.map((frame) => frame.function).join() === 'sort,gather'));
        const sorted = trace.steps.filter((step) => step.kind === 'sorted');
        assert.equal(sorted.length, 1);
        const byValue = [...nodes].sort((x, y) => x.data - y.data); // stable, as the sort is
        assert.deepEqual(sorted[0].cells, { before: nodes.map((node) => node.address), after: byValue.map((node) => node.address) });
        assert.equal(sorted[0].frames.at(-1).function, 'sort');
        const after = trace.steps.slice(trace.steps.indexOf(sorted[0]) + 1);
        assert.ok(after.length > 0 && after.every((step) => step.kind === 'wrote' && step.frames.at(-1).function === 'relink'));
        assert.deepEqual(traced.snapshot('A').nodes.map((node) => node.address), byValue.map((node) => node.address));
    });

    test('sort of a long list by radix, and by comparison, are followed the same way', () => {
        runBoth({ name: 'insertRandom', which: 'A', values: [150, 3] });
        runBoth({ name: 'sortGreater', which: 'A', values: [] });
        const trace = assertTrace('sortGreater', 'sort(std::greater<>())');
        const functions = new Set(trace.steps.flatMap((step) => step.frames.map((frame) => frame.function)));
        assert.deepEqual([...functions].sort(), ['gather', 'linkByDigit', 'radixSort', 'sort']);
        assert.equal(trace.steps.filter((step) => step.kind === 'sorted').length, 1);
        assert.equal(trace.steps.filter((step) => step.field === 'cell').length, 150);
    });

    test('unique\'s steps are on its own lines and the Sweep\'s members, each a frame of its own', () => {
        fill([1, 1, 2, 3, 3, 3, 4, 4]);
        runBoth({ name: 'unique', which: 'A', values: [] });
        const trace = assertTrace('unique', 'unique()');
        const sweep = sources['DoubleEndedLinkedListOperations.hpp'];
        for (const step of trace.steps) {
            const inner = step.frames.at(-1);
            if (inner.function === 'unique') assert.doesNotMatch(sweep[step.line - 1], /^\s*, at \{/);
        }
        assert.deepEqual(new Set(trace.steps.map((step) => step.frames.at(-1).function)),
            new Set(['unique', 'keep', 'drop', 'cutRun', 'release']));
        // The last run, of the second 4, is cut as the sweep ends.
        assert.deepEqual(trace.steps.at(-1).frames.map((frame) => frame.function), ['unique', '~Sweep', 'cutRun']);
    });

    test('the facts count what the member did, a write that changed nothing apart', () => {
        fill([0, 10, 20]);
        runBoth({ name: 'pop_back', which: 'A', values: [] });
        const trace = assertTrace('pop_back', 'pop_back()');
        const wrote = trace.steps.filter((step) => step.kind === 'wrote');
        const unchanged = wrote.filter((step) => step.before === step.after).length;
        assert.deepEqual(trace.facts, { made: 0, freed: 1, written: wrote.length - unchanged, unchanged });
        assert.ok(unchanged > 0);
    });

    // reverse() makes a step and two writes a node, and the two of first and last; deleteValue of a
    // value absent, a test and a step a node, and the last test.
    test('a member of 20,000 steps is kept whole, and one of 20,001 not at all, though counted', () => {
        traced.run('insertRandom', 'A', 6666, 5);
        traced.run('reverse', 'A');
        const whole = traced.trace();
        assert.deepEqual([whole.recorded, whole.count, whole.steps.length, whole.bound], [true, 20000, 20000, 20000]);
        traced.run('insertRandom', 'A', 10000 - 6666, 6);
        traced.run('deleteValue', 'A', 5000);
        const past = traced.trace();
        assert.deepEqual([past.recorded, past.count, past.steps.length], [false, 20001, 0]);
        // Past the bound the facts still count the whole member: reverse of 10,000 nodes swaps
        // both links of each and the list's two ends.
        traced.run('reverse', 'A');
        const reversed = traced.trace();
        assert.deepEqual([reversed.recorded, reversed.facts], [false, { made: 0, freed: 0, written: 20002, unchanged: 0 }]);
    });

    test('the module names the kinds and the fields once', () => {
        assert.deepEqual(traced.traceNames, {
            kinds: ['made', 'freed', 'reached', 'wrote', 'decided', 'sorted'],
            fields: ['data', 'next', 'prev', 'length', 'first', 'last', 'cell'],
        });
    });
});
