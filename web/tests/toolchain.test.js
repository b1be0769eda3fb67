// The page's compiler in Node, as the compile worker runs it: a learner's member checked and
// built beside the header under DLL_EXERCISE, the program run by wasi.js; diagnostics on the
// learner's own lines; and the small parsers the toolchain reads clang with.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test, before } = require('node:test');
const toolchain = require('../exercise/toolchain.js');
const wasi = require('../exercise/wasi.js');
const clangNode = require('../exercise/clang-node.js');
const pack = require('../exercise/pack.js');
const { launchChromium, pageUrl } = require('./chromium.js');

const { standIn, files, exercise, twice } = require('./stand-in.js');

function methodsIn(ast) {
    return ast.inner.filter((node) => node.kind === 'CXXMethodDecl').map((node) => node.name).sort();
}

describe('the toolchain builds a learner member into a program that runs', () => {
    let tc;
    const times = {};
    before(async () => {
        const started = performance.now();
        // Shipped precompiled from other files (an older header): prepare makes its own.
        tc = await toolchain.create(clangNode.load().runClang, { shipped: { key: toolchain.keyOf({ ...files(), 'DoubleEndedLinkedList.hpp': '' }),
            runnerKey: '', headers: toolchain.standardHeaders(files()), shared: ['DoubleEndedLinkedList.hpp'], pch: new Uint8Array(8), runner: new Uint8Array(8) } });
        const prepared = await tc.prepare(files());
        assert.equal(prepared.shipped, false);
        times.prepare = performance.now() - started;
        assert.ok(prepared.headers.includes('iostream') && prepared.headers.includes('cstring'), prepared.headers.join(' '));
        assert.ok(!prepared.headers.some((name) => name.includes('/')), 'no system-only header is precompiled');
    });

    test('check gives the AST of the learner members, and only theirs', async () => {
        const { ast, diagnostics } = await tc.check(exercise(twice));
        assert.deepEqual(diagnostics, []);
        assert.deepEqual(methodsIn(ast), ['push', 'twice'], 'a helper is dumped beside the member, named as written');
        const member = ast.inner.find((node) => node.name === 'twice');
        const body = JSON.stringify(member);
        assert.match(body, /"name":"push"/, 'the body is dumped: its call to the helper is there');
        assert.match(body, /"presumedFile":"yours\.cpp"/, "its lines are the learner's");

        // A helper named as something in the headers (the observation macros name reach too) is
        // the learner's, the header's own namesakes left out.
        const reach = `void twice(int value) {\n    reach(value);\n}\nvoid reach(int value) { insert(value); }`;
        const own = await tc.check(exercise(reach));
        assert.deepEqual(own.diagnostics, []);
        assert.deepEqual(methodsIn(own.ast), ['reach', 'twice']);
        const { wasm } = await tc.build(exercise(reach));
        const run = await wasi.run(wasm, ['4', '9']);
        assert.deepEqual(JSON.parse(run.stdout), { after: [9, 4], length: 2 });

        // A member named as one of the header's hides it, as in any derived class: the header's
        // is reached qualified, and its namesakes stay out of the dump.
        const overload = `void twice(int value) {\n    insert(value, 2);\n}\nvoid insert(int value, int times) { while (times-- > 0) DLL::insert(value); }`;
        const both = await tc.check(exercise(overload));
        assert.deepEqual(both.diagnostics, []);
        assert.deepEqual(methodsIn(both.ast), ['insert', 'twice'], "the header's inserts are left out");
        const hidden = await tc.build(exercise(overload.replace('DLL::insert', 'insert')));
        assert.equal(hidden.wasm, null);
        assert.deepEqual(hidden.diagnostics.filter((d) => d.severity === 'error').map((d) => d.line), [4], 'the hidden insert(int) is not found');
        const built = await tc.build(exercise(overload));
        assert.deepEqual(JSON.parse((await wasi.run(built.wasm, ['3', '1'])).stdout), { after: [1, 3, 3], length: 3 });
    });

    test("a field of the learner's is refused, with the reason, on no line of the learner's", async () => {
        const field = `int count = 0;\nvoid twice(int value) {\n    count += 2;\n    insert(value);\n    insert(value);\n}`;
        for (const step of ['check', 'build']) {
            const { diagnostics } = await tc[step](exercise(field));
            const errors = diagnostics.filter((d) => d.severity === 'error');
            assert.equal(errors.length, 1, JSON.stringify(diagnostics));
            assert.equal(errors[0].file, 'exercise.cpp', step);
            assert.match(errors[0].text, /may not add a field to the list/, step);
        }
        // A static one adds nothing to a list.
        const { wasm } = await tc.build(exercise(`static constexpr int times = 2;\n${twice}`));
        assert.ok(wasm);
    });

    test('what was shipped precompiled serves the files it was made from', async () => {
        const { runClang } = clangNode.load();
        const made = await toolchain.precompile(runClang, files());
        const other = await toolchain.create(runClang, { shipped: made });
        const same = await other.prepare(files());
        assert.deepEqual([same.shipped, same.runnerShipped], [true, true]);
        assert.deepEqual(JSON.parse((await wasi.run((await other.build(exercise(twice))).wasm, ['5', '1'])).stdout),
            { after: [1, 5, 5], length: 3 });
        // Another runner over the same headers: the header serves it, the runner is compiled anew.
        const changed = { ...files(), 'runner.cpp': files()['runner.cpp'].replace('dll_yours_call(&list,', 'list.insert(0); dll_yours_call(&list,') };
        const ran = await other.prepare(changed);
        assert.deepEqual([ran.shipped, ran.runnerShipped], [true, false]);
        assert.deepEqual(JSON.parse((await wasi.run((await other.build(exercise(twice))).wasm, ['5', '1'])).stdout),
            { after: [1, 0, 5, 5], length: 4 });
        // Another header: nothing shipped serves it.
        const edited = await other.prepare({ ...files(), 'DoubleEndedLinkedList.hpp': `${files()['DoubleEndedLinkedList.hpp']}\n` });
        assert.equal(edited.shipped, false);
    });

    test('the built program runs the member on the list from its arguments', async () => {
        let started = performance.now();
        const first = await tc.build(exercise(twice));
        times.first = performance.now() - started;
        assert.deepEqual(first.diagnostics, []);
        assert.ok(first.wasm instanceof Uint8Array && first.wasm.length > 1000);
        const cases = [
            { args: ['7', '1', '2'], after: [1, 2, 7, 7], length: 4 },
            { args: ['-3'], after: [-3, -3], length: 2 },
        ];
        const module = await WebAssembly.compile(first.wasm);
        for (const { args, after, length } of cases) {
            const result = await wasi.run(module, args, { timeLimitMs: 10000 });
            assert.equal(result.trap, null, result.stderr);
            assert.equal(result.exitCode, 0);
            assert.deepEqual(JSON.parse(result.stdout), { after, length }, `on ${args.join(' ')}`);
        }
        started = performance.now();
        const warm = await tc.build(exercise(`${twice}\n`));
        times.warm = performance.now() - started;
        assert.ok(warm.wasm);
        console.log(`prepare ${times.prepare.toFixed(0)} ms, first build ${times.first.toFixed(0)} ms, warm build ${times.warm.toFixed(0)} ms`);
    });

    test('a broken member is an error on the learner line and column, a warning never stops the build', async () => {
        const broken = `void twice(int value) {\n    insrt(value);\n}`;
        const { ast, diagnostics } = await tc.check(exercise(broken));
        assert.equal(ast, null);
        const errors = diagnostics.filter((d) => d.severity === 'error');
        assert.equal(errors.length, 1, JSON.stringify(diagnostics));
        assert.deepEqual({ ...errors[0], text: undefined }, { severity: 'error', line: 2, column: 5, text: undefined });
        assert.match(errors[0].text, /insrt/);
        const built = await tc.build(exercise(broken));
        assert.equal(built.wasm, null);
        assert.equal(built.diagnostics.find((d) => d.severity === 'error')?.line, 2);

        const unused = `void twice(int value) {\n    int spare = 0;\n    insert(value);\n}`;
        const warned = await tc.check(exercise(unused));
        assert.deepEqual(warned.diagnostics.map(({ severity, line, column }) => ({ severity, line, column })),
            [{ severity: 'warning', line: 2, column: 9 }]);
        assert.deepEqual(methodsIn(warned.ast), ['twice']);
        assert.ok((await tc.build(exercise(unused))).wasm, 'a warning leaves a program');
    });

    test('the run reports an exit status, standard error, a trap and a runaway loop', async () => {
        const { wasm } = await tc.build(exercise(twice));
        const module = await WebAssembly.compile(wasm);
        const rows = [
            { args: ['exit', '3'], exitCode: 3, trap: null },
            { args: ['stderr'], exitCode: 0, trap: null, stderr: 'to stderr\n' },
            { args: ['abort'], exitCode: null, trap: /unreachable/ },
            { args: ['spin'], exitCode: null, trap: /time limit/ },
        ];
        for (const row of rows) {
            const result = await wasi.run(module, row.args, { timeLimitMs: 300 });
            assert.equal(result.exitCode, row.exitCode, row.args[0]);
            if (row.trap)
                assert.match(result.trap ?? '', row.trap, row.args[0]);
            else
                assert.equal(result.trap, null, row.args[0]);
            if (row.stderr)
                assert.equal(result.stderr, row.stderr);
        }
        const flood = await wasi.run(module, ['spin'], { timeLimitMs: 10000, outputLimit: 1000 });
        assert.match(flood.trap, /output limit/);
        assert.ok(flood.stdout.length <= 1000, 'what was kept stays within the limit');
    });
});

