// The page's module in Node: each operation's snapshot and output, and the nodes it keeps.
// Build it first: cmake --workflow --preset web (DLL_WEB_BUILD names another build folder).
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test, beforeEach } = require('node:test');
const { ListSession } = require('../bindings.js');

const build = process.env.DLL_WEB_BUILD || path.join(__dirname, '..', '..', 'build', 'web');
const factory = require(path.join(build, 'list-module.js'));

let session;
beforeEach(async () => {
    session = await ListSession.open(factory);
});

function fill(which, values) {
    for (const value of values) session.run('insert', which, value);
}
const valuesOf = (which) => session.snapshot(which).nodes.map((node) => node.data);

// Both directions of the chain agree with each other and with first, last and length.
function assertSound(shot) {
    const { nodes } = shot;
    assert.equal(nodes.length, shot.length);
    assert.equal(shot.first, nodes.length ? nodes[0].address : null);
    assert.equal(shot.last, nodes.length ? nodes[nodes.length - 1].address : null);
    nodes.forEach((node, i) => {
        assert.equal(node.next, i + 1 < nodes.length ? nodes[i + 1].address : null);
        assert.equal(node.prev, i > 0 ? nodes[i - 1].address : null);
    });
    assert.equal(new Set(nodes.map((node) => node.address)).size, nodes.length);
}

// Where each value lives: a relinking operation must leave every address holding its value.
const placesOf = (nodes) => new Map(nodes.map((node) => [node.address, node.data]));

describe('each operation leaves the list its member makes', () => {
    const cases = [
        ['insert appends', ['insert', 'A', 40], [10, 20, 30, 40]],
        ['deletePosition removes a middle node', ['deletePosition', 'A', 1], [10, 30]],
        ['deletePosition removes the front node', ['deletePosition', 'A', 0], [20, 30]],
        ['deletePosition removes the back node', ['deletePosition', 'A', 2], [10, 20]],
        ['deletePosition past the end changes nothing', ['deletePosition', 'A', 3], [10, 20, 30],
            'Invalid Index\n'],
        ['deletePosition of a negative index changes nothing', ['deletePosition', 'A', -1],
            [10, 20, 30], 'Invalid Index\n'],
        ['deleteValue removes the first match', ['deleteValue', 'A', 20], [10, 30]],
        ['deleteValue of an absent value changes nothing', ['deleteValue', 'A', 70], [10, 20, 30]],
        ['push_front prepends', ['push_front', 'A', 5], [5, 10, 20, 30]],
        ['pop_front removes the front', ['pop_front', 'A'], [20, 30]],
        ['pop_back removes the back', ['pop_back', 'A'], [10, 20]],
        ['insert at an index goes before that node', ['insertAt', 'A', 1, 15], [10, 15, 20, 30]],
        ['insert at the length appends', ['insertAt', 'A', 3, 35], [10, 20, 30, 35]],
        ['erase at an index removes that node', ['eraseAt', 'A', 2], [10, 20]],
        ['clear empties the list', ['clear', 'A'], []],
        ['sort with std::greater<> orders descending', ['sort', 'A', true], [30, 20, 10]],
        ['reverse turns the chain round', ['reverse', 'A'], [30, 20, 10]],
        ['merge takes B into A', ['merge', null], [5, 10, 20, 25, 30]],
        ['splice puts B before the node at the index', ['splice', null, 1], [10, 5, 25, 20, 30]],
        ['splice at the length puts B at the back', ['splice', null, 3], [10, 20, 30, 5, 25]],
    ];
    for (const [name, call, expected, output = ''] of cases) {
        test(name, () => {
            fill('A', [10, 20, 30]);
            fill('B', [5, 25]);
            assert.deepEqual(session.run(...call), { output });
            assert.deepEqual(valuesOf('A'), expected);
            assertSound(session.snapshot('A'));
            assertSound(session.snapshot('B'));
        });
    }

    test('sort, unique and remove on duplicates', () => {
        fill('A', [3, 1, 3, 3, 2, 1]);
        session.run('sort', 'A', false);
        assert.deepEqual(valuesOf('A'), [1, 1, 2, 3, 3, 3]);
        session.run('unique', 'A');
        assert.deepEqual(valuesOf('A'), [1, 2, 3]);
        session.run('remove', 'A', 2);
        assert.deepEqual(valuesOf('A'), [1, 3]);
        assertSound(session.snapshot('A'));
    });

    test('merge and splice leave B empty', () => {
        fill('B', [1, 2]);
        session.run('merge', null);
        assert.deepEqual(session.snapshot('B'), { length: 0, first: null, last: null, summary: false, nodes: [] });
        fill('B', [3]);
        session.run('splice', null, 0);
        assert.deepEqual(session.snapshot('B').nodes, []);
        assert.deepEqual(valuesOf('A'), [3, 1, 2]);
    });

    test('insert N random values appends N nodes', () => {
        fill('A', [7]);
        session.run('insertRandom', 'A', 1000, 12345);
        const shot = session.snapshot('A');
        assertSound(shot);
        assert.equal(shot.length, 1001);
        assert.equal(shot.nodes[0].data, 7);
    });
});

