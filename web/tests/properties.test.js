// Properties of the page's logic, checked with fast-check over generated inputs, each failure
// shrunk to its smallest case: any fragment in the address is taken or refused, never thrown on,
// and nothing refused reaches the module; every history the page makes reads back as it was
// made; and every member's events, replayed to its end and back, give exactly its snapshots.
// Build the module first: cmake --workflow --preset web. DLL_PROPERTY_SEED replays a run, and
// DLL_PROPERTY_RUNS=N runs each property N times.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test, before } = require('node:test');
const fc = require('fast-check');
const { ListSession, Replayer } = require('../bindings.js');
const { Replay, describe: described } = require('../replay.js');

const build = process.env.DLL_WEB_BUILD || path.join(__dirname, '..', '..', 'build', 'web');
const factory = require(path.join(build, 'list-module.js'));

const { runs, memberOf, entryFor: memberEntry } = require('./members.js');

const { parse, encode, replay, check, clearConsole } = window.listHistory;
const { operations, prepare } = window.listFields;


let session;
before(async () => {
    session = await ListSession.open(factory);
});

// --- What the page can make

const intMin = -2147483648;
const intMax = 2147483647;
const names = Object.keys(operations);

// An entry of every operation, with values a person's fields and the seed can hold.
function entryOf(field) {
    const fields = { value: fc.integer({ min: intMin, max: intMax }), index: fc.integer({ min: intMin, max: intMax }),
        count: fc.integer({ min: 0, max: 1000000 }) };
    return fc.oneof(
        ...names.map((name) => {
            const operation = operations[name];
            return fc.record({
                name: fc.constant(name),
                which: operation.intoA ? fc.constant('A') : fc.constantFrom('A', 'B'),
                values: fc.tuple(...(operation.args || []).map((arg) => field[arg] || fields[arg]),
                    ...(operation.seeded ? [field.seed || fc.integer({ min: 0, max: 4294967295 })] : [])),
            }).map((entry) => ({ ...entry, values: [...entry.values] }));
        }),
        fc.constant({ name: clearConsole }),
    );
}
const historyOf = (entry) => fc.array(entry, { minLength: 1, maxLength: 12 })
    .chain((entries) => fc.record({ entries: fc.constant(entries), at: fc.integer({ min: 0, max: entries.length }) }));

// Any history the page makes, and one of small values, so that most of its calls hold where they
// stand and a mutation lands near the line between taken and refused.
const anyHistory = historyOf(entryOf({}));
const small = fc.integer({ min: -3, max: 3 });
const plausibleHistory = historyOf(entryOf({ value: small, index: fc.integer({ min: -1, max: 4 }),
    count: fc.integer({ min: 0, max: 30 }), seed: fc.integer({ min: 0, max: 9 }) }));

// --- Reading the address

// The session as the history's replay uses it, keeping each call it sends to the module.
function spyOn(real) {
    return {
        sent: [],
        restart: () => real.restart(),
        length: (which) => real.length(which),
        run(method, which, ...args) {
            const result = real.run(method, which, ...args);
            this.sent.push({ method, which, args, result });
            return result;
        },
    };
}

// The fragment read as the page reads it, and every call in it checked and made, as loading it
// and pressing Forward to its end do: { taken } or { refused: message }, and what was sent.
async function readAddress(fragment) {
    const spy = spyOn(session);
    const read = parse(fragment);
    if (read.error !== undefined) return { refused: read.error, sent: spy.sent };
    const replayed = await replay(spy, read.entries, read.entries.length);
    return { entries: read.entries, ...(replayed.error === undefined ? { taken: true } : { refused: replayed.error }), sent: spy.sent };
}

// What must hold of any fragment: a message if refused; only calls that were checked sent, in
// the history's order, up to the one refused; none of them broke a precondition.
async function assertTakenOrRefused(fragment, tally) {
    const read = await readAddress(fragment);
    for (const { result } of read.sent)
        assert.equal(result.failure, undefined, `${JSON.stringify(fragment)} reached the module unchecked: ${result.failure}`);
    if (read.entries === undefined) {
        assert.ok(typeof read.refused === 'string' && read.refused.length > 0, 'refused with a message');
        assert.deepEqual(read.sent, [], 'a history not read sends nothing');
        tally.unread += 1;
        return;
    }
    let upTo = read.entries.length;
    if (read.taken) {
        tally.taken += 1;
    } else {
        const which = /^its operation (\d+), /.exec(read.refused);
        assert.ok(which !== null, `a refusal names its operation: ${read.refused}`);
        upTo = Number(which[1]) - 1;
        assert.notEqual(read.entries[upTo].name, clearConsole);
        tally.refused += 1;
    }
    const made = read.entries.slice(0, upTo).filter((entry) => entry.name !== clearConsole);
    assert.deepEqual(read.sent.map(({ method }) => method), made.map((entry) => operations[entry.name].method || entry.name));
}

