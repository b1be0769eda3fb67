// The page in headless Chromium, used as a person does: by its buttons, labels and roles, and
// read by the attributes it draws the nodes with. Needs the page (cmake --workflow --preset web),
// the program (cmake --workflow --preset default), and a Chromium: CHROMIUM, or one on PATH.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { describe, test, before, after, beforeEach } = require('node:test');
const { launchChromium, axeViolations } = require('./chromium');

const root = path.join(__dirname, '..', '..');
const build = process.env.DLL_WEB_BUILD || path.join(root, 'build', 'web');
const program = process.env.DLL_PROGRAM || path.join(root, 'build', 'default', 'DoubleEndedLinkedList');
const pageUrl = pathToFileURL(path.join(build, 'index.html')).href;

let browser;
let page;
before(async () => {
    browser = await launchChromium();
});
after(() => browser?.close());

// A fresh page in a context of its own; hash: a history for the address bar.
async function open(options = {}, hash = '') {
    await page?.context().close();
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, ...options });
    page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error));
    await page.goto(pageUrl + hash);
    await page.locator('body[data-ready]').waitFor();
    await settled();
    assert.deepEqual(errors, []);
}

// What the page was asked to do is done: a rebuild or a long call runs after the click returns.
const settled = () => page.locator('body[data-ready]:not([data-busy]):not([data-saving])').waitFor();

const button = (name) => page.getByRole('button', { name, exact: true });
const field = (label) => page.getByLabel(label, { exact: true });
const consoleText = () => page.getByRole('log').textContent();
const alertText = () => page.getByRole('alert').textContent();
const lastCall = () => page.locator('#last-call').textContent();
const fragment = () => new URL(page.url()).hash;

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
// Both lists, their addresses, and the console: what Back and Forward must bring back.
const state = async () => ({ A: await drawn('A'), B: await drawn('B'), console: await consoleText() });

// Each node's next is the next node's address and back; the ends and length agree; and the
// boxes stand left to right in chain order.
function assertSound(list) {
    const { nodes } = list;
    assert.equal(list.length, nodes.length);
    assert.equal(list.first, nodes.length ? nodes[0].address : 'null');
    assert.equal(list.last, nodes.length ? nodes[nodes.length - 1].address : 'null');
    nodes.forEach((node, i) => {
        assert.equal(node.next, i + 1 < nodes.length ? nodes[i + 1].address : 'null');
        assert.equal(node.prev, i > 0 ? nodes[i - 1].address : 'null');
        if (i > 0) assert.ok(node.left > nodes[i - 1].left, `node ${i} stands after node ${i - 1}`);
    });
}

async function call(label, fields = {}) {
    for (const [name, text] of Object.entries(fields)) await field(name).fill(String(text));
    await button(label).click();
    await settled();
}
async function insertAll(values, which = 'A') {
    await page.getByRole('radio', { name: `List ${which}` }).check();
    for (const value of values) await call('insert(value)', { Value: value });
}

// axe-core's rules of WCAG 2.x A and AA, run on the page as it stands.
async function assertAccessible(when) {
    const violations = await axeViolations(page);
    assert.deepEqual(violations, [], when);
}

