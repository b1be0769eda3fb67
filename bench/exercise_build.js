// What the "Write your own" compiler costs a learner, as they meet it: in a fresh Node process
// (what the page's compile worker runs, loaded by web/exercise/clang-node.js), or with --chromium
// in the built page opened from disk (build/web, or DLL_WEB_BUILD). Prints the time until the
// compiler is ready, what every build shares made once (the headers precompiled, the runner
// compiled; shipped with the page), the first check and build of a learner's member, the warm
// ones after it, and memory. The program is the page's own runner (web/exercise/runner.cpp) with
// a learner's deletePosition.
//
//   node bench/exercise_build.js [--chromium] [--runs N]
// Goals: the first build at most 5 s from a ready compiler, a warm one at most 1.5 s.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const web = path.join(__dirname, '..', 'web');
const pipeline = require(path.join(web, 'exercise', 'pipeline.js'));
const files = () => require(path.join(web, 'exercise', 'clang-node.js')).sourceFiles();
const member = `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; ++i)
        node = node->nextNode;
    destroy(node, node, 1);
}`;

const args = process.argv.slice(2);
const runs = Number(args[args.indexOf('--runs') + 1] || 3) || 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(0)} MB`;
// Each warm build differs from the last by a line, as a learner's next try does.
const attempt = (i) => pipeline.exerciseInc('deletePosition', `${member}\n// try ${i}`);

function report(figures) {
    const rows = [
        ['compiler ready', ms(figures.ready)],
        ['headers precompiled, runner compiled', figures.shipped ? `shipped (${ms(figures.prepare)} to take them)` : ms(figures.prepare)],
        ['first check', ms(figures.firstCheck)],
        ['first build', ms(figures.firstBuild)],
        ['first check and build', ms(figures.firstCheck + figures.firstBuild)],
        ['from a ready compiler to the first program', ms(figures.prepare + figures.firstCheck + figures.firstBuild)],
        [`warm check (median of ${runs})`, ms(figures.warmCheck)],
        [`warm build (median of ${runs})`, ms(figures.warmBuild)],
        ['warm check and build', ms(figures.warmCheck + figures.warmBuild)],
        ...figures.memory,
    ];
    const width = Math.max(...rows.map(([name]) => name.length));
    console.log(figures.title);
    for (const [name, value] of rows)
        console.log(`  ${name.padEnd(width)}  ${value}`);
}

async function inNode() {
    const toolchain = require(path.join(web, 'exercise', 'toolchain.js'));
    const clangNode = require(path.join(web, 'exercise', 'clang-node.js'));
    let started = performance.now();
    const { runClang } = clangNode.load();
    await runClang(null, {}, { fetchProgress: () => {} });
    const ready = performance.now() - started;
    const tc = await toolchain.create(runClang);
    started = performance.now();
    await tc.prepare(files());
    const prepare = performance.now() - started;
    let rss = process.memoryUsage().rss;
    const timed = async (work) => {
        const at = performance.now();
        const result = await work();
        rss = Math.max(rss, process.memoryUsage().rss);
        if (result.diagnostics.some((d) => d.severity === 'error'))
            throw new Error(JSON.stringify(result.diagnostics));
        return performance.now() - at;
    };
    const firstCheck = await timed(() => tc.check(attempt(0)));
    const firstBuild = await timed(() => tc.build(attempt(0)));
    const checks = [];
    const builds = [];
    for (let i = 1; i <= runs; i += 1) {
        checks.push(await timed(() => tc.check(attempt(i))));
        builds.push(await timed(() => tc.build(attempt(i))));
    }
    report({ title: `Node ${process.version}, a fresh process`, ready, prepare, firstCheck, firstBuild,
        warmCheck: median(checks), warmBuild: median(builds),
        memory: [['process RSS, largest seen between steps', mb(rss)],
            ['process RSS, peak (getrusage)', mb(process.resourceUsage().maxRSS * 1024)]] });
}

// The resident memory of every process under this one: Chromium's browser, renderer and the rest.
function descendantsRss() {
    const children = new Map();
    const rss = new Map();
    for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
        try {
            const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            const parent = Number(fields[1]);
            children.set(parent, [...(children.get(parent) ?? []), Number(pid)]);
            rss.set(Number(pid), Number(fields[21]) * 4096);
        } catch {
            // a process that ended while read
        }
    }
    let total = 0;
    const walk = (pid) => {
        for (const child of children.get(pid) ?? []) {
            total += rss.get(child) ?? 0;
            walk(child);
        }
    };
    walk(process.pid);
    return total;
}

async function inChromium() {
    const { launchChromium, pageUrl } = require(path.join(web, 'tests', 'chromium.js'));
    const browser = await launchChromium();
    let peak = 0;
    const sampler = setInterval(() => { peak = Math.max(peak, descendantsRss()); }, 100);
    try {
        const page = await browser.newPage();
        await page.goto(pageUrl);
        await page.waitForTimeout(1000); // the page's own start, for the figure before the compiler
        const before = descendantsRss();
        const figures = await page.evaluate(async ({ texts }) => {
            await new Promise((resolve, reject) => {
                const script = document.createElement('script');
                script.src = 'compiler/workers.js';
                script.onload = resolve;
                script.onerror = () => reject(new Error('no compiler/workers.js: build the web preset'));
                document.head.appendChild(script);
            });
            const compiler = window.exerciseWorkers.compiler();
            let started = performance.now();
            await compiler.ready;
            const ready = performance.now() - started;
            started = performance.now();
            const { shipped } = await compiler.prepare(window.exerciseSources);
            const prepare = performance.now() - started;
            const timed = async (work) => {
                const at = performance.now();
                const result = await work();
                if (result.diagnostics.some((d) => d.severity === 'error'))
                    throw new Error(JSON.stringify(result.diagnostics));
                return performance.now() - at;
            };
            const firstCheck = await timed(() => compiler.check(texts[0]));
            const firstBuild = await timed(() => compiler.build(texts[0]));
            const checks = [];
            const builds = [];
            for (const text of texts.slice(1)) {
                checks.push(await timed(() => compiler.check(text)));
                builds.push(await timed(() => compiler.build(text)));
            }
            return { ready, prepare, shipped, firstCheck, firstBuild, checks, builds,
                pageHeap: performance.memory?.usedJSHeapSize ?? null };
        }, { texts: Array.from({ length: runs + 1 }, (_, i) => attempt(i)) });
        const version = browser.version();
        report({ title: `Chromium ${version}, the page from disk`, ...figures,
            warmCheck: median(figures.checks), warmBuild: median(figures.builds),
            memory: [['all Chromium processes\' RSS, the page before the compiler', mb(before)],
                ['all Chromium processes\' RSS, peak (sampled every 100 ms)', mb(peak)],
                ['the page\'s JS heap (performance.memory)', figures.pageHeap === null ? 'not readable' : mb(figures.pageHeap)]] });
    } finally {
        clearInterval(sampler);
        await browser.close();
    }
}

(args.includes('--chromium') ? inChromium() : inNode()).catch((error) => {
    console.error(error);
    process.exit(1);
});