// One change to a fragment's text, at a place given as a fraction of its length.
const piece = fc.oneof(
    fc.constantFrom(';', ',', '(', ')', '.', '&', '=', '#', '%', '%E0', '%25', '%3B', '%28', '%C3%A9', 'A.', 'B.', '-', '+',
        'console.clear()', 'toString', 'constructor', '__proto__', 'hasOwnProperty', 'valueOf', 'at=', '&ops='),
    fc.string({ unit: 'binary', maxLength: 3 }),
);
const mutation = fc.oneof(
    fc.record({ kind: fc.constant('delete'), at: fc.nat(), length: fc.integer({ min: 1, max: 6 }) }),
    fc.record({ kind: fc.constant('insert'), at: fc.nat(), text: piece }),
    fc.record({ kind: fc.constant('replace'), at: fc.nat(), text: piece }),
    { weight: 3, arbitrary: fc.record({ kind: fc.constant('number'), at: fc.nat(), text: fc.constantFrom('2147483648',
        '-2147483649', '1000001', '4294967296', '-1', '0', '00', '+0', '-0', '999999999', '1000000000', '1e3', '0x10', '',
        '2000000', '1', '2', '5', '9') }) },
    { weight: 2, arbitrary: fc.record({ kind: fc.constant('duplicate'), at: fc.nat(), length: fc.nat(40) }) },
);
function mutate(text, { kind, at, length, text: put }) {
    const i = at % (text.length + 1);
    switch (kind) {
    case 'delete': return text.slice(0, i) + text.slice(i + length);
    case 'insert': return text.slice(0, i) + put + text.slice(i);
    case 'replace': return text.slice(0, i) + put + text.slice(i + 1);
    case 'duplicate': return text.slice(0, i + length) + text.slice(i, i + length) + text.slice(i + length);
    default: {
        const numbers = [...text.matchAll(/[0-9]+/g)];
        if (numbers.length === 0) return text;
        const number = numbers[at % numbers.length];
        return text.slice(0, number.index) + put + text.slice(number.index + number[0].length);
    }
    }
}
const mutatedHistory = fc.tuple(plausibleHistory, fc.array(mutation, { minLength: 1, maxLength: 3 }), fc.boolean())
    .map(([history, changes, hash]) => (hash ? '#' : '') + changes.reduce(mutate, encode(history)));

// Calls of any name, the page's and others', on any list, with any values, at any step.
const anyCall = fc.record({
    which: fc.oneof({ weight: 4, arbitrary: fc.constantFrom('A', 'B') }, fc.constantFrom('C', 'a', '')),
    name: fc.oneof(fc.constantFrom(...names, 'toString', 'constructor', '__proto__', 'valueOf', 'length', 'run', 'clear()'),
        fc.stringMatching(/^[A-Za-z_]{1,8}$/)),
    values: fc.array(fc.oneof(fc.integer({ min: -5, max: 5 }).map(String),
        fc.constantFrom('2147483648', '-2147483649', '+1', '-0', '1000001', '4294967295', '4294967296', '')), { maxLength: 3 }),
}).map(({ which: list, name, values }) => (name === 'clear()' ? 'console.clear()' : `${list}.${name}(${values.join(',')})`));
const anyCalls = fc.tuple(fc.array(anyCall, { minLength: 1, maxLength: 6 }), fc.nat())
    .map(([calls, at]) => `#at=${at % (calls.length + 2)}&ops=${calls.join(';')}`);

// A history with some of its characters percent-escaped, as a link may come, and perhaps
// escapes of any bytes after it.
const percentEscapes = fc.tuple(plausibleHistory, fc.array(fc.boolean(), { maxLength: 80 }),
    fc.array(fc.integer({ min: 0, max: 255 }), { maxLength: 3 }))
    .map(([history, escape, bytes]) => {
        const hex = (code) => `%${code.toString(16).toUpperCase().padStart(2, '0')}`;
        const text = [...encode(history)].map((c, i) => (escape[i] ? hex(c.charCodeAt(0)) : c)).join('');
        return text + bytes.map(hex).join('');
    });

