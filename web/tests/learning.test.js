// What the step-through shows a learner, in headless Chromium, read back from the page: the
// variables' tags over the boxes they point at, the calls, the decisions and the closing
// sentence, Next write and Step out, the step in the address, and Predict each step answered by
// pointer and by keyboard. Needs the page (cmake --workflow --preset web) and a Chromium.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { describe, test, before, after } = require('node:test');
const { launchChromium, axeViolations, controlsOf } = require('./chromium');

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

async function open(fragment = '') {
    await page?.context().close();
    const context = await browser.newContext({ viewport: { width: 1400, height: 1000 }, reducedMotion: 'reduce' });
    page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error));
    await page.goto(pageUrl + fragment);
    await page.locator('body[data-ready]').waitFor();
}

const { button, idle, call } = controlsOf(() => page);
// List A holding these values, each by insert.
async function holding(numbers) {
    for (const value of numbers) await call('insert(value)', { Value: value });
}

// The demonstration run, moved along to its first deletePosition(4), and its step-through.
async function toDeletePosition() {
    await button('Play the demonstration').click();
    await idle();
    for (let i = 0; i < 9; ++i) {
        await button('Forward').click();
        await idle();
    }
    await button('Step through').click();
}

// The step as shown: its place, status and its data-decision, the highlighted line, the calls,
// every tag (with its box's value and whether it stands over that box), and the marks.
function step() {
    return page.evaluate(() => {
        const status = document.querySelector('#stepper [role="status"]');
        const line = document.querySelector('#source [aria-current="true"]');
        const calls = document.querySelector('[aria-label="Calls"]');
        // A freed box, left faded where it stood, names its node by data-freed-at.
        const boxOf = (address) => document.querySelector(`#list-A [data-address="${address}"], #list-B [data-address="${address}"]`) ??
            document.querySelector(`.lists .node.freed[data-freed-at="${address}"]`);
        const tags = [...document.querySelectorAll('[data-local]')].map((tag) => {
            const result = { name: tag.dataset.local, to: tag.dataset.to, value: tag.dataset.value, frame: tag.dataset.frame, outer: tag.hasAttribute('data-outer') };
            const address = tag.dataset.to ?? tag.parentElement.querySelector('[data-to]')?.dataset.to;
            const box = address && address !== 'null' ? boxOf(address) : null;
            if (box !== null && tag.closest('#step-tags') !== null) {
                const t = tag.parentElement.getBoundingClientRect();
                const b = box.getBoundingClientRect();
                result.on = Number(box.dataset.value);
                result.over = !tag.parentElement.hidden && t.left + t.width / 2 > b.left && t.left + t.width / 2 < b.right
                    && Math.abs(t.bottom - b.top) <= 4;
            }
            return result;
        });
        const cursor = document.querySelector('.lists [data-cursor]');
        return {
            place: document.getElementById('step-place').textContent,
            says: status.textContent,
            decision: status.dataset.decision,
            line: line && { file: line.dataset.file, line: Number(line.dataset.line), text: line.textContent },
            calls: [...calls.querySelectorAll('[data-function]')].map((frame) => ({ function: frame.dataset.function, line: Number(frame.dataset.line), file: frame.dataset.file })),
            tags,
            cursor: cursor && Number(cursor.dataset.value),
            write: document.getElementById('step-write').textContent,
        };
    });
}

const placeOf = (shown) => Number(/step (\d+)/.exec(shown.place)[1]);

// Step forward once, and wait for what it shows: the next place, or a question. A step that
// throws shows neither, and fails here instead of being clicked for ever.
async function forwardOnce() {
    const was = await page.locator('#step-place').textContent();
    await button('Step forward').click();
    await page.waitForFunction((before) => document.getElementById('step-place').textContent !== before ||
        !document.getElementById('question').hidden, was, { timeout: 5000 });
}

// Each step to the end, at most limit of them: each(shown) after each step, until it returns true.
async function stepToEnd(each, limit = 500) {
    for (let n = 0; n < limit; ++n) {
        if (!(await button('Step forward').isEnabled())) return;
        await forwardOnce();
        if (await each(await step())) return;
    }
    assert.fail(`still stepping after ${limit} steps`);
}
const tag = (shown, name) => shown.tags.find((t) => t.name === name);

