// What the module records of each member: replayed over the snapshots before it, its events give
// exactly the snapshots after it, each from a line of the headers that does what it says.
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

// The macro each kind of event comes from: the line an event names must hold it.
// A variable's value comes with the step it is read at, on that step's line.
const pointOf = {
    made: 'DLL_MADE', freed: 'DLL_FREE', reached: /DLL_REACH/, wrote: /DLL_(WRITE|SWAP|EXCHANGE)/,
    called: /DLL_FRAME\(/, returned: /DLL_FRAME\(/, local: /DLL_(MADE|FREE|REACH|WRITE|SWAP|EXCHANGE|DECIDE)/,
    decided: /DLL_DECIDE/,
};
// The steps a member is stepped through; the calls, returns and variables come between them.
const context = new Set(['called', 'returned', 'local']);
const stepsOf = (events) => events.filter((event) => !context.has(event.what));

// Replays the events over `before`, checking each on the way; returns the replay. onFreed sees
// the node each freed event frees, as the state holds it just before.
function replay(before, events, onFreed = () => {}) {
    const state = new Replay(before);
    for (const event of events) {
        const lines = sources[event.file];
        assert.ok(lines !== undefined, `${described(event)}: not a line of the headers`);
        assert.ok(event.line >= 1 && event.line <= lines.length, `${described(event)}: past the file's end`);
        assert.match(lines[event.line - 1], typeof pointOf[event.what] === 'string'
            ? new RegExp(pointOf[event.what]) : pointOf[event.what], described(event));
        if (event.what === 'freed') onFreed(state.node(event.node));
        state.apply(event);
    }
    return state;
}

// Runs one call and checks that its events, replayed, give the snapshots it left.
function runChecked(call) {
    const before = both();
    const result = session.run(...call);
    assert.equal(result.failure, undefined, `${call}: ${result.failure}`);
    const after = both();
    const recorded = session.events();
    assert.ok(recorded.recorded, `${call}: ${recorded.count} events, past the bound`);
    const state = replay(before, recorded.events, (node) => {
        assert.deepEqual([node.next, node.prev], [null, null], `${call}: a node freed with its links set`);
    });
    for (const which of ['A', 'B']) assert.deepEqual(state.snapshot(which), after[which], `${call}: list ${which}`);
    assert.deepEqual(state.frames, [], `${call}: frames left running`);
    // Fewer when a write on the stack was left out.
    assert.ok(stepsOf(recorded.events).length <= recorded.count, `${call}: more steps than counted`);
    return recorded.events;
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
            const events = runChecked(['deletePosition', 'A', index]);
            assert.deepEqual(stepsOf(events).map((event) => event.what), index < 0 ? ['decided'] : ['decided', 'decided']);
        }
    });

    // The snapshots cannot see these: a node's links cleared just before it is freed.
    test('each freed node has both links cleared first, by its own writes', () => {
        fill('A', [1, 2, 3]);
        const events = runChecked(['deletePosition', 'A', 1]);
        const freed = events.findIndex((event) => event.what === 'freed');
        const { node } = events[freed];
        const clears = events.slice(0, freed).filter((event) => event.node === node && event.after === null);
        assert.deepEqual(clears.slice(-2).map((event) => event.field), ['next', 'prev']);
    });
});

