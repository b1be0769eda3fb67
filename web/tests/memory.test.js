// Memory order: each row's boxes by increasing address, wrapping into lines as wide as the
// window, outside the step-through and at every step of it, every arrow still ending in its
// target; and the cost of a scattered chain the page states, as the benchmark's figures give it.
// Needs the page (cmake --workflow --preset web) and a Chromium.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test, before, after } = require('node:test');
const { launchChromium, axeViolations, root, build, pageUrl, settled: settledPage, openPage } = require('./chromium');
const { readDrawing, assertDrawn, plain, assertStill } = require('./drawn');

let browser;
let page;
let errors;
before(async () => {
    browser = await launchChromium();
    ({ page, errors } = await openPage(browser, { viewport: { width: 1366, height: 900 }, reducedMotion: 'reduce' }));
});
after(() => browser?.close());

const settled = () => settledPage(page);
const stepClick = (id) => page.evaluate((button) => document.getElementById(button).click(), id);
const memoryOrder = () => page.getByLabel('Memory order');

// Each test from chain order and the step-through closed, whatever the one before left.
async function load(ops) {
    if (await page.locator('body[data-stepping]').count() > 0) await stepClick('step-close');
    await memoryOrder().uncheck();
    await page.evaluate((hash) => { location.hash = hash; }, `at=${ops.length}&ops=${ops.join(';')}`);
    await settled();
    assert.equal(await page.locator('#alert').textContent(), '');
}

// The drawing, with the state it draws read off its own boxes and ends, for the arrows' checks
// outside the step-through (inside, the step-through's own state).
async function read() {
    const drawing = await readDrawing(page);
    if (drawing.view !== null) return drawing;
    const address = (text) => (text === 'null' ? null : parseInt(text, 16));
    const boxes = [...drawing.rows.A.boxes, ...drawing.rows.B.boxes];
    const ends = (row) => ({ first: address(row.first), last: address(row.last), length: row.length });
    drawing.view = {
        nodes: boxes.map((box) => ({ address: address(box.address), data: box.value, next: address(box.next), prev: address(box.prev) })),
        lists: { A: ends(drawing.rows.A), B: ends(drawing.rows.B) }, freed: [], event: null,
    };
    return drawing;
}

// Each row's boxes, read left to right and line by line, stand by increasing address; the rows
// are no wider than the window.
async function assertByAddress(drawing, label) {
    for (const which of ['A', 'B']) {
        const reading = [...drawing.rows[which].boxes].sort((a, b) => (Math.abs(a.y - b.y) > 4 ? a.y - b.y : a.x - b.x));
        const addresses = reading.map((box) => parseInt(box.address, 16));
        assert.deepEqual(addresses, [...addresses].sort((a, b) => a - b), `${label}: ${which}'s boxes by address`);
    }
    const wide = await page.evaluate(() => {
        const scroller = document.querySelector('.lists');
        return scroller.scrollWidth - scroller.clientWidth;
    });
    assert.ok(wide <= 1, `${label}: the rows are ${wide} px wider than the window`);
}

const lines = (boxes) => new Set(boxes.map((box) => box.y)).size;

// Values inserted in one order and sorted: the chain runs through its nodes out of address order.
const shuffled = (count) => Array.from({ length: count }, (_, i) => (i * 37) % count);
const inserts = (which, values) => values.map((value) => `${which}.insert(${value})`);