describe('what the toolchain reads clang with', () => {
    test('diagnostics: the learner file without its name, other files with theirs', () => {
        const stderr = [
            'In file included from runner.cpp:6:',
            'In file included from ./DoubleEndedLinkedList.hpp:600:',
            "yours.cpp:2:5: error: use of undeclared identifier 'insrt'",
            "./DoubleEndedLinkedList.hpp:90:3: note: candidate function not viable",
            "yours.cpp:12:1: fatal error: too many errors emitted, stopping now",
            'wasm-ld: error: runner.o: undefined symbol: __cxa_throw',
            '2 errors generated.',
            '1 warning and 2 errors generated.',
        ].join('\n');
        assert.deepEqual(toolchain.parseDiagnostics(stderr), [
            { severity: 'error', line: 2, column: 5, text: "use of undeclared identifier 'insrt'" },
            { severity: 'note', line: 90, column: 3, text: 'candidate function not viable', file: 'DoubleEndedLinkedList.hpp' },
            { severity: 'error', line: 12, column: 1, text: 'too many errors emitted, stopping now' },
            { severity: 'error', line: null, column: null, text: 'runner.o: undefined symbol: __cxa_throw', file: 'wasm-ld' },
        ]);
    });

    test("the packing: every piece of the package's bundle found, the archive without what no build reads", () => {
        assert.throws(() => pack.transformBundle('var fetch2;'), /found 0 times, not once/);
        const tar = fs.readFileSync(path.join(pack.packageDir(path.join(__dirname, '..', 'node_modules')), 'gen', 'llvm-resources.tar'));
        const trimmed = pack.trimTar(tar);
        const names = [];
        for (let at = 0; at + 512 <= trimmed.bytes.length;) {
            const name = trimmed.bytes.subarray(at, at + 100).toString('latin1').replace(/\0.*$/s, '');
            if (name === '')
                break;
            names.push(name);
            const size = parseInt(trimmed.bytes.subarray(at + 124, at + 136).toString('latin1').replace(/\0.*$/s, '').trim() || '0', 8);
            at += 512 + Math.ceil(size / 512) * 512;
        }
        assert.ok(trimmed.dropped > 10e6, `${trimmed.dropped} bytes dropped`);
        for (const kept of ['include/c++/v1/vector', 'include/c++/v1/map', 'include/wasm_simd128.h', 'include/stddef.h',
            'include/wasm32-wasip1/stdlib.h', 'lib/wasm32-wasip1/libc++.a', 'lib/wasm32-wasip1/crt1-command.o'])
            assert.ok(names.includes(kept), kept);
        for (const gone of ['include/c++/v1/__cxx03/vector', 'include/immintrin.h', 'include/arm_neon.h',
            'include/sanitizer/asan_interface.h', 'lib/wasm32-wasip1/libc.so'])
            assert.ok(!names.includes(gone), gone);
    });

    test('the precompiled headers: the plain standard names the files include', () => {
        const headers = toolchain.standardHeaders({
            'a.hpp': '#include <vector>\n  #  include <cstdint>\n#include "b.hpp"\n#include <sys/mman.h>\n#include <emscripten/bind.h>',
            'b.cpp': '#include <vector>\n#include <string>\n',
            'p.pch': new Uint8Array(4),
        });
        assert.deepEqual(headers, ['cstdint', 'string', 'vector']);
        // The runner's own headers up to the list's, in its order: what the learner's unit sees.
        const rows = [
            ['#include <new>\n#include "live.hpp"\n\n#include "DoubleEndedLinkedList.hpp"\n#include "recording.hpp"\n', ['live.hpp', 'DoubleEndedLinkedList.hpp']],
            ['#include "DoubleEndedLinkedList.hpp"\n', ['DoubleEndedLinkedList.hpp']],
            ['int main() {}\n', ['DoubleEndedLinkedList.hpp']],
        ];
        for (const [runner, shared] of rows)
            assert.deepEqual(toolchain.sharedHeaders({ 'runner.cpp': runner }), shared, runner);
    });
});

