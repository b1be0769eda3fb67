// The steps the page shows, read from a member's events: the calls and variables told beside
// the steps go with the right one, and Next write and Step out land where they say. Then the
// questions Predict asks, against real members' events from the module.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const fs = require('node:fs');
const { describe, test } = require('node:test');
const { stepsOf } = require('../steps.js');
const { questionOf } = require('../prediction.js');
const { closing } = require('../decisions.js');

// deletePosition(2) on the nodes 0x10, 0x20, 0x30, in the order the header tells its events.
function deletePosition2() {
    const events = [];
    const at = (line) => ({ file: 'DoubleEndedLinkedList.hpp', line });
    const called = (fn, line) => events.push({ what: 'called', function: fn, ...at(line) });
    const returned = (fn, line) => events.push({ what: 'returned', function: fn, ...at(line) });
    const local = (name, value, pointer, line) => events.push({ what: 'local', name, value, pointer, ...at(line) });
    const decided = (outcome, left, right, line) => events.push({ what: 'decided', outcome, left, right, ...at(line) });
    const reached = (node, line) => events.push({ what: 'reached', node, list: null, ...at(line) });
    const wrote = (node, field, before, after, line) => events.push({ what: 'wrote', node, list: null, field, before, after, ...at(line) });
    called('deletePosition', 322);
    decided(false, 2, 0, 324);
    decided(false, 2, 3, 324);
    local('node', 0x30, true, 328);
    decided(true, 2, 2, 329);
    local('node', 0x10, true, 330);
    reached(0x10, 330);
    for (const [i, node] of [[0, 0x20], [1, 0x30]]) {
        local('i', i, false, 331);
        local('node', node, true, 332);
        reached(node, 332);
    }
    local('i', 2, false, 331);
    called('destroy', 620);
    called('unlink', 606);
    local('head', 0x30, true, 607);
    local('tail', 0x30, true, 607);
    local('prev', 0x20, true, 611);
    local('next', null, true, 611);
    wrote(0x20, 'next', 0x30, null, 612);
    wrote(null, 'last', 0x30, 0x20, 613);
    returned('unlink', 606);
    called('release', 628);
    local('head', 0x30, true, 629);
    wrote(0x30, 'prev', 0x20, null, 633);
    events.push({ what: 'freed', node: 0x30, list: null, ...at(634) });
    local('head', null, true, 635);
    returned('release', 628);
    returned('destroy', 620);
    returned('deletePosition', 322);
    return events;
}

// The variables as they stand once `at` steps are applied and, as the page shows a step, the
// ones told on another line just after it.
function variablesAt(events, steps, at) {
    const seen = new Map();
    const upTo = at === 0 ? 0 : steps[at - 1].seen;
    for (const event of events.slice(0, upTo)) if (event.what === 'local') seen.set(event.name, event.value);
    return seen;
}

describe('a member\'s events as steps', () => {
    const events = deletePosition2();
    const { steps, nextWrite, stepOut } = stepsOf(events);
    const own = (at) => events[steps[at - 1].own];

    test('each counted event is one step, and every event is applied by exactly one', () => {
        const counted = events.filter((event) => !['called', 'returned', 'local'].includes(event.what));
        assert.deepEqual(steps.map((step) => events[step.own]), counted);
        assert.equal(steps[0].start, 0);
        for (let i = 1; i < steps.length; ++i) assert.equal(steps[i].start, steps[i - 1].end);
        assert.equal(steps.at(-1).end, events.length, 'the last step takes the member\'s returns');
    });

    test('at each walk step, node is the node reached and i counts from 0', () => {
        const walks = [];
        for (let at = 1; at <= steps.length; ++at) {
            if (own(at).what !== 'reached') continue;
            const variables = variablesAt(events, steps, at);
            assert.equal(variables.get('node'), own(at).node, `step ${at}`);
            walks.push(variables.get('i'));
        }
        assert.deepEqual(walks, [0, 1, 2]);
        // The release's head moves on with the node it freed.
        assert.equal(variablesAt(events, steps, steps.length).get('head'), null);
    });

    test('Next write lands just after the next step that writes, and none is left past the last', () => {
        const firstWrite = steps.findIndex((step) => events[step.own].what === 'wrote') + 1;
        assert.equal(nextWrite(0), firstWrite);
        assert.equal(own(nextWrite(0)).field, 'next');
        assert.equal(nextWrite(firstWrite), firstWrite + 1);
        assert.equal(own(nextWrite(firstWrite + 1)).field, 'prev', 'from unlink\'s last write, release\'s');
        assert.equal(nextWrite(steps.length), null);
    });

    test('Step out inside unlink lands on the first step after it; in the member itself, on its end', () => {
        const inUnlink = nextWrite(0);
        const out = stepOut(inUnlink);
        assert.equal(own(out).line, 633, 'release\'s first write');
        assert.equal(stepOut(inUnlink + 1), out);
        assert.equal(stepOut(out), steps.length, 'release ends with the member');
        assert.equal(stepOut(1), steps.length);
        assert.equal(stepOut(0), null);
    });
});

