// The step-through: the last member replayed from the state before it, event by event, over the
// lists' drawing, beside the header's line that made each event and a sentence saying what it
// did. The events and the state come from replay.js; this file draws them and holds the controls.
(function (exports) {
    'use strict';

    const { Replay } = window.listReplay;
    const { drawState, scrollToChange } = window.listDrawing;
    const { chainPlaces, heldPlaces, memoryPlaces } = window.listLayout;
    const { stepsOf } = window.listSteps;
    const { decisionSentence, closing } = window.listDecisions;

    const byId = (id) => document.getElementById(id);
    const { hex, links, plural } = window.listNames;
    const cells = { prev: '.prev', data: '.data', next: '.next' };
    const headerNames = { next: 'nextNode', prev: 'prevNode', data: 'data' };
    const marks = ['cursor', 'written', 'old', 'new', 'unchanged', 'made', 'freed'];

    // page: { lists: { A, B } (the list elements), scroller, addresses() (whether addresses show),
    // memory() (whether the boxes stand in memory order),
    // sources, hold(on) (the page's other controls held while stepping), closed() (draw as
    // before) }.
    function createStepper(page) {
        const panel = window.listSource.createSourcePanel(byId('source'), page.sources);
        const open = byId('step-open');
        const controls = document.querySelector('.stepping');
        const buttons = {
            back: byId('step-back'), forward: byId('step-forward'), play: byId('step-play'),
            pause: byId('step-pause'), end: byId('step-end'), tidy: byId('step-tidy'), close: byId('step-close'),
            write: byId('step-next-write'), out: byId('step-out'),
        };
        const speed = byId('step-speed');

        let offered = null; // { text, which, member, before, after, events() }: the last member, if it can be stepped
        // { replay, events (all, context too), plan, steps, stepped (each step's own event), at,
        // places, names, twins, freed, cursor, cursors, tidy, view, views }
        let stepping = null;
        let timer = null;
        const locals = window.listLocals.createLocals({
            layer: byId('step-tags'), line: byId('step-locals'), lists: page.lists, scroller: page.scroller,
            nameOf: (address) => nameOf(address),
        });
        const calls = window.listCalls.createCalls(byId('step-calls'));
        const predictor = window.listPrediction.createPredictor({
            element: byId('question'), toggle: byId('step-predict'), lists: page.lists, sources: page.sources,
            nameOf: (address) => nameOf(address),
            answered: () => { advance(); render(); buttons.forward.focus(); },
        });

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
                offered = { text: made.text, which: made.which, member: made, before, after, events };
                note.textContent = `${made.text}: ${plural(count.count, 'event')} recorded.`;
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

        // The nodes freed so far, as they stood when freed: drawn faded where they stood, the
        // target of any link still holding their address.
        function freedSoFar() {
            const gone = new Map();
            for (const event of stepping.stepped.slice(0, stepping.at)) {
                if (event.what === 'freed') gone.set(event.node, stepping.freed.get(event.node));
                else if (event.what === 'made') gone.delete(event.node);
            }
            return gone;
        }

        // How a sentence names each node: by its value, or, where another node holds the same
        // value, by its place in the drawing before the member too ("node #3 of A (4)").
        function namesOf(before, events) {
            const names = new Map();
            for (const which of ['A', 'B'])
                before[which].nodes.forEach((node, i) => names.set(node.address, { place: `#${i + 1} of ${which}`, short: `${which}#${i + 1}` }));
            let made = 0;
            for (const event of events) {
                if (event.what !== 'made' || names.has(event.node)) continue;
                made += 1;
                names.set(event.node, { place: `new #${made}`, short: `new#${made}` });
            }
            return names;
        }

        // The values two nodes hold, before the member or made by it: a sentence of the member
        // never names a node by such a value alone.
        function twinsOf(before, events) {
            const values = [...before.A.nodes, ...before.B.nodes].map((node) => node.data);
            for (const event of events) if (event.what === 'made') values.push(event.after);
            return new Set(values.filter((value, i) => values.indexOf(value) !== i));
        }

        // The node as a sentence names it; short: as the write line does.
        function nameOf(address, short = false) {
            if (address === null) return 'null';
            const node = stepping.replay.node(address) || stepping.freed.get(address);
            if (node === undefined || node.address !== address) return `the node at ${hex(address)}`;
            const name = stepping.names.get(address);
            if (!stepping.twins.has(node.data) || name === undefined) return short ? String(node.data) : `node ${node.data}`;
            return short ? `${name.short}(${node.data})` : `node ${name.place} (${node.data})`;
        }

        // One plain sentence for the event.
        function sentence(event) {
            const who = event.list !== null ? `${event.list}'s ${event.field}` : `${nameOf(event.node)}'s ${headerNames[event.field]}`;
            switch (event.what) {
            case 'made': return `A new node is made, holding ${event.after}, its links null.`;
            case 'freed': return `${capital(nameOf(event.node))} is freed, both its links cleared.`;
            case 'reached': return `The walk steps onto ${nameOf(event.node)}.`;
            case 'decided': return decisionSentence(event);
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
            const value = (v) => markValue(event, v);
            const where = event.list !== null ? `${event.list}.${event.field}` : `${nameOf(event.node, true)}.${headerNames[event.field]}`;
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

        const ghostElement = (address) => document.querySelector(`.lists .node.freed[data-freed-at="${hex(address)}"]`);

        function mark(event) {
            clearMarks();
            const cursor = nodeElement(stepping.cursor) ?? (stepping.cursor === null ? null : ghostElement(stepping.cursor));
            if (cursor !== null) cursor.dataset.cursor = '';
            if (event === undefined) return;
            if (event.what === 'made') nodeElement(event.node)?.setAttribute('data-made', '');
            if (event.what === 'freed') ghostElement(event.node)?.setAttribute('data-freed', '');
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

        // The link a step wrote, for its arrow to be marked and its old one shown faded.
        const linkWrite = (event) => (event !== undefined && event.what === 'wrote' && links.has(event.field)
            ? { link: event.field, from: event.list !== null ? event.list : event.node, before: event.before, after: event.after }
            : null);

        // The state at the step, at the places the boxes held before the member; tidied (at the
        // end), in chain order as the page draws a list.
        function render(slide = false) {
            const { at, steps, replay } = stepping;
            const event = at === 0 ? undefined : stepping.stepped[at - 1];
            const placed = (places) => (page.memory() ? memoryPlaces(places) : places);
            const state = stepping.tidy
                ? { nodes: replay.nodes, lists: replay.lists, places: placed(chainPlaces(offered.after)) }
                : { nodes: replay.nodes, lists: replay.lists, places: placed(stepping.places), freed: freedSoFar() };
            drawState(state, page.scroller, { written: stepping.tidy ? null : linkWrite(event) },
                { addresses: page.addresses(), slide });
            mark(event);
            scrollToChange(page.scroller, '.node[data-written], .node[data-made], .node[data-freed], .node[data-cursor]');
            byId('step-place').textContent = `step ${at} of ${steps.length}`;
            byId('step-write').textContent = event === undefined ? '' : writeText(event);
            byId('step-says').textContent = event === undefined
                ? `The lists as they stood before ${offered.text}.${steps.length === 0 ? ' It recorded no event.' : ''}`
                : sentence(event);
            if (event === undefined) panel.clear(offered.text, 'Step forward to see its first event.');
            else panel.show(offered.text, event.file, event.line);
            buttons.back.disabled = at === 0 && !stepping.tidy;
            buttons.forward.disabled = at === steps.length;
            buttons.end.disabled = at === steps.length;
            buttons.tidy.disabled = at !== steps.length || stepping.tidy;
            const [write, out] = [stepping.plan.nextWrite(at), stepping.plan.stepOut(at)];
            buttons.write.disabled = write === null;
            buttons.out.disabled = out === null || out === at;
            if (at === steps.length) pause();
            learned(event);
            page.placed(at);
        }

        // What the step adds for a learner: the variables' tags, the calls, a decision's way, the
        // member's closing sentence at its end, and, when predicting, the verdict and the score.
        function learned(event) {
            const { at, view } = stepping;
            locals.show(view.frames);
            calls.show(view.frames, event);
            const says = byId('step-says');
            if (event !== undefined && event.what === 'decided') says.dataset.decision = event.outcome ? 'yes' : 'no';
            else delete says.dataset.decision;
            const parts = [says.textContent];
            if (at === stepping.steps.length && at > 0) parts.push(closing(offered.member, stepping.events, offered.before));
            const verdict = predictor.verdictAt(at);
            if (verdict !== null && verdict.lead) parts.unshift(verdict.lead);
            if (verdict !== null && verdict.score) parts.push(verdict.score);
            says.textContent = parts.join(' ');
            predictor.mark(at);
        }

        // --- Moving

        // The calls and variables as they stand at the step's own event and the values it gave
        // (a member's last step also applies the returns after it).
        const viewOf = (replay) => ({
            frames: (replay.frames || []).map((frame) => ({ ...frame, locals: new Map(frame.locals) })),
        });

        // Applies the next step, the calls and variables told with it included, without drawing it.
        function advance() {
            const { start, own, seen, end: after } = stepping.steps[stepping.at];
            const event = stepping.events[own];
            for (let i = start; i < after; ++i) {
                const applied = stepping.events[i];
                // A node as it stood when freed, so that its box is drawn faded, and named, after.
                if (applied.what === 'freed') stepping.freed.set(applied.node, { ...stepping.replay.node(applied.node) });
                stepping.replay.apply(applied);
                if (i === seen - 1) stepping.view = viewOf(stepping.replay);
            }
            stepping.at += 1;
            if (event.what === 'reached') stepping.cursor = event.node;
            stepping.cursors.push(stepping.cursor);
            stepping.views.push(stepping.view);
        }

        // Takes the last step back, without drawing it.
        function retreat() {
            const { start, end: after } = stepping.steps[stepping.at - 1];
            for (let i = start; i < after; ++i) stepping.replay.back();
            stepping.at -= 1;
            stepping.cursors.pop();
            stepping.cursor = stepping.cursors[stepping.cursors.length - 1];
            stepping.views.pop();
            stepping.view = stepping.views[stepping.views.length - 1];
        }

        // Whether it moved: when predicting, it may ask first, and the answer moves it.
        function forward() {
            if (stepping === null || stepping.at === stepping.steps.length) return false;
            if (predictor.pending) return false;
            if (predictor.ask(stepping.at, stepping.events[stepping.steps[stepping.at].own])) {
                pause();
                return false;
            }
            advance();
            render();
            return true;
        }

        function back() {
            if (stepping === null) return;
            if (stepping.tidy) {
                stepping.tidy = false;
                render(true);
                return;
            }
            if (stepping.at === 0) return;
            predictor.dismiss();
            retreat();
            render();
        }

        // A jump to a place, asking nothing on the way.
        function goTo(at) {
            pause();
            if (stepping === null || at === null) return;
            predictor.dismiss();
            stepping.tidy = false;
            const target = Math.max(0, Math.min(at, stepping.steps.length));
            while (stepping.at < target) advance();
            while (stepping.at > target) retreat();
            render();
        }

        const end = () => goTo(stepping === null ? null : stepping.steps.length);

        // At the end: the boxes slide into chain order, as the page draws the lists after it.
        function tidy() {
            if (stepping === null || stepping.at !== stepping.steps.length || stepping.tidy) return;
            pause();
            stepping.tidy = true;
            render(true);
            buttons.back.focus();
        }

        function play() {
            if (stepping === null || stepping.at === stepping.steps.length) return;
            buttons.play.disabled = true;
            buttons.pause.disabled = false;
            buttons.pause.focus();
            const tick = () => {
                if (!forward() && timer !== null) pause();
                if (timer !== null) timer = setTimeout(tick, 1000 / Number(speed.value));
            };
            timer = setTimeout(tick, 1000 / Number(speed.value));
        }

        function pause() {
            const wasPlaying = timer !== null;
            if (timer !== null) clearTimeout(timer);
            timer = null;
            buttons.play.disabled = stepping === null || stepping.at === stepping.steps.length;
            buttons.pause.disabled = true;
            if (wasPlaying && document.activeElement === buttons.pause) (buttons.play.disabled ? buttons.back : buttons.play).focus();
        }

        // at: the place to open at (a link's step), or the start.
        function start(at = 0) {
            if (offered === null) return;
            const events = offered.events();
            const plan = stepsOf(events);
            const stepped = plan.steps.map((step) => events[step.own]);
            stepping = {
                replay: new Replay(offered.before), events, plan, steps: plan.steps, stepped, at: 0,
                places: heldPlaces(offered.before, stepped, offered.which),
                names: namesOf(offered.before, stepped), twins: twinsOf(offered.before, stepped),
                cursor: null, cursors: [null], freed: new Map(), tidy: false,
                view: { frames: [] }, views: [{ frames: [] }],
            };
            predictor.reset();
            page.hold(true);
            controls.hidden = false;
            document.body.dataset.stepping = '';
            open.setAttribute('aria-expanded', 'true');
            if (at > 0) goTo(at);
            else render();
            buttons.forward.focus({ preventScroll: true });
            bringIntoView();
        }

        // The rows and the step-through in view together, once, as it opens: at the top of the
        // page where both fit below it, or else the step-through just below the rows held at the
        // window's top.
        function bringIntoView() {
            const held = getComputedStyle(page.scroller).position === 'sticky';
            const below = held ? controls.getBoundingClientRect().top + window.scrollY - page.scroller.offsetHeight - 4 : 0;
            window.scrollTo(0, Math.max(0, below));
        }

        function close() {
            if (stepping === null) return;
            pause();
            predictor.dismiss();
            locals.clear();
            calls.clear();
            stepping = null;
            clearMarks();
            controls.hidden = true;
            delete document.body.dataset.stepping;
            open.setAttribute('aria-expanded', 'false');
            panel.clear('', '');
            page.hold(false);
            page.placed(null);
            page.closed();
        }

        // Opens the step-through at a place, as a link names it: the number of steps it holds, or
        // undefined when it can open.
        function openAt(at) {
            if (offered === null) return 0;
            const count = stepsOf(offered.events()).steps.length;
            if (at > count) return count;
            if (stepping === null) start(at);
            else goTo(at);
            return undefined;
        }

        open.addEventListener('click', () => (stepping === null ? start() : close()));
        buttons.forward.addEventListener('click', () => { pause(); forward(); });
        buttons.back.addEventListener('click', () => { pause(); back(); });
        buttons.end.addEventListener('click', end);
        buttons.tidy.addEventListener('click', tidy);
        buttons.write.addEventListener('click', () => goTo(stepping.plan.nextWrite(stepping.at)));
        buttons.out.addEventListener('click', () => goTo(stepping.plan.stepOut(stepping.at)));
        const shownSpeed = byId('step-speed-value');
        const showSpeed = () => { shownSpeed.textContent = speed.value; };
        speed.addEventListener('input', showSpeed);
        showSpeed();
        buttons.play.addEventListener('click', play);
        buttons.pause.addEventListener('click', pause);
        buttons.close.addEventListener('click', () => { close(); open.focus(); });
        controls.addEventListener('keydown', (event) => {
            const keys = { ArrowRight: forward, ArrowLeft: back, End: end, Escape: () => { close(); open.focus(); } };
            if (['INPUT', 'SELECT'].includes(event.target.tagName) || !Object.hasOwn(keys, event.key)) return;
            event.preventDefault();
            if (event.key !== 'Escape') pause();
            keys[event.key]();
        });

        // Drawn again as it stands (addresses shown or hidden, or the other order: slide).
        function redraw(slide = false) {
            if (stepping !== null) render(slide);
        }

        // Where the step-through stands, as copies, for the page's tests to read.
        exports.view = () => (stepping === null ? null : {
            at: stepping.at, count: stepping.steps.length, tidy: stepping.tidy,
            event: stepping.at === 0 ? null : { ...stepping.stepped[stepping.at - 1] },
            nodes: [...stepping.replay.nodes.values()].map((node) => ({ ...node })),
            lists: { A: { ...stepping.replay.lists.A }, B: { ...stepping.replay.lists.B } },
            freed: [...freedSoFar().keys()],
        });

        return { offer, withdraw, close, redraw, openAt, get open() { return stepping !== null; } };
    }

    exports.createStepper = createStepper;
})(window.listStepping = {});
