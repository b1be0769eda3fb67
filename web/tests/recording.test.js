// What the module records of each member: replayed over the snapshots before it, its trace gives
// exactly the snapshots after it, each step from a line of the headers that does what it says.
// Build the module first: cmake --workflow --preset web (DLL_WEB_BUILD names another build folder).
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test, before, beforeEach } = require('node:test');
const { ListSession } = require('../bindings.js');
const { Replay, describe: described } = require('../replay.js');

const build = process.env.DLL_WEB_BUILD || path.join(__dirname, '..', '..', 'build', 'web');
const factory = require(path.join(build, 'list-module.js'));

let session;
let sources;
before(async () => {
    sources = (await ListSession.open(factory)).sources();
});
beforeEach(async () => {
    session = await ListSession.open(factory);
});

const both = () => ({ A: session.snapshot('A'), B: session.snapshot('B') });
function fill(which, values) {
    for (const value of values) session.run('insert', which, value);
}

// The macro each kind of step comes from: the line a step names must hold it.
const pointOf = {
    made: /DLL_MADE/, freed: /DLL_FREE/, reached: /DLL_REACH/, wrote: /DLL_(WRITE|SWAP|EXCHANGE)/, cell: /DLL_CELL/,
    decided: /DLL_DECIDE/, sorted: /DLL_SORTED/,
};
const kinds = (steps) => steps.map((step) => step.kind);

// Replays the steps over `before`, checking each on the way; returns the replay. onFreed sees
// the node each freed step frees, as the state holds it just before.
function replay(before, steps, onFreed = () => {}) {
    const state = new Replay(before);
    for (const step of steps) {
        const lines = sources[step.file];
        assert.ok(lines !== undefined, `${described(step)}: not a line of the headers`);
        assert.ok(step.line >= 1 && step.line <= lines.length, `${described(step)}: past the file's end`);
        assert.match(lines[step.line - 1], pointOf[step.field === 'cell' ? 'cell' : step.kind], described(step));
        if (step.kind === 'freed' && step.array === null) onFreed(state.node(step.node));
        state.apply(step);
    }
    return state;
}

// Runs one call and checks that its steps, replayed, give the snapshots it left.
function runChecked(call) {
    const before = both();
    const result = session.run(...call);
    assert.equal(result.failure, undefined, `${call}: ${result.failure}`);
    const after = both();
    const trace = session.trace();
    assert.ok(trace.recorded, `${call}: ${trace.count} steps, past the bound`);
    const state = replay(before, trace.steps, (node) => {
        assert.deepEqual([node.next, node.prev], [null, null], `${call}: a node freed with its links set`);
    });
    for (const which of ['A', 'B']) assert.deepEqual(state.snapshot(which), after[which], `${call}: list ${which}`);
    assert.equal(trace.steps.length, trace.count, `${call}: steps kept and counted`);
    return trace.steps;
}

describe('no write goes unrecorded', () => {
    // Random sequences of every operation on both lists: properties.test.js, with fast-check.

    // Past smallSort nodes a sort goes by radix, or by comparison for other orders: each relinks.
    const sorts = [
        ['an ascending sort of a short list, by insertion', ['sort', 'A', false], 50],
        ['an ascending sort of a long list, by radix', ['sort', 'A', false], 400],
        ['a descending sort of a long list, by radix', ['sort', 'A', true], 400],
        ['a merge of two long lists', ['merge', null], 300],
        ['a splice of a long list into the middle', ['splice', null, 150], 300],
    ];
    for (const [name, call, size] of sorts) {
        test(name, () => {
            session.run('insertRandom', 'A', size, 1);
            session.run('insertRandom', 'B', size, 2);
            if (call[0] === 'merge') {
                session.run('sort', 'A', false);
                session.run('sort', 'B', false);
            }
            runChecked(call);
        });
    }

    test('a failed deletePosition records its bounds check only', () => {
        fill('A', [1, 2, 3]);
        for (const index of [3, 9, -1]) {
            const steps = runChecked(['deletePosition', 'A', index]);
            assert.deepEqual(kinds(steps), index < 0 ? ['decided'] : ['decided', 'decided']);
        }
    });

    // The snapshots cannot see these: a node's links cleared just before it is freed.
    test('each freed node has both links cleared first, by its own writes', () => {
        fill('A', [1, 2, 3]);
        const steps = runChecked(['deletePosition', 'A', 1]);
        const freed = steps.findIndex((step) => step.kind === 'freed');
        const { node } = steps[freed];
        const clears = steps.slice(0, freed).filter((step) => step.kind === 'wrote' && step.node === node && step.after === null);
        assert.deepEqual(clears.slice(-2).map((event) => event.field), ['next', 'prev']);
    });
});

