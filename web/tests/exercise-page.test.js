// "Write your own" in headless Chromium, from disk: the panel and its editor load only as it
// opens; a right and faulty deletePositions typed into the editor are built by the page's own
// compiler, run and judged (web/exercise/check.js, the real pipeline), their verdict and findings
// read, a faulty one stepped through to the step where it goes wrong, its arrows checked as
// drawn.js checks them; the code in the address, the layout, axe-core. Needs the page (cmake
// --workflow --preset web) and a Chromium. Tests that build nothing put a judge that answers at
// once in the page's place of it (answerAt), so that they load no compiler.
'use strict';
const assert = require('node:assert/strict');
const { describe, test, before, after } = require('node:test');
const path = require('node:path');
const { launchChromium, openPage, axeViolations, build, root } = require('./chromium');
const { readDrawing, assertDrawn, hex } = require('./drawn');

const right = `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; ++i)
        node = node->nextNode;
    if (node->prevNode != nullptr) node->prevNode->nextNode = node->nextNode;
    else first = node->nextNode;
    if (node->nextNode != nullptr) node->nextNode->prevNode = node->prevNode;
    else last = node->prevNode;
    --length;
    delete node;
}
`;
// The back link forgotten: the node after the one removed still points back at it.
const faulty = right.replace('    if (node->nextNode != nullptr) node->nextNode->prevNode = node->prevNode;\n    else last = node->prevNode;',
    '    if (node->nextNode == nullptr) last = node->prevNode;');
// The leak: the node unlinked, never freed.
const leaking = right.replace('    delete node;\n', '');
// A field the Node has no such name for: an error on its own line.
const misnamed = right.replace('node = node->nextNode;', 'node = node->next;');
const lineOf = (text, pattern) => text.split('\n').findIndex((line) => pattern.test(line)) + 1;

// The cases the judge runs a deletePosition(1) of [10, 20, 30] on: the learner's own, then its.
const caseNames = ['on [10, 20, 30], deletePosition(1)', 'on [], deletePosition(0)', 'on [7], deletePosition(0)',
    'on [10, 20, 30], deletePosition(-1)', 'on [10, 20, 30], deletePosition(0)', 'on [10, 20, 30], deletePosition(2)',
    'on [10, 20, 30], deletePosition(3)'];

let browser;
before(async () => { browser = await launchChromium(); });
after(() => browser?.close());

// What the page's judge was asked is kept in window.judged. With answer, a judge that answers
// at once takes the page's place and no compiler loads; without, the page's own judge works.
async function watchJudge(page, answer) {
    await page.evaluate((given) => {
        // The editor's text as it shows it, a line an element (all of them drawn, at these lengths).
        window.editorText = () => [...document.querySelectorAll('#exercise-editor .cm-line')].map((line) => line.textContent).join('\n');
        window.judged = [];
        const own = window.exercise.check;
        if (given !== null) window.exercise.prepare = async () => {};
        window.exercise.check = (member, text, list, args, progress) => {
            window.judged.push({ member, text, list, args });
            return given === null ? own(member, text, list, args, progress) : Promise.resolve(given);
        };
    }, answer ?? null);
}

async function openAt(viewport, fragment = '', answer = null) {
    const opened = await openPage(browser, { viewport, reducedMotion: 'reduce' }, fragment);
    await watchJudge(opened.page, answer);
    return opened;
}
// A page whose judge answers at once, with what a right member gets.
const answerAt = (viewport, fragment = '') => openAt(viewport, fragment, { verdict: 'right', findings: [], cases: [], result: null });

const region = (page) => page.getByRole('region', { name: 'Write your own' });
const editorBox = (page) => page.getByRole('textbox', { name: 'Your code' });

async function insertValues(page, values) {
    for (const value of values) {
        await page.getByLabel('Value', { exact: true }).fill(String(value));
        await page.getByRole('button', { name: 'insert(value)', exact: true }).click();
    }
    await page.waitForFunction((n) => document.getElementById('list-A').dataset.length === String(n), values.length);
}

