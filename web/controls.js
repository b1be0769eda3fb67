// The page's wiring: each button runs one member of the list through the session, appends the
// captured output to the console and redraws from the new snapshots. A member whose
// precondition does not hold is disabled or refused by the fields' checks, and never sent.
(function () {
    'use strict';

    const { ListSession } = window.listBindings;
    const { draw } = window.listDrawing;
    const { read, showFieldError, clearErrors, wantsNode } = window.listFields;
    const { createPlayer } = window.listHistory;

    const byId = (id) => document.getElementById(id);
    const form = byId('operations');
    const consolePane = byId('console');
    const alertBox = byId('alert');

    let session = null;
    let previous = null; // the snapshots of both lists before the last operation, and after it
    let current = null;
    let player = null;

    const chosen = () => form.elements.which.value;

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
            button.disabled = wantsNode(button.dataset.op, current[chosen()].length);
    }

    // --- Running

    // Runs one member; false when it aborted, and a fresh session has taken over. settle: the
    // lists were changed without a redraw, and the marks compare with them as they stand.
    async function run(method, which, args, relinking = false, settle = false) {
        if (settle) current = snapshots();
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
        player.stop();
        await session.restart();
        consolePane.textContent = '';
        show(snapshots());
        alertBox.textContent = message;
    }

    function perform(name) {
        clearErrors();
        const made = read(name, chosen(), (which) => current[which].length);
        if (made.error !== undefined) return showFieldError(made.field, made.error);
        byId('last-call').textContent = made.call;
        return run(made.method, made.intoA ? null : made.which, made.args, made.relinking);
    }

    // --- Wiring

    async function start() {
        session = await ListSession.open(window.createListModule);
        current = snapshots();
        show(current);
        player = createPlayer({
            reset() {
                session.reset();
                consolePane.textContent = '';
            },
            replay(method, which, args) {
                consolePane.textContent += session.run(method, which, ...args).output;
            },
            run: (method, which, args, settle = false) => run(method, which, args, false, settle),
            shown: () => show(snapshots()),
        });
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
            return player.play();
        });
        byId('next').addEventListener('click', () => player.next());
        byId('back').addEventListener('click', () => player.back());
        byId('stop').addEventListener('click', () => player.stop());
        document.body.dataset.ready = 'true';
    }

    start().catch((error) => {
        alertBox.textContent = `The list's module did not load: ${error.message || error}`;
    });
})();
