// Predict, then see: before each write of a link, each walk step and each decision, the
// step-through asks what the code will do, and then shows it. The right answer is the recorded
// event's own (the address the link takes, the node the walk reaches, the way the test went):
// nothing here works out what the list would do. Answered by a node's box, the list of nodes
// below the question, "null", or "yes" and "no"; a running score for the member.
(function (exports) {
    'use strict';

    const { hex, links } = typeof module === 'object' ? require('./names.js') : window.listNames;
    const headerNames = { next: 'nextNode', prev: 'prevNode' };

    // What the page asks before the event, and the answer the event gives; null if it asks
    // nothing. from and field name the link as the arrows do: the node's address or the list.
    function questionOf(event) {
        if (event.what === 'wrote' && links.has(event.field)) {
            return { kind: 'link', from: event.list !== null ? event.list : hex(event.node), field: event.field, answer: hex(event.after) };
        }
        if (event.what === 'reached') return { kind: 'walk', answer: hex(event.node) };
        if (event.what === 'decided') return { kind: 'decision', answer: event.outcome ? 'yes' : 'no' };
        return null;
    }

    // element: the question's container; toggle: the "Predict each step" checkbox; lists: the
    // list elements; nameOf(address); sources: { file: lines }; answered(): called once an
    // answer is given, to show the step.
    function createPredictor({ element, toggle, lists, nameOf, sources, answered }) {
        const text = document.createElement('p');
        text.id = 'question-text';
        const make = (tag, label, props = {}) => Object.assign(document.createElement(tag), { textContent: label }, props);
        const button = (label) => make('button', label, { type: 'button' });
        const choices = make('select', '', { id: 'answer-node' });
        const choicesLabel = make('label', 'A node', { htmlFor: 'answer-node' });
        const choose = button('Choose this node');
        const nullButton = button('null');
        const yes = button('yes');
        const no = button('no');
        const nodeAnswers = document.createElement('span');
        nodeAnswers.append(choicesLabel, ' ', choices, ' ', choose);
        const answers = document.createElement('p');
        answers.className = 'answers';
        answers.append(nodeAnswers, ' ', nullButton, yes, ' ', no);
        // Each answer is described by the question, which a reader hears as the focus reaches it.
        for (const control of [choices, choose, nullButton, yes, no]) control.setAttribute('aria-describedby', text.id);
        element.setAttribute('role', 'group');
        element.setAttribute('aria-labelledby', text.id);
        element.replaceChildren(text, answers);
        element.hidden = true;

        let pending = null; // { at, question }
        let verdicts = new Map(); // step → { right, chosen, question }
        let justAnswered = null;

        // Each node's box once, by its place in its row.
        function boxes() {
            const seen = new Set();
            return Object.values(lists).flatMap((list) => [...list.querySelectorAll('[data-address]')]
                .map((box, i) => ({ box, list: list.id.replace(/^list-/, ''), place: i + 1 })))
                .filter(({ box }) => !seen.has(box.dataset.address) && seen.add(box.dataset.address));
        }

        // at: the place before the step; the verdict is kept for the step's own place, at + 1.
        function ask(at, event) {
            if (!toggle.checked || verdicts.has(at + 1)) return false;
            const question = questionOf(event);
            if (question === null) return false;
            pending = { at: at + 1, question, event };
            element.dataset.question = question.kind;
            for (const name of ['from', 'field']) {
                if (question[name] === undefined) delete element.dataset[name];
                else element.dataset[name] = question[name];
            }
            if (question.kind === 'link') {
                const who = event.list !== null ? `${event.list}'s ${event.field}` : `${capital(nameOf(event.node))}'s ${headerNames[event.field]}`;
                text.textContent = `${who} is written next: where will it point? Click its box, choose it below, or choose null.`;
            } else if (question.kind === 'walk') {
                text.textContent = 'The walk steps on: which node does it reach? Click its box, or choose it below.';
            } else {
                text.textContent = window.listDecisions.decisionQuestion(event);
            }
            nodeAnswers.hidden = question.kind === 'decision';
            nullButton.hidden = question.kind !== 'link';
            yes.hidden = no.hidden = question.kind !== 'decision';
            if (question.kind !== 'decision') {
                choices.replaceChildren(...boxes().map(({ box, list, place }) => {
                    const option = document.createElement('option');
                    option.value = box.dataset.address;
                    option.textContent = `${nameOf(Number(box.dataset.address))}, box ${place} of list ${list}`;
                    return option;
                }));
            }
            element.hidden = false;
            (question.kind === 'decision' ? yes : choices).focus();
            return true;
        }

        function answer(chosen) {
            if (pending === null) return;
            const { at, question } = pending;
            const verdict = { right: chosen === question.answer, chosen, question };
            verdicts.set(at, verdict);
            justAnswered = at;
            dismiss();
            answered();
        }

        function dismiss() {
            pending = null;
            element.hidden = true;
        }

        const score = () => {
            const all = [...verdicts.values()];
            return `${all.filter((v) => v.right).length} of ${all.length}`;
        };

        const said = (value) => (value === 'null' ? 'null' : nameOf(Number(value)));

        // The verdict on the step just answered, and the score: what the step's status adds.
        function verdictAt(at) {
            if (!toggle.checked && verdicts.size === 0) return null;
            const verdict = justAnswered === at ? verdicts.get(at) : undefined;
            let lead = '';
            if (verdict !== undefined) {
                const { right, chosen, question } = verdict;
                if (question.kind === 'decision') {
                    lead = right ? `Right: ${chosen}.` : `Not quite: you said ${chosen}, and it is ${question.answer}.`;
                } else {
                    const what = question.kind === 'link' ? 'it points to' : 'the walk reaches';
                    lead = right ? `Right: ${what} ${said(question.answer)}.`
                        : `Not quite: you chose ${said(chosen)}; ${what} ${said(question.answer)}.`;
                }
            }
            return { lead, score: verdicts.size > 0 ? `Score: ${score()}.` : '', guess: verdict };
        }

        // The box the learner chose, marked right or wrong, on the step that answers it.
        function mark(at) {
            for (const list of Object.values(lists))
                for (const box of list.querySelectorAll('[data-guess]')) box.removeAttribute('data-guess');
            const verdict = justAnswered === at ? verdicts.get(at) : undefined;
            if (verdict === undefined || verdict.question.kind === 'decision' || verdict.chosen === 'null') return;
            for (const list of Object.values(lists))
                list.querySelector(`[data-address="${verdict.chosen}"]`)?.setAttribute('data-guess', verdict.right ? 'right' : 'wrong');
        }

        function reset() {
            dismiss();
            verdicts = new Map();
            justAnswered = null;
        }

        choose.addEventListener('click', () => answer(choices.value));
        nullButton.addEventListener('click', () => answer('null'));
        yes.addEventListener('click', () => answer('yes'));
        no.addEventListener('click', () => answer('no'));
        for (const list of Object.values(lists)) {
            list.addEventListener('click', (event) => {
                if (pending === null || pending.question.kind === 'decision') return;
                const box = event.target.closest('[data-address]');
                if (box !== null) answer(box.dataset.address);
            });
        }
        toggle.addEventListener('change', () => { if (!toggle.checked) dismiss(); });

        return { ask, dismiss, reset, verdictAt, mark, get pending() { return pending !== null; } };
    }

    const capital = (text) => text[0].toUpperCase() + text.slice(1);

    Object.assign(exports, { questionOf, createPredictor });
})(typeof module === 'object' ? module.exports : (window.listPrediction = {}));