describe('the replay refuses steps that disagree with the state', () => {
    // Each fault is one a broken record would make; the replay, or the snapshot after, must show it.
    const faults = [
        ['a write dropped', (steps) => steps.filter((_, i) => i !== steps.findIndex((e) => e.kind === 'wrote'))],
        ['a wrong old value', (steps) => steps.map((e, i) => (i === steps.findIndex((x) => x.field === 'next')
            ? { ...e, before: e.before === null ? 8 : null } : e))],
        ['a wrong new value', (steps) => steps.map((e) => (e.field === 'prev' ? { ...e, after: null } : e))],
        ['a freed node not told', (steps) => steps.filter((e) => e.kind !== 'freed')],
        ['a line outside the headers', (steps) => steps.map((e) => ({ ...e, line: 100000 }))],
        ['a node told made twice', (steps) => [steps.find((e) => e.kind === 'made'), ...steps], ['insert', 'A', 50]],
        ['a write to a node that is not there', (steps) => steps.map((e) => ({ ...e, node: e.node && e.node + 4 })),
            ['insert', 'A', 50]],
        ['a cell written over a value it did not hold', (steps) => steps.map((e) => (e.field === 'cell' && e.index === 1 ? { ...e, before: e.after } : e)),
            ['sort', 'A', false]],
        ['a sort of cells the array did not hold', (steps) => steps.map((e) => (e.kind === 'sorted'
            ? { ...e, cells: { before: [...e.cells.before].reverse(), after: e.cells.after } } : e)), ['sort', 'A', false]],
    ];
    for (const [name, fault, call = ['deletePosition', 'A', 2]] of faults) {
        test(name, () => {
            fill('A', [10, 20, 30, 40]);
            const before = both();
            session.run(...call);
            const after = both();
            const steps = fault(session.trace().steps);
            assert.throws(() => {
                const state = replay(before, steps);
                assert.deepEqual([state.snapshot('A'), [...state.nodes.keys()].length],
                    [after.A, after.A.nodes.length]);
            });
        });
    }
});

describe('the walk is the member\'s', () => {
    // The demonstration's list, as its seven inserts leave it.
    beforeEach(() => fill('A', [0, 10, 20, 30, 40, 50, 60]));

    test('deletePosition(4) walks from first to the fifth node, then rewrites its neighbours\' links', () => {
        const { nodes } = session.snapshot('A');
        const steps = runChecked(['deletePosition', 'A', 4]);
        const walked = steps.filter((step) => step.kind === 'reached').map((step) => step.node);
        assert.deepEqual(walked, nodes.slice(0, 5).map((node) => node.address));
        const lastStep = steps.findLastIndex((step) => step.kind === 'reached');
        assert.ok(steps.slice(0, lastStep).every((step) => step.kind === 'reached' || step.kind === 'decided'));
        const [prev, gone, next] = [nodes[3], nodes[4], nodes[5]];
        const writes = steps.slice(lastStep + 1, lastStep + 3).map((e) => [e.node, e.field, e.before, e.after]);
        assert.deepEqual(writes, [
            [prev.address, 'next', gone.address, next.address],
            [next.address, 'prev', gone.address, prev.address],
        ]);
        assert.deepEqual(steps.at(-1), { ...steps.at(-1), kind: 'freed', node: gone.address });
    });

    test('deletePosition(9) records no write', () => {
        const steps = runChecked(['deletePosition', 'A', 9]);
        assert.deepEqual(steps.filter((step) => step.kind === 'wrote'), []);
    });

    // The page's std::next to the index is the caller's walk, made before the member is called.
    test('an index is walked to before the member runs, and is none of its steps', () => {
        const steps = runChecked(['insertAt', 'A', 3, 25]);
        assert.deepEqual(steps.filter((step) => step.kind === 'reached'), []);
        assert.equal(steps[0].kind, 'made');
    });
});

