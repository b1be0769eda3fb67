// Five members stepped through as a learner would, with motion on, at 1366×768 and 390×844, to
// the end and back: at every place, once the boxes stand still, the tags are the step's record,
// each caller's line holds its call, the current call is marked, the two source lines are the
// step's, the written field is in view, the drawing is the state, and at 1366×768 the page does
// not scroll. Then Predict each step, a link to a member's last step, Tidy after a last link
// write, and Step out after a helper has returned.
// Needs the page (cmake --workflow --preset web) and a Chromium.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { describe, test, before, after } = require('node:test');
const { launchChromium, controlsOf } = require('./chromium');
const { readDrawing, assertDrawn, assertLegible } = require('./drawn');

const root = path.join(__dirname, '..', '..');
const build = process.env.DLL_WEB_BUILD || path.join(root, 'build', 'web');
const pageUrl = pathToFileURL(path.join(build, 'index.html')).href;
const headers = new Map();
const header = (file) => {
    if (!headers.has(file)) headers.set(file, fs.readFileSync(path.join(root, file), 'utf8').split('\n'));
    return headers.get(file);
};

let browser;
let page;
before(async () => {
    browser = await launchChromium();
});
after(() => browser?.close());

async function open(viewport, fragment = '') {
    await page?.context().close();
    // Motion on, as a person has it: each place is read once the boxes stand still.
    const context = await browser.newContext({ viewport, reducedMotion: 'no-preference' });
    page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error));
    await page.goto(pageUrl + fragment);
    await page.locator('body[data-ready]').waitFor();
}

const { button, idle, call } = controlsOf(() => page);
async function holding(which, values, how = 'insert(value)') {
    await page.getByRole('radio', { name: `List ${which}` }).check();
    for (const value of values) await call(how, { Value: value });
    await page.getByRole('radio', { name: 'List A' }).check();
}

// The members, each set up on a fresh page.
const members = [
    ['deletePosition(4) on 0..60', async () => {
        await holding('A', [0, 10, 20, 30, 40, 50, 60]);
        await call('deletePosition(index)', { Index: 4 });
    }],
    ['deleteValue(70) on 10->20->30->50', async () => {
        await holding('A', [10, 20, 30, 50]);
        await call('deleteValue(value)', { Value: 70 });
    }],
    ['reverse() of 0..60', async () => {
        await holding('A', [0, 10, 20, 30, 40, 50, 60]);
        await call('reverse()');
    }],
    ['A.merge(B) of [1,4,6,9] and [0,2,4,7,10]', async () => {
        await holding('A', [1, 4, 6, 9]);
        await holding('B', [0, 2, 4, 7, 10]);
        await call('A.merge(B)');
    }],
    ['sort() of 12 values with repeats', async () => {
        await holding('A', [5, 3, 9, 1, 7, 3, 8, 1, 4, 9, 2, 5]);
        await call('sort()');
    }],
];

// What the page shows at the place, read in one go, beside the step-through's own view.
const shown = () => page.evaluate(() => {
    const view = window.listStepping.view();
    const scroller = document.querySelector('.lists');
    const frame = scroller.getBoundingClientRect();
    const inside = (rect) => rect.width > 0 && rect.left >= frame.left - 1 && rect.right <= frame.right + 1 &&
        rect.top >= frame.top - 1 && rect.bottom <= frame.bottom + 1;
    const tags = [...document.querySelectorAll('[data-local]')].map((tag) => {
        const stack = tag.closest('.locals-stack');
        const to = tag.dataset.to ?? stack?.querySelector('[data-to]')?.dataset.to;
        const box = stack === null || to === undefined ? null : window.listDrawing.boxOf(Number(to));
        let over = null;
        if (box !== null && !stack.hidden) {
            const t = stack.getBoundingClientRect();
            const b = box.getBoundingClientRect();
            over = t.left + t.width / 2 > b.left && t.left + t.width / 2 < b.right && Math.abs(t.bottom - b.top) <= 4;
        }
        return { name: tag.dataset.local, frame: tag.dataset.frame, to: tag.dataset.to ?? null,
            value: tag.dataset.value === undefined ? null : Number(tag.dataset.value), onBox: stack !== null, over };
    });
    const calls = [...document.querySelectorAll('#step-calls li')].map((item) => ({
        function: item.dataset.function, file: item.dataset.file, line: Number(item.dataset.line), current: item.getAttribute('aria-current') === 'step',
    }));
    const lineOf = (selector) => {
        const item = document.querySelector(`#source ${selector}`);
        return item === null ? null : { file: item.dataset.file, line: Number(item.dataset.line) };
    };
    const { follow } = view;
    let followed = null;
    if (follow !== null) {
        const element = follow.list !== undefined ? window.listDrawing.labelOf(follow.list, follow.field)
            : follow.array !== undefined ? window.listDrawing.arrayCellOf(follow.array, follow.index ?? 0) : window.listDrawing.boxOf(follow.node);
        followed = element === null ? 'not drawn' : inside(element.getBoundingClientRect());
    }
    return {
        cells: [...document.querySelectorAll('[data-array="entries"] [data-to]')].map((cell) => cell.dataset.to),
        view, tags, calls, ran: lineOf('[aria-current="true"]'), next: lineOf('[data-next-line]'), followed,
        place: document.getElementById('step-place').textContent,
        question: document.getElementById('question').hidden ? null : document.getElementById('question').dataset.question,
    };
});