async function openPanel(page) {
    await page.getByRole('button', { name: 'Write your own' }).click();
    await editorBox(page).waitFor();
}

// The editor's text replaced by typing: everything selected, then the new text as one input.
async function typeCode(page, text) {
    await editorBox(page).click();
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.press('Delete');
    await page.keyboard.insertText(text);
    await page.waitForFunction((want) => window.editorText() === want, text, { timeout: 5000 });
}

// Build and check, and what the panel shows once the work is done (a first build, with the
// compiler still loading on a machine under load, may take a minute): the verdict, its findings,
// the cases, the editor's marks by line.
async function buildAndCheck(page) {
    await region(page).getByRole('button', { name: 'Build and check' }).click();
    await page.waitForFunction(() => document.getElementById('exercise-status').getAttribute('aria-busy') === 'false' &&
        document.getElementById('exercise-verdict').hasAttribute('data-verdict'), undefined, { timeout: 180000 });
    return page.evaluate(() => {
        const verdict = document.getElementById('exercise-verdict');
        const lineNumber = (element) => [...element.closest('.cm-content').children].indexOf(element.closest('.cm-line')) + 1;
        return {
            verdict: verdict.dataset.verdict,
            findings: [...verdict.querySelectorAll('[data-kind]')].map((f) => ({ kind: f.dataset.kind, line: f.dataset.line === undefined ? null : Number(f.dataset.line), text: f.textContent })),
            cases: [...document.querySelectorAll('#exercise-cases > li')].map((c) => ({ text: c.querySelector('span').textContent, right: c.dataset.right === 'true', stepThrough: c.querySelector('button') !== null })),
            // One mark a range: two findings on one line are one mark.
            marks: [...document.querySelectorAll('#exercise-editor .cm-lintRange, #exercise-editor .cm-lintPoint')]
                .map((mark) => ({ line: lineNumber(mark), error: /cm-lint(Range|Point)-error/.test(mark.className) })),
            status: document.getElementById('exercise-status').textContent,
        };
    });
}

