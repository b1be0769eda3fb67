// Every step of every member, drawn exactly: members on both lists, each stepped forward through
// every event and back to its start in headless Chromium, with the drawing read back at each
// step (each box, each arrow's link, ends and where they lie on screen) against the replay's
// state the page steps through. Needs the page (cmake --workflow --preset web) and a Chromium.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test, before, after } = require('node:test');
const { launchChromium, axeViolations, root, build, pageUrl, settled: settledPage, openPage } = require('./chromium');
const { readDrawing, assertDrawn, plain, assertStill, readSight, assertLegible, assertNoPageScroll } = require('./drawn');

let browser;
let page;
let errors;
before(async () => {
    browser = await launchChromium();
    ({ page, errors } = await openPage(browser, { viewport: { width: 1366, height: 900 }, reducedMotion: 'reduce' }));
});
after(() => browser?.close());

const settled = () => settledPage(page);

const read = () => readDrawing(page);

// A history, loaded through the address bar at its last call, and that call run by Forward.
async function runLast(ops) {
    await page.evaluate((hash) => { location.hash = hash; }, `at=${ops.length - 1}&ops=${ops.join(';')}`);
    await settled();
    const drawnBefore = await read();
    await page.getByRole('button', { name: 'Forward', exact: true }).click();
    await settled();
    assert.equal(await page.locator('#alert').textContent(), '', ops.at(-1));
    const drawnAfter = await read();
    return { drawnBefore, drawnAfter };
}

const stepClick = (id) => page.evaluate((button) => document.getElementById(button).click(), id);

// Steps the last call through to its end, Tidy, and back to its start, checking every step.
async function stepAll(ops, still) {
    const { drawnBefore, drawnAfter } = await runLast(ops);
    await page.getByRole('button', { name: 'Step through', exact: true }).click();
    const forward = [await read()];
    assertDrawn(forward[0], 'step 0');
    assert.deepEqual(plain(forward[0]), plain(drawnBefore), 'step 0 is the drawing before the member');
    const { count } = forward[0].view;
    for (let at = 1; at <= count; ++at) {
        await stepClick('step-forward');
        const drawing = await read();
        assert.equal(drawing.view.at, at);
        assertDrawn(drawing, `step ${at} of ${count}`);
        if (still && drawing.view.event.what !== 'made') assertStill(forward[at - 1], drawing, `step ${at}`);
        forward.push(drawing);
    }
    await stepClick('step-tidy');
    const tidied = await read();
    assert.deepEqual(plain(tidied), plain(drawnAfter), 'after Tidy, the drawing after the member');
    await stepClick('step-back');
    assert.deepEqual(await read(), forward[count], 'Back from Tidy, the end as it was stepped');
    for (let at = count - 1; at >= 0; --at) {
        await stepClick('step-back');
        const drawing = await read();
        assert.deepEqual(drawing, forward[at], `back at step ${at}`);
    }
    await page.getByRole('button', { name: 'Close the step-through', exact: true }).click();
    assert.deepEqual(errors, []);
    return forward;
}

// A seeded generator, so that a failure comes back the same.
function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}
const random = generator(2026);
const integer = (low, high) => low + Math.floor(random() * (high - low + 1));
const values = (count, span) => Array.from({ length: count }, () => integer(-span, span));
const inserts = (which, list) => list.map((value) => `${which}.insert(${value})`);
const ascending = (list) => [...list].sort((a, b) => a - b);

