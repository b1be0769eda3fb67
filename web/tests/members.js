// What the property tests share: the page's classic scripts loaded as the page loads them, the
// runs' settings (DLL_PROPERTY_SEED replays a run, DLL_PROPERTY_RUNS=N runs each property N
// times), and the members a person makes, as fast-check generates them.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const fc = require('fast-check');

// Each script hangs its part on window.
globalThis.window = globalThis.window || {};
for (const file of ['names.js', 'demonstration.js', 'fields.js', 'history.js']) {
    const name = path.join(__dirname, '..', file);
    vm.runInThisContext(fs.readFileSync(name, 'utf8'), { filename: name });
}
const { check } = window.listHistory;

const seed = process.env.DLL_PROPERTY_SEED === undefined ? undefined : Number(process.env.DLL_PROPERTY_SEED);
const runs = (count) => ({ numRuns: Number(process.env.DLL_PROPERTY_RUNS || count), ...(seed === undefined ? {} : { seed }) });

// A member on list A or B as a person makes it, with an index as a fraction of the list it lands
// in. values: how far from 0 the values go (few values, so that unique, remove and deleteValue
// find some); count: the most a random insert makes.
function memberOf({ values, count }) {
    const which = fc.constantFrom('A', 'B');
    const value = fc.integer({ min: -values, max: values });
    return fc.oneof(
        fc.record({ name: fc.constantFrom('insert', 'push_front', 'deleteValue', 'remove'), which, value }),
        fc.record({ name: fc.constantFrom('display', 'pop_front', 'pop_back', 'sort', 'sortGreater', 'reverse', 'unique'), which }),
        fc.record({ name: fc.constant('clear'), which }),
        fc.record({ name: fc.constant('deletePosition'), which, index: fc.integer({ min: -2, max: 12 }) }), // some fail
        fc.record({ name: fc.constantFrom('insertAt', 'eraseAt'), which, place: fc.nat(), value }),
        fc.record({ name: fc.constant('merge'), which: fc.constant('A') }),
        fc.record({ name: fc.constant('splice'), which: fc.constant('A'), place: fc.nat() }),
        fc.record({ name: fc.constant('insertRandom'), which, count: fc.integer({ min: 0, max: count }), seed: fc.nat() }),
    );
}

// The entry a member makes on the lists as they stand, or null where the page would not make it
// (the page's own check says so), or where a random insert would pass `longest` nodes.
function entryFor({ name, which: list, value: v, index, place, count, seed: s }, lengthOf, longest) {
    const length = lengthOf(list);
    if (name === 'insertRandom' && length + count > longest) return null;
    const valuesOf = {
        insertAt: () => [place % (length + 1), v],
        eraseAt: () => [place % Math.max(length, 1)],
        splice: () => [place % (length + 1)],
        deletePosition: () => [index],
        insertRandom: () => [count, s],
    };
    const values = Object.hasOwn(valuesOf, name) ? valuesOf[name]() : v === undefined ? [] : [v];
    const entry = { name, which: list, values };
    return check(entry, lengthOf).error === undefined ? entry : null;
}

module.exports = { runs, memberOf, entryFor };
