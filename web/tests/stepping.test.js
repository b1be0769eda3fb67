// The step-through in headless Chromium, used as a person does: by its buttons, labels and
// roles, and read by the attributes it marks the nodes with. Needs the page (cmake --workflow
// --preset web) and a Chromium: CHROMIUM, or one on PATH. Saves docs/step-through.gif from its
// own frames of deletePosition(4), with ImageMagick's convert when it is installed.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { describe, test, before, after } = require('node:test');
const { launchChromium, axeViolations } = require('./chromium');
const { readable } = require('../source.js');

const root = path.join(__dirname, '..', '..');
const build = process.env.DLL_WEB_BUILD || path.join(root, 'build', 'web');
const pageUrl = pathToFileURL(path.join(build, 'index.html')).href;
const header = (file) => fs.readFileSync(path.join(root, file), 'utf8').split('\n');

let browser;
let page;
before(async () => {
    browser = await launchChromium();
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
const idle = () => page.waitForFunction(() => document.body.dataset.busy === undefined);
async function call(label, fields = {}) {
    for (const [name, text] of Object.entries(fields)) await field(name).fill(String(text));
    await button(label).click();
    await idle();
}

// The list as drawn, with the step-through's marks: each node's value, links and marks, and the
// list's own.
function drawn(which) {
    return page.getByRole('region', { name: `List ${which}` }).evaluate((list) => ({
        first: list.dataset.first,
        last: list.dataset.last,
        length: Number(list.dataset.length),
        written: list.dataset.written,
        old: list.dataset.old,
        new: list.dataset.new,
        // A node freed by the step is drawn as a freed box, with its value.
        nodes: [...list.querySelectorAll('.node[data-address], .node[data-freed]')].map((node) => {
            const cell = node.dataset.written && node.querySelector(`.${node.dataset.written}`);
            return {
                address: node.dataset.address,
                value: Number(node.dataset.value),
                next: node.dataset.next,
                prev: node.dataset.prev,
                cursor: node.hasAttribute('data-cursor'),
                written: node.dataset.written,
                old: cell ? cell.dataset.old : undefined,
                new: cell ? cell.dataset.new : undefined,
                unchanged: cell ? cell.hasAttribute('data-unchanged') : false,
                made: node.hasAttribute('data-made'),
                freed: node.hasAttribute('data-freed'),
            };
        }),
    }));
}

// The step as the page shows it: its place, its sentence, and the highlighted line of Source.
async function shown() {
    const source = page.getByRole('region', { name: 'Source' });
    const line = source.locator('[aria-current="true"]');
    const current = await line.count() === 1
        ? await line.evaluate((item) => ({
            file: item.dataset.file, line: Number(item.dataset.line), text: item.textContent,
            number: item.parentElement.start + [...item.parentElement.children].indexOf(item), // as the list numbers it
            where: item.closest('section').querySelector('.source-where').textContent,
        }))
        : null;
    return {
        place: await page.locator('#step-place').textContent(),
        says: await page.locator('#stepper').getByRole('status').textContent(),
        current,
    };
}

// The demonstration run, moved along to its first deletePosition(4).
async function toDeletePosition() {
    await button('Play the demonstration').click();
    await idle();
    for (let i = 0; i < 9; ++i) {
        await button('Forward').click();
        await idle();
    }
    assert.match(await page.locator('#last-call').textContent(), /A\.deletePosition\(4\)/);
}

describe('stepping through deletePosition(4) of the demonstration run', () => {
    before(() => open({ reducedMotion: 'reduce', viewport: { width: 1366, height: 768 } }));

    const frames = path.join(build, 'step-frames');
    let before0;
    let states = [];

    test('walks first to the fifth node, rewrites its neighbours\' links, clears its own, frees it', async () => {
        await toDeletePosition();
        const after = await drawn('A');
        await button('Step through').click();
        before0 = await drawn('A');
        assert.deepEqual(before0.nodes.map((node) => node.value), [0, 10, 20, 30, 40, 50, 60]);
        const at = Object.fromEntries(before0.nodes.map((node) => [node.value, node.address]));
        fs.rmSync(frames, { recursive: true, force: true });
        fs.mkdirSync(frames, { recursive: true });
        // The lists, with the room above them where a box's tags stack (five of them, in unlink
        // under destroy under deletePosition), and the step-through below them, as one picture.
        const frame = async (i) => {
            const lists = await page.locator('.lists').boundingBox();
            const stepping = await page.locator('.stepping').boundingBox();
            const top = Math.max(0, lists.y - 80);
            await page.screenshot({
                path: path.join(frames, `${String(i).padStart(2, '0')}.png`),
                clip: { x: lists.x, y: top, width: lists.width, height: Math.min(stepping.y + stepping.height, 768) - top },
            });
        };

        // What each step shows: the cursor's node, the cell written with its old and new value,
        // the line's macro, and the sentence.
        const walk = (value) => ({ cursor: value, macro: 'DLL_REACH', says: `The walk steps onto node ${value}.` });
        const test = (text, holds, left, right) => ({ cursor: null, macro: 'DLL_DECIDE',
            says: `\`${text}\` is ${holds}, for ${left} and ${right}.` });
        const steps = [
            test('index < 0', false, 4, 0), test('index >= length', false, 4, 7), test('index != length - 1', true, 4, 6),
            walk(0), walk(10), walk(20), walk(30), walk(40),
            { cursor: 40, write: [30, 'next', at[40], at[50]], macro: 'DLL_WRITE',
                says: 'Node 30\'s nextNode now points to node 50, no longer to node 40.' },
            { cursor: 40, write: [50, 'prev', at[40], at[30]], macro: 'DLL_WRITE',
                says: 'Node 50\'s prevNode now points to node 30, no longer to node 40.' },
            { cursor: 40, write: [40, 'next', at[50], 'null'], macro: 'DLL_WRITE',
                says: 'Node 40\'s nextNode is cleared: it pointed to node 50.' },
            { cursor: 40, list: ['length', '7', '6'], macro: 'DLL_WRITE', says: 'A\'s length goes from 7 to 6.' },
            { cursor: 40, write: [40, 'next', 'null', 'null'], macro: 'DLL_WRITE', unchanged: true,
                says: 'Node 40\'s nextNode is set to null again, as it was: the write changes nothing.' },
            { cursor: 40, write: [40, 'prev', at[30], 'null'], macro: 'DLL_WRITE',
                says: 'Node 40\'s prevNode is cleared: it pointed to node 30.' },
            { cursor: 40, freed: 40, macro: 'DLL_FREE',
                says: 'Node 40 is freed, both its links cleared. Done: 1 node freed, 5 fields written.' },
        ];
        assert.equal((await shown()).place, `step 0 of ${steps.length}`);
        await frame(0);
        states = [before0];
        for (const [i, expected] of steps.entries()) {
            await button('Step forward').click();
            const list = await drawn('A');
            states.push(list);
            const { place, says, current } = await shown();
            assert.equal(place, `step ${i + 1} of ${steps.length}`);
            assert.equal(says, expected.says, `step ${i + 1}`);
            // The header's line, numbered as in the file, as a reader reads it: without its macro.
            const line = header(current.file)[current.line - 1];
            assert.match(line, new RegExp(expected.macro), `step ${i + 1}`);
            assert.equal(current.text, readable(line), `step ${i + 1}: the line is the header's`);
            assert.doesNotMatch(current.text, /DLL_/, `step ${i + 1}`);
            assert.equal(current.number, current.line, `step ${i + 1}: numbered as in the file`);
            assert.match(current.where, new RegExp(`^${current.file}, line ${current.line} ran(, next (line|\\S+) \\d+)?; without the recording macros$`));
            assert.deepEqual(list.nodes.filter((node) => node.unchanged).map((node) => node.value),
                expected.unchanged ? [expected.write[0]] : [], `step ${i + 1}: marked as changing nothing`);
            const value = (node) => node.value;
            assert.deepEqual(list.nodes.filter((node) => node.cursor).map(value),
                expected.cursor === null ? [] : [expected.cursor], `step ${i + 1}: cursor`);
            const written = list.nodes.filter((node) => node.written).map((node) => [node.value, node.written, node.old, node.new]);
            assert.deepEqual(written, expected.write ? [expected.write] : [], `step ${i + 1}: written cell`);
            assert.deepEqual([list.written, list.old, list.new], expected.list || [undefined, undefined, undefined]);
            assert.deepEqual(list.nodes.filter((node) => node.freed).map(value), expected.freed ? [expected.freed] : []);
            assert.deepEqual(list.nodes.filter((node) => node.made), []);
            // The write as the header names it, a null link as null.
            const [node, cell, old, now] = expected.write || [];
            const write = expected.write ? `${node}.${cell}Node: ${old} → ${now}`
                : expected.list ? `A.${expected.list[0]}: ${expected.list[1]} → ${expected.list[2]}` : '';
            assert.equal(await page.locator('#step-write').textContent(), write, `step ${i + 1}: the write`);
            await frame(i + 1);
        }
        assert.equal(await button('Step forward').isDisabled(), true);
        // The end is the member's result: the freed node still drawn, fading, and the rest the
        // snapshot after.
        const end = states.at(-1);
        const plain = ({ address, value, next, prev }) => ({ address, value, next, prev });
        assert.deepEqual(end.nodes.filter((node) => !node.freed).map(plain), after.nodes.map(plain));
        assert.deepEqual([end.first, end.last, end.length], [after.first, after.last, after.length]);
    });

    test('Step back returns to each state before, to the lists as they stood', async () => {
        for (let i = states.length - 2; i >= 0; --i) {
            await button('Step back').click();
            const list = await drawn('A');
            assert.deepEqual(list, states[i], `back to step ${i}`);
        }
        assert.equal(await button('Step back').isDisabled(), true);
        assert.equal((await shown()).current, null);
    });

    test('Skip to the end, then closing, leaves the snapshot after', async () => {
        await button('Skip to the end').click();
        const end = await drawn('A');
        await button('Close the step-through').click();
        const closed = await drawn('A');
        const plain = ({ address, value, next, prev }) => ({ address, value, next, prev });
        assert.deepEqual(end.nodes.filter((node) => !node.freed).map(plain), closed.nodes.map(plain));
        assert.equal(await page.locator('.lists [data-cursor], .lists [data-written]').count(), 0);
        assert.equal(await button('Step through').isEnabled(), true);
    });

    test('its frames make the README\'s picture', { skip: !hasConvert() && 'no ImageMagick convert' }, () => {
        const pictures = fs.readdirSync(frames).filter((name) => name.endsWith('.png')).sort();
        assert.equal(pictures.length, states.length); // step 0 and each step after it
        const gif = path.join(root, 'docs', 'step-through.gif');
        execFileSync('convert', ['-delay', '110', '-loop', '0', ...pictures.map((name) => path.join(frames, name)),
            '-resize', '800x', '-layers', 'Optimize', gif]);
        assert.ok(fs.statSync(gif).size > 0);
    });
});

function hasConvert() {
    try {
        execFileSync('convert', ['-version'], { stdio: 'ignore' });
        return true;
    } catch {
        return false;
    }
}

describe('the controls', () => {
    before(() => open());

    test('Play steps at the chosen speed to the end, Pause stops it, and the keys step too', async () => {
        for (const value of [5, 6, 7]) await call('insert(value)', { Value: value });
        await call('sort()');
        await button('Step through').click();
        const { place } = await shown();
        const total = Number(/of (\d+)/.exec(place)[1]);
        await page.getByLabel('Speed').fill('30');
        await button('Play').click();
        assert.equal(await button('Play').isDisabled(), true);
        await page.waitForFunction((text) => document.getElementById('step-place').textContent === text,
            `step ${total} of ${total}`);
        assert.equal(await button('Pause').isDisabled(), true);
        await page.getByLabel('Speed').fill('1');
        await button('Step back').click();
        await button('Step back').click();
        await button('Play').click();
        await button('Pause').click();
        const paused = (await shown()).place;
        await page.waitForTimeout(1200);
        assert.equal((await shown()).place, paused);
        await button('Step back').focus();
        await page.keyboard.press('ArrowRight');
        assert.notEqual((await shown()).place, paused);
        await page.keyboard.press('End');
        assert.equal((await shown()).place, `step ${total} of ${total}`);
        await page.keyboard.press('Escape');
        assert.equal(await page.locator('#stepper').isHidden(), true);
    });

    test('a new node appears marked made, and the list\'s ends are marked where they are written', async () => {
        await call('clear()');
        await call('insert(value)', { Value: 3 });
        await button('Step through').click();
        const seen = [];
        for (let n = 0; await button('Step forward').isEnabled(); ++n) {
            assert.ok(n < 50, 'still stepping after 50 steps');
            const was = await page.locator('#step-place').textContent();
            await button('Step forward').click();
            await page.waitForFunction((before) => document.getElementById('step-place').textContent !== before, was, { timeout: 5000 });
            const list = await drawn('A');
            seen.push([list.written || null, list.nodes.filter((node) => node.made).map((node) => node.value)]);
        }
        assert.deepEqual(seen[0], [null, [3]]);
        for (const field of ['first', 'last', 'length'])
            assert.ok(seen.some(([written]) => written === field), `${field} is marked: ${JSON.stringify(seen)}`);
        await button('Close the step-through').click();
    });

    // Back, Forward, Play the demonstration and the operations' buttons, each off or not.
    const offs = () => page.locator('#back, #forward, #play, #step-open, [data-op]').evaluateAll((controls) =>
        Object.fromEntries(controls.map((control) => [control.id || control.dataset.op, control.disabled])));

    test('while stepping, nothing else runs: its controls are off, and Step through closes it', async () => {
        await call('Back'); // so that Back and Forward are both on before
        const before = await offs();
        assert.equal(before.back || before.forward || before.play || before.insert, false);
        await button('Step through').click();
        assert.equal(await page.locator('#operations').evaluate((form) => form.inert), true);
        const held = await offs();
        assert.deepEqual(Object.keys(held).filter((name) => !held[name]), ['step-open']);
        await button('Step through').click();
        assert.equal(await page.locator('.stepping').isHidden(), true);
        assert.equal(await page.locator('#operations').evaluate((form) => form.inert), false);
        assert.deepEqual(await offs(), before);
        await button('Step through').click();
        await button('Close the step-through').click();
        assert.deepEqual(await offs(), before);
        await call('Forward');
    });

    test('with reduced motion a step animates nothing', async () => {
        await open({ reducedMotion: 'reduce' });
        for (const value of [1, 2, 3]) await call('insert(value)', { Value: value });
        await call('reverse()');
        await button('Step through').click();
        for (let i = 0; i < 4; ++i) {
            await button('Step forward').click();
            assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
        }
    });
});

describe('in a window of 1366×768', () => {
    before(() => open({ viewport: { width: 1366, height: 768 } }));

    test('a step\'s line is in view with the node it is on, and axe-core finds nothing at AA', async () => {
        await toDeletePosition();
        await button('Step through').click();
        for (let i = 0; i < 6; ++i) await button('Step forward').click();
        const inView = (locator) => locator.evaluate((element) => {
            const box = element.getBoundingClientRect();
            return box.top >= 0 && box.bottom <= window.innerHeight;
        });
        assert.ok(await inView(page.locator('#source [aria-current="true"]')), 'the line');
        assert.ok(await inView(page.locator('#source [aria-current="true"] + li + li')), 'the second line after it');
        assert.ok(await inView(page.locator('.node[data-cursor]')), 'the cursor\'s node');
        assert.deepEqual(await axeViolations(page), []);
    });
});

describe('a member past the bound', () => {
    before(() => open({ reducedMotion: 'reduce' }));

    test('is drawn before and after, and the page says why it cannot be stepped through', async () => {
        await call('insert count random values', { Count: 3400 }); // six events a node
        const note = await page.locator('#step-note').textContent();
        assert.match(note, /made 20,400 steps, more than the 20,000 the page records: it is shown before and after only\./);
        assert.equal(await button('Step through').isDisabled(), true);
        assert.equal((await drawn('A')).length, 3400);
        await call('pop_back()');
        assert.match(await page.locator('#step-note').textContent(), /ran on a list drawn as a summary/);
        assert.equal(await button('Step through').isDisabled(), true);
    });
});

describe('the trace, made when asked for', () => {
    before(() => open({ reducedMotion: 'reduce' }));

    test('is the member the page ran, after a Back too; a replay that does not match is refused, and the page then records', async () => {
        await call('insert count random values', { Count: 12 });
        await call('deleteValue(value)', { Value: 5000 });
        await call('reverse()');
        // The steps the note counted, and those the step-through holds, which it shows to the end.
        const steps = async () => {
            const noted = Number(/: ([0-9]+) steps? recorded\.$/.exec(await page.locator('#step-note').textContent())?.[1]);
            await button('Step through').click();
            await button('Skip to the end').click();
            const view = await page.evaluate(() => window.listStepping.view());
            await button('Close the step-through').click();
            return { noted, count: view.count, at: view.at };
        };
        assert.deepEqual(await steps(), { noted: 3 * 12 + 2, count: 3 * 12 + 2, at: 3 * 12 + 2 });
        await button('Back').click();
        await idle();
        const { noted, count } = await steps(); // deleteValue, rebuilt: every node compared, a step to each
        assert.ok(noted > 24 && count === noted, `${noted} noted, ${count} stepped`);
        // A replay told the lists stood otherwise must not be shown.
        await page.evaluate(() => {
            const { Replayer } = window.listBindings;
            const real = Replayer.prototype.traceOf;
            Replayer.prototype.traceOf = function (calls, count, before) {
                return real.call(this, calls, count, { ...before, A: { ...before.A, first: before.A.last } });
            };
        });
        await call('pop_back()');
        await button('Step through').click();
        await page.waitForFunction(() => document.getElementById('step-open').disabled);
        assert.match(await page.locator('#step-note').textContent(),
            /^A\.pop_back\(\): the replay of the calls before it left the nodes elsewhere, so it cannot be stepped through; from the next call on the page records each member as it runs\.$/);
        assert.equal(await page.evaluate(() => window.listStepping.view()), null);
        await call('pop_front()'); // recorded as it ran
        const after = await steps();
        assert.ok(after.noted > 0 && after.count === after.noted && after.at === after.noted, JSON.stringify(after));
    });
});

describe('speed', () => {
    before(() => open({ reducedMotion: 'reduce' }));

    // Each member on a list of 1000, through the module as the page calls it (the call and both
    // snapshots), with recording on and off, in a session of its own in the page. A member is
    // timed over 100 calls that leave the list as it was, or as long, since one call is below
    // the page's timer's resolution; the median of 15 such rounds, on and off in turn.
    // What a learner meets at each click: the view of the place, its drawing, marks, tags (each
    // placed over its box), calls and source lines, with the layout, forward and back. The walk
    // of deletePosition near the end holds node and i at every step; its unlink, four tags.
    test('benchmark: a step\'s paint with its tags at 50 and 300 nodes, forward and back', async (t) => {
        for (const nodes of [50, 300]) {
            await call('clear()');
            await call('insert count random values', { Count: nodes });
            await call('deletePosition(index)', { Index: nodes - 2 });
            await button('Step through').click();
            const times = await page.evaluate(() => {
                const result = { forward: [], back: [] };
                const click = (id, into) => {
                    const start = performance.now();
                    document.getElementById(id).click();
                    void document.body.offsetHeight; // the layout is part of the paint
                    into.push(performance.now() - start);
                };
                for (let i = 0; i < 60; ++i) click('step-forward', result.forward);
                for (let i = 0; i < 60; ++i) click('step-back', result.back);
                document.getElementById('step-end').click();
                for (let i = 0; i < 20; ++i) click('step-back', result.back);
                for (let i = 0; i < 20; ++i) click('step-forward', result.forward);
                const tags = document.querySelectorAll('#step-tags [data-local]').length;
                const sorted = (list) => [...list].sort((a, b) => a - b);
                return { tags, ...Object.fromEntries(Object.entries(result).map(([name, list]) =>
                    [name, { count: list.length, median: sorted(list)[list.length >> 1], worst: sorted(list).at(-1) }])) };
            });
            await button('Close the step-through').click();
            t.diagnostic(`a step of deletePosition(${nodes - 2}) at ${nodes} nodes, painted with its layout and ${times.tags} tags at the end (headless Chromium)`);
            for (const name of ['forward', 'back']) {
                const { count, median, worst } = times[name];
                t.diagnostic(`  ${name.padEnd(8)} ${count} steps, median ${median.toFixed(2)} ms, worst ${worst.toFixed(2)} ms`);
            }
        }
    });

    // What a learner meets at each call now, the member counted with both snapshots, beside it
    // recorded as before and beside 1.6.0's recording (DLL_WEB_BUILD_BEFORE names a build of it,
    // opened in a page of its own): each page timed in turn, round by round, median of 21 rounds of
    // 100 calls. And what opening the step-through now costs at the last call: the replay of the
    // calls before it in an instance started ahead, then the call recorded and its trace handed
    // over, median of 15.
    test('benchmark: a member at 1000 nodes counted, against 1.6.0 recorded, and the step-through\'s opening', async (t) => {
        const members = {
            'insert, pop_back': [['insert', 'A', 5], ['pop_back', 'A']],
            'push_front, pop_front': [['push_front', 'A', 5], ['pop_front', 'A']],
            'deletePosition(500), insert at 500': [['deletePosition', 'A', 500], ['insertAt', 'A', 500, 7]],
            'deleteValue (absent)': [['deleteValue', 'A', 5000]],
            'remove (absent)': [['remove', 'A', 5000]],
            'reverse': [['reverse', 'A']],
            'sort, then with std::greater': [['sort', 'A', false], ['sort', 'A', true]],
            'display': [['display', 'A']],
            'unique (B)': [['unique', 'B']],
        };
        const filled = [['insertRandom', 'A', 1000, 1], ['insertRandom', 'B', 1000, 2]];
        const pages = { now: page };
        const olderBuild = process.env.DLL_WEB_BUILD_BEFORE;
        if (olderBuild !== undefined) {
            pages.before = await browser.newPage();
            await pages.before.goto(pathToFileURL(path.join(olderBuild, 'index.html')).href);
            await pages.before.locator('body[data-ready]').waitFor();
        }
        // A session of its own in each page, counting where it can.
        for (const into of Object.values(pages)) {
            await into.evaluate(async ({ filled }) => {
                const session = await window.listBindings.ListSession.open(window.createListModule);
                for (const made of filled) session.run(...made);
                window.benchmarked = session;
            }, { filled });
        }
        const round = (into, calls, counting) => into.evaluate(({ calls, counting }) => {
            const session = window.benchmarked;
            if (session.setCounting !== undefined) session.setCounting(counting);
            const start = performance.now();
            for (let i = 0; i < 100; ++i) {
                for (const made of calls) session.run(...made);
                session.snapshot('A');
                session.snapshot('B');
            }
            return (performance.now() - start) / 100;
        }, { calls, counting });
        const opening = (calls) => page.evaluate(async ({ filled, calls }) => {
            const { ListSession, Replayer } = window.listBindings;
            const session = await ListSession.open(window.createListModule);
            session.setCounting(true);
            const replayer = new Replayer(window.createListModule);
            for (const made of filled) session.run(...made);
            const times = [];
            let steps = 0;
            for (let round = 0; round < 15; ++round) {
                await replayer.restart(); // as the page does beside its own
                let before = null;
                for (const made of calls) {
                    before = { A: session.snapshot('A'), B: session.snapshot('B') };
                    session.run(...made);
                }
                const start = performance.now();
                const trace = replayer.traceOf(session.calls, session.calls.length, before);
                times.push(performance.now() - start);
                if (trace.refused !== undefined || trace.count !== session.eventCount().count) throw new Error(`a wrong trace: ${JSON.stringify(trace).slice(0, 200)}`);
                steps = trace.count;
            }
            return { open: times.sort((a, b) => a - b)[times.length >> 1], steps, replayed: session.calls.length - 1 };
        }, { filled, calls });
        const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];
        t.diagnostic('a member at 1000 nodes with both snapshots, median of 21 rounds of 100 calls, the pages in turn; ' +
            'open: the step-through\'s trace of its last call, replayed and recorded, median of 15 (headless Chromium)');
        t.diagnostic(`${'member'.padEnd(36)} ${'1.6.0 recorded'.padStart(14)} ${'now counted'.padStart(12)} ${'/ 1.6.0'.padStart(8)} ` +
            `${'now recorded'.padStart(13)} ${'open'.padStart(9)}`);
        for (const [name, calls] of Object.entries(members)) {
            const times = { before: [], counted: [], recorded: [] };
            for (let r = 0; r < 21; ++r) {
                if (pages.before !== undefined) times.before.push(await round(pages.before, calls, false));
                times.counted.push(await round(page, calls, true));
                times.recorded.push(await round(page, calls, false));
            }
            const { open: opened, steps, replayed } = await opening(calls);
            const before = pages.before === undefined ? null : median(times.before);
            const counted = median(times.counted);
            const us = (ms) => (ms === null ? '—' : `${(1000 * ms).toFixed(1)} µs`);
            t.diagnostic(`${name.padEnd(36)} ${us(before).padStart(14)} ${us(counted).padStart(12)} ` +
                `${(before === null ? '—' : (counted / before).toFixed(2)).padStart(8)} ${us(median(times.recorded)).padStart(13)} ` +
                `${`${opened.toFixed(2)} ms`.padStart(9)}  (${steps} steps, ${replayed} calls replayed)`);
        }
        await pages.before?.close();
    });

    test('benchmark: recording\'s cost to a member at 1000 nodes, and a step\'s redraw', async (t) => {
        const rows = await page.evaluate(async () => {
            const session = await window.listBindings.ListSession.open(window.createListModule);
            session.run('insertRandom', 'A', 1000, 1);
            session.run('insertRandom', 'B', 1000, 2);
            const members = {
                'insert, pop_back': () => { session.run('insert', 'A', 5); session.run('pop_back', 'A'); },
                'push_front, pop_front': () => { session.run('push_front', 'A', 5); session.run('pop_front', 'A'); },
                'deletePosition(500), insert at 500': () => { session.run('deletePosition', 'A', 500); session.run('insertAt', 'A', 500, 7); },
                'deleteValue (absent)': () => session.run('deleteValue', 'A', 5000),
                'remove (absent)': () => session.run('remove', 'A', 5000),
                'reverse': () => session.run('reverse', 'A'),
                'sort, then with std::greater': () => { session.run('sort', 'A', false); session.run('sort', 'A', true); },
                'display': () => session.run('display', 'A'),
                'unique (B)': () => session.run('unique', 'B'),
            };
            const time = (member, handed = false) => {
                const start = performance.now();
                for (let i = 0; i < 100; ++i) {
                    member();
                    session.snapshot('A');
                    session.snapshot('B');
                    if (handed) session.trace();
                }
                return (performance.now() - start) / 100;
            };
            // The last call's steps, and the variables their frames hold, all steps together.
            const told = (member) => {
                member();
                const { count, steps } = session.trace();
                return { steps: count, context: steps.reduce((n, step) => n + step.frames.reduce((m, frame) => m + frame.variables.length, 0), 0) };
            };
            const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];
            const result = [];
            for (const [name, member] of Object.entries(members)) {
                const on = [];
                const off = [];
                const handed = [];
                for (let round = 0; round < 15; ++round) {
                    session.setRecording(true);
                    on.push(time(member));
                    session.setRecording(false);
                    off.push(time(member));
                }
                session.setRecording(true);
                for (let round = 0; round < 15; ++round) handed.push(time(member, true)); // apart: its garbage
                result.push({ name, on: median(on), off: median(off), handed: median(handed), ...told(member) });
            }
            return result;
        });
        t.diagnostic('recording at 1000 nodes: a call and both snapshots, median of 15 rounds of 100; handed: and ' +
            'its trace handed over as for a step-through; the last call\'s steps and the variables its steps\' frames hold');
        for (const { name, on, off, handed, steps, context } of rows) {
            t.diagnostic(`${name.padEnd(36)} off ${(1000 * off).toFixed(1).padStart(7)} µs, ` +
                `on ${(1000 * on).toFixed(1).padStart(7)} µs, ${(100 * (on / off - 1)).toFixed(1).padStart(5)} %, ` +
                `handed ${(1000 * handed).toFixed(1).padStart(7)} µs; ${steps} steps, ${context} variables`);
        }

        // What the learner meets: the whole click, the call, both snapshots and the redraw with
        // its layout, recording on as the page has it; the recording's share is the difference
        // above, over this.
        await call('insert count random values', { Count: 1000 });
        const clicks = await page.evaluate(async () => {
            const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];
            const settled = async () => {
                while (document.body.dataset.busy !== undefined) await new Promise((resolve) => setTimeout(resolve));
            };
            const result = {};
            for (const op of ['insert', 'deleteValue', 'remove', 'reverse', 'sort']) {
                const button = document.querySelector(`[data-op="${op}"]`);
                const times = [];
                for (let i = 0; i < 15; ++i) {
                    await settled();
                    const start = performance.now();
                    button.click();
                    void document.body.offsetHeight;
                    times.push(performance.now() - start);
                }
                result[op] = median(times);
            }
            return result;
        });
        t.diagnostic('the click at about 1000 nodes (call, snapshots, redraw and layout), median of 15');
        for (const [op, median] of Object.entries(clicks)) t.diagnostic(`${op.padEnd(12)} ${median.toFixed(2)} ms`);

        // A step's redraw with its arrows (up to 300 nodes a list; past that, glyphs), in reverse().
        for (const nodes of [50, 300, 1000]) {
            await call('clear()');
            await call('insert count random values', { Count: nodes });
            await call('reverse()');
            await button('Step through').click();
            const steps = await page.evaluate(() => {
                const times = { forward: [], back: [] };
                for (const [name, id] of [['forward', 'step-forward'], ['back', 'step-back'], ['forward', 'step-forward']]) {
                    for (let i = 0; i < 25; ++i) {
                        const start = performance.now();
                        document.getElementById(id).click();
                        void document.body.offsetHeight; // the layout is part of the redraw
                        times[name].push(performance.now() - start);
                    }
                }
                const sorted = (list) => list.sort((a, b) => a - b);
                return Object.fromEntries(Object.entries(times).map(([name, list]) =>
                    [name, { median: sorted(list)[list.length >> 1], worst: list[list.length - 1] }]));
            });
            await button('Close the step-through').click();
            t.diagnostic(`a step of reverse() at ${nodes} nodes, its replay and redraw with its layout and arrows (headless Chromium)`);
            for (const [name, { median, worst }] of Object.entries(steps))
                t.diagnostic(`step ${name.padEnd(8)} median ${median.toFixed(2)} ms, worst ${worst.toFixed(2)} ms`);
        }
    });
});
