// The step-through: the last member replayed from the state before it, event by event, over the
// lists' drawing, beside the header's line that made each event and a sentence saying what it
// did. The events and the state come from replay.js; this file draws them and holds the controls.
(function (exports) {
    'use strict';

    const { Replay } = window.listReplay;
    const { draw, scrollToChange } = window.listDrawing;

    const byId = (id) => document.getElementById(id);
    const hex = (address) => (address === null ? '' : `0x${address.toString(16)}`);
    const cells = { prev: '.prev', data: '.data', next: '.next' };
    const headerNames = { next: 'nextNode', prev: 'prevNode', data: 'data' };
    const marks = ['cursor', 'written', 'old', 'new', 'unchanged', 'made', 'freed'];

    // page: { lists: { A, B } (the list elements), scroller, addresses() (whether addresses show),
    // sources, hold(on) (the page's other controls held while stepping), closed() (draw as
    // before) }.
    function createStepper(page) {
        const panel = window.listSource.createSourcePanel(byId('source'), page.sources);
        const open = byId('step-open');
        const controls = document.querySelector('.stepping');
        const buttons = {
            back: byId('step-back'), forward: byId('step-forward'), play: byId('step-play'),
            pause: byId('step-pause'), end: byId('step-end'), close: byId('step-close'),
        };
        const speed = byId('step-speed');

        let offered = null; // { text, which, before, events() }: the last member, if it can be stepped
        let stepping = null; // { replay, events, at, homes, cursor, shown }
        let timer = null;

        // --- What is offered

        // made: the member's call (text, which); before and after: both lists' snapshots;
        // count: { count, bound } of its events; events: gives them.
        function offer(made, before, after, count, events) {
            close();
            offered = null;
            const note = byId('step-note');
            if (count.count > count.bound || count.recorded === false) {
                note.textContent = `${made.text} made ${count.count.toLocaleString('en')} events, more than the ` +
                    `${count.bound.toLocaleString('en')} the page records: it is shown before and after only.`;
            } else if (before.A.summary || before.B.summary || after.A.summary || after.B.summary) {
                note.textContent = `${made.text} ran on a list drawn as a summary: only a list drawn whole ` +
                    'can be stepped through.';
            } else {
                offered = { text: made.text, which: made.which, before, events };
                note.textContent = `${made.text}: ${count.count.toLocaleString('en')} ` +
                    `${count.count === 1 ? 'event' : 'events'} recorded.`;
            }
            open.disabled = offered === null;
        }

        // Nothing to step: a fresh session, or a rebuild under way.
        function withdraw() {
            close();
            offered = null;
            open.disabled = true;
            byId('step-note').textContent = '';
        }

        // --- The state at a step, drawn

        // Where each node stood before the member, for the nodes no chain reaches: its list, and
        // the node before it there (null at the front).
        function homesOf(before) {
            const homes = new Map();
            for (const list of ['A', 'B']) {
                for (const [i, node] of before[list].nodes.entries())
                    homes.set(node.address, { list, after: i > 0 ? before[list].nodes[i - 1].address : null });
            }
            return homes;
        }

        // Both lists as drawn at this step: each chain from first, and each node no chain reaches
        // (made and not yet linked, unlinked and not yet freed, or cut off while a member
        // relinks) after the node its prev link names, before the one its next link names, or
        // else where it stood before (a node made by the member: at the back of its list).
        function shots(ghost) {
            const { replay, homes, which } = stepping;
            const result = { A: replay.snapshot('A'), B: replay.snapshot('B') };
            const listOf = new Map();
            for (const list of ['A', 'B']) for (const node of result[list].nodes) listOf.set(node.address, list);
            const loose = [...replay.nodes.values()].filter((node) => !listOf.has(node.address));
            if (ghost !== null) loose.push(ghost);
            const present = new Set(loose.map((node) => node.address));
            const after = new Map();
            const before = new Map();
            const put = (map, key, node) => (map.has(key) ? map.get(key).push(node) : map.set(key, [node]));
            for (const node of loose) {
                if (listOf.has(node.prev)) put(after, node.prev, node);
                else if (listOf.has(node.next)) put(before, node.next, node);
                else {
                    // The nearest node before it, as they stood, that is drawn now.
                    let home = homes.get(node.address);
                    let anchor = home === undefined ? undefined : home.after;
                    while (anchor !== undefined && anchor !== null && !listOf.has(anchor) && !present.has(anchor))
                        anchor = homes.get(anchor).after;
                    if (home === undefined) home = { list: which };
                    put(after, anchor === undefined ? `end ${home.list}` : anchor === null ? `start ${home.list}` : anchor, node);
                }
            }
            for (const list of ['A', 'B']) {
                const placed = [];
                const emit = (node) => {
                    placed.push(node);
                    for (const next of after.get(node.address) || []) emit(next);
                };
                for (const node of after.get(`start ${list}`) || []) emit(node);
                for (const node of result[list].nodes) {
                    for (const loosened of before.get(node.address) || []) emit(loosened);
                    emit(node);
                }
                for (const node of after.get(`end ${list}`) || []) emit(node);
                result[list].nodes = placed;
            }
            return result;
        }

        function nameOf(address) {
            if (address === null) return 'null';
            const node = stepping.replay.node(address) || stepping.ghost;
            return node && node.address === address ? `node ${node.data}` : `the node at ${hex(address)}`;
        }

        // One plain sentence for the event.
        function sentence(event) {
            const who = event.list !== null ? `${event.list}'s ${event.field}` : `${nameOf(event.node)}'s ${headerNames[event.field]}`;
            switch (event.what) {
            case 'made': return `A new node is made, holding ${event.after}, its links null.`;
            case 'freed': return `${capital(nameOf(event.node))} is freed, both its links cleared.`;
            case 'reached': return `The walk steps onto ${nameOf(event.node)}.`;
            case 'decided': return `The test ${event.test} ${event.outcome ? 'holds' : 'does not hold'}` +
                `${event.left === null ? '' : `, for ${event.left} and ${event.right}`}.`;
            default:
                if (event.before === event.after) {
                    const value = event.field === 'length' || event.field === 'data' ? event.after : nameOf(event.after);
                    return `${capital(who)} is set to ${value} again, as it was: the write changes nothing.`;
                }
                if (event.field === 'length') return `${event.list}'s length goes from ${event.before} to ${event.after}.`;
                if (event.field === 'data') return `${capital(who)} goes from ${event.before} to ${event.after}.`;
                if (event.after === null) return `${capital(who)} is cleared: it pointed to ${nameOf(event.before)}.`;
                if (event.before === null) return `${capital(who)} now points to ${nameOf(event.after)}.`;
                return `${capital(who)} now points to ${nameOf(event.after)}, no longer to ${nameOf(event.before)}.`;
            }
        }
        const capital = (text) => text[0].toUpperCase() + text.slice(1);

        // The write as the header names it: `30.nextNode: 0x…ad8 → 0x…af8`.
        function writeText(event) {
            if (event.what !== 'wrote') return '';
            const value = (v) => markValue(event, v) || 'null';
            const where = event.list !== null ? `${event.list}.${event.field}` : `${nameOf(event.node).replace(/^node /, '')}.${headerNames[event.field]}`;
            return `${where}: ${value(event.before)} → ${value(event.after)}`;
        }

        const markValue = (event, value) => (event.field === 'length' || event.field === 'data' ? String(value) : hex(value));

        function clearMarks() {
            for (const root of Object.values(page.lists)) {
                for (const name of marks) {
                    const attribute = `data-${name}`;
                    if (root.hasAttribute(attribute)) root.removeAttribute(attribute);
                    for (const element of root.querySelectorAll(`[${attribute}]`)) element.removeAttribute(attribute);
                }
            }
        }

        const nodeElement = (address) => (address === null ? null
            : document.querySelector(`.lists .node[data-address="${hex(address)}"]:not(.freed)`));

        function mark(event) {
            clearMarks();
            const cursor = nodeElement(stepping.cursor);
            if (cursor !== null) cursor.dataset.cursor = '';
            if (event === undefined) return;
            if (event.what === 'made') nodeElement(event.node)?.setAttribute('data-made', '');
            if (event.what === 'freed') nodeElement(event.node)?.setAttribute('data-freed', '');
            if (event.what !== 'wrote') return;
            const written = { old: markValue(event, event.before), new: markValue(event, event.after) };
            if (event.before === event.after) written.unchanged = ''; // a write that leaves the field as it was
            if (event.list !== null) {
                Object.assign(page.lists[event.list].dataset, { written: event.field, ...written });
                return;
            }
            const element = nodeElement(event.node);
            if (element === null) return;
            element.dataset.written = event.field;
            Object.assign(element.querySelector(cells[event.field]).dataset, written);
        }

        function render() {
            const { at, events } = stepping;
            const event = events[at - 1];
            const drawnShots = shots(stepping.ghost);
            const lists = ['A', 'B'].map((which) =>
                ({ list: page.lists[which], before: stepping.shown[which], after: drawnShots[which] }));
            draw(lists, page.scroller, { addresses: page.addresses(), stepping: true });
            stepping.shown = drawnShots;
            mark(event);
            scrollToChange(page.scroller, '.node[data-written], .node[data-made], .node[data-freed], .node[data-cursor]');
            byId('step-place').textContent = `step ${at} of ${events.length}`;
            byId('step-write').textContent = event === undefined ? '' : writeText(event);
            byId('step-says').textContent = event === undefined
                ? `The lists as they stood before ${offered.text}.${events.length === 0 ? ' It recorded no event.' : ''}`
                : sentence(event);
            if (event === undefined) panel.clear(offered.text, 'Step forward to see its first event.');
            else panel.show(offered.text, event.file, event.line);
            buttons.back.disabled = at === 0;
            buttons.forward.disabled = at === events.length;
            buttons.end.disabled = at === events.length;
            if (at === events.length) pause();
        }

        // --- Moving

        // Applies the next step, and the context that comes with it, without drawing it.
        function advance() {
            const event = stepping.events[stepping.at];
            stepping.ghost = event.what === 'freed' ? stepping.freed.get(event.node) : null;
            for (const applied of stepping.applied[stepping.at]) stepping.replay.apply(applied);
            stepping.at += 1;
            if (event.what === 'reached') stepping.cursor = event.node;
            stepping.cursors.push(stepping.cursor);
        }

        function forward() {
            if (stepping === null || stepping.at === stepping.events.length) return;
            advance();
            render();
        }

        function back() {
            if (stepping === null || stepping.at === 0) return;
            for (let i = stepping.applied[stepping.at - 1].length; i > 0; --i) stepping.replay.back();
            stepping.at -= 1;
            stepping.cursors.pop();
            stepping.cursor = stepping.cursors[stepping.cursors.length - 1];
            const event = stepping.events[stepping.at - 1];
            stepping.ghost = event !== undefined && event.what === 'freed' ? stepping.freed.get(event.node) : null;
            render();
        }

        function end() {
            pause();
            if (stepping === null) return;
            while (stepping.at < stepping.events.length) advance();
            render();
        }

        function play() {
            if (stepping === null || stepping.at === stepping.events.length) return;
            buttons.play.disabled = true;
            buttons.pause.disabled = false;
            buttons.pause.focus();
            const tick = () => {
                forward();
                if (timer !== null) timer = setTimeout(tick, 1000 / Number(speed.value));
            };
            timer = setTimeout(tick, 1000 / Number(speed.value));
        }

        function pause() {
            const wasPlaying = timer !== null;
            if (timer !== null) clearTimeout(timer);
            timer = null;
            buttons.play.disabled = stepping === null || stepping.at === stepping.events.length;
            buttons.pause.disabled = true;
            if (wasPlaying && document.activeElement === buttons.pause) (buttons.play.disabled ? buttons.back : buttons.play).focus();
        }

        function start() {
            if (offered === null) return;
            const all = offered.events();
            const steps = stepsOf(all);
            stepping = {
                replay: new Replay(offered.before), events: steps.map((step) => step.event),
                applied: steps.map((step) => step.applied), at: 0, homes: homesOf(offered.before), which: offered.which,
                cursor: null, cursors: [null], ghost: null, freed: new Map(), shown: offered.before,
            };
            // Each freed node as it stood when freed, so that Back can draw it fading again.
            const probe = new Replay(offered.before);
            for (const event of all) {
                if (event.what === 'freed') stepping.freed.set(event.node, { ...probe.node(event.node) });
                probe.apply(event);
            }
            page.hold(true);
            controls.hidden = false;
            open.setAttribute('aria-expanded', 'true');
            render();
            buttons.forward.focus();
        }

        function close() {
            if (stepping === null) return;
            pause();
            stepping = null;
            clearMarks();
            controls.hidden = true;
            open.setAttribute('aria-expanded', 'false');
            panel.clear('', '');
            page.hold(false);
            page.closed();
        }

        open.addEventListener('click', () => (stepping === null ? start() : close()));
        buttons.forward.addEventListener('click', () => { pause(); forward(); });
        buttons.back.addEventListener('click', () => { pause(); back(); });
        buttons.end.addEventListener('click', end);
        buttons.play.addEventListener('click', play);
        buttons.pause.addEventListener('click', pause);
        buttons.close.addEventListener('click', () => { close(); open.focus(); });
        controls.addEventListener('keydown', (event) => {
            const keys = { ArrowRight: forward, ArrowLeft: back, End: end, Escape: () => { close(); open.focus(); } };
            if (event.target.tagName === 'INPUT' || !Object.hasOwn(keys, event.key)) return;
            event.preventDefault();
            if (event.key !== 'Escape') pause();
            keys[event.key]();
        });

        return { offer, withdraw, close, get open() { return stepping !== null; } };
    }

    // The calls, returns and variables are context: each is applied with the step that follows
    // it, and those after the last step with that one, so that a step is a counted event.
    const context = new Set(['called', 'returned', 'local']);
    function stepsOf(events) {
        const steps = [];
        let pending = [];
        for (const event of events) {
            pending.push(event);
            if (context.has(event.what)) continue;
            steps.push({ event, applied: pending });
            pending = [];
        }
        if (steps.length > 0) steps[steps.length - 1].applied.push(...pending);
        return steps;
    }

    exports.createStepper = createStepper;
    exports.stepsOf = stepsOf;
})(window.listStepping = {});
