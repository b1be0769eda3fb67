// What the judge said, shown in the panel: the verdict, each finding (data-kind, data-line),
// each case with a Step through for one that went wrong, and the marks for the editor's lines.
// Everything is text (textContent): what the compiler or the learner's program wrote is never
// read as HTML.
(function (exports) {
    'use strict';

    const headlines = {
        right: 'Right: on every case it does what the library\'s member does.',
        wrong: 'Wrong: on some cases it does not do what the library\'s member does.',
        stopped: 'Stopped: the run could not go on.',
        error: 'It did not compile.',
    };

    // A finding's mark on its line: the compiler's warnings as warnings, what the drawing cannot
    // show as a note, everything else as an error.
    function markOf(finding) {
        const severity = finding.kind === 'unseen' ? 'info'
            : finding.kind === 'compile' && finding.severity === 'warning' ? 'warning' : 'error';
        return { line: finding.line, column: finding.column ?? null, severity, text: finding.text };
    }

    const item = (tag, text) => {
        const element = document.createElement(tag);
        element.textContent = text;
        return element;
    };

    // verdictElement, casesElement: the panel's; judged: { verdict, findings, cases, result };
    // stepThrough(index, button): opens case index's run. Returns the editor's marks.
    function show(verdictElement, casesElement, judged, stepThrough) {
        const { verdict, findings, cases, result } = judged;
        const list = document.createElement('ul');
        list.className = 'findings';
        for (const finding of findings) {
            const element = item('li', finding.text);
            element.dataset.kind = finding.kind;
            if (finding.line !== null && finding.line !== undefined) element.dataset.line = finding.line;
            list.append(element);
        }
        verdictElement.replaceChildren(item('p', headlines[verdict] ?? verdict), ...(findings.length > 0 ? [list] : []));
        verdictElement.dataset.verdict = verdict;

        const rows = [];
        (cases ?? []).forEach((judgedCase, index) => {
            const row = document.createElement('li');
            row.dataset.right = String(judgedCase.right);
            const name = item('span', `${judgedCase.right ? 'Right' : 'Wrong'}: ${judgedCase.name}`);
            name.id = `exercise-case-${index}`;
            row.append(name);
            const ran = result?.cases?.[index];
            if (!judgedCase.right && ran?.trace) {
                const button = item('button', 'Step through');
                button.type = 'button';
                button.setAttribute('aria-describedby', name.id);
                button.addEventListener('click', () => stepThrough(index, button));
                row.append(' ', button);
            }
            if (judgedCase.findings.length > 0) {
                const says = document.createElement('ul');
                for (const finding of judgedCase.findings) says.append(item('li', finding.text));
                row.append(says);
            }
            rows.push(row);
        });
        casesElement.replaceChildren(...rows);
        return findings.filter((finding) => finding.line !== null && finding.line !== undefined).map(markOf);
    }

    // Nothing judged: before a build, or while one runs.
    function clear(verdictElement, casesElement) {
        delete verdictElement.dataset.verdict;
        verdictElement.replaceChildren();
        casesElement.replaceChildren();
    }

    Object.assign(exports, { show, clear, markOf });
})(window.exerciseResults = {});