const cases = [
    ['sort() of 8 values with repeats', [...inserts('A', values(8, 3)), 'A.sort()']],
    ['sort() of 20 values', [...inserts('A', values(20, 99)), 'A.sort()']],
    ['sort(std::greater<>) of 50 values with repeats, on B', [...inserts('B', values(50, 12)), 'B.sortGreater()']],
    ['sort() of 12 values on B, A long', [...inserts('A', values(5, 9)), ...inserts('B', values(12, 5)), 'B.sort()']],
    ['sort(std::greater<>) of a sorted list', [...inserts('A', ascending(values(9, 20))), 'A.sortGreater()']],
    ['merge of [1, 4, 6, 9] and [0, 2, 4, 7, 10]', [...inserts('A', [1, 4, 6, 9]), ...inserts('B', [0, 2, 4, 7, 10]), 'A.merge()']],
    ['merge of interleaved lists with repeats', [...inserts('A', ascending(values(10, 6))), ...inserts('B', ascending(values(9, 6))), 'A.merge()']],
    ['merge of a list before another', [...inserts('A', [1, 2, 3]), ...inserts('B', [7, 8, 9]), 'A.merge()']],
    ['merge of a list after another', [...inserts('A', [7, 8, 9]), ...inserts('B', [1, 2]), 'A.merge()']],
    ['merge into an empty list', [...inserts('B', [1, 2]), 'A.merge()']],
    ['splice at the front', [...inserts('A', [1, 2, 3]), ...inserts('B', [7, 8]), 'A.splice(0)']],
    ['splice in the middle', [...inserts('A', [1, 2, 3]), ...inserts('B', [7, 8]), 'A.splice(2)']],
    ['splice at the end', [...inserts('A', [1, 2, 3]), ...inserts('B', [7, 8]), 'A.splice(3)']],
    ['splice of an empty list', [...inserts('A', [1, 2]), 'A.splice(1)']],
    ['unique', [...inserts('A', [1, 1, 2, 2, 2, 3, 1, 1]), 'A.unique()']],
    ['remove, hit', [...inserts('B', [2, 1, 2, 2, 3, 2]), 'B.remove(2)']],
    ['remove, missed', [...inserts('A', [2, 1, 3]), 'A.remove(9)']],
    ['reverse', [...inserts('A', values(9, 5)), 'A.reverse()']],
    ['reverse of one node', [...inserts('B', [4]), 'B.reverse()']],
    ['insert', [...inserts('A', [1, 2]), 'A.insert(5)']],
    ['insert into an empty list', ['A.insert(5)']],
    ['push_front', [...inserts('B', [1, 2]), 'B.push_front(5)']],
    ['insert at an index', [...inserts('A', [1, 2, 3]), 'A.insertAt(1,7)']],
    ['pop_front', [...inserts('A', [1, 2, 3]), 'A.pop_front()']],
    ['pop_back of the last node', [...inserts('B', [1]), 'B.pop_back()']],
    ['deletePosition at the front', [...inserts('A', [1, 2, 3, 4]), 'A.deletePosition(0)']],
    ['deletePosition in the middle', [...inserts('A', [1, 2, 3, 4]), 'A.deletePosition(2)']],
    ['deletePosition missed', [...inserts('A', [1, 2]), 'A.deletePosition(9)']],
    ['deleteValue, hit', [...inserts('B', [3, 1, 3]), 'B.deleteValue(3)']],
    ['deleteValue, missed', [...inserts('A', [3, 1]), 'A.deleteValue(8)']],
    ['erase at an index', [...inserts('A', [1, 2, 3]), 'A.eraseAt(2)']],
];

describe('every step of every member is drawn as the state it stands at', () => {
    const relinking = /sort|merge|reverse|splice|unique|remove/;
    for (const [name, ops] of cases) test(name, () => stepAll(ops, relinking.test(name)));

    test('sort() of 20 values ends with its 20 boxes in order, after Tidy too', async () => {
        const list = values(20, 99);
        const steps = await stepAll([...inserts('A', list), 'A.sort()'], true);
        assert.deepEqual(steps.at(-1).rows.A.boxes.length, 20);
        await page.getByRole('button', { name: 'Step through', exact: true }).click();
        await stepClick('step-end');
        await stepClick('step-tidy');
        assert.deepEqual((await read()).rows.A.boxes.map((box) => box.value), ascending(list));
        await page.getByRole('button', { name: 'Close the step-through', exact: true }).click();
        assert.equal(await page.locator('.lists .node').count(), 20, 'no box is left over');
    });

    test('deletePosition(4): at the step that unlinks node 40, the bypass arrow runs from node 30 into node 50\'s box', async () => {
        const steps = await stepAll([...inserts('A', [0, 10, 20, 30, 40, 50, 60]), 'A.deletePosition(4)'], false);
        const at = Object.fromEntries(steps[0].rows.A.boxes.map((box) => [box.value, box.address]));
        // The walk and the decisions before it come first: the bypass is the first write of a link.
        const written = steps.findIndex((step) => step.arrows.some((arrow) => arrow.written));
        assert.ok(written > 5, `the bypass at step ${written}, after the walk`);
        const bypass = steps[written].arrows.find((arrow) => arrow.link === 'next' && arrow.from === at[30] && !arrow.old);
        assert.equal(bypass.to, at[50]);
        assert.ok(bypass.written && bypass.end <= 4, JSON.stringify(bypass));
        const old = steps[written].arrows.find((arrow) => arrow.old);
        assert.deepEqual([old.from, old.to], [at[30], at[40]], 'the old arrow, to node 40, faded');
    });
});

