// The step-through and the address at their edges, in headless Chromium: Step back over members
// that make and free nodes, the keys at both ends, the bound on events, and fragments that are
// no history. Read only through what the page promises (docs/page.md): its roles and names, and
// the data attributes of the lists and their nodes. Needs the page (cmake --workflow --preset
// web) and a Chromium: CHROMIUM, or one on PATH.
'use strict';
const assert = require('node:assert/strict');
const { describe, test, before, after } = require('node:test');
const { launchChromium, settled: settledPage, openPage } = require('./chromium');

let browser;
let page;
let errors = [];
before(async () => {
    browser = await launchChromium();
});
after(() => browser?.close());

const settled = () => settledPage(page, { timeout: 10000 });

// A fresh page, with nothing moving, opened at a history.
async function open(hash = '') {
    await page?.context().close();
    ({ page, errors } = await openPage(browser, { viewport: { width: 1400, height: 900 }, reducedMotion: 'reduce' }, hash));
}

const button = (name) => page.getByRole('button', { name, exact: true });
const alertText = () => page.getByRole('alert').textContent();
const note = () => page.locator('#step-note').textContent();

// A list as drawn: its own fields and marks, and each node's, as the page's data attributes give them.
function drawn(which) {
    return page.getByRole('region', { name: `List ${which}` }).evaluate((list) => {
        const own = ({ dataset }) => ({ first: dataset.first, last: dataset.last, length: dataset.length,
            written: dataset.written, old: dataset.old, new: dataset.new });
        return {
            ...own(list),
            // A freed node's box, left faded where it stood, names its address by data-freed-at.
            nodes: [...list.querySelectorAll('[data-address], [data-freed-at]')].map((node) => {
                const cell = node.querySelector('[data-old]');
                return {
                    address: node.dataset.address ?? node.dataset.freedAt,
                    value: node.dataset.value,
                    next: node.dataset.next,
                    prev: node.dataset.prev,
                    cursor: node.hasAttribute('data-cursor'),
                    written: node.dataset.written,
                    old: cell?.dataset.old,
                    new: cell?.dataset.new,
                    made: node.hasAttribute('data-made'),
                    freed: node.hasAttribute('data-freed'),
                };
            }),
        };
    });
}

// The step as shown: both lists, its place, its sentence and the line of the source.
async function step() {
    const line = page.getByRole('region', { name: 'Source' }).locator('[aria-current="true"]');
    return {
        A: await drawn('A'),
        B: await drawn('B'),
        place: await page.locator('#step-place').textContent(),
        says: await page.locator('#stepper').getByRole('status').textContent(),
        line: await line.count() === 1 ? await line.evaluate((item) => `${item.dataset.file}:${item.dataset.line}`) : null,
    };
}
const total = async () => Number(/ of (\d+)$/.exec(await page.locator('#step-place').textContent())[1]);

// Presses a control of the step-through and waits until the place it shows is `at`.
async function press(name, at) {
    await button(name).click();
    const place = `step ${at} of ${await total()}`;
    await page.waitForFunction((text) => document.getElementById('step-place').textContent === text, place, { timeout: 5000 });
}