describe('any fragment in the address is taken or refused with a message, and nothing refused reaches the module', () => {
    // Each kind of text, with the number of cases it is tried with, and the outcomes it must
    // reach in them (a generator that stopped making them would test less than it says).
    const kinds = [
        ['any string', fc.string({ maxLength: 60 }), 1000, []],
        ['arbitrary Unicode', fc.string({ unit: 'binary', maxLength: 60 }), 1000, []],
        ['calls of any name on any list with any values, at any step', anyCalls, 1000, ['refused']],
        ['a history that the page could make, changed in up to three places', mutatedHistory, 1500, ['refused', 'taken']],
        ['a history with its characters percent-escaped, and escapes of any bytes after it', percentEscapes, 500,
            ['refused', 'taken']],
    ];
    // The fragments that once went wrong, tried first: an inherited property, a bad escape.
    const examples = [['#at=1&ops=A.toString()'], ['#at=1&ops=A.insert(1)%E0'], ['#at=1&ops=A.constructor()'],
        ['#at=1&ops=A.__proto__()'], ['#at=2&ops=A.insert(1);A.hasOwnProperty(1)'], ['%'], ['#at=1&ops=A.insert(1)%']];
    for (const [name, fragment, count, reached] of kinds) {
        test(name, async (t) => {
            const tally = { unread: 0, refused: 0, taken: 0 };
            const { numRuns } = runs(count);
            await fc.assert(fc.asyncProperty(fragment, (text) => assertTakenOrRefused(text, tally)),
                { ...runs(count), examples });
            t.diagnostic(`${numRuns} cases, the ${examples.length} examples among them: ${tally.unread} not read as a ` +
                `history, ${tally.refused} refused at a call, ${tally.taken} taken`);
            if (numRuns >= count) for (const outcome of reached) assert.ok(tally[outcome] > 0, `none ${outcome}`);
        });
    }

    test('the two fragments that once went wrong are each refused with their message', () => {
        assert.match(parse('#at=1&ops=A.toString()').error, /unknown operation, "toString"/);
        assert.match(parse('#at=1&ops=A.insert(1)%E0').error, /not readable text/);
    });
});

describe('every history the page can make reads back to the same calls', () => {
    test('in the address as written, and escaped as a link may be', (t) => {
        let count = 0;
        fc.assert(fc.property(anyHistory, (history) => {
            count += 1;
            const written = encode(history);
            const expected = { entries: history.entries, at: history.at };
            for (const fragment of [written, `#${written}`, `#${encodeURI(written)}`, `#${encodeURIComponent(written)}`])
                assert.deepEqual(parse(fragment), expected, fragment);
        }), runs(2000));
        t.diagnostic(`${count} histories`);
    });
});

// --- Replaying a member's steps

// A member as a person makes it, on lists of a few hundred nodes.
const member = memberOf({ values: 10, count: 150 });
const entryFor = (m, lengthOf) => memberEntry(m, lengthOf, 400);

// The macro each kind of step comes from: the line a step names must hold it.
const pointOf = {
    made: /DLL_MADE/, freed: /DLL_FREE/, reached: /DLL_REACH/, wrote: /DLL_(WRITE|SWAP|EXCHANGE)/, cell: /DLL_CELL/,
    decided: /DLL_DECIDE/, sorted: /DLL_SORTED/,
};

// Everything the replay knows at a step: both lists, every node it holds, linked or not, and sort's entries.
const stateOf = (state) => JSON.stringify([state.lists, [...state.nodes.entries()].sort(([x], [y]) => x - y), state.entries]);

describe('every member\'s steps replayed to its end and back give exactly its snapshots', () => {
    let sources;
    before(() => {
        sources = session.sources();
    });
    const both = () => ({ A: session.snapshot('A'), B: session.snapshot('B') });

    // Runs the entry, then replays its steps forward, each from a line that holds its macro
    // and each freed node unlinked first, to the snapshots after; then back, through the same
    // states, to the snapshots before.
    function runAndReplay(entry) {
        const made = prepare(entry.name, entry.which, entry.values, (list) => session.length(list));
        const before = both();
        const result = session.run(made.method, made.target, ...made.args);
        assert.equal(result.failure, undefined, `${made.text}: ${result.failure}`);
        const after = both();
        const trace = session.trace();
        assert.ok(trace.recorded, `${made.text}: ${trace.count} steps, past the bound`);
        const { steps } = trace;
        const state = new Replay(before);
        const every = Math.max(1, Math.floor(steps.length / 40)); // the states compared on the way back
        const seen = [stateOf(state)];
        for (const [i, step] of steps.entries()) {
            const lines = sources[step.file];
            assert.ok(lines !== undefined && step.line >= 1 && step.line <= lines.length, `${made.text}: ${described(step)}`);
            assert.match(lines[step.line - 1], pointOf[step.field === 'cell' ? 'cell' : step.kind], `${made.text}: ${described(step)}`);
            if (step.kind === 'freed' && step.array === null) {
                const node = state.node(step.node);
                assert.deepEqual([node?.next, node?.prev], [null, null], `${made.text}: a node freed linked`);
            }
            state.apply(step);
            if ((i + 1) % every === 0) seen[i + 1] = stateOf(state);
        }
        for (const list of ['A', 'B']) assert.deepEqual(state.snapshot(list), after[list], `${made.text}: list ${list} at its end`);
        for (let at = steps.length; at > 0; --at) {
            if (seen[at] !== undefined) assert.equal(stateOf(state), seen[at], `${made.text}: back at step ${at}`);
            state.back();
        }
        assert.equal(stateOf(state), seen[0], `${made.text}: back at its start`);
        for (const list of ['A', 'B']) assert.deepEqual(state.snapshot(list), before[list], `${made.text}: list ${list} back at its start`);
    }

    test('for sequences of members on both lists', async (t) => {
        const count = runs(50).numRuns;
        const called = new Set();
        let calls = 0;
        await fc.assert(fc.asyncProperty(fc.array(member, { minLength: 1, maxLength: 60, size: 'medium' }), async (members) => {
            await session.restart();
            for (const m of members) {
                const entry = entryFor(m, (list) => session.length(list));
                if (entry === null) continue;
                called.add(entry.name);
                calls += 1;
                runAndReplay(entry);
            }
        }), runs(50));
        t.diagnostic(`${count} sequences, ${calls} members, of ${called.size} operations`);
        assert.deepEqual([...called].sort(), [...names].sort(), 'every operation was run');
    });
});