describe('what the step-through says and shows', () => {
    test('a node is named by its place before the member where another holds the same value', async () => {
        await runLast([...inserts('A', [5, 4, 5]), 'A.remove(5)']);
        await page.getByRole('button', { name: 'Step through', exact: true }).click();
        const says = [];
        const writes = [];
        for (let more = true; more;) {
            await stepClick('step-forward');
            says.push(await page.locator('#step-says').textContent());
            writes.push(await page.locator('#step-write').textContent());
            more = await page.locator('#step-forward').isEnabled();
        }
        assert.ok(says.includes('Node #1 of A (5) is freed, both its links cleared.'), says.join('\n'));
        assert.ok(says.includes('Node #3 of A (5) is freed, both its links cleared.'), says.join('\n'));
        assert.ok(says.some((line) => /node 4\b/.test(line)), 'a value held once is named by it alone');
        assert.ok(!says.some((line) => /node 5\b/.test(line)), 'never by a value two nodes hold');
        assert.ok(writes.some((line) => line.startsWith('A#3(5).prevNode')), writes.join('\n'));
        await page.getByRole('button', { name: 'Close the step-through', exact: true }).click();
    });

    test('Show addresses works while stepping, the arrows following the wider boxes', async () => {
        await runLast([...inserts('A', [1, 2, 3]), 'A.reverse()']);
        await page.getByRole('button', { name: 'Step through', exact: true }).click();
        await stepClick('step-forward');
        await page.getByLabel('Show addresses').check();
        const cells = await page.locator('#list-A .node[data-address]').evaluateAll((nodes) =>
            nodes.map((node) => [node.dataset.next, node.querySelector('[data-field="next"]').textContent]));
        for (const [next, shown] of cells) assert.equal(shown, next);
        assertDrawn(await read(), 'with addresses');
        await page.getByLabel('Show addresses').uncheck();
        await page.getByRole('button', { name: 'Close the step-through', exact: true }).click();
    });

    test(`past ${300} nodes a list's links are glyphs, the list marked and saying so`, async () => {
        await page.evaluate((hash) => { location.hash = hash; }, 'at=2&ops=A.insertRandom(301,7);B.insert(1)');
        await settled();
        const list = page.getByRole('region', { name: 'List A' });
        assert.equal(await list.getAttribute('data-arrows'), 'off');
        assert.match(await list.locator('.ends').textContent(), /past 300 nodes, each link is drawn beside its box/);
        assert.equal(await page.locator('svg.arrows [data-from^="0x"]').count(), 0, 'no node\'s arrow: B\'s one node links to none');
        assert.equal(await page.locator('svg.arrows [data-from="B"]').count(), 2, 'B\'s first and last');
        assert.equal(await page.locator('svg.arrows [data-from="A"]').count(), 0);
        assert.equal(await page.getByRole('region', { name: 'List B' }).getAttribute('data-arrows'), null);
    });
});