describe('a replay in a fresh module', () => {
    // The page's history rebuilds a state so; its addresses must be the ones the person saw.
    const calls = [['insert', 'A', 3], ['insertRandom', 'B', 50, 99], ['display', 'A'], ['push_front', 'A', 1],
        ['sort', 'B', false], ['merge', null], ['deleteValue', 'A', 3], ['insertAt', 'A', 2, 8], ['unique', 'A']];
    const state = () => [session.snapshot('A'), session.snapshot('B')];

    test('places the same calls\' nodes at the same addresses, snapshots or none between them', async () => {
        const outputs = calls.map((call) => {
            session.snapshot('A');
            return session.run(...call);
        });
        const first = state();
        await session.restart();
        assert.deepEqual(calls.map((call) => session.run(...call)), outputs);
        assert.deepEqual(state(), first);
        assert.notEqual(first[0].length, 0);
    });

    test('inserts the same random values for the same seed, and others for another', async () => {
        const values = (seed) => {
            session.run('clear', 'A');
            session.run('insertRandom', 'A', 20, seed);
            return valuesOf('A');
        };
        const once = values(7);
        assert.ok(once.every((value) => value >= -999 && value <= 999));
        await session.restart();
        assert.deepEqual(values(7), once);
        assert.notDeepEqual(values(8), once);
    });
});

describe('a snapshot hands over only what the page draws', () => {
    test('a list up to the drawing\'s limit whole, and past it its two ends and its length', () => {
        const limit = session.drawLimit;
        assert.ok(limit >= 100);
        session.run('insertRandom', 'A', limit, 1);
        const whole = session.snapshot('A');
        assertSound(whole);
        assert.equal(whole.summary, false);
        session.run('insert', 'A', 5);
        const summary = session.snapshot('A');
        assert.equal(summary.summary, true);
        assert.equal(summary.length, limit + 1);
        assert.deepEqual(summary.nodes, [whole.nodes[0], { address: summary.last, data: 5, next: null, prev: whole.nodes[limit - 1].address }]);
        assert.equal(summary.first, whole.first);
        session.run('pop_back', 'A');
        assert.deepEqual(session.snapshot('A'), whole);
    });
});

describe('relinking moves the same nodes', () => {
    const cases = [
        ['sort', ['sort', 'A', false]],
        ['sort with std::greater<>', ['sort', 'A', true]],
        ['reverse', ['reverse', 'A']],
        ['merge', ['merge', null]],
        ['splice', ['splice', null, 2]],
    ];
    for (const [name, call] of cases) {
        test(`${name} keeps every address with its value`, () => {
            fill('A', [4, -2, 9, 0]);
            fill('B', [-5, 3, 12]);
            const before = placesOf([...session.snapshot('A').nodes, ...session.snapshot('B').nodes]);
            session.run(...call);
            const after = placesOf([...session.snapshot('A').nodes, ...session.snapshot('B').nodes]);
            assert.deepEqual(after, before);
        });
    }

    test('the order is the member\'s, over the same nodes', () => {
        fill('A', [4, -2, 9, 0]);
        const before = session.snapshot('A').nodes;
        session.run('reverse', 'A');
        assert.deepEqual(session.snapshot('A').nodes.map((node) => node.address),
            before.map((node) => node.address).reverse());
        session.run('sort', 'A', false);
        const byValue = [...before].sort((a, b) => a.data - b.data);
        assert.deepEqual(session.snapshot('A').nodes.map((node) => node.address),
            byValue.map((node) => node.address));
    });
});