describe('the panel loads its editor and the compiler only as it opens', () => {
    test('before: no editor, no compiler script; after: the editor with its label, the compiler asked for', async () => {
        const { page, errors } = await openPage(browser, { viewport: { width: 1366, height: 768 } });
        const loaded = () => page.evaluate(() => ({
            editor: typeof window.exerciseEditor,
            scripts: [...document.scripts].map((s) => s.getAttribute('src'))
                .filter((src) => /^(compiler|exercise)\/(?!(share|check|results|panel)\.js$)/.test(src ?? '')),
        }));
        assert.deepEqual(await loaded(), { editor: 'undefined', scripts: [] });
        assert.equal(await region(page).count(), 0, 'the region is hidden');
        const toggle = page.getByRole('button', { name: 'Write your own' });
        assert.equal(await toggle.getAttribute('aria-expanded'), 'false');
        await openPanel(page);
        assert.equal(await toggle.getAttribute('aria-expanded'), 'true');
        const now = await loaded();
        assert.equal(now.editor, 'object');
        assert.ok(now.scripts.includes('exercise/editor.js'));
        assert.ok(now.scripts.includes('compiler/workers.js'), `the compiler's way in is asked for too: ${now.scripts}`);
        // The starter: deletePosition's signature, as the library declares it; only opened, the
        // address does not name it.
        assert.match(await editorBox(page).textContent(), /void deletePosition\(int index\)/);
        await page.waitForFunction(() => !document.body.dataset.saving);
        assert.doesNotMatch(await page.evaluate(() => location.hash), /member=/);
        // The compiler made ready from disk, with the judge's scripts beside it.
        await page.waitForFunction(() => /^The compiler (is ready|is not in this page)/.test(document.getElementById('exercise-status').textContent),
            undefined, { timeout: 120000 });
        assert.equal(await page.locator('#exercise-status').textContent(), 'The compiler is ready.');
        const judge = (await loaded()).scripts;
        for (const script of ['exercise/starters.js', 'exercise/verdict.js', 'exercise/rewrite.js', 'exercise/pipeline.js'])
            assert.ok(judge.includes(script), `${script} in ${judge}`);
        assert.deepEqual(await page.evaluate(() => [typeof window.exerciseStarters?.starterOf, typeof window.verdict?.verdict,
            typeof window.exerciseRewrite?.rewrite, typeof window.pipeline?.judge]), ['function', 'function', 'function', 'function']);
        await toggle.click();
        assert.equal(await region(page).count(), 0);
        assert.deepEqual(errors, []);
        await page.context().close();
    });

    test('each member: its option, and its argument field where its call takes one', async () => {
        const { page } = await answerAt({ width: 1366, height: 768 });
        await openPanel(page);
        const member = region(page).getByLabel('Member');
        const table = [['insert', 'Value for the call'], ['deletePosition', 'Index for the call'], ['deleteValue', 'Value for the call'],
            ['reverse', null], ['push_front', 'Value for the call'], ['pop_back', null]];
        for (const [name, label] of table) {
            await member.selectOption(name);
            const field = region(page).getByRole('textbox', { name: /for the call$/ });
            if (label === null) assert.equal(await field.count(), 0, `${name} takes no argument`);
            else assert.equal(await region(page).getByRole('textbox', { name: label, exact: true }).count(), 1, `${name}: ${label}`);
            // Its own starter, with its name in it.
            await page.waitForFunction((n) => document.querySelector('#exercise-editor .cm-content').textContent.includes(`${n}(`), name, { timeout: 5000 });
        }
        await page.context().close();
    });

    test('by keyboard: Tab indents in the editor, Escape then Tab leaves it for Build and check', async () => {
        const { page } = await answerAt({ width: 1366, height: 768 });
        await openPanel(page);
        await typeCode(page, 'x');
        await page.keyboard.press('Home');
        await page.keyboard.press('Tab');
        await page.waitForFunction(() => window.editorText() === '    x', undefined, { timeout: 5000 });
        await page.keyboard.press('Escape');
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Build and check');
        assert.equal(await page.evaluate(() => window.editorText()), '    x');
        await page.context().close();
    });

    test('an argument that is not an int, or a list drawn as a summary, is said, and nothing is built', async () => {
        const { page } = await answerAt({ width: 1366, height: 768 });
        await openPanel(page);
        const argument = region(page).getByLabel('Index for the call');
        const build = region(page).getByRole('button', { name: 'Build and check' });
        for (const written of ['', 'two', '1.5', '2147483648', '-2147483649']) {
            await argument.fill(written);
            await build.click();
            assert.equal(await page.locator('#exercise-status').textContent(), 'The index must be an int.', `"${written}"`);
        }
        assert.equal(await page.evaluate(() => window.judged.length), 0);
        await argument.fill('-2147483648');
        await buildAndCheck(page);
        assert.deepEqual(await page.evaluate(() => window.judged.map((asked) => asked.args)), [[-2147483648]]);
        // Past the drawing's limit List A is a summary: too long to run on.
        await page.getByLabel('Count', { exact: true }).fill('2001');
        await page.getByRole('button', { name: 'insert count random values', exact: true }).click();
        await page.waitForFunction(() => document.getElementById('list-A').dataset.length === '2001');
        assert.match(await page.locator('#exercise-list').textContent(), /too long to run on/);
        await build.click();
        assert.match(await page.locator('#exercise-status').textContent(), /too long to run your code on/);
        assert.equal(await page.evaluate(() => window.judged.length), 1);
        await page.context().close();
    });
});