describe('memory order outside the step-through', () => {
    test('a sorted list\'s boxes stand by address in lines that fit the window, each arrow ending in its target', async () => {
        await load([...inserts('A', shuffled(40)), ...inserts('B', [5, 3, 9]), 'A.sort()']);
        const chain = await read();
        await memoryOrder().check();
        const memory = await read();
        await assertByAddress(memory, 'after sort()');
        assert.ok(lines(memory.rows.A.boxes) >= 3, 'A\'s 40 boxes wrap into lines');
        assertDrawn(memory, 'after sort(), in memory order');
        assert.notDeepEqual(memory.rows.A.boxes.map((box) => box.address), chain.rows.A.boxes.map((box) => box.address),
            'the sort left the chain out of address order');
        assert.deepEqual(await axeViolations(page), [], 'axe-core in memory order');
        await memoryOrder().uncheck();
        assert.deepEqual(plain(await read()), plain(chain), 'chain order again');
    });

    // A heap grown past 16 MB hands out addresses of seven hex digits after ones of six: the
    // boxes stand by the addresses' values, not by their text.
    test('addresses of different digit counts stand by value, and the end labels keep a box\'s height', async () => {
        // A page of its own, so that no box of the tests before stands faded in its rows.
        const ops = ['A.insert(1)', 'B.insertRandom(600000,7)', 'A.insert(2)', 'B.clear()', 'A.insert(3)', 'A.insert(4)'];
        const shared = page;
        ({ page } = await openPage(browser, { viewport: { width: 1366, height: 900 }, reducedMotion: 'reduce' }, `#at=${ops.length}&ops=${ops.join(';')}`));
        await memoryOrder().check();
        const drawing = await read();
        const digits = new Set(drawing.rows.A.boxes.map((box) => box.address.length));
        assert.ok(digits.size > 1, `A's addresses ${drawing.rows.A.boxes.map((box) => box.address)} of more than one length`);
        await assertByAddress(drawing, 'a grown heap');
        assertDrawn(drawing, 'a grown heap');
        // Nodes appended until the last label wraps onto a line of its own, where nothing
        // beside it sets its height.
        const alone = () => page.locator('#list-A .end-label[data-field="last"]').evaluate((label) =>
            label.previousElementSibling.getBoundingClientRect().top !== label.getBoundingClientRect().top);
        for (let more = 0; more < 20 && !(await alone()); ++more) {
            await page.locator('#value').fill(String(more));
            await page.getByRole('button', { name: 'insert(value)', exact: true }).click();
            await settledPage(page);
        }
        assert.ok(await alone(), 'the last label on a line of its own');
        const heights = await page.locator('#list-A .node[data-address], #list-A .end-label').evaluateAll((parts) =>
            parts.map((part) => Math.round(part.getBoundingClientRect().height)));
        assert.equal(new Set(heights).size, 1, `boxes and labels all one height: ${heights}`);
        await page.context().close();
        page = shared;
    });

    test('it stays through the next operations, and says what a scattered chain costs', async () => {
        await load([...inserts('A', shuffled(12)), 'A.sort()']);
        await memoryOrder().check();
        assert.ok(await page.locator('#memory-cost').isVisible());
        await page.locator('#value').fill('-4');
        await page.getByRole('button', { name: 'insert(value)', exact: true }).click();
        await settled();
        const drawing = await read();
        await assertByAddress(drawing, 'after insert');
        assertDrawn(drawing, 'after insert');
        await memoryOrder().uncheck();
        assert.ok(!(await page.locator('#memory-cost').isVisible()));
        assert.deepEqual(errors, []);
    });
});