test('a broken chain ends the snapshot after length + 1 nodes', () => {
    fill('A', [1, 2, 3]);
    const { nodes } = session.snapshot('A');
    const memory = session.module.HEAPU32;
    const nextOfLast = nodes[2].address / 4 + 1; // a Node is data, then nextNode
    assert.equal(memory[nextOfLast], 0);
    memory[nextOfLast] = nodes[0].address; // back to the front: a cycle
    try {
        const shot = session.snapshot('A');
        assert.deepEqual(shot.nodes.map((node) => node.data), [1, 2, 3, 1]);
        assert.equal(shot.length, 3, 'the list\'s own length, not the nodes walked');
    } finally {
        memory[nextOfLast] = 0;
    }
});

describe('a removal frees exactly its node', () => {
    const cases = [
        ['pop_front', ['pop_front', 'A'], 0],
        ['pop_back', ['pop_back', 'A'], 2],
        ['deletePosition', ['deletePosition', 'A', 1], 1],
        ['deleteValue', ['deleteValue', 'A', 30], 2],
        ['erase at an index', ['eraseAt', 'A', 1], 1],
    ];
    for (const [name, call, gone] of cases) {
        test(name, () => {
            fill('A', [10, 20, 30]);
            const before = session.snapshot('A').nodes;
            session.run(...call);
            const left = session.snapshot('A').nodes.map((node) => node.address);
            assert.deepEqual(left, before.filter((_, i) => i !== gone).map((node) => node.address));
        });
    }
});

describe('the output is captured byte for byte', () => {
    test('display of an empty list is one newline', () => {
        assert.deepEqual(session.run('display', 'A'), { output: '\n' });
    });
    test('display writes every value followed by ->, negatives with their sign', () => {
        fill('B', [-3, 4, -2147483648, 2147483647]);
        assert.deepEqual(session.run('display', 'B'), { output: '-3->4->-2147483648->2147483647->\n' });
    });
    test('deletePosition past the end of a short list is "Invalid Index" and a newline', () => {
        fill('A', [1, 2]);
        assert.deepEqual(session.run('deletePosition', 'A', 9), { output: 'Invalid Index\n' });
        assert.deepEqual(session.run('deletePosition', 'A', 2), { output: 'Invalid Index\n' });
    });
    test('the other members write nothing', () => {
        fill('A', [1, 2]);
        for (const call of [['insert', 'A', 3], ['reverse', 'A'], ['sort', 'A', false], ['pop_back', 'A']])
            assert.deepEqual(session.run(...call), { output: '' });
    });
});

describe('a broken precondition', () => {
    const cases = [
        ['pop_front on an empty list', ['pop_front', 'A']],
        ['pop_back on an empty list', ['pop_back', 'B']],
        ['erased an end', ['eraseAt', 'A', 0]],
        ['incremented an end', ['insertAt', 'A', 1, 5]],
    ];
    for (const [message, call] of cases) {
        test(`ends in the library's message: ${message}`, () => {
            assert.deepEqual(session.run(...call), { failure: `DoubleEndedLinkedList: ${message}` });
        });
    }

    test('leaves a fresh session after restart', async () => {
        fill('A', [1, 2]);
        session.run('pop_front', 'B');
        await session.restart();
        assert.deepEqual(session.snapshot('A').nodes, []);
        fill('A', [8]);
        assert.deepEqual(session.run('display', 'A'), { output: '8->\n' });
    });
});
