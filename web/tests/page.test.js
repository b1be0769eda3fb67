// The page in headless Chromium, used as a person does: by its buttons, labels and roles, and
// read by the attributes it draws the nodes with. Needs the page (cmake --workflow --preset web),
// the program (cmake --workflow --preset default), and a Chromium: CHROMIUM, or one on PATH.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { describe, test, before, after, beforeEach } = require('node:test');
const { chromium } = require('playwright-core');

const root = path.join(__dirname, '..', '..');
const build = process.env.DLL_WEB_BUILD || path.join(root, 'build', 'web');
const program = process.env.DLL_PROGRAM || path.join(root, 'build', 'default', 'DoubleEndedLinkedList');
const pageUrl = pathToFileURL(path.join(build, 'index.html')).href;

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(dir, name);
            if (fs.existsSync(candidate)) return candidate;
        }
    }
    throw new Error('no Chromium found: install one, or name it in CHROMIUM');
}

let browser;
let page;
before(async () => {
    browser = await chromium.launch({
        executablePath: findChromium(),
        chromiumSandbox: process.getuid?.() !== 0, // Chromium will not start as root with one
        args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
            '--disable-sync', '--no-first-run', '--disable-quic'],
    });
});
after(() => browser?.close());

async function open(options = {}) {
    await page?.context().close();
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, ...options });
    page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error));
    await page.goto(pageUrl);
    await page.locator('body[data-ready]').waitFor();
    assert.deepEqual(errors, []);
}

const button = (name) => page.getByRole('button', { name, exact: true });
const field = (label) => page.getByLabel(label, { exact: true });
const consoleText = () => page.getByRole('log').textContent();
const alertText = () => page.getByRole('alert').textContent();

// What the page draws of a list: its ends, its length and its nodes in the order they stand.
function drawn(which) {
    return page.getByRole('region', { name: `List ${which}` }).evaluate((list) => ({
        first: list.dataset.first,
        last: list.dataset.last,
        length: Number(list.dataset.length),
        nodes: [...list.querySelectorAll('[data-address]')].map((node) => ({
            address: node.dataset.address,
            value: Number(node.dataset.value),
            next: node.dataset.next,
            prev: node.dataset.prev,
            changed: node.dataset.changed,
            left: node.offsetLeft,
        })),
    }));
}
const valuesOf = async (which) => (await drawn(which)).nodes.map((node) => node.value);

// Each node's next is the next node's address and back; the ends and length agree; and the
// boxes stand left to right in chain order.
function assertSound(list) {
    const { nodes } = list;
    assert.equal(list.length, nodes.length);
    assert.equal(list.first, nodes.length ? nodes[0].address : '');
    assert.equal(list.last, nodes.length ? nodes[nodes.length - 1].address : '');
    nodes.forEach((node, i) => {
        assert.equal(node.next, i + 1 < nodes.length ? nodes[i + 1].address : '');
        assert.equal(node.prev, i > 0 ? nodes[i - 1].address : '');
        if (i > 0) assert.ok(node.left > nodes[i - 1].left, `node ${i} stands after node ${i - 1}`);
    });
}

async function call(label, fields = {}) {
    for (const [name, text] of Object.entries(fields)) await field(name).fill(String(text));
    await button(label).click();
}
async function insertAll(values, which = 'A') {
    await page.getByRole('radio', { name: `List ${which}` }).check();
    for (const value of values) await call('insert(value)', { Value: value });
}

