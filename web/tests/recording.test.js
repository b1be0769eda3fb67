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
const pointOf = { made: 'DLL_MADE', freed: 'DLL_FREE', reached: 'DLL_REACH', wrote: /DLL_(WRITE|SWAP|EXCHANGE)/ };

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

    test('a failed deletePosition records nothing', () => {
        fill('A', [1, 2, 3]);
        for (const index of [3, 9, -1]) assert.deepEqual(runChecked(['deletePosition', 'A', index]), []);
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
        ['a node told made twice', (events) => [events[0], ...events], ['insert', 'A', 50]],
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
        const events = runChecked(['deletePosition', 'A', 4]);
        const walked = events.filter((event) => event.what === 'reached').map((event) => event.node);
        assert.deepEqual(walked, nodes.slice(0, 5).map((node) => node.address));
        const lastStep = events.findLastIndex((event) => event.what === 'reached');
        assert.ok(events.slice(0, lastStep).every((event) => event.what === 'reached'));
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

    test('an index is walked by std::next, one node a step, before the member runs', () => {
        const { nodes } = session.snapshot('A');
        const events = runChecked(['insertAt', 'A', 3, 25]);
        const walked = events.filter((event) => event.what === 'reached').map((event) => event.node);
        assert.deepEqual(walked, nodes.slice(1, 4).map((node) => node.address));
        assert.equal(events.findIndex((event) => event.what === 'made'), walked.length);
    });
});

describe('the bound', () => {
    test('a member past 20,000 events records none, and says how many it made', () => {
        session.run('insertRandom', 'A', 7000, 3);
        const before = both();
        session.run('reverse', 'A'); // a step and two writes a node, and first and last
        const recorded = session.events();
        assert.deepEqual({ ...recorded, count: recorded.count > recorded.bound },
            { recorded: false, count: true, bound: 20000, events: [] });
        assert.deepEqual(session.snapshot('A').nodes.map((node) => node.address),
            before.A.nodes.map((node) => node.address).reverse());
    });

    test('a member of exactly 20,000 events records them all, and one of 20,003 none', () => {
        session.run('insertRandom', 'A', 6666, 5);
        session.run('reverse', 'A'); // 3 × 6666 + 2 events
        assert.deepEqual([session.events().recorded, session.events().events.length], [true, 20000]);
        session.run('insert', 'A', 1);
        session.run('reverse', 'A');
        assert.deepEqual([session.events().recorded, session.events().count], [false, 20003]);
    });

    test('a member within it records all', () => {
        session.run('insertRandom', 'A', 1000, 4);
        const events = runChecked(['reverse', 'A']);
        assert.equal(events.length, 3 * 1000 + 2);
    });
});

test('recording and handing the events over leave the nodes where a run without them puts them', async () => {
    const calls = [['insertRandom', 'A', 40, 9], ['sort', 'A', false], ['insert', 'B', 3], ['merge', null],
        ['deletePosition', 'A', 7], ['insertAt', 'A', 2, 5], ['unique', 'A']];
    const addresses = async (look) => {
        const fresh = await ListSession.open(factory);
        fresh.setRecording(look);
        for (const call of calls) {
            fresh.run(...call);
            if (look) fresh.events();
        }
        return fresh.snapshot('A').nodes.map((node) => node.address);
    };
    assert.deepEqual(await addresses(true), await addresses(false));
});
