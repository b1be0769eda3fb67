// "Write your own": a learner writes one member of DLL in the page's editor, and Build and check
// has it built, run on List A as it stands and on the cases the judge adds, and judged against
// the library's member. The editor and the compiler load when the panel first opens, never
// before. A case that went wrong opens in the page's step-through, with the learner's lines as
// its source, "yours.cpp".
(function (exports) {
    'use strict';

    const { members, sharedOf, codeLimit } = window.exerciseShare;
    const results = window.exerciseResults;
    const { Replay } = window.listReplay;

    const byId = (id) => document.getElementById(id);
    const file = 'yours.cpp';

    // What each member's call takes, as the library declares it.
    const calls = {
        insert: { signature: 'void insert(int value)', argument: 'value' },
        deletePosition: { signature: 'void deletePosition(int index)', argument: 'index' },
        deleteValue: { signature: 'void deleteValue(int value)', argument: 'value' },
        reverse: { signature: 'void reverse() noexcept', argument: null },
        push_front: { signature: 'void push_front(int value)', argument: 'value' },
        pop_back: { signature: 'void pop_back() noexcept', argument: null },
    };

    // A member's starting text: starters.js's, where the page has it; else its signature and an
    // empty body.
    const starterOf = (member) => self.exerciseStarters?.starterOf?.(member) ??
        `${calls[member].signature} {\n    // your code here\n}\n`;

    const intPattern = /^[+-]?[0-9]+$/;
    const intRange = [-2147483648, 2147483647];

    // page: { listA() (the values of List A as it stands, or null when it is drawn as a summary),
    // changed() (the code or member changed: the address is written again), stepThrough(run)
    // (opens the step-through of a run: { made, before, after, count, trace, sources, back }, and
    // says whether it could) }.
    function createPanel(page) {
        const toggle = byId('exercise-open');
        const region = byId('exercise');
        const select = byId('exercise-member');
        const argument = byId('exercise-argument');
        const argumentLabel = byId('exercise-argument-label');
        const argumentField = argument.closest('.exercise-field');
        const listLine = byId('exercise-list');
        const shareNote = byId('exercise-share');
        const build = byId('exercise-build');
        const status = byId('exercise-status');
        const verdict = byId('exercise-verdict');
        const cases = byId('exercise-cases');

        let editor = null; // made once the panel first opens
        let editorLoading = null;
        const texts = new Map(); // member → the learner's text for it, kept as they switch
        let used = false; // whether the learner or a link chose a member or wrote code
        let judged = null; // the last judgement, and the member, text and list it was of
        let working = false;

        const member = () => select.value;
        const text = () => (editor === null ? texts.get(member()) ?? starterOf(member()) : editor.text());

        function showArgument() {
            const name = calls[member()].argument;
            argumentField.hidden = name === null;
            argumentLabel.textContent = name === 'index' ? 'Index for the call' : 'Value for the call';
        }

        function showList() {
            const values = page.listA();
            listLine.textContent = values === null
                ? 'It runs on List A, which is too long to run on here (drawn as a summary).'
                : `It runs on List A as it stands, [${values.join(', ')}], and on the cases the judge adds.`;
        }

        function showShare() {
            const shared = sharedOf(member(), text());
            shareNote.textContent = shared.over === null ? ''
                : `Your code is ${shared.over.toLocaleString('en')} bytes, more than the ${codeLimit.toLocaleString('en')} a link holds: the address holds the member only.`;
        }

        function setStatus(words, busy) {
            status.textContent = words;
            status.setAttribute('aria-busy', String(busy));
        }

        // The editor, loaded once: the bundle is a classic script beside the page.
        function loadEditor() {
            if (editorLoading === null) {
                // The starters first, where the build has them: without, each member's signature.
                const starters = window.exercise.loadScript('exercise/starters.js').catch(() => {});
                editorLoading = Promise.all([starters, window.exercise.loadScript('exercise/editor.js')]).then(() => {
                    const host = byId('exercise-editor');
                    host.replaceChildren();
                    editor = window.exerciseEditor.create(host, {
                        text: texts.get(member()) ?? starterOf(member()),
                        label: 'Your code',
                        changed: (now) => {
                            used = true;
                            texts.set(member(), now);
                            showShare();
                            page.changed();
                        },
                    });
                    build.disabled = false;
                });
                editorLoading.catch((error) => {
                    editorLoading = null;
                    setStatus(`The editor did not load: ${error.message}`, false);
                });
            }
            return editorLoading;
        }

        function open(focus = true) {
            region.hidden = false;
            toggle.setAttribute('aria-expanded', 'true');
            showList();
            showArgument();
            const loading = loadEditor();
            // The compiler warms while the learner writes; what goes wrong is said at the build.
            window.exercise.prepare((words) => { if (!working) setStatus(words, false); })
                .then(() => { if (!working) setStatus('The compiler is ready.', false); },
                    (error) => { if (!working) setStatus(`The compiler is not in this page: ${error.message}`, false); });
            return loading.then(() => {
                if (focus) editor.focus();
                region.scrollIntoView({ block: 'nearest' });
            });
        }

        function close() {
            region.hidden = true;
            toggle.setAttribute('aria-expanded', 'false');
        }

        // Another member: the text kept for it, or its starter; the last judgement is gone.
        function choose() {
            showArgument();
            if (editor !== null) editor.setText(texts.get(member()) ?? starterOf(member()));
            results.clear(verdict, cases);
            judged = null;
            used = true;
            showShare();
            page.changed();
        }

        // The call's arguments from its field: [] or [n], or { error }.
        function argumentsOf() {
            const name = calls[member()].argument;
            if (name === null) return [];
            const written = argument.value.trim();
            const n = Number(written);
            if (!intPattern.test(written) || n < intRange[0] || n > intRange[1]) return { error: `The ${name} must be an int.` };
            return [n];
        }

        async function buildAndCheck() {
            if (working || editor === null) return;
            const args = argumentsOf();
            const list = page.listA();
            if (!Array.isArray(args)) return setStatus(args.error, false);
            if (list === null) return setStatus('List A is drawn as a summary: it is too long to run your code on. Clear it or make it shorter.', false);
            working = true;
            build.disabled = true;
            results.clear(verdict, cases);
            editor.mark([]);
            showList();
            setStatus('Building…', true);
            const chosen = member();
            const source = editor.text();
            try {
                const outcome = await window.exercise.check(chosen, source, list, args, (words) => setStatus(words, true));
                judged = { ...outcome, member: chosen, source, list };
                editor.mark(results.show(verdict, cases, outcome, stepCase));
                setStatus('Done.', false);
            } catch (error) {
                setStatus(`It could not be built and checked: ${error.message || error}`, false);
            } finally {
                working = false;
                build.disabled = false;
            }
            return undefined;
        }

        // The case's run in the page's step-through: its list as List A, B empty, the learner's
        // lines as the source.
        function stepCase(index, button) {
            const ran = judged.result.cases[index];
            const empty = { length: 0, first: null, last: null, summary: false, nodes: [] };
            const before = { A: ran.before, B: empty };
            let after;
            try {
                after = { A: afterOf(ran.before, ran.trace), B: empty };
            } catch (error) {
                setStatus(`Its run cannot be stepped through: ${error.message}`, false);
                return;
            }
            const name = judged.cases[index].name;
            const made = { name: judged.member, which: 'A', values: ran.args, text: `yours: ${name}` };
            const lines = (judged.result.sources?.[file] ?? judged.source).split('\n');
            const count = { count: ran.trace.count ?? ran.trace.steps.length, bound: ran.trace.bound ?? Infinity, recorded: ran.trace.recorded ?? true };
            if (!page.stepThrough({ made, before, after, count, trace: () => ran.trace, sources: { [file]: lines }, back: button }))
                setStatus('Its run made more steps than the page records: it cannot be stepped through.', false);
        }

        // What a link says: the member, and the code where it holds it. The editor is filled as it
        // loads; nothing is built.
        function load(shared) {
            if (shared === null) return undefined;
            select.value = shared.member;
            if (shared.code !== null) texts.set(shared.member, shared.code);
            if (editor !== null) editor.setText(texts.get(shared.member) ?? starterOf(shared.member));
            results.clear(verdict, cases);
            judged = null;
            showShare();
            used = true;
            return region.hidden ? open(false) : undefined;
        }

        // The member and code for the address: null until the learner or a link chose them.
        function shared() {
            if (!used) return null;
            const { member: name, code } = sharedOf(member(), text());
            return { member: name, code };
        }

        for (const name of members) {
            const option = document.createElement('option');
            option.value = name;
            option.textContent = name;
            select.append(option);
        }
        select.value = 'deletePosition';
        toggle.addEventListener('click', () => (region.hidden ? open() : close()));
        select.addEventListener('change', choose);
        build.addEventListener('click', buildAndCheck);
        build.disabled = true; // until the editor is there

        return { load, shared, refresh: () => { if (!region.hidden) showList(); } };
    }

    // The list after a run: its trace replayed over the list before, walked from first until a
    // node comes round again (a loop ends), then any node it holds but no walk reaches.
    function afterOf(list, trace) {
        const empty = { length: 0, first: null, last: null, summary: false, nodes: [] };
        const replay = new Replay({ A: list, B: empty });
        for (const step of trace.steps) replay.apply(step);
        const { first, last, length } = replay.lists.A;
        const order = [];
        const seen = new Set();
        for (let at = first; at !== null && replay.nodes.has(at) && !seen.has(at); at = replay.nodes.get(at).next) {
            seen.add(at);
            order.push(at);
        }
        for (const address of replay.nodes.keys()) if (!seen.has(address)) order.push(address);
        return { length, first, last, summary: false, nodes: order.map((address) => ({ ...replay.nodes.get(address) })) };
    }

    Object.assign(exports, { createPanel, afterOf, starterOf });
})(window.exercisePanel = {});
