// What the browser tests share: Chromium found on PATH (or named in CHROMIUM), started headless,
// and axe-core's verdict on a page.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

// The project's root, the page's build folder (DLL_WEB_BUILD names another) and the page in it,
// opened from disk as a person opens it.
const root = path.join(__dirname, '..', '..');
const build = process.env.DLL_WEB_BUILD || path.join(root, 'build', 'web');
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

function launchChromium() {
    return chromium.launch({
        executablePath: findChromium(),
        chromiumSandbox: process.getuid?.() !== 0, // Chromium will not start as root with one
        args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
            '--disable-sync', '--no-first-run', '--disable-quic'],
    });
}

// The rules of WCAG 2.x A and AA that axe-core finds broken on the page as it stands.
async function axeViolations(page) {
    await page.addScriptTag({ path: require.resolve('axe-core') });
    return page.evaluate(async () => {
        const result = await window.axe.run(document, {
            runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
        });
        return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
}

// What the page was asked to do is done: it is ready, no call or rebuild runs, the address is written.
const settled = (page, options) => page.locator('body[data-ready]:not([data-busy]):not([data-saving])').waitFor(options);

// A page of its own (a new context with the options given) opened at a fragment and settled,
// with every error it throws collected as its message.
async function openPage(browser, options, fragment = '') {
    const page = await (await browser.newContext(options)).newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(pageUrl + fragment);
    await settled(page);
    return { page, errors };
}

// A person's ways with the page a test holds (current() gives it, as tests open new ones): a
// button by its name, waiting while a call or a save runs, and an operation run with its fields
// filled.
function controlsOf(current) {
    const button = (name) => current().getByRole('button', { name, exact: true });
    const idle = () => current().waitForFunction(() => document.body.dataset.busy === undefined &&
        document.body.dataset.saving === undefined);
    async function call(label, fields = {}) {
        for (const [name, text] of Object.entries(fields)) await current().getByLabel(name, { exact: true }).fill(String(text));
        await button(label).click();
        await idle();
    }
    return { button, idle, call };
}

module.exports = { launchChromium, axeViolations, root, build, pageUrl, settled, openPage, controlsOf };