const hex = (address) => (address === null ? 'null' : `0x${address.toString(16)}`);

// The checks every place must pass.
// The boxes stand still: no slide runs, and no animation of the page's.
const still = () => page.waitForFunction(() => document.querySelector('.lists .sliding') === null &&
    document.getAnimations().every((animation) => animation.playState !== 'running'), null, { timeout: 5000 });

async function checkPlace(label, wide) {
    await still();
    const at = await shown();
    const { view } = at;
    const where = `${label}, ${at.place}`;
    const step = view.step;
    // The tags: one per variable of each of the step's frames, each naming its function.
    const expected = (step === null ? [] : step.frames).flatMap((frame) => frame.variables.map((v) =>
        `${frame.function}.${v.name}=${v.pointer ? hex(v.value) : v.value}`)).sort();
    assert.deepEqual(at.tags.map((t) => `${t.frame}.${t.name}=${t.to ?? t.value}`).sort(), expected, `${where}: the tags`);
    for (const t of at.tags) if (t.over !== null) assert.ok(t.over, `${where}: ${t.frame}.${t.name} stands over its box`);
    // The calls: the step's frames, the innermost current, each caller on the line of its call.
    const frames = step === null ? [] : step.frames;
    assert.deepEqual(at.calls.map((c) => [c.function, c.line, c.current]),
        frames.map((f, i) => [f.function, f.line, i === frames.length - 1]), `${where}: the calls`);
    for (let i = 0; i + 1 < at.calls.length; ++i) {
        const { file, line } = at.calls[i];
        assert.match(header(file)[line - 1], new RegExp(`\\b${at.calls[i + 1].function}\\s*\\(`), `${where}: ${at.calls[i].function}'s line ${line} calls ${at.calls[i + 1].function}`);
    }
    // The two lines: the one that ran, the one that runs next.
    if (step !== null) assert.deepEqual(at.ran, { file: step.file, line: step.line }, `${where}: the line that ran`);
    const next = step === null ? (view.count > 0 ? { file: view.source.next.file, line: view.source.next.line } : null) : step.next;
    if (next !== null && (step === null || (next.file === step.file && Math.abs(next.line - step.line) <= 6)))
        assert.deepEqual(at.next, next, `${where}: the line that runs next`);
    if (at.followed !== null) assert.equal(at.followed, true, `${where}: the written field ${JSON.stringify(view.follow)} in view`);
    // sort's entries, each cell the address it holds.
    const { entries } = view;
    assert.deepEqual(at.cells, entries === null ? [] : entries.cells.map(hex), `${where}: the entries drawn`);
    assertDrawn(await readDrawing(page), where);
    // As a reader sees it: no tag over an arrowhead or a "freed", arrows apart, none through a
    // heading, and at 1366×768 no page scroll.
    await assertLegible(page, where, { noScroll: wide });
    return at;
}

// Step forward (or back) once and wait for the place to change.
async function move(name) {
    const was = await page.locator('#step-place').textContent();
    await button(name).click();
    await page.waitForFunction((before) => document.getElementById('step-place').textContent !== before ||
        !document.getElementById('question').hidden, was, { timeout: 5000 });
}