// The rows being stepped and the step's line, with the two lines after it, inside the window,
// the page not scrolled while stepping; and a picture of each.
// With motion, as a learner meets it: a step taken while the boxes still slide to their places
// draws its arrows where the boxes come to rest, not where the slide stood when it was drawn.
describe('a step taken while the boxes slide', () => {
    test('draws every arrow to where its boxes end', async () => {
        const { page: moving, errors: seen } = await openPage(browser, { viewport: { width: 1366, height: 900 } },
            `#at=12&ops=${[...inserts('A', values(12, 5)), 'A.sort()'].join(';')}`);
        await moving.getByRole('button', { name: 'Forward', exact: true }).click();
        await settledPage(moving);
        await moving.getByRole('button', { name: 'Step through', exact: true }).click();
        await moving.getByRole('button', { name: 'Step forward', exact: true }).click();
        assert.ok(await moving.evaluate(() => document.querySelector('.lists .sliding') !== null), 'the boxes still slide');
        await moving.waitForFunction(() => document.getAnimations().length === 0);
        assertDrawn(await readDrawing(moving), 'after the slide');
        assert.deepEqual(seen, []);
        await moving.context().close();
    });
});

describe('the step-through in the window', () => {
    for (const [width, height] of [[1366, 768], [390, 844]]) {
        test(`at ${width}×${height} the stepped row and the step's line are in view at every step of a sort`, async () => {
            const context = await browser.newContext({ viewport: { width, height }, reducedMotion: 'reduce' });
            const small = await context.newPage();
            const seen = [];
            small.on('pageerror', (error) => seen.push(error.message));
            await small.goto(`${pageUrl}#at=13&ops=${[...inserts('A', values(12, 9)), 'A.sort()'].join(';')}`);
            await small.locator('body[data-ready]:not([data-busy]):not([data-saving])').waitFor();
            await small.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight)); // a learner at the lower buttons
            await small.getByRole('button', { name: 'Step through', exact: true }).click();
            const scrolled = await small.evaluate(() => window.scrollY);
            const count = await small.evaluate(() => window.listStepping.view().count);
            for (let at = 1; at <= count; ++at) {
                await small.evaluate(() => document.getElementById('step-forward').click());
                const where = await small.evaluate(() => {
                    const inside = (element) => {
                        const box = element.getBoundingClientRect();
                        return box.top >= 0 && box.bottom <= innerHeight && box.left >= 0 && box.right <= innerWidth;
                    };
                    const line = document.querySelector('#source [aria-current="true"]');
                    const after = [line?.nextElementSibling, line?.nextElementSibling?.nextElementSibling].filter(Boolean);
                    // Inside the box the lines scroll in, too.
                    const lines = line?.parentElement.getBoundingClientRect();
                    const shown = (element) => {
                        const box = element.getBoundingClientRect();
                        return inside(element) && box.top >= lines.top - 1 && box.bottom <= lines.bottom + 1;
                    };
                    const row = document.querySelector('#list-A .nodes');
                    const rowBox = row.getBoundingClientRect();
                    return { line: line !== null && shown(line), after: after.length === 2 && after.every(shown),
                        row: rowBox.top >= 0 && rowBox.bottom <= innerHeight, scrollY: window.scrollY };
                });
                assert.deepEqual(where, { line: true, after: true, row: true, scrollY: scrolled }, `step ${at}`);
                if (at === Math.round(count / 2)) {
                    await small.screenshot({ path: path.join(build, `step-through-${width}.png`) });
                    if (width === 1366) assert.deepEqual(await axeViolations(small), [], 'axe-core, mid-sort');
                }
            }
            assert.deepEqual(seen, []);
            await context.close();
        });
    }
});

describe('a node the member makes', () => {
    const cases = [
        ['push_front stands before the old first node', [...inserts('A', [1, 2]), 'A.push_front(5)'], [5, 1, 2]],
        ['insert at an index stands between its neighbours', [...inserts('A', [1, 2, 3]), 'A.insertAt(1,7)'], [1, 7, 2, 3]],
        ['insert stands after the old last node', [...inserts('A', [1, 2]), 'A.insert(5)'], [1, 2, 5]],
    ];
    for (const [name, ops, order] of cases) {
        test(name, async () => {
            await runLast(ops);
            await page.getByRole('button', { name: 'Step through', exact: true }).click();
            await stepClick('step-end');
            const { boxes } = (await read()).rows.A;
            assert.deepEqual([...boxes].sort((a, b) => a.x - b.x).map((box) => box.value), order);
            await page.getByRole('button', { name: 'Close the step-through', exact: true }).click();
        });
    }
});

