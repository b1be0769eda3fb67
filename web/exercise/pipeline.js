// "Write your own", one build from the learner's text to the verdict: exercise.inc made, checked
// (diagnostics and the AST of the learner's lines), rewritten with the observation macros on the
// learner's own lines, built into web/exercise/runner.cpp, run on the learner's list and the
// runner's own cases, judged (verdict.js). Node and the page's worker run the same code; the
// compiler, the rewrite and the program's runner are handed in.
(function (exports) {
    'use strict';

    const verdictOf = typeof module === 'object' ? require('./verdict.js').verdict : self.verdict.verdict;

    // What the runner knows how to call, and how many arguments each takes.
    const members = { deletePosition: 1, deleteValue: 1, insert: 1, push_front: 1, reverse: 0, pop_back: 0 };

    // The files a build needs beside exercise.inc, by the names the runner includes them by.
    const sourceNames = ['DoubleEndedLinkedList.hpp', 'DoubleEndedLinkedListObserve.hpp',
        'DoubleEndedLinkedListSort.hpp', 'DoubleEndedLinkedListBulk.hpp',
        'DoubleEndedLinkedListOperations.hpp', 'DoubleEndedLinkedListSurface.hpp', 'recording.hpp',
        'runner.cpp'];

    // Every compile's flags, for a toolchain without its own (see plainToolchain): C++17 as the
    // header is, warnings the learner reads but never fatal. No -fno-exceptions: a learner's throw
    // reaches the runner's __cxa_throw, which reports it. The stack holds a deep recursion long
    // enough for the runner to stop it.
    const flags = {
        compile: ['-std=c++17', '-O1', '-DDLL_OBSERVE', '-DDLL_EXERCISE', '-Wall', '-Wextra',
            '-fno-color-diagnostics', '-fno-caret-diagnostics', '-fmessage-length=0'],
        link: ['-Wl,-z,stack-size=1048576', '-Wl,--max-memory=268435456'],
    };
    // A run that ends neither by itself nor by the runner's step limit.
    const timeLimitMs = 10000;

    function exerciseInc(member, text) {
        return `#define ${member} yours_${member}\n#line 1 "yours.cpp"\n${text}\n#undef ${member}\n`;
    }

    // Diagnostics as findings on the learner's lines; those elsewhere (the runner's, the
    // header's) keep no line, since the learner has none of them to look at.
    function compileFindings(diagnostics) {
        return diagnostics
            .filter((d) => d.severity === 'error' || (d.severity === 'warning' && (!d.file || d.file === 'yours.cpp')))
            .map((d) => {
                const mine = !d.file || d.file === 'yours.cpp';
                return { kind: 'compile', severity: d.severity, line: mine ? d.line : null,
                    column: mine ? d.column : null, text: d.text };
            });
    }
    const failed = (findings) => findings.some((f) => f.severity === 'error');

    async function check(tc, member, text) {
        const { ast, diagnostics } = await tc.check(exerciseInc(member, text));
        return { ast, findings: compileFindings(diagnostics) };
    }

    async function build(tc, member, rewritten) {
        const { wasm, diagnostics } = await tc.build(exerciseInc(member, rewritten));
        return { wasm, findings: compileFindings(diagnostics) };
    }

    // The runner's argv: the member, the list's values, then the call's.
    function argsOf(member, list, args) {
        return [member, ...list, ...args.slice(0, members[member])].map(String);
    }

    // A test's text as the learner wrote it: the checks the rewrite put round its operands go.
    function unwrapped(test) {
        let text = test;
        const macro = /\bDLL_(LIVE|REACH|DECIDE|WRITE|MADE)\(/;
        for (let at = text.search(macro); at >= 0; at = text.search(macro)) {
            const open = text.indexOf('(', at);
            let depth = 0;
            let close = open;
            for (; close < text.length; ++close) {
                depth += text[close] === '(' ? 1 : text[close] === ')' ? -1 : 0;
                if (depth === 0)
                    break;
            }
            text = text.slice(0, at) + text.slice(open + 1, close) + text.slice(close + 1);
        }
        return text;
    }

    // The program's one JSON document; a run that died before printing it (a trap, the time
    // limit) is a stop of its own.
    async function run(runner, wasm, member, list, args, sources) {
        const out = await runner.run(wasm, argsOf(member, list, args), { timeLimitMs });
        let result = null;
        try {
            result = JSON.parse(out.stdout);
        } catch {
            const loop = out.trap === null ? false : /time limit/.test(out.trap);
            result = { member, args, cases: [], stopped: {
                kind: loop ? 'loop' : 'abort', line: null, case: 0,
                text: loop ? 'the member runs past the time limit' :
                    out.trap ? `the program stopped: ${out.trap}` :
                        `the program ended with status ${out.exitCode}${out.stderr ? `: ${out.stderr.trim()}` : ''}`,
            } };
        }
        for (const each of result.cases) {
            for (const step of each.trace?.steps ?? []) {
                if (step.test !== null)
                    step.test = unwrapped(step.test);
            }
        }
        result.sources = { 'yours.cpp': sources };
        return result;
    }

    // toolchain: { check, build } (toolchain.js, prepared); runner: { run } (wasi.js); rewrite:
    // (text, ast) -> { text, unseen } (rewrite.js). Resolves to verdict.js's judgement with the
    // run's result and the figures of each step beside it.
    async function judge(member, text, list, args, { toolchain, runner, rewrite }) {
        if (!(member in members))
            throw new Error(`pipeline: no cases for ${member}`);
        const times = {};
        let started = Date.now();
        const checked = await check(toolchain, member, text);
        times.check = Date.now() - started;
        if (failed(checked.findings))
            return { ...verdictOf({ compile: checked.findings }), result: null, times };
        started = Date.now();
        const rewritten = rewrite(text, checked.ast);
        const built = await build(toolchain, member, rewritten.text);
        times.build = Date.now() - started;
        if (!built.wasm || failed(built.findings)) {
            // The rewrite's text failed where the learner's passed: the page's fault, said so.
            const said = built.findings.filter((f) => f.severity === 'error');
            const findings = (said.length ? said : [{ kind: 'compile', severity: 'error', line: null, column: null, text: 'the build failed' }])
                .map((f) => ({ ...f, text: `the page could not build the member as it records it: ${f.text}` }));
            return { ...verdictOf({ compile: findings }), result: null, times, rewritten: rewritten.text };
        }
        started = Date.now();
        const result = await run(runner, built.wasm, member, list, args, text);
        times.run = Date.now() - started;
        result.unseen = rewritten.unseen ?? [];
        result.warnings = checked.findings;
        return { ...verdictOf(result), result, times };
    }

    // A toolchain with no precompiled headers, straight over runClang: for a caller without
    // toolchain.js, and slower by the standard headers parsed at each build.
    function plainToolchain(runClang, files) {
        const located = /^(.*?):(\d+):(\d+): (fatal error|error|warning): (.*)$/;
        const diagnosticsOf = (stderr) => stderr.split('\n').flatMap((line) => {
            const match = located.exec(line);
            if (!match)
                return /(^|: )error: /.test(line) ? [{ severity: 'error', line: null, column: null, text: line, file: null }] : [];
            const [, file, row, column, severity, said] = match;
            return [{ severity: severity === 'fatal error' ? 'error' : severity, line: Number(row),
                column: Number(column), text: said, file: file === 'yours.cpp' ? undefined : file }];
        });
        async function clang(args, inc) {
            const err = [];
            const options = { stdout: () => {}, stderr: (bytes) => { if (bytes) err.push(...bytes); },
                fetchProgress: () => {} };
            let tree = null;
            try {
                tree = await runClang(['clang++', ...args], { ...files, 'exercise.inc': inc }, options);
            } catch (error) {
                if (typeof error?.code !== 'number')
                    throw error;
            }
            return { tree, diagnostics: diagnosticsOf(new TextDecoder().decode(new Uint8Array(err))) };
        }
        return {
            async check(inc) {
                const { diagnostics } = await clang([...flags.compile, '-fsyntax-only', 'runner.cpp'], inc);
                return { ast: null, diagnostics };
            },
            async build(inc) {
                const { tree, diagnostics } = await clang([...flags.compile, 'runner.cpp', ...flags.link,
                    '-o', 'program.wasm'], inc);
                return { wasm: tree?.['program.wasm'] ?? null, diagnostics };
            },
        };
    }

    exports.members = members;
    exports.sourceNames = sourceNames;
    exports.flags = flags;
    exports.exerciseInc = exerciseInc;
    exports.check = check;
    exports.build = build;
    exports.run = run;
    exports.judge = judge;
    exports.unwrapped = unwrapped;
    exports.plainToolchain = plainToolchain;
})(typeof module === 'object' ? module.exports : (self.pipeline = {}));