describe('the bound', () => {
    test('a member past 20,000 steps records none, and says how many it made', () => {
        session.run('insertRandom', 'A', 7000, 3);
        const before = both();
        session.run('reverse', 'A'); // a step and two writes a node, and first and last
        const { recorded, count, bound, steps } = session.trace();
        assert.deepEqual({ recorded, count: count > bound, bound, steps }, { recorded: false, count: true, bound: 20000, steps: [] });
        assert.deepEqual(session.snapshot('A').nodes.map((node) => node.address),
            before.A.nodes.map((node) => node.address).reverse());
    });

    test('a member of exactly 20,000 steps records them all, each with its frame, and one of 20,003 none', () => {
        session.run('insertRandom', 'A', 6666, 5);
        session.run('reverse', 'A'); // 3 × 6666 + 2 steps
        const { recorded, count, steps } = session.trace();
        assert.deepEqual([recorded, count, steps.length], [true, 20000, 20000]);
        assert.ok(steps.every((step) => step.frames.length === 1 && step.frames[0].function === 'reverse'));
        assert.deepEqual(session.eventCount(), { count: 20000, bound: 20000, recorded: true });
        session.run('insert', 'A', 1);
        session.run('reverse', 'A');
        assert.deepEqual([session.trace().recorded, session.trace().count], [false, 20003]);
    });

    test('counting only, the same members count the same, and say whether they pass it', async () => {
        const counted = await ListSession.open(factory);
        counted.setCounting(true);
        counted.run('insertRandom', 'A', 6666, 5);
        counted.run('reverse', 'A');
        assert.deepEqual(counted.eventCount(), { count: 20000, bound: 20000, recorded: true });
        counted.run('insert', 'A', 1);
        counted.run('reverse', 'A');
        assert.deepEqual(counted.eventCount(), { count: 20003, bound: 20000, recorded: false });
    });

    test('counting keeps no step, after a restart too, and the session will not hand a trace over', async () => {
        const counted = await ListSession.open(factory);
        counted.setCounting(true);
        // What the module itself hands over, past the session's refusal.
        const kept = () => ListSession.prototype.trace.call({ counting: false, lists: counted.lists });
        for (const round of ['first', 'restarted']) {
            if (round === 'restarted') await counted.restart();
            counted.run('insertRandom', 'A', 30, 2);
            counted.run('reverse', 'A');
            assert.deepEqual([kept().count, kept().steps.length, counted.eventCount().count], [3 * 30 + 2, 0, 3 * 30 + 2], round);
            assert.throws(() => counted.trace(), /counts/, round);
        }
    });

    test('a member within it records all', () => {
        session.run('insertRandom', 'A', 1000, 4);
        const steps = runChecked(['reverse', 'A']);
        assert.equal(steps.length, 3 * 1000 + 2);
    });
});

test('recording, counting, handing the events over and snapshots leave the nodes where a run without them puts them', async () => {
    const histories = [
        [['insertRandom', 'A', 40, 9], ['sort', 'A', false], ['insert', 'B', 3], ['merge', null],
            ['deletePosition', 'A', 7], ['insertAt', 'A', 2, 5], ['unique', 'A'], ['deleteValue', 'A', 1000],
            ['reverse', 'A'], ['deletePosition', 'A', 99], ['insertRandom', 'B', 30, 4]],
        // Where a snapshot that took room from the heap once moved the node the last call makes.
        [['insertRandom', 'A', 9, 0], ['insertAt', 'B', 0, 0], ['clear', 'A'], ['merge', null], ['insertRandom', 'B', 3, 0],
            ['deletePosition', 'A', 1], ['pop_front', 'B'], ['merge', null], ['pop_front', 'A'], ['insertAt', 'A', 0, 0]],
    ];
    const addresses = async (calls, look, count = false) => {
        const fresh = await ListSession.open(factory);
        fresh.setRecording(look);
        fresh.setCounting(count);
        for (const call of calls) {
            fresh.run(...call);
            if (look && !count) fresh.trace();
            if (count) ['A', 'B'].forEach((which) => fresh.snapshot(which)); // as the page draws each
        }
        return ['A', 'B'].flatMap((which) => fresh.snapshot(which).nodes.map((node) => node.address));
    };
    for (const [i, calls] of histories.entries()) {
        const unseen = await addresses(calls, false);
        assert.deepEqual(await addresses(calls, true), unseen, `history ${i}`);
        assert.deepEqual(await addresses(calls, true, true), unseen, `history ${i}, counted, a snapshot after each call`);
    }
});

