// A stand-in for the exercise's pipeline (compile, rewrite, run, judge), for the panel's browser
// test until web/exercise/pipeline.js is in the page: it answers as the judge does, in the
// shape the judge gives ({ verdict, findings, cases, result }), for deletePosition only. Each
// case's trace is a real one, recorded by the page's module running the library's member, made
// into the learner's run: on their lines of yours.cpp, in one frame, without the writes the
// library makes to the node it removes, and, for code without the back link's write
// (`->nextNode->prevNode = ...`), without that write too, as such a learner's run leaves it.
// Code whose braces do not balance does not compile. A Node module.
'use strict';
const path = require('node:path');
const { ListSession } = require('../bindings.js');

const build = process.env.DLL_WEB_BUILD || path.join(__dirname, '..', '..', 'build', 'web');
const factory = require(path.join(build, 'list-module.js'));
const file = 'yours.cpp';

// The first line of the code that matches, from 1; else the first line.
function lineOf(lines, pattern) {
    const found = lines.findIndex((line) => pattern.test(line));
    return found < 0 ? 1 : found + 1;
}

// The library's trace as the learner's code would have made it.
function asYours(trace, lines, forgetsBackLink) {
    const removed = new Set(trace.steps.filter((step) => step.kind === 'freed').map((step) => step.node));
    const dropped = [];
    let reached = 0;
    const kept = [];
    for (const step of trace.steps) {
        if (step.kind === 'wrote' && step.list === null && removed.has(step.node)) continue; // the library's own tidying
        if (forgetsBackLink && step.kind === 'wrote' && step.field === 'prev') {
            dropped.push(step);
            continue;
        }
        let line;
        if (step.kind === 'decided') line = step.test.startsWith('index <') || step.test.startsWith('index >=') ? lineOf(lines, /if \(index/) : lineOf(lines, /\bfor\b/);
        else if (step.kind === 'reached') line = reached++ === 0 ? lineOf(lines, /= first;/) : lineOf(lines, /= node->nextNode;/);
        else if (step.kind === 'freed') line = lineOf(lines, /\bdelete\b/);
        else if (step.list !== null) line = lineOf(lines, step.field === 'length' ? /length/ : new RegExp(`\\b${step.field} =`));
        else line = lineOf(lines, step.field === 'next' ? /->nextNode =/ : /->prevNode =/);
        const frame = { function: 'deletePosition', file, line, variables: step.frames[0].variables };
        kept.push({ ...step, file, line, frames: [frame] });
    }
    kept.forEach((step, i) => { step.next = i + 1 < kept.length ? { file, line: kept[i + 1].line } : null; });
    const written = kept.filter((step) => step.kind === 'wrote');
    return {
        trace: { recorded: true, count: kept.length, bound: trace.bound, steps: kept,
            facts: { made: 0, freed: kept.filter((step) => step.kind === 'freed').length, written: written.length,
                unchanged: written.filter((step) => step.before === step.after).length } },
        dropped,
    };
}

const named = (list, args) => `on [${list.join(', ')}], deletePosition(${args.join(', ')})`;

// The judge's answer for the learner's code on their list and call, and two cases of its own.
async function judge(member, text, list, args) {
    if (member !== 'deletePosition') throw new Error(`the stand-in judges deletePosition only, not ${member}`);
    const lines = text.split('\n');
    const opened = (text.match(/{/g) || []).length;
    const closed = (text.match(/}/g) || []).length;
    if (opened !== closed) {
        const finding = { kind: 'compile', severity: 'error', line: lines.length, column: 1, text: `line ${lines.length}: expected '}'` };
        return { verdict: 'error', findings: [finding], cases: [], result: { compile: [finding] } };
    }
    const forgetsBackLink = !/->nextNode->prevNode\s*=/.test(text);
    const session = await ListSession.open(factory);
    const runs = [];
    const verdicts = [];
    const findings = [];
    for (const [values, call] of [[list, args], [[7], [0]], [list, [0]]]) {
        await session.restart();
        for (const value of values) session.run('insert', 'A', value);
        const before = session.snapshot('A');
        const output = session.run('deletePosition', 'A', ...call).output;
        const library = session.snapshot('A').nodes.map((node) => node.data);
        const { trace, dropped } = asYours(session.trace(), lines, forgetsBackLink);
        const name = named(values, call);
        const theirs = dropped.map((step) => {
            const node = before.nodes.find((n) => n.address === step.node);
            return { kind: 'freed', line: lineOf(lines, /\bdelete\b/),
                text: `${name} leaves ${node.data}'s prevNode pointing at a freed node` };
        });
        runs.push({ list: values, args: call, output: { yours: output, library: output }, after: { yours: library, library },
            findings: theirs, before, trace });
        verdicts.push({ name, right: theirs.length === 0, findings: theirs });
        findings.push(...theirs);
    }
    return {
        verdict: findings.length === 0 ? 'right' : 'wrong',
        findings,
        cases: verdicts,
        result: { member, args, stopped: null, cases: runs, sources: { [file]: text } },
    };
}

module.exports = { judge };