describe('the variables and the calls of deletePosition(4)', () => {
    before(() => open());

    // i is shown as memory holds it at each step: not yet declared as node takes first, then 0 to 3.
    test('node stands on the cursor\'s box and i counts 0 to 3; in unlink, prev and next on 30 and 50, under deletePosition → destroy → unlink', async () => {
        await toDeletePosition();
        const walk = [];
        let unlinked = null;
        await stepToEnd((shown) => {
            const node = tag(shown, 'node');
            if (shown.cursor !== null && node !== undefined) {
                assert.equal(node.on, shown.cursor, `${shown.place}: node's tag on the cursor's box`);
                assert.ok(node.over, `${shown.place}: node's tag stands over its box`);
            }
            if (/walk steps onto/.test(shown.says)) {
                // i only once its declaration has run: not at the walk's first node.
                const i = tag(shown, 'i');
                if (i !== undefined) assert.ok(i.over, `${shown.place}: i beside node's tag`);
                walk.push([shown.cursor, i === undefined ? null : Number(i.value)]);
            }
            if (unlinked === null && shown.calls.at(-1)?.function === 'unlink') unlinked = shown;
            return false;
        });
        assert.deepEqual(walk, [[0, null], [10, 0], [20, 1], [30, 2], [40, 3]]); // i as memory holds it at each reach
        assert.ok(unlinked !== null, 'a step in unlink');
        assert.equal(tag(unlinked, 'prev').on, 30);
        assert.equal(tag(unlinked, 'next').on, 50);
        assert.ok(tag(unlinked, 'prev').over && tag(unlinked, 'next').over);
        assert.deepEqual(unlinked.calls.map((frame) => frame.function), ['deletePosition', 'destroy', 'unlink']);
        // True lines: each caller's is the line of its call, the innermost the step's own.
        const [member, destroy, unlink] = unlinked.calls;
        assert.match(header(member.file)[member.line - 1], /destroy\(/);
        assert.match(header(destroy.file)[destroy.line - 1], /unlink\(/);
        assert.deepEqual([unlink.file, unlink.line], [unlinked.line.file, unlinked.line.line]);
        assert.deepEqual(page.errors, []);
    });

    test('Step out inside unlink lands on the first step after it, and Next write on the next write', async () => {
        await button('Close the step-through').click();
        await button('Step through').click();
        await button('Next write').click();
        const first = await step();
        assert.equal(first.calls.at(-1).function, 'unlink');
        assert.notEqual(first.write, '');
        await button('Step back').click();
        assert.equal((await step()).write, '', 'the step before the first write writes nothing');
        await button('Next write').click();
        await button('Step out').click();
        const out = await step();
        assert.notEqual(out.calls.at(-1).function, 'unlink');
        await button('Step back').click();
        assert.equal((await step()).calls.at(-1).function, 'unlink', 'the step before it is unlink\'s last');
    });

    test('axe-core finds nothing at AA with the tags shown', async () => {
        assert.ok((await step()).tags.length > 0);
        assert.deepEqual(await axeViolations(page), []);
    });
});

describe('the variables of merge', () => {
    before(() => open());

    test('ours and tail are two tags on two boxes', async () => {
        await holding([1, 4, 6, 9]);
        await page.getByRole('radio', { name: 'List B' }).check();
        for (const value of [10, 7, 2, 0]) await call('push_front(value)', { Value: value });
        await call('A.merge(B)');
        await button('Step through').click();
        let both = null;
        await stepToEnd((shown) => {
            const [ours, tail] = [tag(shown, 'ours'), tag(shown, 'tail')];
            if (ours?.on !== undefined && tail?.on !== undefined) both = { ours, tail };
            return both !== null;
        });
        assert.ok(both !== null, 'a step with both');
        assert.notEqual(both.ours.to, both.tail.to);
        assert.ok(both.ours.over && both.tail.over);
        // The first run of B to go before ours = 1 is 0 alone.
        assert.deepEqual([both.ours.on, both.tail.on], [1, 0]);
        // In link, called by transfer, its own tail on 0, and merge's ours and tail a caller's.
        let inLink = null;
        await stepToEnd((shown) => {
            if (shown.calls.at(-1)?.function === 'link') inLink = shown;
            return inLink !== null;
        });
        assert.deepEqual(inLink.calls.map((frame) => frame.function), ['merge', 'transfer', 'link']);
        assert.deepEqual(inLink.tags.filter((t) => t.name === 'tail' && !t.outer).map((t) => [t.frame, t.on]), [['link', 0]]);
        assert.ok(inLink.tags.filter((t) => t.name === 'tail' && t.outer).every((t) => t.frame !== 'link'));
        assert.deepEqual([tag(inLink, 'ours').frame, tag(inLink, 'ours').outer], ['merge', true]);
    });
});

describe('the decisions', () => {
    before(() => open());

    // Every step to the end: each decision's status and line.
    async function decisions() {
        const seen = [];
        let last = null;
        await stepToEnd((shown) => {
            last = shown;
            if (shown.decision !== undefined) seen.push(shown);
            return false;
        });
        return { seen, last };
    }

    test('deleteValue(70) on 10->20->30->50 compares 70 with each value in turn, and ends "70 is not in the list"', async () => {
        await holding([10, 20, 30, 50]);
        await call('deleteValue(value)', { Value: 70 });
        await button('Step through').click();
        const { seen, last } = await decisions();
        const compared = seen.map((shown) => /, for (-?\d+) and (-?\d+)\./.exec(shown.says)).filter(Boolean)
            .map((match) => [Number(match[1]), Number(match[2])]);
        assert.deepEqual(compared, [[10, 70], [20, 70], [30, 70], [50, 70]]);
        // Each comparison at the walk's test, the line highlighted with it.
        for (const shown of seen.filter((s) => /, for /.test(s.says)))
            assert.match(header(shown.line.file)[shown.line.line - 1], /while .*node->data.*value/);
        assert.equal(seen.at(-1).decision, 'no', 'the walk ends at null');
        assert.match(last.says, /70 is not in the list: nothing changed\.$/);
    });

    test('deletePosition(9) on three nodes shows its bounds check with its line, and ends "Invalid Index"', async () => {
        await open();
        await holding([1, 2, 3]);
        await call('deletePosition(index)', { Index: 9 });
        await button('Step through').click();
        const { seen, last } = await decisions();
        assert.ok(seen.length >= 1);
        const check = seen.find((shown) => shown.decision === 'yes');
        assert.match(check.says, /^`index >= length` is true, for 9 and 3\./);
        assert.match(header(check.line.file)[check.line.line - 1], /if \(.*index.*length/);
        assert.match(last.says, /Invalid Index: 9 is not below the length 3\.$/);
        assert.equal(last.calls.length, 1);
    });
});

describe('coarser steps and the step in the address', () => {
    before(() => open());

    test('Next write from step 0 of deletePosition(500) lands on its first write', async () => {
        await call('insert count random values', { Count: 1000 });
        await call('deletePosition(index)', { Index: 500 });
        await button('Step through').click();
        await button('Next write').click();
        const shown = await step();
        assert.notEqual(shown.write, '');
        assert.ok(placeOf(shown) > 500, shown.place);
        await button('Step back').click();
        const before0 = await step();
        assert.equal(before0.write, '');
        assert.match(before0.says, /walk steps onto/);
    });

    test('the speed shows its number', async () => {
        await page.getByLabel('Speed').fill('17');
        assert.equal(await page.locator('#step-speed-value').textContent(), '17');
    });

    test('a link with a step opens the step-through there after a reload', async () => {
        await page.goto(pageUrl);
        await page.locator('body[data-ready]').waitFor();
        await toDeletePosition();
        for (let i = 0; i < 6; ++i) await button('Step forward').click();
        const at6 = await step();
        await idle();
        const url = page.url();
        assert.match(url, /&step=6$/);
        await page.reload();
        await page.locator('body[data-ready]').waitFor();
        await idle();
        const reloaded = await step();
        assert.equal(reloaded.place, at6.place);
        assert.equal(reloaded.says, at6.says);
        const placed = reloaded.tags.filter((t) => t.over !== undefined);
        assert.ok(placed.length > 0 && placed.every((t) => t.over), `the tags stand over their boxes: ${JSON.stringify(placed)}`);
        await button('Close the step-through').click();
        await idle();
        assert.doesNotMatch(page.url(), /step=/);
        assert.deepEqual(page.errors, []);
    });

    test('a link\'s step at the last call\'s end opens there, and one past it opens nothing and says so', async () => {
        const ops = '#at=2&ops=A.insert(10);A.deletePosition(0)';
        await page.goto(pageUrl + ops);
        await page.locator('body[data-ready]').waitFor();
        await idle();
        const count = Number(/: ([0-9]+) steps recorded\.$/.exec(await page.locator('#step-note').textContent())?.[1]);
        assert.ok(count > 2, `${count} steps`);
        for (const [at, opened] of [[count, true], [count + 1, false]]) {
            await page.goto(pageUrl + ops + `&step=${at}`);
            await page.reload();
            await page.locator('body[data-ready]').waitFor();
            await idle();
            const view = await page.evaluate(() => window.listStepping.view());
            assert.deepEqual(view === null ? null : [view.at, view.count], opened ? [count, count] : null, `step=${at}`);
            if (!opened) {
                assert.equal(await page.locator('#alert').textContent(),
                    `The step in the address, ${at}, is past the last call's ${count} steps: the step-through is not opened.`);
            }
        }
        assert.deepEqual(page.errors, []);
    });
});

// The question as shown, and what the drawing shows once it is answered.
const question = () => page.evaluate(() => {
    const element = document.getElementById('question');
    return element.hidden ? null : { kind: element.dataset.question, from: element.dataset.from, field: element.dataset.field };
});

// What the shown step did: the link's new value, the node reached, or the way a test went.
const outcome = (kind) => page.evaluate((asked) => {
    if (asked === 'decision') return document.querySelector('#stepper [role="status"]').dataset.decision;
    if (asked === 'walk') return document.querySelector('.lists [data-cursor]').dataset.address;
    const list = document.querySelector('.list[data-written]');
    if (list !== null) return list.dataset.new;
    return document.querySelector('.lists [data-written] [data-new]').dataset.new;
}, kind);

describe('Predict each step', () => {
    before(() => open());

    const score = (says) => /Score: (\d+) of (\d+)\./.exec(says)?.slice(1).map(Number);

    test('deletePosition(4): right answers by pointer and by keyboard count right, a wrong box wrong and then the real target', async () => {
        await toDeletePosition();
        await page.getByLabel('Predict each step').check();
        const at = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#list-A [data-address]')]
            .map((box) => [box.dataset.value, box.dataset.address])));
        const box = (value) => page.locator(`#list-A [data-address="${at[value]}"]`);
        // Decisions by keyboard, the walk by the boxes, the links by box, null and the node list.
        const answers = [];
        let right = 0;
        let asked = 0;
        for (let n = 0; ; ++n) {
            assert.ok(n < 200, 'still stepping after 200 steps');
            await forwardOnce();
            const asking = await question();
            if (asking === null) {
                if (await button('Step forward').isDisabled()) break;
                continue;
            }
            asked += 1;
            let chosen;
            if (asking.kind === 'decision') {
                // The bounds check fails twice, then the shortcut to the last node is not taken.
                chosen = answers.filter((a) => a.kind === 'decision').length < 2 ? 'no' : 'yes';
                await page.keyboard.press('Tab'); // from yes to no, or stay on yes with Shift
                if (chosen === 'yes') await page.keyboard.press('Shift+Tab');
                await page.keyboard.press('Enter');
            } else if (asking.kind === 'walk') {
                const walked = answers.filter((a) => a.kind === 'walk').length * 10;
                chosen = at[walked];
                await box(walked).click();
            } else if (asking.from === at[30] && asking.field === 'next') {
                chosen = at[40]; // wrong: it bypasses 40
                await box(40).click();
            } else if (asking.from === at[50] && asking.field === 'prev') {
                chosen = at[30]; // right, by keyboard: the node list, then its button
                await page.getByLabel('A node').selectOption(at[30]);
                await page.keyboard.press('Tab');
                await page.keyboard.press('Enter');
            } else {
                chosen = 'null';
                await button('null').click();
            }
            const says = await page.locator('#stepper [role="status"]').textContent();
            const real = await outcome(asking.kind);
            const isRight = real === chosen;
            right += isRight ? 1 : 0;
            answers.push({ ...asking, chosen, real, isRight });
            assert.match(says, isRight ? /^Right/ : /^Not quite/, `${JSON.stringify(asking)}: ${says}`);
            assert.deepEqual(score(says), [right, asked]);
            if (asking.kind === 'link' && !isRight) {
                assert.equal(await box(40).getAttribute('data-guess'), 'wrong');
                assert.equal(real, at[50], 'the real target is shown');
            }
            assert.equal(await page.evaluate(() => document.activeElement.id), 'step-forward');
        }
        assert.deepEqual(answers.map((a) => a.kind), ['decision', 'decision', 'decision', 'walk', 'walk', 'walk', 'walk', 'walk',
            'link', 'link', 'link', 'link', 'link']);
        assert.deepEqual(answers.filter((a) => !a.isRight).map((a) => [a.from, a.field]), [[at[30], 'next']]);
        // A step answered is not asked again.
        await button('Step back').click();
        await button('Step back').click();
        await button('Step forward').click();
        assert.equal(await question(), null);
        assert.deepEqual(score(await page.locator('#stepper [role="status"]').textContent()), [right, asked]);
        assert.deepEqual(page.errors, []);
    });

    test('Play stops at a question, and axe-core finds nothing at AA with one shown', async () => {
        await button('Close the step-through').click();
        await button('Step through').click();
        await button('Next write').click();
        await page.getByLabel('Speed').fill('30');
        await button('Play').click();
        await page.locator('#question:not([hidden])').waitFor();
        assert.equal(await button('Pause').isDisabled(), true);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'answer-node');
        assert.notEqual(await question(), null);
        assert.deepEqual(await axeViolations(page), []);
    });

    // Any answer, checked against what the step then shows: the verdict is right exactly when
    // the drawing agrees with the answer, and the score counts every question.
    for (const [name, setUp] of [
        ['A.merge(B)', async () => {
            await holding([1, 4, 6, 9]);
            await page.getByRole('radio', { name: 'List B' }).check();
            for (const value of [0, 2, 4, 7, 10]) await call('push_front(value)', { Value: value });
            await call('sort()');
            await call('A.merge(B)');
        }],
        ['sort()', async () => {
            await holding([5, 3, 9, 1, 7, 3]);
            await call('sort()');
        }],
    ]) {
        test(`${name}: each verdict agrees with the step it shows`, async () => {
            await open();
            await setUp();
            await button('Step through').click();
            await page.getByLabel('Predict each step').check();
            let asked = 0;
            let right = 0;
            for (let n = 0; await button('Step forward').isEnabled(); ++n) {
                assert.ok(n < 600, 'still stepping after 600 steps');
                await forwardOnce();
                const asking = await question();
                if (asking === null) continue;
                let chosen;
                if (asking.kind === 'decision') {
                    chosen = n % 2 === 0 ? 'yes' : 'no';
                    await button(chosen).click();
                } else {
                    const options = await page.getByLabel('A node').locator('option').evaluateAll((list) => list.map((o) => o.value));
                    chosen = asking.kind === 'link' && n % 3 === 0 ? 'null' : options[n % options.length];
                    if (chosen === 'null') await button('null').click();
                    else await page.locator(`.lists [data-address="${chosen}"]`).first().click();
                }
                asked += 1;
                const real = await outcome(asking.kind);
                right += real === chosen ? 1 : 0;
                const says = await page.locator('#stepper [role="status"]').textContent();
                assert.match(says, real === chosen ? /^Right/ : /^Not quite/, says);
                assert.deepEqual(score(says), [right, asked]);
            }
            assert.ok(asked > 5, `${asked} questions`);
            assert.deepEqual(page.errors, []);
        });
    }
});