// What a reader sees, at every step of the members a learner steps first, at both sizes: no tag
// over an arrowhead or a freed box's label, no two arrows running as one, none through a list's
// name or length line, and, at 1366×768, a page with nothing to scroll.
describe('legible at any size', () => {
    const members = [
        ['deletePosition(4) of the demonstration\'s list', [...inserts('A', [0, 10, 20, 30, 40, 50, 60]), 'A.deletePosition(4)']],
        ['deleteValue(70) on 10->20->30->50', [...inserts('A', [10, 20, 30, 50]), 'A.deleteValue(70)']],
        ['reverse() of 9 values', [...inserts('A', [5, 3, 9, 1, 7, 3, 8, 2, 6]), 'A.reverse()']],
        ['A.merge(B) of [1,4,6,9] and [0,2,4,7,10]', [...inserts('A', [1, 4, 6, 9]), ...inserts('B', [0, 2, 4, 7, 10]), 'A.merge()']],
        ['sort() of 12 values with repeats', [...inserts('A', [5, 3, 9, 1, 7, 3, 8, 2, 6, 4, 0, 5]), 'A.sort()']],
        // Its end leaves 14 brackets over one stretch of the row and 13 under it, the array below.
        ['sort() of 20 values with repeats', [...inserts('A', [5, 3, 9, 1, 7, 3, 8, 2, 6, 4, 0, 5, 12, 7, 15, 1, 11, 9, 14, 2]), 'A.sort()']],
    ];
    for (const [width, height] of [[1366, 768], [390, 844]]) {
        const noScroll = width === 1366;
        for (const [name, ops] of members) {
            test(`${name}, at ${width}×${height}, to the end and back`, async () => {
                const { page: reader, errors: seen } = await openPage(browser, { viewport: { width, height }, reducedMotion: 'reduce' },
                    `#at=${ops.length}&ops=${ops.join(';')}`);
                await assertLegible(reader, 'the lists before it', { noScroll });
                await reader.getByRole('button', { name: 'Step through', exact: true }).click();
                const count = await reader.evaluate(() => window.listStepping.view().count);
                const click = (id) => reader.evaluate((button) => document.getElementById(button).click(), id);
                await assertLegible(reader, 'step 0', { noScroll });
                for (let at = 1; at <= count; ++at) {
                    await click('step-forward');
                    await assertLegible(reader, `step ${at} of ${count}`, { noScroll });
                }
                for (let at = count - 1; at >= 0; --at) {
                    await click('step-back');
                    await assertLegible(reader, `back at step ${at}`, { noScroll });
                }
                assert.deepEqual(seen, []);
                await reader.context().close();
            });
        }
    }

    test('at 1366×768 two lists of 20 nodes fit the window as the page opens and while stepping, a question up', async () => {
        const ops = [...inserts('A', values(20, 999)), ...inserts('B', values(20, 999)), 'B.deletePosition(10)'];
        const { page: reader, errors: seen } = await openPage(browser, { viewport: { width: 1366, height: 768 }, reducedMotion: 'reduce' },
            `#at=${ops.length}&ops=${ops.join(';')}`);
        assertNoPageScroll(await readSight(reader), 'as it opens');
        await reader.getByRole('button', { name: 'Step through', exact: true }).click();
        await reader.getByLabel('Predict each step').check();
        await reader.getByRole('button', { name: 'Step forward', exact: true }).click();
        assert.equal(await reader.locator('#question').isVisible(), true, 'a question is up');
        assertNoPageScroll(await readSight(reader), 'with a question');
        assert.deepEqual(seen, []);
        await reader.context().close();
    });

    // A next (or first) arrow runs above the middle of its row, a prev (or last) below it, whether
    // straight to a neighbour or bracketed over the row; so the two of a pair never meet.
    test('each arrow runs on its side of its row, next above and prev below', async () => {
        await runLast([...inserts('A', [5, 3, 9, 1, 7, 3, 8, 2, 6]), 'A.reverse()']);
        await page.getByRole('button', { name: 'Step through', exact: true }).click();
        const count = (await read()).view.count;
        const checked = { above: 0, below: 0 };
        for (let at = 0; at <= count; at += 1) {
            if (at > 0) await stepClick('step-forward');
            const sight = await readSight(page);
            for (const arrow of sight.arrows.filter((one) => one.link !== 'cell')) {
                const { source } = arrow;
                const middle = (source.top + source.bottom) / 2;
                const end = arrow.points.at(-1);
                if (Math.abs(end[1] - middle) > source.bottom - source.top) continue; // to the other row
                const above = arrow.link === 'next' || arrow.link === 'first';
                const wrong = arrow.points.find(([, y]) => (above ? y > middle : y < middle));
                assert.equal(wrong, undefined, `step ${at}: ${arrow.name} runs ${above ? 'below' : 'above'} the middle of its row at ${wrong}`);
                checked[above ? 'above' : 'below'] += 1;
            }
        }
        assert.ok(checked.above > count && checked.below > count, JSON.stringify(checked));
        await page.getByRole('button', { name: 'Close the step-through', exact: true }).click();
    });
});