describe('Step back over members that make and free nodes', () => {
    // Each member the last of its history, so that it is the one offered to step through.
    const members = [
        ['insert', '#at=3&ops=A.insert(1);A.insert(2);A.insert(3)', 'made'],
        ['insert at an index', '#at=4&ops=A.insert(1);A.insert(2);A.insert(3);A.insertAt(1,9)', 'made'],
        ['clear', '#at=5&ops=A.insert(1);A.insert(2);A.insert(3);B.insert(8);A.clear()', 'freed'],
        ['sort', '#at=5&ops=A.insert(3);A.insert(1);A.insert(2);B.insert(7);A.sort()'],
        ['merge', '#at=6&ops=A.insert(1);A.insert(4);B.insert(2);B.insert(3);B.insert(5);A.merge()'],
    ];
    for (const [name, hash, mark] of members) {
        test(`of ${name}, each step back is the state it returns to`, async () => {
            await open(hash);
            await button('Step through').click();
            const states = [await step()];
            while (await button('Step forward').isEnabled()) {
                await press('Step forward', states.length);
                states.push(await step());
            }
            assert.equal(states.length - 1, await total());
            if (mark !== undefined) {
                assert.ok(states.some((s) => [...s.A.nodes, ...s.B.nodes].some((node) => node[mark])),
                    `a step of ${name} shows a node ${mark}`);
            }
            for (let at = states.length - 2; at >= 0; --at) {
                await press('Step back', at);
                assert.deepEqual(await step(), states[at], `back to step ${at}`);
            }
            assert.equal(await button('Step back').isDisabled(), true);
            assert.deepEqual(errors, []);
        });
    }

    test('onto the freeing of a node, the freed box is drawn again where it stood', async () => {
        await open('#at=4&ops=A.insert(1);A.insert(2);A.insert(3);A.clear()');
        await button('Step through').click();
        const nodes = Object.fromEntries((await drawn('A')).nodes.map((node) => [node.value, node.address]));
        await button('Skip to the end').click();
        const freedAt = [];
        for (let at = await total(); at > 0; --at) {
            const { A, says } = await step();
            if (/is freed/.test(says)) {
                const value = /^Node (-?\d+) /.exec(says)[1];
                const freed = A.nodes.filter((node) => node.freed).map((node) => [node.value, node.address]);
                assert.deepEqual(freed, [[value, nodes[value]]], `step ${at}: ${says}`);
                freedAt.push(at);
            }
            await press('Step back', at - 1);
        }
        const last = 13; // the three frees are steps 7, 10 and 13, and two of them come back by Step back
        assert.deepEqual([await total(), freedAt], [last, [13, 10, 7]]);
        assert.deepEqual(errors, []);
    });
});

describe('the arrow keys at both ends', () => {
    test('step neither back past step 0 nor past the last event', async () => {
        await open('#at=3&ops=A.insert(1);A.insert(2);A.insert(3)');
        await button('Step through').click();
        const count = await total();
        const start = await step();
        await button('Step forward').focus();
        for (let i = 0; i < 2; ++i) await page.keyboard.press('ArrowLeft');
        assert.deepEqual(await step(), start);
        await page.keyboard.press('End');
        const end = await step();
        assert.equal(end.place, `step ${count} of ${count}`);
        await button('Step back').focus();
        for (let i = 0; i < 2; ++i) await page.keyboard.press('ArrowRight');
        assert.deepEqual(await step(), end);
        await page.keyboard.press('ArrowLeft');
        assert.equal((await step()).place, `step ${count - 1} of ${count}`);
        assert.deepEqual(errors, []);
    });
});

describe('the bound of 20,000 steps, from the page', () => {
    // reverse() makes a step and two writes a node, and the two of first and last; deleteValue of
    // a value absent from 10,000 nodes makes 20,001: a test and a step a node, and the last test.
    test('a member of exactly 20,000 steps is not refused as past it', async () => {
        await open('#at=2&ops=A.insertRandom(6666,1);A.reverse()');
        const said = await note();
        assert.doesNotMatch(said, /more than/);
        // 6,666 nodes are past the 2000 drawn whole: that, and only that, keeps it from being stepped.
        assert.match(said, /A\.reverse\(\) ran on a list drawn as a summary/);
        assert.deepEqual(errors, []);
    });

    test('a member of 20,001 is refused, and says how many it made', async () => {
        await open('#at=2&ops=A.insertRandom(10000,1);A.deleteValue(5000)');
        assert.match(await note(), /^A\.deleteValue\(5000\) made 20,001 steps, more than the 20,000 the page records/);
        assert.equal(await button('Step through').isDisabled(), true);
        assert.deepEqual(errors, []);
    });
});

describe('fragments that are no history', () => {
    const fragments = [
        ['an inherited property named as an operation', '#at=1&ops=A.toString()', /unknown operation, "toString"/],
        ['a malformed percent escape', '#at=1&ops=A.insert(1)%E0', /it is not readable text/],
    ];
    for (const [name, hash, why] of fragments) {
        test(`${name} is refused with its message, and the page is ready afterwards`, async () => {
            await open(hash);
            const message = await alertText();
            assert.match(message, /The history in the address was refused, and the page starts empty/);
            assert.match(message, why);
            const [A, B] = [await drawn('A'), await drawn('B')];
            assert.deepEqual([A.nodes, B.nodes, new URL(page.url()).hash], [[], [], '']);
            await page.getByLabel('Value', { exact: true }).fill('4');
            await button('insert(value)').click();
            await settled();
            assert.deepEqual((await drawn('A')).nodes.map((node) => node.value), ['4']);
            assert.deepEqual(errors, []);
        });
    }
});