describe('the demonstration run', () => {
    before(() => open());

    test('plays to the program\'s own output, each drawn state matching its line', async () => {
        const expected = execFileSync(program, { encoding: 'utf8' });
        await button('Play the demonstration').click();
        let shown = '';
        let steps = 0;
        while (await button('Next').isEnabled()) {
            await button('Next').click();
            steps += 1;
            const text = await consoleText();
            assert.ok(expected.startsWith(text), `after step ${steps} the console reads ${JSON.stringify(text)}`);
            const list = await drawn('A');
            assertSound(list);
            if (text !== shown) { // a display: its line is the list as drawn
                assert.equal(text.slice(shown.length), list.nodes.map((node) => `${node.value}->`).join('') + '\n');
                shown = text;
            }
            if (steps === 9) { // just after the middle removal: its neighbours marked
                await page.getByLabel('Show addresses').check();
                const links = await page.locator('#list-A [data-address]').evaluateAll((nodes) =>
                    nodes.map((node) => [node.dataset.prev || 'null', node.dataset.next || 'null',
                        node.querySelector('.prev').textContent, node.querySelector('.next').textContent]));
                for (const [prev, next, prevShown, nextShown] of links) assert.deepEqual([prevShown, nextShown], [prev, next]);
                await page.waitForFunction(() => document.getAnimations().length === 0);
                await page.screenshot({ path: path.join(root, 'docs', 'page.png'), fullPage: true });
            }
        }
        assert.equal(await consoleText(), expected);
        assert.match(await page.getByRole('status').first().textContent(), /The run is over/);
    });

    test('Back shows the step before, with its output', async () => {
        const end = await drawn('A');
        const text = await consoleText();
        await button('Back').click();
        const before = await drawn('A');
        assertSound(before);
        assert.ok(text.startsWith(await consoleText()) && (await consoleText()).length < text.length);
        await button('Next').click();
        assert.deepEqual((await drawn('A')).nodes.map((node) => node.value), end.nodes.map((node) => node.value));
        assert.equal(await consoleText(), text);
    });

    test('holds the other controls until it stops', async () => {
        assert.equal(await button('insert(value)').isDisabled(), true);
        await button('Stop').click();
        assert.equal(await button('insert(value)').isEnabled(), true);
        assert.equal(await button('Next').isDisabled(), true);
    });
});

describe('what an operation changed', () => {
    beforeEach(() => open());

    // The values of the nodes marked, each with its mark, after the last call.
    async function marked() {
        const list = await drawn('A');
        assertSound(list);
        return Object.fromEntries(list.nodes.filter((node) => node.changed).map((node) => [node.value, node.changed]));
    }

    const cases = [
        ['an insert: the new node, and the old back node\'s next', ['insert(value)', { Value: 40 }],
            { 30: 'changed', 40: 'new' }],
        ['a middle removal: both neighbours', ['deletePosition(index)', { Index: 1 }], { 10: 'changed', 30: 'changed' }],
        ['a front removal: the new front node', ['deletePosition(index)', { Index: 0 }], { 20: 'changed' }],
        ['a display: nothing', ['display()'], {}],
    ];
    for (const [name, [label, fields], expected] of cases) {
        test(name, async () => {
            await insertAll([10, 20, 30]);
            await call(label, fields);
            assert.deepEqual(await marked(), expected);
        });
    }

    test('a freed node leaves the chain, its box left faded where it stood until the next call', async () => {
        for (const reducedMotion of ['no-preference', 'reduce']) {
            await open({ reducedMotion });
            await insertAll([1, 2]);
            const gone = (await drawn('A')).nodes[0].address;
            await call('pop_front()');
            assert.deepEqual(await valuesOf('A'), [2]);
            const ghosts = await page.locator('.node.freed').evaluateAll((nodes) =>
                nodes.map((node) => [node.dataset.freedAt, node.nextElementSibling?.dataset.value]));
            assert.deepEqual(ghosts, [[gone, '2']], reducedMotion);
            await call('display()');
            assert.equal(await page.locator('.node.freed').count(), 0);
        }
    });

    test('only the cells whose field changed are marked', async () => {
        await insertAll([10, 20, 30]);
        await call('deletePosition(index)', { Index: 1 });
        const cells = await page.locator('#list-A .node [data-changed]').evaluateAll((marked) =>
            marked.map((cell) => `${cell.parentElement.dataset.value}.${cell.className.replace('link ', '')}`));
        assert.deepEqual(cells, ['10.next', '30.prev']);
    });

    const relinking = [
        ['sort()', [3, -1, 2], [-1, 2, 3]],
        ['sort(std::greater<>)', [3, -1, 2], [3, 2, -1]],
        ['reverse()', [3, -1, 2], [2, -1, 3]],
        ['A.merge(B)', [1, 5], [0, 1, 5, 6]],
        ['A.splice(index, B)', [1, 5], [1, 0, 6, 5]],
    ];
    for (const [label, values, expected] of relinking) {
        test(`${label} moves the same boxes, addresses and values together`, async () => {
            await insertAll(values);
            await insertAll([0, 6], 'B');
            const placed = async () => {
                const nodes = [...(await drawn('A')).nodes, ...(await drawn('B')).nodes];
                return new Map(nodes.map((node) => [node.address, node.value]));
            };
            const before = await placed();
            await page.getByRole('radio', { name: 'List A' }).check();
            await call(label, { Index: 1 });
            assert.deepEqual(await valuesOf('A'), expected);
            assert.deepEqual(await placed(), before);
            const marks = (await drawn('A')).nodes.map((node) => node.changed);
            assert.ok(!marks.includes('new'), `no node is new after ${label}: ${marks}`);
            assertSound(await drawn('A'));
            assertSound(await drawn('B'));
        });
    }
});