describe('the replay refuses events that disagree with the state', () => {
    // Each fault is one a broken record would make; the replay, or the snapshot after, must show it.
    const faults = [
        ['a write dropped', (events) => events.filter((_, i) => i !== events.findIndex((e) => e.what === 'wrote'))],
        ['a wrong old value', (events) => events.map((e, i) => (i === events.findIndex((x) => x.field === 'next')
            ? { ...e, before: e.before === null ? 8 : null } : e))],
        ['a wrong new value', (events) => events.map((e) => (e.field === 'prev' ? { ...e, after: null } : e))],
        ['a freed node not told', (events) => events.filter((e) => e.what !== 'freed')],
        ['a line outside the headers', (events) => events.map((e) => ({ ...e, line: 100000 }))],
        ['a node told made twice', (events) => [events.find((e) => e.what === 'made'), ...events], ['insert', 'A', 50]],
        ['a write to a node that is not there', (events) => events.map((e) => ({ ...e, node: e.node && e.node + 4 })),
            ['insert', 'A', 50]],
    ];
    for (const [name, fault, call = ['deletePosition', 'A', 2]] of faults) {
        test(name, () => {
            fill('A', [10, 20, 30, 40]);
            const before = both();
            session.run(...call);
            const after = both();
            const events = fault(session.events().events);
            assert.throws(() => {
                const state = replay(before, events);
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
        const events = stepsOf(runChecked(['deletePosition', 'A', 4]));
        const walked = events.filter((event) => event.what === 'reached').map((event) => event.node);
        assert.deepEqual(walked, nodes.slice(0, 5).map((node) => node.address));
        const lastStep = events.findLastIndex((event) => event.what === 'reached');
        assert.ok(events.slice(0, lastStep).every((event) => event.what === 'reached' || event.what === 'decided'));
        const [prev, gone, next] = [nodes[3], nodes[4], nodes[5]];
        const writes = events.slice(lastStep + 1, lastStep + 3).map((e) => [e.node, e.field, e.before, e.after]);
        assert.deepEqual(writes, [
            [prev.address, 'next', gone.address, next.address],
            [next.address, 'prev', gone.address, prev.address],
        ]);
        assert.deepEqual(events.at(-1), { ...events.at(-1), what: 'freed', node: gone.address });
    });

    test('deletePosition(9) records no write', () => {
        const events = runChecked(['deletePosition', 'A', 9]);
        assert.deepEqual(events.filter((event) => event.what === 'wrote'), []);
    });

    // The page's std::next to the index is the caller's walk, made before the member is called.
    test('an index is walked to before the member runs, and is none of its steps', () => {
        const events = stepsOf(runChecked(['insertAt', 'A', 3, 25]));
        assert.deepEqual(events.filter((event) => event.what === 'reached'), []);
        assert.equal(events[0].what, 'made');
    });
});

describe('the bound', () => {
    test('a member past 20,000 steps records none, and says how many it made', () => {
        session.run('insertRandom', 'A', 7000, 3);
        const before = both();
        session.run('reverse', 'A'); // a step and two writes a node, and first and last
        const recorded = session.events();
        assert.deepEqual({ ...recorded, count: recorded.count > recorded.bound },
            { recorded: false, count: true, bound: 20000, events: [] });
        assert.deepEqual(session.snapshot('A').nodes.map((node) => node.address),
            before.A.nodes.map((node) => node.address).reverse());
    });

    test('a member of exactly 20,000 steps records them all, its context beside them, and one of 20,003 none', () => {
        session.run('insertRandom', 'A', 6666, 5);
        session.run('reverse', 'A'); // 3 × 6666 + 2 steps
        const { recorded, count, events } = session.events();
        assert.deepEqual([recorded, count, stepsOf(events).length], [true, 20000, 20000]);
        const told = events.filter((event) => context.has(event.what)).map((event) => event.what);
        assert.deepEqual(told.length, 6666 + 2); // node at each node, as each step reads it; the frame
        assert.deepEqual(session.eventCount(), { count: 20000, bound: 20000, recorded: true });
        session.run('insert', 'A', 1);
        session.run('reverse', 'A');
        assert.deepEqual([session.events().recorded, session.events().count], [false, 20003]);
    });

    test('a member within it records all', () => {
        session.run('insertRandom', 'A', 1000, 4);
        const events = runChecked(['reverse', 'A']);
        assert.equal(stepsOf(events).length, 3 * 1000 + 2);
    });
});

test('recording and handing the events over leave the nodes where a run without them puts them', async () => {
    const calls = [['insertRandom', 'A', 40, 9], ['sort', 'A', false], ['insert', 'B', 3], ['merge', null],
        ['deletePosition', 'A', 7], ['insertAt', 'A', 2, 5], ['unique', 'A'], ['deleteValue', 'A', 1000],
        ['reverse', 'A'], ['deletePosition', 'A', 99], ['insertRandom', 'B', 30, 4]];
    const addresses = async (look) => {
        const fresh = await ListSession.open(factory);
        fresh.setRecording(look);
        for (const call of calls) {
            fresh.run(...call);
            if (look) fresh.events();
        }
        return ['A', 'B'].flatMap((which) => fresh.snapshot(which).nodes.map((node) => node.address));
    };
    assert.deepEqual(await addresses(true), await addresses(false));
});

describe('the calls, the variables and the decisions', () => {
    // The demonstration's list, as its seven inserts leave it.
    beforeEach(() => fill('A', [0, 10, 20, 30, 40, 50, 60]));

    // Steps through the events, calling look(state, event) after each.
    function stepThrough(before, events, look) {
        const state = new Replay(before);
        for (const event of events) {
            state.apply(event);
            look(state, event);
        }
        return state;
    }
    const callsOf = (state) => state.frames.map((frame) => frame.function);
    const localOf = (state, name) => state.frames.at(-1).locals.get(name);

    test('deletePosition(4) runs deletePosition → destroy → unlink, with prev and next on nodes 30 and 50', () => {
        const { nodes } = session.snapshot('A');
        const before = both();
        const events = runChecked(['deletePosition', 'A', 4]);
        assert.deepEqual(events[0], { what: 'called', function: 'deletePosition', from: null, file: events[0].file,
            line: events[0].line });
        assert.deepEqual(events.at(-1), { ...events.at(-1), what: 'returned', function: 'deletePosition' });
        const indexes = [];
        let unlinkWrites = 0;
        stepThrough(before, events, (state, event) => {
            if (event.what === 'local' && event.name === 'i') indexes.push(event.value);
            if (event.what === 'reached') assert.deepEqual(localOf(state, 'node'), { value: event.node, pointer: true });
            if (event.what !== 'wrote' || callsOf(state).at(-1) !== 'unlink') return;
            ++unlinkWrites;
            assert.deepEqual(callsOf(state), ['deletePosition', 'destroy', 'unlink']);
            assert.deepEqual([localOf(state, 'prev').value, localOf(state, 'next').value, localOf(state, 'head').value],
                [nodes[3].address, nodes[5].address, nodes[4].address]);
            // Each caller stands at its call, the innermost at the write.
            const [own, destroy, unlink] = state.frames.map((frame) => sources[frame.file][frame.line - 1]);
            assert.match(own, /destroy\(node, node, 1\)/);
            assert.match(destroy, /unlink\(head, tail, count\)/);
            assert.match(unlink, /DLL_WRITE/);
        });
        assert.deepEqual(indexes, [0, 1, 2, 3]); // i as each step reads it: at the reach of nodes 1 to 4
        assert.equal(unlinkWrites, 4);
    });

    test('stepping back takes the frames and the variables back', () => {
        const before = both();
        const events = runChecked(['deletePosition', 'A', 4]);
        const states = [];
        const state = stepThrough(before, events, (now) => states.push(JSON.stringify([now.frames.map(
            (frame) => [frame.function, frame.file, frame.line, [...frame.locals]])])));
        for (let i = events.length - 1; i > 0; --i) {
            state.back();
            assert.equal(JSON.stringify([state.frames.map((frame) => [frame.function, frame.file, frame.line,
                [...frame.locals]])]), states[i - 1], `back to event ${i}`);
        }
        state.back();
        assert.deepEqual(state.frames, []);
    });

    test('deleteValue(70) compares 70 with each of the four values in turn, then reaches the end', () => {
        session.run('clear', 'A');
        fill('A', [10, 20, 30, 50]);
        const decided = runChecked(['deleteValue', 'A', 70]).filter((event) => event.what === 'decided');
        assert.deepEqual(decided.filter((event) => event.test === 'node->data != value').map((event) => [event.test, event.left,
            event.right, event.outcome]), [10, 20, 30, 50].map((value) => ['node->data != value', value, 70, true]));
        assert.deepEqual([decided.at(-1).test, decided.at(-1).outcome], ['node != nullptr', false]);
    });

    test('deletePosition(9) on three nodes checks its bounds on its line, and that ends it', () => {
        session.run('clear', 'A');
        fill('A', [10, 20, 30]);
        const events = runChecked(['deletePosition', 'A', 9]);
        assert.deepEqual(events.map((event) => event.what), ['called', 'decided', 'decided', 'returned']);
        const check = events[2];
        assert.deepEqual([check.test, check.left, check.right, check.outcome], ['index >= length', 9, 3, true]);
        assert.match(sources[check.file][check.line - 1], /DLL_DECIDE\(index >= length\)/);
    });

    test('merge walks with ours and tail, two variables on two nodes', () => {
        session.run('clear', 'A');
        fill('A', [0, 10, 40]);
        fill('B', [20, 30, 50]);
        const before = both();
        let both2 = 0;
        stepThrough(before, runChecked(['merge', null]), (state) => {
            const frame = state.frames.at(-1);
            if (frame === undefined || frame.function !== 'merge') return;
            const ours = frame.locals.get('ours');
            const tail = frame.locals.get('tail');
            if (ours && tail && ours.value !== tail.value) both2 += 1;
        });
        assert.ok(both2 > 0);
    });

    test('the replay refuses a return that does not match its frame, or one with no frame', () => {
        const events = session.run('deletePosition', 'A', 1) && session.events().events;
        const state = new Replay(both());
        const wrong = { ...events.at(-1), function: 'unlink' };
        assert.throws(() => state.apply(wrong), /running frame is none/);
        state.apply(events[0]);
        assert.throws(() => state.apply(wrong), /running frame is deletePosition/);
        assert.deepEqual(callsOf(state), ['deletePosition']);
    });
});