describe('a right and faulty deletePositions, built by the page\'s compiler, checked and stepped through', () => {
    let page;
    let errors;
    before(async () => {
        ({ page, errors } = await openAt({ width: 1366, height: 768 }));
        await insertValues(page, [10, 20, 30]);
        await openPanel(page);
        await region(page).getByLabel('Member').selectOption('deletePosition');
        await region(page).getByLabel('Index for the call').fill('1');
    });

    test('the right one: verdict right on every case the judge adds, no finding, no case to step through, no mark', async () => {
        assert.match(await page.locator('#exercise-list').textContent(), /\[10, 20, 30\]/);
        await typeCode(page, right);
        const shown = await buildAndCheck(page);
        assert.equal(shown.verdict, 'right', JSON.stringify(shown));
        assert.deepEqual(shown.findings, []);
        assert.deepEqual(shown.cases, caseNames.map((name) => ({ text: `Right: ${name}`, right: true, stepThrough: false })));
        assert.deepEqual(shown.marks, []);
        assert.equal(shown.status, 'Done.');
        const asked = await page.evaluate(() => window.judged.at(-1));
        assert.deepEqual(asked, { member: 'deletePosition', text: right, list: [10, 20, 30], args: [1] }, 'what the judge was given');
    });

    // Each faulty member: its verdict, its findings (kind, line, the first one's text), which
    // cases went wrong (each with a Step through), and the lines marked in the editor.
    const faults = [
        { name: 'the back link forgotten', text: faulty, findings: [['link', null], ['link', null]],
            first: /^on \[10, 20, 30\], deletePosition\(1\) leaves node 30's prevNode pointing at node 20, not node 10$/,
            wrong: [0, 4], marks: [] },
        { name: 'the node never freed', text: leaking, findings: [['leak', 9], ['leak', 10], ['leak', 10], ['leak', 9]],
            first: /^on \[10, 20, 30\], deletePosition\(1\) leaks node 20 \(unlinked at line 9\)$/,
            wrong: [0, 2, 4, 5], marks: [{ line: 9, error: true }, { line: 10, error: true }] },
    ];
    for (const fault of faults) {
        test(`${fault.name}: wrong, its findings by kind and line, its failing cases, its lines marked`, async () => {
            await typeCode(page, fault.text);
            const shown = await buildAndCheck(page);
            assert.equal(shown.verdict, 'wrong', JSON.stringify(shown));
            assert.deepEqual(shown.findings.map((f) => [f.kind, f.line]), fault.findings, JSON.stringify(shown.findings));
            assert.match(shown.findings[0].text, fault.first);
            assert.deepEqual(shown.cases.map((c) => [c.text, c.stepThrough]),
                caseNames.map((name, i) => (fault.wrong.includes(i) ? [`Wrong: ${name}`, true] : [`Right: ${name}`, false])));
            assert.deepEqual(shown.marks, fault.marks);
        });
    }

    test('Step through the case with the back link forgotten: the learner\'s lines, and at the free, 30\'s back link drawn dangling', async () => {
        await typeCode(page, faulty);
        await buildAndCheck(page);
        await region(page).getByRole('button', { name: 'Step through' }).first().click();
        await page.locator('body[data-stepping]').waitFor();
        assert.equal(await page.locator('#source .source-member').textContent(), 'yours: on [10, 20, 30], deletePosition(1)');
        const lines = faulty.split('\n');
        const seen = [];
        let freedAt = null;
        for (let n = 0; n < 60 && freedAt === null; ++n) {
            const was = await page.locator('#step-place').textContent();
            const forward = page.getByRole('button', { name: 'Step forward' });
            if (!(await forward.isEnabled())) break;
            await forward.click();
            await page.waitForFunction((before) => document.getElementById('step-place').textContent !== before, was, { timeout: 5000 });
            await page.waitForFunction(() => document.getAnimations().length === 0, undefined, { timeout: 5000 });
            const drawing = await readDrawing(page);
            assertDrawn(drawing, `step ${n + 1}`);
            // The Source panel holds the learner's lines, each as typed.
            const shownLine = await page.evaluate(() => {
                const line = document.querySelector('#source [aria-current="true"]');
                return line && { file: line.dataset.file, line: Number(line.dataset.line), text: line.textContent };
            });
            assert.equal(shownLine.file, 'yours.cpp');
            assert.equal(shownLine.text, lines[shownLine.line - 1]);
            seen.push(shownLine.line);
            if (drawing.view.event.what === 'freed') freedAt = drawing;
        }
        assert.ok(freedAt !== null, `a step frees the node (lines stepped: ${seen})`);
        // Before the free: the test, the walk from first, the relink of 10's next.
        assert.deepEqual(seen, [2, 2, 6, 7, 8, 7, 9, 9, 11, 12, 13].slice(0, seen.length));
        assert.equal(seen.at(-1), lineOf(faulty, /delete node/));
        const freed = hex(freedAt.view.event.node);
        assert.equal(await page.locator(`#list-A .node.freed[data-freed-at="${freed}"]`).getAttribute('data-value'), '20');
        // 30's prev still points at 20, freed: drawn, dangling, to its freed box; 10's next
        // passes it by.
        const ten = freedAt.rows.A.boxes.find((box) => box.value === 10);
        const thirty = freedAt.rows.A.boxes.find((box) => box.value === 30);
        const back = freedAt.arrows.find((arrow) => arrow.link === 'prev' && arrow.from === thirty.address);
        assert.deepEqual(back && [back.to, back.dangling, back.end <= 4], [freed, true, true]);
        const onward = freedAt.arrows.find((arrow) => arrow.link === 'next' && arrow.from === ten.address);
        assert.deepEqual(onward && [onward.to, onward.dangling], [thirty.address, false]);
        // The place is the learner's run's, not the page's last call's: the address does not take it.
        await page.waitForFunction(() => !document.body.dataset.saving);
        assert.doesNotMatch(await page.evaluate(() => location.hash), /step=/);
    });

    test('closed, the focus is back on its Step through, the page\'s own step-through as it was', async () => {
        await page.getByRole('button', { name: 'Close the step-through' }).click();
        await page.waitForFunction(() => !('stepping' in document.body.dataset));
        assert.equal(await page.evaluate(() => document.activeElement.closest('#exercise-cases') !== null && document.activeElement.textContent), 'Step through');
        // The page's last member (insert(30)) is what its own Step through opens again.
        await page.locator('#step-open').click();
        await page.locator('body[data-stepping]').waitFor();
        assert.match(await page.locator('#source .source-where').textContent(), /^DoubleEndedLinkedList/);
        await page.getByRole('button', { name: 'Close the step-through' }).click();
        assert.deepEqual(errors, []);
    });

    test('changed and built again, Step through shows the new lines', async () => {
        const again = `// the second try\n${faulty}`;
        await typeCode(page, again);
        await buildAndCheck(page);
        await region(page).getByRole('button', { name: 'Step through' }).first().click();
        await page.locator('body[data-stepping]').waitFor();
        await page.getByRole('button', { name: 'Step forward' }).click();
        await page.locator('#source [aria-current="true"]').waitFor();
        const shownLine = await page.evaluate(() => {
            const line = document.querySelector('#source [aria-current="true"]');
            return { line: Number(line.dataset.line), text: line.textContent };
        });
        assert.equal(shownLine.text, again.split('\n')[shownLine.line - 1]);
        assert.equal(shownLine.line, lineOf(again, /if \(index/));
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => !('stepping' in document.body.dataset));
    });

    test('while it works: busy, no verdict, the button off; then the verdict, not busy', async () => {
        await page.evaluate(() => {
            const judge = window.exercise.check;
            // Held until released, once: the judge again after.
            window.exercise.check = (...asked) => new Promise((resolve) => {
                window.release = () => {
                    window.exercise.check = judge;
                    resolve(judge(...asked));
                };
            });
        });
        await region(page).getByRole('button', { name: 'Build and check' }).click();
        await page.waitForFunction(() => typeof window.release === 'function');
        assert.deepEqual(await page.evaluate(() => [document.getElementById('exercise-status').getAttribute('aria-busy'),
            document.getElementById('exercise-verdict').hasAttribute('data-verdict'), document.getElementById('exercise-build').disabled,
            document.querySelectorAll('#exercise-cases > li').length]), ['true', false, true, 0]);
        await page.evaluate(() => window.release());
        await page.waitForFunction(() => document.getElementById('exercise-status').getAttribute('aria-busy') === 'false', undefined, { timeout: 180000 });
        assert.deepEqual(await page.evaluate(() => [document.getElementById('exercise-verdict').dataset.verdict, document.getElementById('exercise-build').disabled]), ['wrong', false]);
    });

    test('code that does not compile: error, its finding on its line, marked in the editor, no case', async () => {
        await typeCode(page, misnamed);
        const shown = await buildAndCheck(page);
        const line = lineOf(misnamed, /node->next;/);
        assert.equal(shown.verdict, 'error');
        assert.deepEqual(shown.findings.map((f) => [f.kind, f.line, f.text]), [['compile', line, `line ${line}: no member named 'next' in 'dll::Node'`]]);
        assert.deepEqual(shown.marks, [{ line, error: true }]);
        assert.deepEqual(shown.cases, []);
    });

    // The README's picture: the panel with the back link forgotten, judged. Then the layout in
    // a wide and a narrow window, axe-core on the panel.
    test('judged, the panel fits a wide and a narrow window, axe-core clean', async () => {
        await typeCode(page, faulty);
        assert.equal((await buildAndCheck(page)).verdict, 'wrong');
        await page.waitForFunction(() => document.getAnimations().length === 0);
        await region(page).screenshot({ path: path.join(root, 'docs', 'exercise.png') });
        for (const viewport of [{ width: 1366, height: 768 }, { width: 390, height: 844 }]) {
            await page.setViewportSize(viewport);
            await assertFits(page, `${viewport.width}×${viewport.height}`);
            await page.screenshot({ path: path.join(build, `exercise-${viewport.width}.png`) });
        }
        assert.deepEqual(await axeViolations(page), []);
        assert.deepEqual(errors, []);
    });

    test('what the judge says is text: markup in a finding is shown, not made; a line past the code is listed, not marked', async () => {
        await page.evaluate(() => {
            window.exercise.check = async () => ({ verdict: 'error', cases: [], result: {}, findings: [
                { kind: 'compile', line: 1, column: 1, text: '<img src=x onerror="window.ran=1">' },
                { kind: 'compile', severity: 'warning', line: 999, column: 1, text: 'line 999: past the end' }] });
        });
        const shown = await buildAndCheck(page);
        assert.deepEqual(shown.findings.map((f) => f.line), [1, 999]);
        assert.deepEqual(shown.marks, [{ line: 1, error: true }]);
        assert.equal(shown.findings[0].text, '<img src=x onerror="window.ran=1">');
        assert.equal(await page.evaluate(() => document.querySelectorAll('#exercise img').length + (window.ran ?? 0)), 0);
        await page.context().close();
    });
});

