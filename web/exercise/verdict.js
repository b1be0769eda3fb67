// What the learner reads of a build: right, wrong, stopped or error, and a sentence per finding
// that names the case it was found on ("on [7], deletePosition(0) leaves last pointing at a freed
// node"). Shared by the Node tests and the page.
(function (exports) {
    'use strict';

    const listText = (values) => `[${values.join(', ')}]`;
    const callText = (member, args) => `${member}(${args.join(', ')})`;

    // The runner's texts start with the call where they are about what it left; a stop's names
    // only the line it stopped on.
    function sentence(list, call, text) {
        return text.startsWith(`${call} `) ? `on ${listText(list)}, ${text}` : `on ${listText(list)}, ${call}: ${text}`;
    }

    function compileSentence(finding) {
        return finding.line ? `line ${finding.line}: ${finding.text}` : finding.text;
    }

    // result: the runner's (pipeline.run), or { compile: findings } for a build that failed.
    function verdict(result) {
        if (result.compile) {
            const errors = result.compile.filter((f) => f.severity !== 'warning');
            return { verdict: 'error', cases: [],
                findings: errors.map((f) => ({ kind: 'compile', line: f.line ?? null, text: compileSentence(f) })) };
        }
        const cases = [];
        const findings = [];
        const told = new Set(); // a fault found on several cases is told once, on the first
        const tell = (finding, text) => {
            const key = `${finding.kind}:${finding.line}:${finding.text.replace(/^\S+\([^)]*\)/, '')}`;
            if (told.has(key))
                return;
            told.add(key);
            findings.push({ kind: finding.kind, line: finding.line ?? null, text });
        };
        result.cases.forEach((each, index) => {
            const call = callText(result.member, each.args);
            const own = each.findings.map((f) => ({ kind: f.kind, line: f.line ?? null, text: sentence(each.list, call, f.text) }));
            own.forEach((f, at) => tell(each.findings[at], f.text));
            const stoppedHere = result.stopped && result.stopped.case === index;
            cases.push({ name: `on ${listText(each.list)}, ${call}`, right: own.length === 0 && !stoppedHere, findings: own });
        });
        if (result.stopped && !cases[result.stopped.case]) {
            // Stopped before any case was under way (or the program died): the stop alone.
            const stop = result.stopped;
            tell(stop, stop.text);
        }
        for (const unseen of result.unseen ?? [])
            findings.push({ kind: 'unseen', line: unseen.line ?? null, text: unseen.text });
        const wrong = cases.some((each) => !each.right);
        return { verdict: result.stopped ? 'stopped' : wrong ? 'wrong' : 'right', findings, cases };
    }

    exports.verdict = verdict;
    exports.sentence = sentence;
})(typeof module === 'object' ? module.exports : (self.verdict = {}));