// The page's own session only counts each member's steps; a replay in a second instance makes the
// trace when it is asked for. Both must be the recording's, member for member.
describe('a counted member makes as many steps as its recording, and its replay gives the recording\'s trace', () => {
    test('for sequences of members on both lists, asked for now and then', async (t) => {
        const counted = await ListSession.open(factory);
        counted.setCounting(true);
        const replayer = new Replayer(factory);
        let members = 0;
        let replayed = 0;
        await fc.assert(fc.asyncProperty(fc.array(fc.tuple(member, fc.boolean()), { minLength: 1, maxLength: 40, size: 'medium' }), async (made) => {
            await Promise.all([session.restart(), counted.restart()]);
            for (const [m, ask] of made) {
                const entry = entryFor(m, (list) => session.length(list));
                if (entry === null) continue;
                const call = prepare(entry.name, entry.which, entry.values, (list) => session.length(list));
                const before = { A: counted.snapshot('A'), B: counted.snapshot('B') };
                const output = session.run(call.method, call.target, ...call.args);
                assert.deepEqual(counted.run(call.method, call.target, ...call.args), output, call.text);
                const trace = session.trace();
                assert.deepEqual(counted.eventCount(), session.eventCount(), call.text);
                assert.equal(counted.eventCount().count, trace.count, call.text);
                if (trace.recorded) assert.equal(trace.steps.length, trace.count, call.text);
                members += 1;
                if (!ask) continue;
                replayed += 1;
                assert.deepEqual(await replayer.traceOf(counted.calls, counted.calls.length, before), trace, `${call.text}, replayed`);
            }
        }), runs(30));
        t.diagnostic(`${members} members counted, ${replayed} of them replayed`);
    });

    test('a replay whose lists do not stand as the page\'s did gives no trace, and the next ask is right again', async () => {
        const counted = await ListSession.open(factory);
        counted.setCounting(true);
        counted.run('insertRandom', 'A', 20, 7);
        const before = { A: counted.snapshot('A'), B: counted.snapshot('B') };
        counted.run('reverse', 'A');
        const moved = (nodes, i) => nodes.map((node, k) => (k === i ? { ...node, address: node.address + 16 } : node));
        const replayer = new Replayer(factory);
        for (const [name, elsewhere] of [
            ['a node elsewhere', { ...before, A: { ...before.A, nodes: moved(before.A.nodes, 5) } }],
            ['a value changed', { ...before, A: { ...before.A, nodes: before.A.nodes.map((node, k) => (k === 0 ? { ...node, data: node.data + 1 } : node)) } }],
            ['another first', { ...before, A: { ...before.A, first: before.A.last } }],
            ['a node more in B', { ...before, B: { ...before.B, length: 1 } }],
        ]) {
            const refused = await replayer.traceOf(counted.calls, counted.calls.length, elsewhere);
            assert.match(refused.refused ?? '', /left the nodes elsewhere/, name);
        }
        const trace = await replayer.traceOf(counted.calls, counted.calls.length, before);
        assert.deepEqual([trace.recorded, trace.count, trace.steps.length], [true, 3 * 20 + 2, 3 * 20 + 2]);
        // Asked again (a run from "Write your own" closed, and the page's last offered again), it
        // is the same: the replay, past the call, starts afresh.
        assert.deepEqual(await replayer.traceOf(counted.calls, counted.calls.length, before), trace);
        assert.throws(() => counted.trace(), /counts/);
    });
});