// The page's way: the packed compiler loaded by classic scripts from disk into a blob: worker,
// the same program built there and run in a run worker of its own.
describe('in Chromium, from disk', () => {
    test('the packed compiler builds the learner member and the run worker runs it', { timeout: 240000 }, async () => {
        const browser = await launchChromium();
        try {
            const page = await browser.newPage();
            const errors = [];
            page.on('pageerror', (error) => errors.push(error.message));
            await page.goto(pageUrl);
            const result = await page.evaluate(async ({ runner, text, brokenText }) => {
                const within = (promise, ms, what) => Promise.race([promise,
                    new Promise((_, reject) => setTimeout(() => reject(new Error(`${what}: over ${ms} ms`)), ms))]);
                await within(new Promise((resolve, reject) => {
                    const script = document.createElement('script');
                    script.src = 'compiler/workers.js';
                    script.onload = resolve;
                    script.onerror = () => reject(new Error('no compiler/workers.js'));
                    document.head.appendChild(script);
                }), 10000, 'workers.js');
                const compiler = window.exerciseWorkers.compiler();
                const same = compiler === window.exerciseWorkers.compiler();
                let started = performance.now();
                const ready = await within(compiler.ready, 60000, 'ready');
                const readyMs = performance.now() - started;
                const prepared = await within(compiler.prepare({ ...window.exerciseSources, 'runner.cpp': runner }), 60000, 'prepare');
                started = performance.now();
                const checked = await within(compiler.check(text), 60000, 'check');
                const built = await within(compiler.build(text), 60000, 'build');
                const buildMs = performance.now() - started;
                const broken = await within(compiler.check(brokenText), 60000, 'broken check');
                const run = await within(window.exerciseWorkers.run(built.wasm, ['7', '1', '2'], { timeLimitMs: 10000 }), 20000, 'run');
                const spin = await within(window.exerciseWorkers.run(built.wasm, ['spin'], { timeLimitMs: 300 }), 20000, 'spin');
                const quiet = await within(window.exerciseWorkers.run(built.wasm, ['quiet'], { timeLimitMs: 300 }), 20000, 'quiet');
                const freed = window.exerciseCompilerData === undefined;
                // Stopped, the compiler starts anew on the next call, its bytes loaded again.
                compiler.terminate();
                const again = window.exerciseWorkers.compiler();
                await within(again.ready, 60000, 'ready again');
                const restarted = again !== compiler && (await within(again.prepare({ ...window.exerciseSources, 'runner.cpp': runner }), 60000, 'prepare again')).shipped;
                again.terminate();
                return { same, ready, readyMs, buildMs, shipped: prepared.shipped, freed, restarted, checked: checked.ast.inner.map((node) => node.name).sort(),
                    diagnostics: built.diagnostics, wasm: built.wasm instanceof Uint8Array,
                    broken: broken.diagnostics.filter((d) => d.severity === 'error'), run, spin, quiet };
            }, { runner: standIn, text: exercise(twice), brokenText: exercise('void twice(int value) {\n    insrt(value);\n}') });
            console.log(`Chromium: compiler ready ${result.readyMs.toFixed(0)} ms (worker ${result.ready.readyMs.toFixed(0)}), check and build ${result.buildMs.toFixed(0)} ms`);
            assert.deepEqual(errors, []);
            assert.ok(result.same, 'one compile worker for the page');
            assert.ok(result.shipped, 'the standard headers come precompiled with the page');
            assert.ok(result.freed, "the page lets go of the compiler's bytes once the worker has them");
            assert.ok(result.restarted, 'a compiler started after one was stopped is ready and prepared');
            assert.deepEqual(result.checked, ['push', 'twice']);
            assert.deepEqual(result.diagnostics, []);
            assert.ok(result.wasm);
            assert.deepEqual(result.broken.map(({ line, column }) => ({ line, column })), [{ line: 2, column: 5 }]);
            assert.equal(result.run.trap, null, result.run.stderr);
            assert.deepEqual(JSON.parse(result.run.stdout), { after: [1, 2, 7, 7], length: 4 });
            assert.equal(result.spin.exitCode, null);
            assert.match(result.spin.trap, /time limit/);
            // A loop that never calls out: the worker is terminated.
            assert.deepEqual(result.quiet, { stdout: '', stderr: '', exitCode: null, trap: 'time limit' });
        } finally {
            await browser.close();
        }
    });
});