describe('the code in the address', () => {
    test('a link fills the editor and runs nothing; past 4 KiB only the member goes in, and the panel says so', async () => {
        const { page, errors } = await answerAt({ width: 1366, height: 768 });
        await insertValues(page, [5]);
        await openPanel(page);
        await typeCode(page, faulty);
        await page.waitForFunction(() => /&member=deletePosition&code=/.test(location.hash) && !document.body.dataset.saving, undefined, { timeout: 5000 });
        const link = await page.evaluate(() => location.href);
        assert.match(link, /#at=1&ops=A\.insert\(5\)&member=deletePosition&code=/);

        // A fresh page at the link: the history, the member and the code, and no build.
        const fresh = await answerAt({ width: 1366, height: 768 }, link.slice(link.indexOf('#')));
        await editorBox(fresh.page).waitFor();
        await fresh.page.waitForFunction((want) => window.editorText() === want, faulty, { timeout: 5000 });
        assert.equal(await fresh.page.locator('#list-A').getAttribute('data-length'), '1');
        assert.equal(await fresh.page.evaluate(() => window.judged.length), 0, 'nothing judged');
        assert.equal(await fresh.page.locator('#exercise-verdict[data-verdict]').count(), 0);
        await fresh.page.context().close();

        // A link with the panel's part alone: empty lists, the member chosen, nothing refused.
        const alone = await answerAt({ width: 1366, height: 768 }, `#member=reverse&code=${encodeURIComponent('// mine\n')}`);
        await alone.page.waitForFunction(() => window.editorText() === '// mine\n', undefined, { timeout: 5000 });
        assert.equal(await region(alone.page).getByLabel('Member').inputValue(), 'reverse');
        assert.deepEqual([await alone.page.locator('#list-A').getAttribute('data-length'), await alone.page.locator('#alert').textContent()], ['0', '']);
        assert.deepEqual(alone.errors, []);
        await alone.page.context().close();

        // Past the limit: the member alone, said why; back within it, the code again.
        const long = `${faulty}// ${'x'.repeat(4100)}\n`;
        await typeCode(page, long);
        await page.waitForFunction(() => /&member=deletePosition$/.test(location.hash) && !document.body.dataset.saving, undefined, { timeout: 5000 });
        assert.match(await page.locator('#exercise-share').textContent(), /more than the 4,096 a link holds/);
        await typeCode(page, right);
        await page.waitForFunction(() => /&code=/.test(location.hash) && !document.body.dataset.saving, undefined, { timeout: 5000 });
        assert.equal(await page.locator('#exercise-share').textContent(), '');
        assert.deepEqual(errors, []);
        await page.context().close();
    });
});

// Nothing in the panel wider than the window, the panel no taller, the code in the page's own
// monospace.
async function assertFits(page, label) {
    const fit = await page.evaluate(() => {
        const panel = document.getElementById('exercise').getBoundingClientRect();
        const wide = [...document.querySelectorAll('#exercise *')].filter((e) => e.getBoundingClientRect().right > innerWidth + 0.5 && e.closest('.cm-scroller') === null).map((e) => e.id || e.className || e.tagName);
        return { scrollWidth: document.scrollingElement.scrollWidth, width: innerWidth, height: panel.height, window: innerHeight, wide };
    });
    assert.ok(fit.scrollWidth <= fit.width, `${label}: the page is ${fit.scrollWidth} px wide in ${fit.width}`);
    assert.match(await page.evaluate(() => getComputedStyle(document.querySelector('#exercise-editor .cm-line')).fontFamily), /^"Page Mono"/);
    assert.deepEqual(fit.wide, [], label);
    assert.ok(fit.height <= fit.window, `${label}: the panel is ${fit.height} px tall in a window of ${fit.window}`);
}

// Many findings and cases, long and unbroken, more than a build gives: a judgement made up for
// the layout, in the page's place of the judge.
const many = (() => {
    const findings = [];
    const cases = [];
    const ran = [];
    for (let i = 0; i < 12; ++i) {
        const name = `on [${Array.from({ length: 12 }, (_, k) => 1000000 + k).join(', ')}], deletePosition(${i})`;
        const text = `${name} leaves node ${1000000 + i}'s prevNode pointing at node_with_a_long_unbroken_name_${'x'.repeat(40)}, not null`;
        findings.push({ kind: i % 2 ? 'link' : 'leak', line: i % 2 ? null : i + 1, text });
        cases.push({ name, right: i % 3 === 0, findings: i % 3 === 0 ? [] : [{ kind: 'link', line: null, text }] });
        ran.push({ trace: { steps: [] } });
    }
    return { verdict: 'wrong', findings, cases, result: { cases: ran } };
})();

describe('the layout with many findings (a made-up judgement)', () => {
    for (const viewport of [{ width: 1366, height: 768 }, { width: 390, height: 844 }]) {
        test(`${viewport.width}×${viewport.height}: nothing wider than the window, the panel no taller, axe-core clean`, async () => {
            const { page, errors } = await openAt(viewport, '', many);
            await insertValues(page, [10, 20, 30]);
            await openPanel(page);
            await region(page).getByLabel('Index for the call').fill('1');
            await typeCode(page, faulty);
            const shown = await buildAndCheck(page);
            assert.equal(shown.findings.length, many.findings.length);
            assert.equal(shown.cases.filter((c) => c.stepThrough).length, 8);
            await assertFits(page, `${viewport.width}×${viewport.height}`);
            await page.screenshot({ path: path.join(build, `exercise-many-${viewport.width}.png`) });
            assert.deepEqual(await axeViolations(page), []);
            assert.deepEqual(errors, []);
            await page.context().close();
        });
    }
});