describe('the demonstration run', () => {
    before(() => open({ viewport: { width: 1366, height: 768 } }));

    test('plays to the program\'s own output, each drawn state matching its line', async () => {
        const expected = execFileSync(program, { encoding: 'utf8' });
        await button('Play the demonstration').click(); // nothing of the person's to replace: no dialog
        await settled();
        let shown = '';
        let steps = 0;
        while (await button('Forward').isEnabled()) {
            await button('Forward').click();
            await settled();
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
                    nodes.map((node) => [node.dataset.prev, node.dataset.next,
                        node.querySelector('.prev').textContent, node.querySelector('.next').textContent]));
                for (const [prev, next, prevShown, nextShown] of links) assert.deepEqual([prevShown, nextShown], [prev, next]);
                await page.waitForFunction(() => document.getAnimations().length === 0);
                await page.screenshot({ path: path.join(root, 'docs', 'page.png') }); // the window, as it opens
                await assertAccessible('mid-demonstration');
            }
        }
        assert.equal(await consoleText(), expected);
        assert.match(await page.getByRole('status').first().textContent(), /The run is over/);
    });

    test('Back shows the step before, with its output', async () => {
        const end = await drawn('A');
        const text = await consoleText();
        await button('Back').click();
        await settled();
        const before = await drawn('A');
        assertSound(before);
        assert.ok(text.startsWith(await consoleText()) && (await consoleText()).length < text.length);
        await button('Forward').click();
        await settled();
        assert.deepEqual(await drawn('A'), end);
        assert.equal(await consoleText(), text);
    });

    test('at its end the lists are the person\'s to go on with', async () => {
        const end = await valuesOf('A');
        await call('insert(value)', { Value: 99 });
        assert.deepEqual(await valuesOf('A'), [...end, 99]);
        assert.equal(await button('Forward').isDisabled(), true);
        assert.match(await page.getByRole('status').first().textContent(), /Step 17 of 17: A.insert\(99\)/);
    });
});

describe('Play the demonstration', () => {
    beforeEach(() => open());

    // Presses Play and answers its question; the question, or null if none was asked.
    async function play(accept) {
        let asked = null;
        page.once('dialog', (dialog) => {
            asked = dialog.message();
            return accept ? dialog.accept() : dialog.dismiss();
        });
        await button('Play the demonstration').click();
        await settled();
        page.removeAllListeners('dialog');
        return asked;
    }

    test('asks before it replaces the person\'s lists, and leaves them if told no', async () => {
        await insertAll([5]);
        await insertAll([6], 'B');
        const mine = await state();
        assert.match(await play(false), /replaces/);
        assert.deepEqual(await state(), mine);
        assert.match(await play(true), /replaces/);
        assert.deepEqual([await valuesOf('A'), await valuesOf('B'), await consoleText()], [[], [], '']);
        assert.match(await page.getByRole('status').first().textContent(), /Step 0 of 16/);
    });

    test('asks before it replaces the console\'s output, and mid-run before it starts again', async () => {
        await call('display()');
        assert.notEqual(await play(false), null);
        assert.equal(await consoleText(), '\n');
        await play(true);
        await button('Forward').click();
        await settled();
        assert.notEqual(await play(false), null);
        assert.deepEqual(await valuesOf('A'), [0]);
    });

    test('hands the focus on when Forward turns itself off at the end', async () => {
        await play(false);
        await button('Forward').focus();
        for (let step = 0; step < 16; ++step) {
            await page.keyboard.press('Enter');
            await settled();
        }
        assert.equal(await button('Forward').isDisabled(), true);
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Back');
    });
});

