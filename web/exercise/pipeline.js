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
        'live.hpp', 'runner.cpp'];

    // A run that ends neither by itself nor by the runner's step limit.
    const timeLimitMs = 10000;

    // The learner's text, its lines named yours.cpp from line 1, and the member the runner calls
    // (the toolchain's unit puts the text in a class of its own, derived from DLL).
    function exerciseInc(member, text) {
        return `#define DLL_YOURS ${member}\n#line 1 "yours.cpp"\n${text}\n`;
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

    // A text without the member compiles (the library's own stands in its place), but there is
    // nothing of the learner's to judge.
    async function check(tc, member, text) {
        const { ast, diagnostics } = await tc.check(exerciseInc(member, text));
        const findings = compileFindings(diagnostics);
        if (ast && !ast.inner.some((decl) => decl.kind === 'CXXMethodDecl' && decl.name === member))
            findings.push({ kind: 'compile', severity: 'error', line: null, column: null, text: `no member ${member} is written` });
        return { ast, findings };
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
            // A recursion with no frame the runner counts (a helper the rewrite missed) ends
            // where the engine's own stack does.
            const deep = out.trap === null ? false : /call stack size exceeded|stack overflow/i.test(out.trap);
            result = { member, args, cases: [], stopped: {
                kind: loop ? 'loop' : deep ? 'recursion' : 'abort', line: null, case: 0,
                text: loop ? 'the member runs past the time limit' :
                    deep ? 'the member calls deeper than the stack holds, without end' :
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

    exports.members = members;
    exports.sourceNames = sourceNames;
    exports.exerciseInc = exerciseInc;
    exports.check = check;
    exports.build = build;
    exports.run = run;
    exports.judge = judge;
    exports.unwrapped = unwrapped;
})(typeof module === 'object' ? module.exports : (self.pipeline = {}));