describe('the calls, the variables and the decisions', () => {
    // The demonstration's list, as its seven inserts leave it.
    beforeEach(() => fill('A', [0, 10, 20, 30, 40, 50, 60]));

    const callsOf = (step) => step.frames.map((frame) => frame.function);
    const variable = (frame, name) => frame.variables.find((v) => v.name === name);

    test('deletePosition(4) runs deletePosition → destroy → unlink, with prev and next on nodes 30 and 50', () => {
        const { nodes } = session.snapshot('A');
        const steps = runChecked(['deletePosition', 'A', 4]);
        assert.ok(steps.every((step) => step.frames[0].function === 'deletePosition'));
        const indexes = [];
        let unlinkWrites = 0;
        for (const step of steps) {
            const own = step.frames[0];
            if (step.kind === 'reached') {
                assert.deepEqual(variable(own, 'node'), { name: 'node', pointer: true, value: step.node });
                if (variable(own, 'i') !== undefined) indexes.push(variable(own, 'i').value);
            }
            if (step.kind !== 'wrote' || callsOf(step).at(-1) !== 'unlink') continue;
            ++unlinkWrites;
            assert.deepEqual(callsOf(step), ['deletePosition', 'destroy', 'unlink']);
            const unlink = step.frames.at(-1);
            assert.deepEqual([variable(unlink, 'prev').value, variable(unlink, 'next').value, variable(unlink, 'head').value],
                [nodes[3].address, nodes[5].address, nodes[4].address]);
            // Each caller stands at its call, the innermost at the write.
            const [member, destroy, innermost] = step.frames.map((frame) => sources[frame.file][frame.line - 1]);
            assert.match(member, /destroy\(node, node, 1\)/);
            assert.match(destroy, /unlink\(head, tail, count\)/);
            assert.match(innermost, /DLL_WRITE/);
            assert.deepEqual([unlink.file, unlink.line], [step.file, step.line]);
        }
        assert.deepEqual(indexes, [0, 1, 2, 3]); // i as each step reads it: at the reach of nodes 1 to 4
        assert.equal(unlinkWrites, 4);
    });

    test('deleteValue(70) compares 70 with each of the four values in turn, then reaches the end', () => {
        session.run('clear', 'A');
        fill('A', [10, 20, 30, 50]);
        const decided = runChecked(['deleteValue', 'A', 70]).filter((step) => step.kind === 'decided');
        assert.deepEqual(decided.filter((step) => step.test === 'node->data != value').map((step) => [step.test, step.left,
            step.right, step.outcome]), [10, 20, 30, 50].map((value) => ['node->data != value', value, 70, true]));
        assert.deepEqual([decided.at(-1).test, decided.at(-1).outcome], ['node != nullptr', false]);
    });

    test('deletePosition(9) on three nodes checks its bounds on its line, and that ends it', () => {
        session.run('clear', 'A');
        fill('A', [10, 20, 30]);
        const steps = runChecked(['deletePosition', 'A', 9]);
        assert.deepEqual(kinds(steps), ['decided', 'decided']);
        const check = steps[1];
        assert.deepEqual([check.test, check.left, check.right, check.outcome], ['index >= length', 9, 3, true]);
        assert.match(sources[check.file][check.line - 1], /DLL_DECIDE\(index >= length\)/);
    });

    test('merge walks with ours and tail, two variables on two nodes', () => {
        session.run('clear', 'A');
        fill('A', [0, 10, 40]);
        fill('B', [20, 30, 50]);
        const apart = runChecked(['merge', null]).filter((step) => {
            const frame = step.frames.at(-1);
            const [ours, tail] = [variable(frame, 'ours'), variable(frame, 'tail')];
            return frame.function === 'merge' && ours && tail && ours.value !== tail.value;
        });
        assert.ok(apart.length > 0);
    });

    test('sort() gathers its entries cell by cell, sorts them as a step of its own, and relinks by them', () => {
        session.run('clear', 'A');
        fill('A', [5, 3, 9, 1]);
        const { nodes } = session.snapshot('A');
        const steps = runChecked(['sort', 'A', false]);
        const cells = steps.filter((step) => step.field === 'cell');
        assert.deepEqual(cells.map((step) => [step.array, step.index, step.after]), nodes.map((node, i) => ['entries', i, node.address]));
        const sorted = steps.find((step) => step.kind === 'sorted');
        const byValue = [...nodes].sort((a, b) => a.data - b.data).map((node) => node.address);
        assert.deepEqual(sorted.cells, { before: nodes.map((node) => node.address), after: byValue });
        assert.deepEqual(callsOf(sorted), ['sort']);
        assert.ok(cells.every((step) => callsOf(step).join() === 'sort,gather'));
        assert.ok(steps.filter((step) => step.kind === 'wrote' && step.field !== 'cell').every((step) => callsOf(step).join() === 'sort,relink'));
    });
});
