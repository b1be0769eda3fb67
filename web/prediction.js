// Predict, then see: before each write of a link, each walk step and each decision, the
// step-through asks what the code will do, and then shows it. The question and its answer are
// the step's own record (view.js gives them): nothing here works out what the list would do.
// Answered by a node's box, the list of nodes below the question, "null", or "yes" and "no"; a
// running score for the member.
(function (exports) {
    'use strict';

    const { hex } = window.listNames;
    const { boxOf, addressOf } = window.listDrawing;

    // element: the question's container; toggle: the "Predict each step" checkbox; lists: the
    // list elements (a click on a box answers); answered(): called once an answer is given, to
    // show the step.
    function createPredictor({ element, toggle, lists, answered }) {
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

        let pending = null; // { at (the place the answer shows), question }
        let verdicts = new Map(); // place → { right, chosen, question }
        let justAnswered = null;
        let guessed = null; // the box last outlined

        // The answer as the controls give it: a box's address, 'null', 'yes' or 'no'.
        const answerOf = (question) => (question.kind === 'decision' ? question.answer : hex(question.answer));

        // question: a view's; at: the place it is asked at; nodes: [{ address, text }], the
        // boxes it may be answered by.
        function ask(question, at, nodes) {
            pending = { at: at + 1, question };
            element.dataset.question = question.kind;
            // The link asked about, named as the arrows name it: its node's address, or its list.
            if (question.kind === 'link') {
                Object.assign(element.dataset, { from: typeof question.from === 'string' ? question.from : hex(question.from), field: question.field });
            } else {
                for (const name of ['from', 'field']) delete element.dataset[name];
            }
            text.textContent = question.text;
            nodeAnswers.hidden = question.kind === 'decision';
            nullButton.hidden = question.kind !== 'link';
            yes.hidden = no.hidden = question.kind !== 'decision';
            if (question.kind !== 'decision') {
                choices.replaceChildren(...nodes.map((node) => make('option', node.text, { value: hex(node.address) })));
            }
            element.hidden = false;
            (question.kind === 'decision' ? yes : choices).focus();
        }

        function answer(chosen) {
            if (pending === null) return;
            const { at, question } = pending;
            verdicts.set(at, { right: chosen === answerOf(question), chosen, question });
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

        // The verdict on the step just answered, and the score: what the step's status adds.
        // nameOf(address): the view's naming.
        function verdictAt(at, nameOf) {
            if (!toggle.checked && verdicts.size === 0) return null;
            const verdict = justAnswered === at && pending === null ? verdicts.get(at) : undefined;
            const said = (value) => (value === 'null' ? 'null' : nameOf(Number(value)));
            let lead = '';
            if (verdict !== undefined) {
                const { right, chosen, question } = verdict;
                const real = answerOf(question);
                if (question.kind === 'decision') {
                    lead = right ? `Right: ${chosen}.` : `Not quite: you said ${chosen}, and it is ${real}.`;
                } else {
                    const what = question.kind === 'link' ? 'it points to' : 'the walk reaches';
                    lead = right ? `Right: ${what} ${said(real)}.` : `Not quite: you chose ${said(chosen)}; ${what} ${said(real)}.`;
                }
            }
            return { lead, score: verdicts.size > 0 ? `Score: ${score()}.` : '' };
        }

        // The box the learner chose, outlined right or wrong on the step that answers it, and
        // cleared as the next question comes up.
        function mark(at) {
            guessed?.removeAttribute('data-guess');
            guessed = null;
            const verdict = justAnswered === at && pending === null ? verdicts.get(at) : undefined;
            if (verdict === undefined || verdict.question.kind === 'decision' || verdict.chosen === 'null') return;
            guessed = boxOf(Number(verdict.chosen));
            guessed?.setAttribute('data-guess', verdict.right ? 'right' : 'wrong');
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
                const address = addressOf(event.target);
                if (address !== null) answer(hex(address));
            });
        }
        toggle.addEventListener('change', () => { if (!toggle.checked) dismiss(); });

        return {
            ask, dismiss, reset, verdictAt, mark,
            get pending() { return pending !== null; },
            get on() { return toggle.checked; },
            get answered() { return new Set(verdicts.keys()); },
        };
    }

    exports.createPredictor = createPredictor;
})(window.listPrediction = {});