for (const [size, viewport] of [['1366×768', { width: 1366, height: 768 }], ['390×844', { width: 390, height: 844 }]]) {
    describe(`stepped as a learner at ${size}`, () => {
        for (const [name, setUp] of members) {
            test(`${name}: every place, to the end and back`, async () => {
                await open(viewport);
                await setUp();
                await button('Step through').click();
                const wide = viewport.width > 1000;
                const { view } = await checkPlace(name, wide);
                for (let n = 0; n < view.count; ++n) {
                    await move('Step forward');
                    await checkPlace(name, wide);
                }
                assert.equal(await button('Step forward').isDisabled(), true);
                for (let n = 0; n < view.count; ++n) {
                    await move('Step back');
                    await checkPlace(name, wide);
                }
                assert.equal(await button('Step back').isDisabled(), true);
                assert.deepEqual(page.errors, []);
            });
        }
    });
}

describe('Predict each step', () => {
    for (const [name, setUp] of members) {
        test(`${name}: at each question the line about to run is the line the answer shows ran`, async () => {
            await open({ width: 1366, height: 768 });
            await setUp();
            await button('Step through').click();
            await page.getByLabel('Predict each step').check();
            let asked = 0;
            for (let n = 0; await button('Step forward').isEnabled(); ++n) {
                assert.ok(n < 800, 'still stepping after 800 clicks');
                await move('Step forward');
                const at = await shown();
                if (at.question === null) continue;
                asked += 1;
                assert.doesNotMatch(await page.locator('#source .source-where').textContent(), /Step forward to see/);
                assert.equal(await page.locator('.lists [data-guess]').count(), 0, 'the last verdict\'s outline is cleared');
                const coming = at.next;
                assert.ok(coming !== null, `${at.place}: a line is marked as running next`);
                // The variables are as they stand before the step runs: the place's own step's.
                assert.equal(at.view.at, Number(/step (\d+)/.exec(at.place)[1]));
                const was = at.place;
                if (at.question === 'decision') await button('yes').click();
                else if (at.view.question.kind === 'link' && at.view.question.answer === null) await button('null').click();
                else await button('Choose this node').click();
                await page.waitForFunction((before) => document.getElementById('step-place').textContent !== before, was, { timeout: 5000 });
                const answered = await shown();
                assert.deepEqual(answered.ran, coming, `${answered.place}: the line that ran is the one marked before`);
            }
            assert.ok(asked > 0, 'some question was asked');
            assert.deepEqual(page.errors, []);
        });
    }
});

describe('what no other test checks', () => {
    test('a link to a member\'s last step, as the page writes it, opens there on reload', async () => {
        await open({ width: 1366, height: 768 });
        await members[0][1]();
        await button('Step through').click();
        await button('Skip to the end').click();
        await idle();
        const { view } = await shown();
        assert.match(page.url(), new RegExp(`&step=${view.count}$`));
        await page.reload();
        await page.locator('body[data-ready]').waitFor();
        // The rebuild runs the history again before the step-through opens: wait for either.
        await page.waitForFunction(() => window.listStepping.view() !== null || document.querySelector('[role="alert"]').textContent !== '',
            null, { timeout: 10000 });
        const reloaded = await shown();
        assert.equal(reloaded.view.at, view.count, await page.locator('[role="alert"]').textContent());
        assert.deepEqual(page.errors, []);
    });

    test('after Tidy, where sort()\'s last step writes a link, no arrow is marked written or old', async () => {
        await open({ width: 1366, height: 768 });
        await members[4][1]();
        await button('Step through').click();
        await button('Skip to the end').click();
        const last = (await shown()).view.step;
        assert.equal(last.kind, 'wrote');
        await button('Tidy').click();
        const marked = await page.locator('svg.arrows [data-written], svg.arrows [data-old], .lists [data-written], .lists [data-old]').count();
        assert.equal(marked, 0);
    });

    test('Step out of merge\'s own step after link has returned goes to the end, not into a helper', async () => {
        await open({ width: 1366, height: 768 });
        await members[3][1]();
        await button('Step through').click();
        let count = 0;
        let inLink = false;
        for (let n = 0; n < 400; ++n) {
            await move('Step forward');
            const { view } = await shown();
            count = view.count;
            const depth = view.step.frames.length;
            if (depth > 1) inLink = true;
            if (inLink && depth === 1) break;
        }
        assert.ok(inLink, 'a step in a helper');
        await button('Step out').click();
        assert.equal((await shown()).view.at, count);
    });
});