describe('speed', () => {
    before(() => open());

    // A step with its tags and a question at 50 nodes: the click that asks (the question and its
    // list of nodes) and the answer that shows the step (the redraw, its tags and calls), each
    // with its layout.
    test('benchmark: a step with tags and a question at 50 nodes', async (t) => {
        await call('insert count random values', { Count: 50 });
        await call('deletePosition(index)', { Index: 45 });
        await button('Step through').click();
        await page.getByLabel('Predict each step').check();
        const times = await page.evaluate(() => {
            const asks = [];
            const answers = [];
            const forward = document.getElementById('step-forward');
            for (let i = 0; i < 45 && !forward.disabled; ++i) {
                let start = performance.now();
                forward.click();
                void document.body.offsetHeight;
                const asked = performance.now() - start;
                const question = document.getElementById('question');
                if (question.hidden) continue;
                asks.push(asked);
                const choice = question.dataset.question === 'decision'
                    ? [...question.querySelectorAll('button')].find((b) => b.textContent === 'yes')
                    : [...question.querySelectorAll('button')].find((b) => b.textContent === 'Choose this node');
                start = performance.now();
                choice.click();
                void document.body.offsetHeight;
                answers.push(performance.now() - start);
            }
            const sorted = (list) => [...list].sort((a, b) => a - b);
            const figures = (list) => ({ count: list.length, median: sorted(list)[list.length >> 1], worst: sorted(list).at(-1) });
            return { asks: figures(asks), answers: figures(answers) };
        });
        t.diagnostic('a step of deletePosition(45) at 50 nodes, predicting, with its layout (headless Chromium)');
        for (const [name, { count, median, worst }] of Object.entries(times))
            t.diagnostic(`${name.padEnd(8)} ${count} steps, median ${median.toFixed(2)} ms, worst ${worst.toFixed(2)} ms`);
        assert.ok(times.answers.count > 40);
    });
});