test('the controls work from the keyboard', async () => {
    await open();
    await field('Value').fill('12');
    await button('insert(value)').focus();
    await page.keyboard.press('Enter');
    await button('display()').focus();
    await page.keyboard.press('Space');
    assert.deepEqual(await valuesOf('A'), [12]);
    assert.equal(await consoleText(), '12->\n');
});

describe('bad input is refused next to its field', () => {
    before(() => open({ reducedMotion: 'reduce' })); // no freed box fades, so the boxes stand still

    const cases = [
        ['Value', '', 'insert(value)'],
        ['Value', 'seven', 'insert(value)'],
        ['Value', '1.5', 'push_front(value)'],
        ['Value', '2147483648', 'insert(value)'],
        ['Value', '-2147483649', 'deleteValue(value)'],
        ['Index', 'x', 'deletePosition(index)'],
        ['Index', '2.0', 'deletePosition(index)'],
        ['Index', '3', 'insert at index'], // past the length of [1, 2]
        ['Index', '2', 'erase at index'],
        ['Index', '-1', 'A.splice(index, B)'],
        ['Count', '-5', 'insert count random values'],
    ];
    for (const [label, text, operation] of cases) {
        test(`${label} "${text}" for ${operation}`, async () => {
            await field('Value').fill('0');
            await field('Index').fill('0');
            await insertAll([1, 2]);
            await call('clear()', {});
            await insertAll([1, 2]);
            const before = [await drawn('A'), await consoleText()];
            await call(operation, { [label]: text });
            const input = field(label);
            assert.equal(await input.getAttribute('aria-invalid'), 'true');
            const message = await page.locator(`#${await input.getAttribute('aria-describedby')}`).textContent();
            assert.notEqual(message, '');
            assert.equal(await alertText(), message);
            assert.deepEqual([await drawn('A'), await consoleText()], before);
        });
    }

    test('the ends of int are values', async () => {
        await call('clear()');
        await page.getByRole('button', { name: 'Clear the console' }).click();
        await insertAll(['2147483647', '-2147483648', '+5']);
        await call('display()');
        assert.equal(await consoleText(), '2147483647->-2147483648->5->\n');
        assert.equal(await alertText(), '');
    });

    const ends = [
        ['insert at index', '2', [1, 2, 0]],
        ['erase at index', '1', [1]],
        ['A.splice(index, B)', '2', [1, 2]],
    ];
    for (const [operation, index, expected] of ends) {
        test(`${operation} takes the last index it allows, ${index} on [1, 2]`, async () => {
            await call('clear()');
            await insertAll([1, 2]);
            await call(operation, { Index: index, Value: '0' });
            assert.equal(await alertText(), '');
            assert.deepEqual(await valuesOf('A'), expected);
        });
    }

    test('deletePosition sends any int, and the list answers "Invalid Index"', async () => {
        await call('clear()');
        await insertAll([1, 2, 3]);
        await page.getByRole('button', { name: 'Clear the console' }).click();
        for (const index of ['-1', '3', '2147483647']) await call('deletePosition(index)', { Index: index });
        assert.equal(await consoleText(), 'Invalid Index\n'.repeat(3));
        assert.equal((await drawn('A')).length, 3);
    });
});