// Sort's entries are drawn as the heap holds them: an array of node pointers below the row,
// each cell under the row's box of its index, the cell the step wrote with its arrow.
describe('a heap array of node pointers', () => {
    test('stands below its row, cell under box, the written cell\'s arrow ending in its node', async () => {
        await runLast([...inserts('A', [5, 3, 9, 1, 7, 3]), 'A.sort()']);
        await page.getByRole('button', { name: 'Step through', exact: true }).click();
        // The step's own state, with an array of its nodes in reverse and a null.
        const draw = (written, withArray = true) => page.evaluate(({ written, withArray }) => {
            const drawing = window.listDrawing;
            const view = window.listStepping.view();
            const shown = drawing.boxesShown();
            const cells = shown.filter((box) => box.list === 'A').map((box) => box.address).reverse();
            cells[cells.length - 1] = null;
            drawing.drawState({
                nodes: new Map(view.nodes.map((node) => [node.address, node])), lists: view.lists,
                places: new Map(shown.map((box) => [box.address, { row: box.list, order: box.place }])),
                arrays: withArray ? [{ name: 'entries', cells, written }] : [],
            }, document.querySelector('.lists'));
            const boxes = shown.filter((box) => box.list === 'A').map((box) => box.box.getBoundingClientRect().left);
            const lefts = [...document.querySelectorAll('[data-array="entries"] > *')].map((cell) => cell.getBoundingClientRect().left);
            return { cells: cells.map((address) => (address === null ? 'null' : `0x${address.toString(16)}`)), boxes, lefts };
        }, { written, withArray });
        const { cells, boxes, lefts } = await draw(2);
        const drawing = await read();
        assert.deepEqual(drawing.arrays, [{ name: 'entries', cells, written: 2 }]);
        lefts.forEach((left, i) => assert.ok(Math.abs(left - boxes[i]) <= 1, `cell ${i} under box ${i}: ${left} and ${boxes[i]}`));
        const [arrow] = drawing.arrows.filter((one) => one.link === 'cell');
        assert.deepEqual([arrow.from, arrow.index, arrow.to], ['entries', 2, cells[2]]);
        assertDrawn(drawing, 'with the entries');
        await assertLegible(page, 'with the entries');
        await draw(cells.length - 1); // the null cell: no arrow
        assert.deepEqual((await read()).arrows.filter((one) => one.link === 'cell'), []);
        await draw(null, false);
        assert.deepEqual((await read()).arrays, [], 'gone with the state that held it');
        await page.getByRole('button', { name: 'Close the step-through', exact: true }).click();
    });
});
