// The page's wiring: each button runs one member of the list through the session and records it
// in the history; the console gets what it wrote and the lists are redrawn from the module's
// new snapshots. Back, Forward, the address bar and the demonstration move along the history.
(function () {
    'use strict';

    const { ListSession, Replayer } = window.listBindings;
    const { draw } = window.listDrawing;
    const { plural } = window.listNames;
    const { operations, enterRuns, readFields, prepare, showFieldError, clearErrors, wantsNode } = window.listFields;
    const { History, parse, demonstration, replay, check, clearConsole } = window.listHistory;
    const { createConsole } = window.listConsole;
    const { createStepper } = window.listStepping;
    const { split, join } = window.exerciseShare;

    const byId = (id) => document.getElementById(id);
    const form = byId('operations');
    const alertBox = byId('alert');
    const lastCall = byId('last-call');
    const scroller = document.querySelector('.lists');
    const slowLength = 100000; // a linear member on a longer list says it is working first
    const output = createConsole(byId('console'), byId('whole'));
    const history = new History();

    let session = null;
    let replayer = null; // makes the last call's trace when it is asked for
    let stepper = null;
    let panel = null; // "Write your own"
    let previous = null; // the snapshots of both lists before the last operation, and after it
    let current = null;
    let held = false; // while a member is stepped through, nothing else runs

    const chosen = () => form.elements.which.value;
    // The boxes by address, as the heap holds them, the rows wrapping to the window's width.
    const memoryOrder = () => byId('memory-order').checked;
    function chooseOrder() {
        scroller.dataset.order = memoryOrder() ? 'memory' : 'chain';
        byId('memory-cost').hidden = !memoryOrder();
    }
    const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));

    // --- Drawing what the module holds

    const snapshots = () => ({ A: session.snapshot('A'), B: session.snapshot('B') });

    function drawLists(relinking = false) {
        const lists = ['A', 'B'].map((which) =>
            ({ list: byId(`list-${which}`), before: previous[which], after: current[which] }));
        draw(lists, scroller, { addresses: byId('addresses').checked, memory: memoryOrder(), relinking });
        updateButtons();
    }

    function show(after, relinking) {
        previous = current;
        current = after;
        drawLists(relinking);
    }

    // A control that turns itself off while it has the focus hands the focus on, not to the body.
    function setDisabled(control, disabled, heir) {
        if (control.disabled === disabled) return;
        const focused = document.activeElement === control;
        control.disabled = disabled;
        if (disabled && focused) heir().focus();
    }

    function updateButtons() {
        const buttons = [...form.querySelectorAll('[data-op]')];
        // Held, the focus goes to Step through, which closes the step-through.
        const heldOr = (heir) => () => (held ? byId('step-open') : heir());
        const heir = (button) => heldOr(() => buttons.slice(buttons.indexOf(button)).find((b) => !b.disabled) ?? byId('value'));
        for (const button of buttons)
            setDisabled(button, held || wantsNode(button.dataset.op, current[chosen()].length), heir(button));
        setDisabled(byId('back'), held || history.at === 0, heldOr(() => (byId('forward').disabled ? byId('play') : byId('forward'))));
        setDisabled(byId('forward'), held || history.at === history.entries.length, heldOr(() => (byId('back').disabled ? byId('play') : byId('back'))));
        setDisabled(byId('play'), held, heldOr(() => byId('play')));
        byId('step').textContent = history.describe();
        panel?.refresh();
        saveSoon();
    }

    // The address bar follows the history once the calls of a moment are made, since writing
    // it costs more than a short list's redraw. The page is not settled until it is written.
    // A fragment the person put in the address since the page last wrote or read it is theirs:
    // the save leaves it, and its hashchange loads it.
    let saving = false;
    let addressed = location.hash.slice(1);
    // The history's part, and the panel's member and code after it.
    const fragmentNow = () => join(history.fragment, panel?.shared() ?? null);
    function saveSoon() {
        if (saving) return;
        saving = true;
        document.body.dataset.saving = 'true';
        setTimeout(() => {
            saving = false;
            delete document.body.dataset.saving;
            const fragment = fragmentNow();
            if (location.hash.slice(1) !== addressed || addressed === fragment) return;
            window.history.replaceState(null, '', `${location.pathname}${location.search}${fragment ? `#${fragment}` : ''}`);
            addressed = fragment;
        }, 50);
    }

    // --- Running

    // Runs a prepared call, at once: true, or when the module aborted, the promise of a fresh
    // session taking over.
    function runMade(made) {
        const started = performance.now();
        const result = session.run(made.method, made.target, ...made.args);
        const took = performance.now() - started;
        if (result.failure !== undefined) return restart(`${result.failure} (a fresh session has started)`).then(() => false);
        output.append(result.output);
        show(snapshots(), made.relinking);
        stepper.offer(made, previous, current, session.eventCount(), traceOfLast(previous));
        lastCall.textContent = took < 20 ? made.text : `${made.text}: ${Math.round(took)} ms in the module`;
        return true;
    }

    // The last call's trace, made once, when it is first asked for: replayed, or, once a replay
    // has not matched the page, recorded as the call ran.
    function traceOfLast(before) {
        if (!session.counting) return () => session.trace();
        const { calls } = session;
        const count = calls.length;
        let made;
        const settle = (trace) => {
            made = trace;
            if (trace.refused === undefined) return made;
            // Never a wrong trace: from here on the page's own session records each call.
            session.setCounting(false);
            made = { refused: `${trace.refused}, so it cannot be stepped through; from the next call on the page ` +
                'records each member as it runs.' };
            return made;
        };
        return () => {
            if (made === undefined) {
                const trace = replayer.traceOf(calls, count, before);
                made = trace instanceof Promise ? trace.then(settle) : settle(trace);
            }
            return made;
        };
    }

    // The module aborted: a fresh session, with two empty lists and no history.
    async function restart(message) {
        stepper.withdraw();
        await Promise.all([session.restart(), replayer.restart()]);
        history.load({ entries: [], at: 0 });
        output.clear();
        show(snapshots());
        alertBox.textContent = message;
    }

    // Whether the call may take long enough that the page should say it is working first.
    function slow(made) {
        if (!made.linear) return false;
        const length = current.A.length + (made.target === null || made.which === 'B' ? current.B.length : 0);
        return length > slowLength || (made.name === 'insertRandom' && made.values[0] > slowLength);
    }

    // The person's call: checked, recorded and run; a long one says it is working first.
    function perform(name) {
        clearErrors();
        const which = operations[name].intoA ? 'A' : chosen();
        const label = form.querySelector(`[data-op="${name}"]`).textContent;
        const read = readFields(name);
        const values = read.values ?? [];
        if (operations[name].seeded) values.push(crypto.getRandomValues(new Uint32Array(1))[0]);
        const made = read.error === undefined ? prepare(name, which, values, (list) => current[list].length) : read;
        if (made.error !== undefined) {
            if (made.field !== undefined) showFieldError(made.field, made.error);
            alertBox.textContent = made.error;
            lastCall.textContent = `${which}.${label} refused: ${made.error}`;
            return undefined;
        }
        history.record({ name, which, values });
        if (!slow(made)) return runMade(made);
        lastCall.textContent = `Working: ${made.text} on ${plural(current[which].length, 'node')}…`;
        document.body.setAttribute('aria-busy', 'true');
        return nextFrame().then(() => runMade(made)).finally(() => document.body.removeAttribute('aria-busy'));
    }

    // Rebuilds the lists at the history's step from a fresh module: every call before the last
    // replayed, then the last run as it first was, so that its changes are marked, and then any
    // clearing of the console that followed it.
    async function rebuild() {
        const { at, entries } = history;
        lastCall.textContent = `Working: rebuilding step ${at}…`;
        await nextFrame();
        const made = entries.slice(0, at);
        const last = made.findLastIndex((entry) => entry.name !== clearConsole);
        const [replayed] = await Promise.all([replay(session, entries, Math.max(last, 0)), replayer.restart()]);
        if (replayed.error !== undefined) return refuse(replayed.error);
        output.clear();
        replayed.outputs.forEach(output.append);
        current = snapshots();
        lastCall.textContent = '';
        if (last < 0) {
            stepper.withdraw();
            previous = current;
            drawLists();
        } else if (!(await runEntry(entries[last], last + 1))) {
            return undefined;
        }
        if (last < at - 1) output.clear();
        return updateButtons();
    }

    // Runs a call of the history, checked as the person's was; a history read from the address
    // may hold one that does not hold here.
    function runEntry(entry, step) {
        const made = check(entry, (list) => current[list].length);
        if (made.error !== undefined) return refuse(`its operation ${step} is refused: ${made.error}`).then(() => false);
        return runMade(made);
    }

    // A history that is not one: said why, and the page starts empty.
    async function refuse(why) {
        await restart(`The history in the address was refused, and the page starts empty: ${why}`);
    }

    async function move(step) {
        const { at, entries } = history;
        if (step < 0 || step > entries.length) return undefined; // a second press, queued past an end
        clearErrors();
        history.at = step;
        // Forward runs the next call on the lists as they stand, as it first ran.
        if (step === at + 1 && entries[at].name !== clearConsole) return runEntry(entries[at], step);
        if (step === at + 1) {
            output.clear();
            return updateButtons();
        }
        return rebuild();
    }

    async function load(fragment) {
        const parts = split(fragment);
        if (parts.error !== undefined) alertBox.textContent = `The code in the address was left out: ${parts.error}`;
        panel.load(parts.exercise);
        const read = parts.history === '' ? { entries: [], at: 0 } : parse(parts.history);
        if (read.error !== undefined) return refuse(read.error);
        history.load(read);
        await rebuild();
        if (read.step === undefined || history.entries.length === 0) return undefined;
        // The link's step-through, open at its step.
        const count = await stepper.openAt(read.step);
        if (count !== undefined) {
            history.step = null;
            alertBox.textContent = `The step in the address, ${read.step}, is past the last call's ${count} steps: ` +
                'the step-through is not opened.';
            saveSoon();
        }
        return undefined;
    }

    function play() {
        const theirs = history.entries.length > 0 || output.text() !== '';
        if (theirs && !window.confirm('Play the demonstration? Its run replaces both lists, the console and the history.')) return undefined;
        clearErrors();
        history.load(demonstration());
        return rebuild();
    }

    function clearTheConsole() {
        output.clear();
        history.record({ name: clearConsole });
        updateButtons();
    }

    // --- Wiring

    // One thing at a time: what is asked while a rebuild or a long call runs waits for it.
    let busy = null;
    function act(work) {
        const settle = (promise) => {
            busy = promise.catch((error) => { alertBox.textContent = String(error.message || error); });
            document.body.dataset.busy = 'true';
            const mine = busy;
            mine.then(() => {
                if (busy !== mine) return;
                busy = null;
                delete document.body.dataset.busy;
            });
        };
        if (busy !== null) return settle(busy.then(work));
        const result = work();
        if (result instanceof Promise) settle(result);
        return undefined;
    }

    function describeButtons() {
        const about = byId('about');
        for (const button of form.querySelectorAll('[data-op]')) {
            const description = document.createElement('span');
            description.id = `about-${button.dataset.op}`;
            description.hidden = true;
            description.textContent = operations[button.dataset.op].about;
            button.after(description);
            button.setAttribute('aria-describedby', description.id);
            const showIt = () => { about.textContent = `${button.textContent}: ${description.textContent}`; };
            button.addEventListener('mouseenter', showIt);
            button.addEventListener('focus', showIt);
        }
    }

    async function start() {
        replayer = new Replayer(window.createListModule);
        [session] = await Promise.all([ListSession.open(window.createListModule), replayer.restart()]);
        session.setCounting(true);
        current = snapshots();
        describeButtons();
        stepper = createStepper({
            lists: { A: byId('list-A'), B: byId('list-B') },
            scroller,
            addresses: () => byId('addresses').checked,
            memory: memoryOrder,
            sources: session.sources(),
            // While a member is stepped through, nothing else runs: the step-through takes the
            // operations' place, and Back, Forward and Play are off; Step through closes it.
            hold(on) {
                held = on;
                form.inert = on;
                form.hidden = on;
                updateButtons();
            },
            closed: () => drawLists(true), // the boxes slide back into chain order
            // The step-through's place goes into the address, so that a link opens it there.
            placed(step) {
                if (history.step === step) return;
                history.step = step;
                saveSoon();
            },
        });
        panel = window.exercisePanel.createPanel({
            listA: () => (current.A.summary ? null : current.A.nodes.map((node) => node.data)),
            changed: saveSoon,
            stepThrough: (run) => stepper.visit(run.made, run.before, run.after, run.count, run.trace,
                { sources: run.sources, back: run.back }),
        });
        form.addEventListener('click', (event) => {
            const button = event.target.closest('[data-op]');
            // Asked while the page was busy, it may have turned off meanwhile.
            if (button !== null) act(() => (button.disabled ? undefined : perform(button.dataset.op)));
        });
        form.addEventListener('submit', (event) => event.preventDefault());
        for (const [field, name] of Object.entries(enterRuns)) {
            byId(field).addEventListener('keydown', (event) => {
                if (event.key !== 'Enter') return;
                event.preventDefault();
                act(() => (form.querySelector(`[data-op="${name}"]`).disabled ? undefined : perform(name)));
            });
        }
        form.elements.which.forEach((radio) => radio.addEventListener('change', updateButtons));
        byId('addresses').addEventListener('change', () => (stepper.open ? stepper.redraw() : drawLists()));
        byId('memory-order').addEventListener('change', () => {
            chooseOrder();
            if (stepper.open) stepper.redraw(true);
            else drawLists(true); // the boxes slide to their new places
        });
        chooseOrder(); // as a reload may have left the box
        byId('clear-console').addEventListener('click', () => act(clearTheConsole));
        byId('play').addEventListener('click', () => act(play));
        byId('forward').addEventListener('click', () => act(() => move(history.at + 1)));
        byId('back').addEventListener('click', () => act(() => move(history.at - 1)));
        // The fragment as it was changed, loaded once the call before it is done.
        window.addEventListener('hashchange', () => {
            const hash = location.hash;
            addressed = hash.slice(1);
            if (addressed !== fragmentNow()) act(() => load(hash));
        });
        if (location.hash.length > 1) await load(location.hash);
        else show(current);
        await document.fonts.ready; // the page's own fonts, so that what is measured is final
        document.body.dataset.ready = 'true';
    }

    start().catch((error) => {
        alertBox.textContent = `The list's module did not load: ${error.message || error}`;
    });
})();