describe('preconditions', () => {
    beforeEach(() => open());

    test('the members that need a node are disabled on an empty list', async () => {
        for (const label of ['pop_front()', 'pop_back()', 'erase at index'])
            assert.equal(await button(label).isDisabled(), true, label);
        await insertAll([1]);
        for (const label of ['pop_front()', 'pop_back()', 'erase at index'])
            assert.equal(await button(label).isEnabled(), true, label);
        await page.getByRole('radio', { name: 'List B' }).check();
        assert.equal(await button('pop_back()').isDisabled(), true);
    });

    test('one broken all the same shows the library\'s message, then a fresh session', async () => {
        await insertAll([4, 5], 'B');
        await page.getByRole('radio', { name: 'List A' }).check();
        await page.locator('[data-op="pop_front"]').evaluate((element) => { element.disabled = false; });
        await button('pop_front()').click();
        await page.getByRole('alert').filter({ hasText: 'DoubleEndedLinkedList: pop_front on an empty list' }).waitFor();
        assert.equal((await drawn('B')).length, 0);
        await insertAll([8]);
        await call('display()');
        assert.equal(await consoleText(), '8->\n');
    });
});

describe('long lists', () => {
    before(() => open());

    // One insert through its button, the module's snapshot and the redraw with its layout, timed
    // inside the page; the median and worst of 25.
    async function timeInsert() {
        return page.evaluate(() => {
            const insert = document.querySelector('[data-op="insert"]');
            const times = [];
            void document.body.offsetHeight; // the layout of the filling, which is not timed
            for (let i = 0; i < 25; ++i) {
                const start = performance.now();
                insert.click();
                void document.body.offsetHeight; // the layout is part of the redraw
                times.push(performance.now() - start);
            }
            times.sort((a, b) => a - b);
            return { median: times[12], worst: times[24] };
        });
    }

    test('benchmark: an insert, its snapshot and the redraw at 10, 1000 and 100,000 nodes', async (t) => {
        const rows = [];
        let size = 0;
        for (const target of [10, 1000, 100000]) {
            await call('insert count random values', { Count: target - size });
            size = target;
            const list = await drawn('A');
            assert.equal(list.length, target);
            const { median, worst } = await timeInsert();
            size += 25;
            rows.push(`${String(target).padStart(6)} nodes: median ${median.toFixed(2)} ms, worst ${worst.toFixed(2)} ms`);
        }
        t.diagnostic('insert + snapshot + redraw (25 runs, in headless Chromium)');
        for (const row of rows) t.diagnostic(row);
    });

    test('past its limit a list draws a summary: first and last nodes, and the length', async () => {
        const list = await drawn('A');
        assert.equal(list.length, 100000 + 25);
        assert.equal(list.nodes.length, 2);
        assert.equal(list.first, list.nodes[0].address);
        assert.equal(list.last, list.nodes[1].address);
        assert.equal(list.nodes[1].next, '');
        assert.equal(list.nodes[0].prev, '');
        await call('clear()');
        assertSound(await drawn('A'));
        assert.equal((await drawn('A')).length, 0);
    });
});