describe('the history', () => {
    beforeEach(() => open({ reducedMotion: 'reduce' })); // no freed box fades, so the boxes stand still

    // Ordinary operations of every kind, one step each: the seeded random insert, a merge, the
    // console cleared. The states after each, from the empty start on.
    async function make() {
        const states = [await state()];
        const steps = [
            () => call('insert(value)', { Value: 3 }),
            () => call('insert count random values', { Count: 5 }),
            () => call('display()'),
            async () => {
                await page.getByRole('radio', { name: 'List B' }).check();
                await call('push_front(value)', { Value: 2 });
            },
            () => call('A.merge(B)'),
            () => call('Clear the console'),
            () => call('deletePosition(index)', { Index: 9 }),
            () => call('sort()'),
            () => call('display()'),
        ];
        for (const step of steps) {
            await step();
            states.push(await state());
        }
        return states;
    }

    test('Back and Forward over every operation restore the lists, their addresses and the console', async () => {
        const states = await make();
        const last = states.length - 1;
        for (let at = last - 1; at >= 0; --at) {
            await button('Back').click();
            await settled();
            assert.deepEqual(await state(), states[at], `Back to step ${at}`);
        }
        assert.equal(await button('Back').isDisabled(), true);
        for (let at = 1; at <= last; ++at) {
            await button('Forward').click();
            await settled();
            assert.deepEqual(await state(), states[at], `Forward to step ${at}`);
        }
        assert.equal(await button('Forward').isDisabled(), true);
    });

    test('Back pressed twice at the first step stops at the start', async () => {
        await insertAll([1]);
        await button('Back').dblclick();
        await settled();
        assert.deepEqual(await valuesOf('A'), []);
        assert.equal(await page.getByRole('status').first().textContent(), 'Step 0 of 1: two empty lists; Forward makes the first call.');
        await button('Forward').click();
        await settled();
        assert.deepEqual(await valuesOf('A'), [1]);
    });

    test('an operation asked during a rebuild waits for it, and is not sent if it no longer holds', async () => {
        await insertAll([1]);
        await page.evaluate(() => {
            document.getElementById('back').click();
            document.querySelector('[data-op="pop_front"]').click(); // while Back rebuilds the empty start
        });
        await settled();
        assert.deepEqual([await valuesOf('A'), await alertText()], [[], '']);
        assert.equal(await button('Forward').isEnabled(), true);
    });

    test('an operation after Back drops the steps that lay ahead', async () => {
        await insertAll([1, 2, 3]);
        await button('Back').click();
        await settled();
        await call('insert(value)', { Value: 7 });
        assert.deepEqual(await valuesOf('A'), [1, 2, 7]);
        assert.equal(await button('Forward').isDisabled(), true);
        assert.match(await fragment(), /^#at=3&ops=A\.insert\(1\);A\.insert\(2\);A\.insert\(7\)$/);
    });

    test('a reload, or the link opened afresh, shows the same lists at the same step', async () => {
        await make();
        for (let i = 0; i < 3; ++i) await button('Back').click();
        await settled();
        const shown = await state();
        const link = page.url();
        await page.reload();
        await page.locator('body[data-ready]').waitFor();
        await settled();
        assert.deepEqual(await state(), shown);
        assert.equal(page.url(), link);
        await open({ reducedMotion: 'reduce' }, new URL(link).hash);
        assert.deepEqual(await state(), shown);
        await button('Forward').click();
        await settled();
        assert.equal(await button('Forward').isEnabled(), true);
    });

    const refused = [
        ['an unknown operation', '#at=1&ops=A.frobnicate(1)', /unknown operation, "frobnicate"/],
        ['text that is no history', '#steps=4', /does not read/],
        ['a call cut short', '#at=1&ops=A.insert(1', /is not an operation/],
        ['a value past int', '#at=1&ops=A.insert(2147483648)', /2147483647/],
        ['a step past its end', '#at=3&ops=A.insert(1)', /past its 1 operation\./],
        ['a step one past its end', '#at=2&ops=A.insert(1)', /its step 2 is past its 1 operation\./],
        ['a step past two operations', '#at=3&ops=A.insert(1);A.insert(2)', /past its 2 operations\./],
        ['a merge into B', '#at=1&ops=B.merge()', /not an operation on list B/],
        ['too few values', '#at=1&ops=A.insertAt(1)', /insertAt takes 2 values\./],
        ['a call without its value', '#at=1&ops=A.insert()', /insert takes 1 value\./],
        ['B given to a member that does not take it', '#at=1&ops=A.insert(1,B)', /insert does not take B/],
        ['B before the index', '#at=1&ops=A.splice(B,0)', /is not an operation/],
        ['a pop from an empty list', '#at=1&ops=A.pop_front()', /needs a node/],
        ['a pop from an empty list, before the last call', '#at=2&ops=A.pop_back();A.insert(1)', /operation 1.*needs a node/],
        ['an index past the list', '#at=2&ops=A.insert(1);A.eraseAt(5)', /index must be from 0 to 0/],
        ['a count past the bound', '#at=1&ops=A.insertRandom(1000001,1)', /count must be from 0 to 1000000/],
        ['a seed past its range', '#at=1&ops=A.insertRandom(5,-1)', /seed must be/],
        ['a list grown past its bound', '#at=3&ops=A.insertRandom(1000000,1);A.insertRandom(1000000,2);A.insertRandom(1,3)',
            /operation 3.*count must be from 0 to 0 for list A, which holds 2,000,000 nodes/],
    ];
    for (const [name, hash, why] of refused) {
        test(`refuses ${name} with a message, and starts empty`, async () => {
            await open({}, hash);
            const message = await alertText();
            assert.match(message, /The history in the address was refused/);
            assert.match(message, why);
            assert.doesNotMatch(message, /DoubleEndedLinkedList:/, 'nothing unchecked reached the module');
            assert.deepEqual([await valuesOf('A'), await valuesOf('B'), await consoleText(), await fragment()], [[], [], '', '']);
            await call('insert(value)', { Value: 4 });
            assert.deepEqual(await valuesOf('A'), [4]);
        });
    }

    test('Forward to a call that does not hold where it stands is refused', async () => {
        await open({}, '#at=1&ops=A.insert(1);A.eraseAt(1)');
        assert.deepEqual(await valuesOf('A'), [1]);
        await button('Forward').click();
        await settled();
        assert.match(await alertText(), /refused: index must be from 0 to 0/);
        assert.deepEqual([await valuesOf('A'), await fragment()], [[], '']);
    });

    // merge and splice as the page shows them, B named, and as the address first wrote them.
    for (const [spelling, ops] of [['as the page shows them', 'A.merge(B);A.splice(1,B)'], ['in the old form', 'A.merge();A.splice(1)']]) {
        test(`a history may spell merge and splice ${spelling}, and the page writes B in them`, async () => {
            await open({}, `#at=6&ops=A.insert(1);A.insert(5);B.insert(3);${ops.split(';')[0]};B.insert(4);${ops.split(';')[1]}`);
            assert.equal(await alertText(), '');
            assert.deepEqual([await valuesOf('A'), await valuesOf('B')], [[1, 4, 3, 5], []]);
            assert.equal(await fragment(), '#at=6&ops=A.insert(1);A.insert(5);B.insert(3);A.merge(B);B.insert(4);A.splice(1,B)');
        });
    }

    test('a history pasted into the address bar is loaded', async () => {
        await page.evaluate(() => { location.hash = 'at=2&ops=A.insert(8);A.push_front(9)'; });
        await page.waitForFunction(() => document.querySelectorAll('#list-A [data-address]').length === 2);
        await settled();
        assert.deepEqual(await valuesOf('A'), [9, 8]);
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
            await page.getByLabel('Show addresses').check(); // a redraw of the same call keeps it
            assert.equal(await page.locator(`.node.freed[data-freed-at="${gone}"]`).count(), 1);
            await page.getByLabel('Show addresses').uncheck();
            await call('display()');
            assert.equal(await page.locator('.node.freed').count(), 0);
        }
    });

    test('only the cells whose field changed are marked', async () => {
        await insertAll([10, 20, 30]);
        await call('deletePosition(index)', { Index: 1 });
        const cells = await page.locator('#list-A .node[data-changed-fields]').evaluateAll((marked) =>
            marked.map((node) => `${node.dataset.value}.${node.dataset.changedFields}`));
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
            const slot = (await input.getAttribute('aria-describedby')).split(' ').find((id) => id.endsWith('-error'));
            const message = await page.locator(`#${slot}`).textContent();
            assert.notEqual(message, '');
            assert.equal(await alertText(), message);
            assert.equal(await lastCall(), `A.${operation} refused: ${message}`);
            assert.deepEqual([await drawn('A'), await consoleText()], before);
        });
    }

    test('a list of one node holds one node, in the message', async () => {
        await call('clear()');
        await insertAll([1]);
        await call('erase at index', { Index: '1' });
        assert.match(await alertText(), /which holds 1 node\.$/);
    });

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

describe('the layout', () => {
    // Where every control stands.
    const places = () => page.locator('button:visible, input:visible').evaluateAll((controls) => controls.map((control) => {
        const box = control.getBoundingClientRect();
        return `${control.id || control.dataset.op || control.value}: ${box.left + scrollX}, ${box.top + scrollY}`;
    }));

    test('at 1366×768 the console and the last call are in view after display()', async () => {
        await open({ viewport: { width: 1366, height: 768 } });
        await insertAll([1, 2, 3]);
        await call('display()');
        assert.equal(await page.evaluate(() => window.scrollY), 0);
        for (const part of [page.getByRole('log'), page.locator('#last-call')]) {
            const box = await part.boundingBox();
            assert.ok(box.y >= 0 && box.y + box.height <= 768, `${JSON.stringify(box)} is in view`);
        }
        assert.equal(await lastCall(), 'A.display()');
    });

    test('the controls stay put when the first node appears and when messages show', async () => {
        await open({ viewport: { width: 1366, height: 768 }, reducedMotion: 'reduce' });
        const start = await places();
        await insertAll([1]);
        await page.getByRole('radio', { name: 'List A' }).check(); // as it was
        assert.deepEqual(await places(), start, 'with a node');
        await call('insert at index', { Index: '5' });
        await call('insert count random values', { Count: '1000001' });
        assert.notEqual(await alertText(), '');
        assert.deepEqual(await places(), start, 'with errors');
    });

    // Every glyph in the fonts the page ships, so that no machine's own fonts change its metrics.
    test('every text is drawn in the page\'s own fonts, the arrows and the source\'s lines too', async () => {
        await open({ viewport: { width: 1366, height: 768 } });
        await insertAll([1, 2, 3]);
        await call('display()');
        await call('deleteValue(value)', { Value: 2 });
        await call('insert at index', { Index: '9' }); // an error shown
        await button('Step through').click();
        for (let i = 0; i < 3; ++i) await button('Step forward').click();
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('DOM.enable');
        await cdp.send('CSS.enable');
        const { root } = await cdp.send('DOM.getDocument', { depth: -1 });
        const elements = [];
        const walk = (node) => {
            if (node.nodeType === 1) elements.push(node);
            for (const child of [...(node.children || []), ...(node.pseudoElements || [])]) walk(child);
        };
        walk(root);
        const others = new Set();
        let custom = 0;
        for (const { nodeId, nodeName, attributes = [] } of elements) {
            const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
            for (const font of fonts) {
                if (font.isCustomFont) custom += font.glyphCount;
                else others.add(`${font.familyName} (${nodeName} ${attributes.join(' ')})`);
            }
        }
        assert.deepEqual([...others], []);
        assert.ok(custom > 1000, `${custom} glyphs in the page's fonts`);
    });

    test('at 390 px nothing is wider than the window, and each label stays with its field', async () => {
        await open({ viewport: { width: 390, height: 844 } });
        await call('insert count random values', { Count: 40 });
        await call('display()');
        await call('insert at index', { Index: '99' });
        const [scrolled, window] = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
        assert.equal(scrolled, window);
        for (const [label, id] of [['Value', 'value'], ['Index', 'index'], ['Count', 'count']]) {
            const name = await page.locator(`label[for="${id}"]`).boundingBox();
            const input = await field(label).boundingBox();
            assert.ok(Math.abs(input.x - name.x) < 2 && input.y >= name.y + name.height - 1 && input.y - name.y < 40,
                `${label} stands just above its field`);
        }
    });

    test('at 390 px the row scrolls to what the last operation changed', async () => {
        await open({ viewport: { width: 390, height: 844 }, reducedMotion: 'reduce' });
        // The rows and the changed boxes in them, read once they have stood still for three
        // frames: the row scrolls once the boxes have their size.
        const still = async () => {
            await page.evaluate(() => document.fonts.ready.then(() => { document.querySelector('.lists').seen = []; }));
            return page.waitForFunction(() => {
                const lists = document.querySelector('.lists');
                const now = [lists.scrollLeft, ...[...lists.querySelectorAll('[data-changed]')].map((node) => node.getBoundingClientRect().left)].join(' ');
                lists.seen = [...lists.seen, now].slice(-3);
                return lists.seen.length === 3 && lists.seen.every((seen) => seen === now);
            }, null, { polling: 'raf', timeout: 5000 });
        };
        const inView = async () => (await still()) && page.getByRole('region', { name: 'Lists' }).evaluate((lists) => {
            const view = lists.getBoundingClientRect();
            return [...lists.querySelectorAll('[data-changed]')].map((node) => {
                const box = node.getBoundingClientRect();
                return box.left >= view.left && box.right <= view.right;
            });
        });
        await call('insert count random values', { Count: 30 });
        await call('insert(value)', { Value: 7 });
        assert.deepEqual(await inView(), [true, true]); // the old back node and the new one
        const names = await page.getByRole('region', { name: 'Lists' }).evaluate((lists) => {
            const view = lists.getBoundingClientRect();
            return [...lists.querySelectorAll('h2')].map((name) => name.getBoundingClientRect().left >= view.left);
        });
        assert.deepEqual(names, [true, true], 'both lists\' names stay at the left as the row scrolls');
        await call('push_front(value)', { Value: 8 });
        assert.deepEqual(await inView(), [true, true]);
    });

    test('a merge\'s moving box is in view for the whole of its slide', async () => {
        await open();
        await insertAll([1, 5]);
        await insertAll([3], 'B');
        const { address } = (await drawn('B')).nodes[0];
        await button('A.merge(B)').click();
        for (const part of [0, 0.2, 0.4, 0.5, 0.6, 0.8, 1]) {
            const seen = await page.evaluate(({ address, part }) => {
                const box = document.querySelector(`[data-address="${address}"]`);
                const [slide] = box.getAnimations();
                if (slide === undefined) return 'it does not move';
                slide.pause();
                slide.currentTime = part * slide.effect.getTiming().duration;
                const at = box.getBoundingClientRect();
                for (let element = box.parentElement; element !== null; element = element.parentElement) {
                    const style = getComputedStyle(element);
                    if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
                    const view = element.getBoundingClientRect();
                    if (at.left < view.left || at.right > view.right || at.top < view.top || at.bottom > view.bottom)
                        return `cut off by ${element.className || element.tagName}`;
                }
                if (at.top < 0 || at.bottom > innerHeight) return 'out of the window';
                // Above every label it passes: what shows at its corners and centre is the box.
                const points = [[at.left + 3, at.top + 3], [at.right - 3, at.bottom - 3], [(at.left + at.right) / 2, (at.top + at.bottom) / 2]];
                const under = points.map(([x, y]) => document.elementFromPoint(x, y)).find((element) => !box.contains(element));
                return under === undefined ? 'seen' : `under ${under.className || under.tagName}`;
            }, { address, part });
            assert.equal(seen, 'seen', `at ${part} of the slide`);
        }
        assert.deepEqual(await valuesOf('A'), [1, 3, 5]);
    });
});

describe('words for the person', () => {
    beforeEach(() => open());

    test('every operation says what its member does, on hover and focus and to a screen reader', async () => {
        const described = await page.locator('[data-op]').evaluateAll((buttons) => buttons.map((b) =>
            [b.textContent, b.getAttribute('aria-describedby').split(' ').map((id) => document.getElementById(id).textContent).join(' ')]));
        for (const [name, words] of described) assert.ok(words.length > 20, `${name}: ${words}`);
        const about = Object.fromEntries(described);
        assert.match(about['A.merge(B)'], /sorted/);
        assert.match(about['unique()'], /equal to the one before it/);
        await button('unique()').hover();
        assert.match(await page.locator('#about').textContent(), /^unique\(\): Removes each node equal/);
        await button('A.merge(B)').focus();
        assert.match(await page.locator('#about').textContent(), /^A\.merge\(B\): .*sorted/);
    });

    test('Enter in a field runs the operation it belongs to, as its description says', async () => {
        for (const [label, text, values] of [['Value', '12', [12, 12]], ['Index', '0', [12]], ['Count', '3', null]]) {
            if (label === 'Value') await call('insert(value)', { Value: 12 });
            await field(label).fill(text);
            await field(label).press('Enter');
            await settled();
            const words = await field(label).evaluate((input) => document.getElementById(input.getAttribute('aria-describedby').split(' ')[0]).textContent);
            assert.match(words, /Enter/);
            if (values !== null) assert.deepEqual(await valuesOf('A'), values, label);
        }
        assert.equal((await drawn('A')).length, 4);
    });

    test('a control that turns itself off hands the focus on', async () => {
        await insertAll([1]);
        await button('pop_front()').focus();
        await page.keyboard.press('Enter');
        await settled();
        assert.equal(await button('pop_front()').isDisabled(), true);
        assert.notEqual(await page.evaluate(() => document.activeElement.tagName), 'BODY');
    });

    test('each node is named in words, and its marks differ by more than colour', async () => {
        await open({ reducedMotion: 'reduce' });
        await page.getByLabel('Show addresses').check();
        await insertAll([1, 2, 3]);
        const nodes = await page.locator('#list-A .node').evaluateAll((elements) => elements.map((element) => {
            const style = getComputedStyle(element);
            const cells = Object.fromEntries(['prev', 'data', 'next'].map((field) => {
                const cell = element.querySelector(`.${field}`);
                const { backgroundColor: fill, color: ink } = getComputedStyle(cell);
                return [field, { fill, ink, height: cell.getBoundingClientRect().height }];
            }));
            return { name: element.getAttribute('aria-label'), fill: style.backgroundColor, outline: style.outlineStyle, cells,
                inside: element.clientHeight,
                address: element.dataset.address, addressInk: getComputedStyle(element.querySelector('.address')).color };
        }));
        const [plain, changed, made] = nodes;
        assert.equal(made.name, `node 3 of 3, value 3, previous node at ${changed.address}, no next node, new`);
        assert.equal(changed.name, `node 2 of 3, value 2, previous node at ${plain.address}, next node at ${made.address}, changed`);
        assert.equal(new Set(nodes.map((node) => node.outline)).size, 3, 'three outlines');
        const luminance = (fill) => {
            const [r, g, b] = fill.match(/[0-9.]+/g).slice(0, 3).map((c) => {
                const v = Number(c) / 255;
                return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
            });
            return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const contrast = (x, y) => {
            const [hi, lo] = [luminance(x), luminance(y)].sort((p, q) => q - p);
            return (hi + 0.05) / (lo + 0.05);
        };
        // A changed node keeps the plain fill; only its changed cell (the next link, here) is filled,
        // apart from the node's own fill, the page's and a new node's.
        const none = 'rgba(0, 0, 0, 0)';
        const pageFill = 'rgb(255, 255, 255)';
        assert.equal(changed.fill, plain.fill);
        assert.deepEqual([changed.cells.prev.fill, changed.cells.data.fill], [none, none], 'the unchanged cells are not filled');
        const cell = changed.cells.next;
        assert.notEqual(cell.fill, none, 'the changed cell is filled');
        assert.ok(Math.abs(cell.height - changed.inside) < 1, `the fill is the cell's whole height, ${cell.height} of ${changed.inside}`);
        for (const [one, other] of [[cell.fill, changed.fill], [cell.fill, pageFill], [cell.fill, made.fill], [plain.fill, made.fill]])
            assert.ok(contrast(one, other) >= 3, `${one} against ${other}`);
        assert.ok(contrast(cell.ink, cell.fill) >= 4.5, `${cell.ink} on ${cell.fill}`);
        for (const node of nodes) // each address stands below its box, on the page
            assert.ok(contrast(node.addressInk, pageFill) >= 4.5, `${node.addressInk} on white`);
    });

    test('axe-core finds nothing at AA on the first view, with an error shown, and with a long row of new nodes', async () => {
        await assertAccessible('the first view');
        await call('insert(value)', { Value: 'x' });
        await assertAccessible('an error shown');
        await page.getByLabel('Show addresses').check();
        await call('insert count random values', { Count: 300 });
        await page.waitForFunction(() => document.getAnimations().length === 0);
        await assertAccessible('a long row');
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

    // A member from its click until the page has drawn what it left, with the member's own
    // time as the page names it; a long one first says it is working.
    async function timeCall(label) {
        const total = await page.evaluate(async (name) => {
            const start = performance.now();
            [...document.querySelectorAll('button')].find((b) => b.textContent === name).click();
            if (!document.body.dataset.busy) return performance.now() - start;
            await new Promise((resolve) => {
                new MutationObserver((_, observer) => {
                    if (document.body.dataset.busy) return;
                    observer.disconnect();
                    resolve();
                }).observe(document.body, { attributes: true });
            });
            void document.body.offsetHeight;
            return performance.now() - start;
        }, label);
        return { total, member: await lastCall() };
    }

    const ms = (time) => `${time.toFixed(1)} ms`;

    test('benchmark: an insert, its snapshot and the redraw at 10, 1000, 100,000 and 1,000,000 nodes', async (t) => {
        const rows = [];
        let size = 0;
        for (const target of [10, 1000, 100000, 1000000]) {
            await call('insert count random values', { Count: target - size });
            size = target;
            assert.equal((await drawn('A')).length, target);
            const { median, worst } = await timeInsert();
            size += 25;
            rows.push(`${String(target).padStart(7)} nodes: median ${ms(median)}, worst ${ms(worst)}`);
        }
        t.diagnostic('insert + snapshot + redraw (25 runs, in headless Chromium)');
        for (const row of rows) t.diagnostic(row);
    });

    test('past its limit a list draws a summary: first and last nodes, and the length', async () => {
        const list = await drawn('A');
        assert.equal(list.length, 1000000 + 25);
        assert.equal(list.nodes.length, 2);
        assert.equal(list.first, list.nodes[0].address);
        assert.equal(list.last, list.nodes[1].address);
        assert.equal(list.nodes[1].next, 'null');
        assert.equal(list.nodes[0].prev, 'null');
        assert.match(await page.locator('#list-A .gap').textContent(), /^… 1,000,023 more nodes …$/);
    });

    test('a display() of 1,000,000 nodes shows its text, whole on asking, and the next insert stays quick', async (t) => {
        const before = (await consoleText()).length;
        const display = await timeCall('display()');
        const text = (await consoleText()).slice(before);
        assert.equal(text.split('->').length - 1, 1000000 + 25);
        assert.ok(text.endsWith('->\n'));
        const chunk = page.getByRole('log').locator('.chunk').last();
        const shown = await chunk.evaluate((element) => getComputedStyle(element, '::before').content);
        assert.ok(shown.length > 1000 && text.startsWith(JSON.parse(shown).split(' … ')[0]), 'its start is shown');
        assert.ok((await chunk.boundingBox()).height > 20);
        const log = await page.getByRole('log').evaluate((pane) => pane.scrollTop + pane.clientHeight >= pane.scrollHeight - 1);
        assert.ok(log, 'the newest line is in view');
        const insert = await timeInsert();
        await page.getByLabel('Show long output whole').check();
        assert.ok((await chunk.boundingBox()).height > 1000);
        await page.getByLabel('Show long output whole').uncheck();
        t.diagnostic(`display() of 1,000,025 nodes, from its click to its drawing: ${ms(display.total)} (${display.member})`);
        t.diagnostic(`the insert after it: median ${ms(insert.median)}, worst ${ms(insert.worst)}`);
    });

    test('a long member says it is working, and names its own time', async (t) => {
        let working = '';
        await page.exposeFunction('sawWorking', (text) => { working = text; });
        await page.evaluate(() => {
            new MutationObserver(() => {
                const text = document.querySelector('#last-call').textContent;
                if (text.startsWith('Working')) window.sawWorking(text);
            }).observe(document.querySelector('#last-call'), { childList: true, characterData: true, subtree: true });
        });
        const rows = [];
        for (const label of ['sort()', 'reverse()', 'A.merge(B)', 'clear()']) {
            const { total, member } = await timeCall(label);
            rows.push(`${label.padEnd(12)} ${ms(total).padStart(10)} from click to drawing; ${member}`);
        }
        assert.match(working, /^Working: A\.clear\(\) on 1,000,0[0-9]{2} nodes…$/);
        assertSound(await drawn('A'));
        t.diagnostic('at 1,000,025 nodes, in headless Chromium:');
        for (const row of rows) t.diagnostic(row);
    });
});