describe('the questions and the closing sentence', () => {
    test('a link write asks for its field, from its node or list, and the answer is its new value', () => {
        const cases = [
            [{ what: 'wrote', node: 0x20, list: null, field: 'next', before: 0x30, after: null }, { kind: 'link', from: '0x20', field: 'next', answer: 'null' }],
            [{ what: 'wrote', node: null, list: 'B', field: 'first', before: null, after: 0x48 }, { kind: 'link', from: 'B', field: 'first', answer: '0x48' }],
            [{ what: 'reached', node: 0x48, list: null }, { kind: 'walk', answer: '0x48' }],
            [{ what: 'decided', outcome: false, left: 1, right: 2 }, { kind: 'decision', answer: 'no' }],
            [{ what: 'wrote', node: 0x20, list: null, field: 'data', before: 1, after: 2 }, null],
            [{ what: 'wrote', node: null, list: 'A', field: 'length', before: 1, after: 2 }, null],
            [{ what: 'made', node: 0x20, list: null, after: 5 }, null],
        ];
        for (const [event, question] of cases) assert.deepEqual(questionOf(event), question, JSON.stringify(event));
    });

    test('each member ends with a sentence of what it did, or why it did nothing', () => {
        const before = { A: { length: 3 }, B: { length: 0 } };
        const decided = (outcome) => ({ what: 'decided', outcome });
        const freed = { what: 'freed' };
        const wrote = { what: 'wrote' };
        const cases = [
            [{ name: 'deletePosition', which: 'A', values: [9] }, [decided(false), decided(true)], 'Invalid Index: 9 is not below the length 3.'],
            [{ name: 'deletePosition', which: 'A', values: [-1] }, [decided(true)], 'Invalid Index: -1 is negative.'],
            [{ name: 'deletePosition', which: 'B', values: [0] }, [decided(false), decided(true)], 'Invalid Index: 0 is not below the length 0.'],
            [{ name: 'deleteValue', which: 'A', values: [70] }, [decided(true), decided(false)], '70 is not in the list: nothing changed.'],
            [{ name: 'deleteValue', which: 'A', values: [20] }, [decided(false), wrote, freed], 'The first node holding 20 is removed.'],
            [{ name: 'deletePosition', which: 'A', values: [1] }, [decided(false), wrote, wrote, freed], 'Done: 1 node freed, 2 fields written.'],
            [{ name: 'display', which: 'A', values: [] }, [], 'Nothing changed.'],
        ];
        for (const [member, events, sentence] of cases) assert.equal(closing(member, events, before), sentence);
    });
});

// The module's own events: the question before every link write names the field the event
// writes, and its right answer is the value the event wrote.
const build = process.env.DLL_WEB_BUILD || path.join(__dirname, '..', '..', 'build', 'web');
const modulePath = path.join(build, 'list-module.js');
describe('the questions against the module\'s events', { skip: !fs.existsSync(modulePath) && 'the page is not built' }, () => {
    test('for random members, each link write\'s question names its field and answers with its new value', async () => {
        const { ListSession } = require('../bindings.js');
        const session = await ListSession.open(require(modulePath));
        let seed = 7;
        const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
        const members = [
            () => session.run('insertRandom', 'A', 1 + random(12), random(1000)),
            () => session.run('insertRandom', 'B', 1 + random(12), random(1000)),
            () => session.run('sort', 'A', false), () => session.run('sort', 'B', false),
            () => session.run('merge', null), () => session.run('reverse', 'A'), () => session.run('unique', 'A'),
            () => session.run('deletePosition', 'A', random(8) - 1), () => session.run('deleteValue', 'A', random(999)),
            () => session.run('push_front', 'B', 3), () => session.run('splice', null, 0),
        ];
        let asked = 0;
        for (let round = 0; round < 200; ++round) {
            members[random(members.length)]();
            for (const event of session.events().events) {
                const question = questionOf(event);
                if (event.what !== 'wrote' || !['next', 'prev', 'first', 'last'].includes(event.field)) continue;
                asked += 1;
                assert.equal(question.field, event.field);
                assert.equal(question.from, event.list ?? `0x${event.node.toString(16)}`);
                assert.equal(question.answer, event.after === null ? 'null' : `0x${event.after.toString(16)}`);
            }
        }
        assert.ok(asked > 100, `${asked} link writes`);
    });
});
