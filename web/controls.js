// The page's controls: each reads and checks its fields, runs one member of the list through the
// session, appends the captured output to the console and redraws from the new snapshots. A
// member whose precondition does not hold is disabled or refused here, and never sent.
(function () {
    'use strict';

    const { ListSession } = window.listBindings;
    const { draw } = window.listDrawing;
    const { steps } = window.listDemonstration;

    const byId = (id) => document.getElementById(id);
    const form = byId('operations');
    const consolePane = byId('console');
    const alertBox = byId('alert');
    const intMin = -2147483648;
    const intMax = 2147483647;
    const randomMax = 1000000;

    // What each button runs. args: the fields it reads, in the member's order; intoA: takes B
    // into A, whichever list is chosen; relinking: moves nodes (their boxes move on screen);
    // call: the C++ it runs, for the status line.
    const at = (index) => `std::next(begin(), ${index})`;
    const operations = {
        insert: { args: ['value'] },
        display: {},
        deletePosition: { args: ['index'] }, // any int: the list answers a bad one itself
        deleteValue: { args: ['value'] },
        push_front: { args: ['value'] },
        pop_front: { nonEmpty: true },
        pop_back: { nonEmpty: true },
        insertAt: { args: ['index', 'value'], last: (length) => length, call: ([i, v]) => `insert(${at(i)}, ${v})` },
        eraseAt: { args: ['index'], nonEmpty: true, last: (length) => length - 1, call: ([i]) => `erase(${at(i)})` },
        clear: {},
        sort: { fixed: [false], relinking: true, call: () => 'sort()' },
        sortGreater: { method: 'sort', fixed: [true], relinking: true, call: () => 'sort(std::greater<>())' },
        reverse: { relinking: true },
        unique: {},
        remove: { args: ['value'] },
        merge: { intoA: true, relinking: true, call: () => 'merge(B)' },
        splice: { args: ['index'], intoA: true, last: (length) => length, relinking: true, call: ([i]) => `splice(${at(i)}, B)` },
        insertRandom: { args: ['count'], call: ([n]) => `insert(random()) ×${n}` },
    };

    let session = null;
    let previous = null; // the snapshots of both lists before the last operation, and after it
    let current = null;
    let player = null; // { done }: how many steps of the demonstration run are made, while it plays

    const chosen = () => form.elements.which.value;

    // --- Fields

    // The field's text as an int within [min, max], or the message that says why it is none.
    function readInt(field, min = intMin, max = intMax) {
        const text = byId(field).value.trim();
        if (text === '') return { error: `Enter a whole number for ${field}.` };
        if (!/^[+-]?[0-9]+$/.test(text)) return { error: `${field} must be a whole number: "${text}" is not.` };
        const value = Number(text);
        if (value < min || value > max) return { error: `${field} must be from ${min} to ${max}: ${text} is not.` };
        return { value: value === 0 ? 0 : value }; // no -0
    }

    function showFieldError(field, message) {
        byId(`${field}-error`).textContent = message;
        byId(field).setAttribute('aria-invalid', 'true');
        alertBox.textContent = message;
    }

    function clearErrors() {
        for (const field of ['value', 'index', 'count']) {
            byId(`${field}-error`).textContent = '';
            byId(field).removeAttribute('aria-invalid');
        }
        alertBox.textContent = '';
    }

    // --- Drawing what the module holds

    const snapshots = () => ({ A: session.snapshot('A'), B: session.snapshot('B') });

    function drawLists(relinking = false) {
        const lists = ['A', 'B'].map((which) =>
            ({ list: byId(`list-${which}`), before: previous[which], after: current[which] }));
        draw(lists, { addresses: byId('addresses').checked, relinking });
        updateButtons();
    }

    function show(after, relinking) {
        previous = current;
        current = after;
        drawLists(relinking);
    }

    function updateButtons() {
        for (const button of form.querySelectorAll('[data-op]'))
            button.disabled = Boolean(operations[button.dataset.op].nonEmpty) && current[chosen()].length === 0;
    }

    // --- Running

    // Runs one member; false when it aborted, and a fresh session has taken over.
    async function run(method, which, args, relinking = false) {
        const result = session.run(method, which, ...args);
        if (result.failure !== undefined) {
            await restart(`${result.failure} (a fresh session has started)`);
            return false;
        }
        consolePane.textContent += result.output;
        show(snapshots(), relinking);
        return true;
    }

    async function restart(message) {
        stopPlaying();
        await session.restart();
        consolePane.textContent = '';
        show(snapshots());
        alertBox.textContent = message;
    }

    function perform(name) {
        clearErrors();
        const operation = operations[name];
        const which = operation.intoA ? 'A' : chosen();
        const args = [];
        for (const field of operation.args || []) {
            const read = field === 'count' ? readInt(field, 0, randomMax) : readInt(field);
            if (read.error !== undefined) return showFieldError(field, read.error);
            args.push(read.value);
        }
        if (operation.last !== undefined) {
            const { length } = current[which];
            const last = operation.last(length);
            if (args[0] < 0 || args[0] > last) {
                return showFieldError('index', `index must be from 0 to ${last} for list ${which}, ` +
                    `which holds ${length} nodes.`);
            }
        }
        const method = operation.method || name;
        const call = operation.call ? operation.call(args) : `${method}(${args.join(', ')})`;
        byId('last-call').textContent = `${which}.${call}`;
        return run(method, operation.intoA ? null : which, [...args, ...(operation.fixed || [])],
            Boolean(operation.relinking));
    }

    // --- The demonstration run, on list A. Back replays the steps before the one it shows.

    const stepCall = ([method, ...args]) => `${method}(${args.join(', ')})`;

    function showStep() {
        const { done } = player;
        byId('step').textContent = `Step ${done} of ${steps.length}: ` +
            (done === 0 ? 'two empty lists; Next makes the first call.' : `A.${stepCall(steps[done - 1])}`) +
            (done === steps.length ? '. The run is over.' : '');
        byId('back').disabled = done === 0;
        byId('next').disabled = done === steps.length;
    }

    async function playTo(done) {
        session.reset();
        consolePane.textContent = '';
        for (const [method, ...args] of steps.slice(0, Math.max(done - 1, 0)))
            consolePane.textContent += session.run(method, 'A', ...args).output;
        if (done === 0) {
            show(snapshots());
        } else {
            current = snapshots();
            await run(steps[done - 1][0], 'A', steps[done - 1].slice(1));
        }
        player.done = done;
        showStep();
    }

    async function next() {
        const [method, ...args] = steps[player.done];
        if (await run(method, 'A', args)) {
            player.done += 1;
            showStep();
        }
    }

    function setPlaying(playing) {
        for (const fieldset of form.querySelectorAll('fieldset')) fieldset.disabled = playing;
        byId('stop').disabled = !playing;
        if (!playing) {
            byId('back').disabled = true;
            byId('next').disabled = true;
            byId('step').textContent = '';
        }
    }

    function stopPlaying() {
        player = null;
        setPlaying(false);
    }

    // --- Wiring

    async function start() {
        session = await ListSession.open(window.createListModule);
        current = snapshots();
        show(current);
        form.addEventListener('click', (event) => {
            const button = event.target.closest('[data-op]');
            if (button !== null) perform(button.dataset.op);
        });
        form.addEventListener('submit', (event) => event.preventDefault());
        form.elements.which.forEach((radio) => radio.addEventListener('change', updateButtons));
        byId('addresses').addEventListener('change', () => drawLists());
        byId('clear-console').addEventListener('click', () => {
            consolePane.textContent = '';
        });
        byId('play').addEventListener('click', () => {
            clearErrors();
            player = { done: 0 };
            setPlaying(true);
            return playTo(0);
        });
        byId('next').addEventListener('click', next);
        byId('back').addEventListener('click', () => playTo(player.done - 1));
        byId('stop').addEventListener('click', stopPlaying);
        document.body.dataset.ready = 'true';
    }

    start().catch((error) => {
        alertBox.textContent = `The list's module did not load: ${error.message || error}`;
    });
})();