// Stepped through in memory order: the boxes hold their places by address (a node made
// mid-member at its address's place), every arrow ends in its target at every step, and Tidy
// ends in memory order too.
describe('memory order during the step-through', () => {
    const cases = [
        ['sort() of a scattered list', [...inserts('A', shuffled(20)), 'A.sort()', 'A.reverse()'], true],
        ['merge, B\'s nodes into A', [...inserts('B', [0, 2, 4, 7]), ...inserts('A', [1, 4, 6, 9]), 'A.merge()'], true],
        ['insert at an index, a node made mid-member', [...inserts('A', [3, 1, 2]), 'A.sort()', 'A.insertAt(1,7)'], false],
        ['deletePosition, a node freed', [...inserts('A', [3, 1, 2, 5]), 'A.sort()', 'A.deletePosition(2)'], false],
    ];
    for (const [name, ops, relinking] of cases) {
        test(name, async () => {
            await load(ops); // its last call is the member offered
            await memoryOrder().check();
            await page.getByRole('button', { name: 'Step through', exact: true }).click();
            const steps = [await read()];
            const { count } = steps[0].view;
            for (let at = 0; at <= count; ++at) {
                if (at > 0) {
                    await stepClick('step-forward');
                    steps.push(await read());
                }
                const drawing = steps[at];
                await assertByAddress(drawing, `step ${at} of ${count}`);
                assertDrawn(drawing, `step ${at} of ${count}`);
                if (at > 0 && (relinking || drawing.view.event.what !== 'made')) assertStill(steps[at - 1], drawing, `step ${at}`);
                if (at === Math.round(count / 2)) {
                    // Mid-member, to the held places and back.
                    await memoryOrder().uncheck();
                    assertDrawn(await read(), `step ${at}, in the held places`);
                    await memoryOrder().check();
                    assert.deepEqual(await read(), drawing, `step ${at}, in memory order again`);
                    if (relinking) assert.deepEqual(await axeViolations(page), [], `axe-core mid-${name}`);
                }
            }
            await stepClick('step-tidy');
            await assertByAddress(await read(), 'after Tidy');
            await page.getByRole('button', { name: 'Close the step-through', exact: true }).click();
            await assertByAddress(await read(), 'closed');
            await memoryOrder().uncheck();
            assert.deepEqual(errors, []);
        });
    }
});

describe('a long row in memory order', () => {
    test('scrolls down inside the rows\' region to keep the step\'s node in view', async () => {
        await load([...inserts('A', shuffled(150)), 'A.deletePosition(140)']);
        await memoryOrder().check();
        await page.getByRole('button', { name: 'Step through', exact: true }).click();
        const count = await page.evaluate(() => window.listStepping.view().count);
        for (let at = 1; at <= count; ++at) {
            await stepClick('step-forward');
            const where = await page.evaluate(() => {
                const view = document.querySelector('.lists').getBoundingClientRect();
                // The node the step follows: the one whose field it wrote, or else the walk's.
                const { follow } = window.listStepping.view();
                const marked = follow?.node === undefined ? undefined : window.listDrawing.boxOf(follow.node)?.getBoundingClientRect();
                return marked === undefined ? null : { top: marked.top - view.top, bottom: view.bottom - marked.bottom };
            });
            if (where !== null) assert.ok(where.top >= 0 && where.bottom >= 0, `step ${at}: the step's box ${JSON.stringify(where)} inside the rows`);
        }
        const scrolled = await page.evaluate(() => document.querySelector('.lists').scrollTop);
        assert.ok(scrolled > 0, 'the rows were scrolled down to it');
        await stepClick('step-close');
        await memoryOrder().uncheck();
    });
});

describe('the cost the page states', () => {
    test('its figures are the benchmark table\'s, so that they cannot drift apart', () => {
        const doc = fs.readFileSync(path.join(root, 'docs', 'performance.md'), 'utf8');
        const row = doc.split('\n').find((line) => line.startsWith('| one walk through 1,000,000 nodes'));
        assert.ok(row !== undefined, 'the walk\'s row in docs/performance.md');
        const [, , fresh, scattered, ratio, date] = row.split('|').map((cell) => cell.trim());
        const html = fs.readFileSync(path.join(root, 'web', 'index.html'), 'utf8');
        const text = html.match(/<p id="memory-cost"[^>]*>([^<]*)<\/p>/)[1].replace(/\s+/g, ' ');
        for (const figure of [`${fresh} with the nodes in order`, `${scattered} with them scattered`, `${ratio} times as long`, date])
            assert.ok(text.includes(figure), `"${figure}" in "${text}"`);
        assert.ok(Math.abs(parseFloat(scattered) / parseFloat(fresh) - parseFloat(ratio)) <= 0.05 * parseFloat(ratio), 'the ratio is the two times\'');
    });
});
