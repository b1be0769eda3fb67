// The step-through: the last member's trace, one step at a time, over the lists' drawing. What a
// place shows is one value (view.js); this file paints it and holds the controls, and keeps
// only where it stands: the place, and whether the end is tidied.
(function (exports) {
    'use strict';

    const { storyOf, viewAt } = window.listView;
    const { drawState, scrollToChange, boxOf, cellOf, labelOf, boxesShown, arrayCellOf } = window.listDrawing;
    const { chainPlaces, heldPlaces, memoryPlaces } = window.listLayout;
    const { hex, plural } = window.listNames;

    const byId = (id) => document.getElementById(id);

    // page: { lists: { A, B } (the list elements), scroller, addresses() (whether addresses
    // show), memory() (whether the boxes stand in memory order), sources, hold(on) (the page's
    // other controls held while stepping), placed(at) (the place, for the address bar), closed()
    // (draw as before) }.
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
        const says = byId('step-says');

        let offered = null; // { member, before, after, trace(), back }: the last member, if it can be stepped
        let own = null; // the page's last member, offered again once a visiting run is closed
        let visiting = false; // a run from elsewhere (the learner's) is open, not the page's last member
        let stepping = null; // { story, places, at, tidy, asking, view }
        let timer = null;
        const locals = window.listLocals.createLocals({ layer: byId('step-tags'), line: byId('step-locals'), scroller: page.scroller });
        const calls = window.listCalls.createCalls(byId('step-calls'));
        const predictor = window.listPrediction.createPredictor({
            element: byId('question'), toggle: byId('step-predict'), lists: page.lists,
            answered: () => { stepping.asking = false; move(stepping.at + 1); buttons.forward.focus(); },
        });

        // --- What is offered

        // made: the member's call; before and after: both lists' snapshots; count: { count,
        // bound, recorded } of its steps; trace(): gives its trace.
        function offer(made, before, after, count, trace) {
            own = [made, before, after, count, trace];
            offerRun(made, before, after, count, trace);
        }

        // extra: { sources ({ file: lines } the run's lines are in, beside the headers), back
        // (the control the focus returns to as it closes) }.
        function offerRun(made, before, after, count, trace, extra = {}) {
            close();
            for (const [file, lines] of Object.entries(extra.sources ?? {})) panel.use(file, lines);
            offered = null;
            const note = byId('step-note');
            if (count.count > count.bound || count.recorded === false) {
                note.textContent = `${made.text} made ${count.count.toLocaleString('en')} steps, more than the ` +
                    `${count.bound.toLocaleString('en')} the page records: it is shown before and after only.`;
            } else if (before.A.summary || before.B.summary || after.A.summary || after.B.summary) {
                note.textContent = `${made.text} ran on a list drawn as a summary: only a list drawn whole ` +
                    'can be stepped through.';
            } else {
                offered = { member: made, before, after, trace, back: extra.back ?? null };
                note.textContent = `${made.text}: ${plural(count.count, 'step')} recorded.`;
            }
            open.disabled = offered === null;
        }

        // Nothing to step: a fresh session, or a rebuild under way.
        function withdraw() {
            own = null;
            withdrawRun();
        }
        function withdrawRun() {
            close();
            offered = null;
            open.disabled = true;
            byId('step-note').textContent = '';
        }

        // --- Painting: one function of the view

        let marked = []; // [element, attribute] set by the last paint
        function markOn(element, attributes) {
            if (element === null || element === undefined) return;
            for (const [name, value] of Object.entries(attributes)) {
                element.setAttribute(`data-${name}`, value);
                marked.push([element, `data-${name}`]);
            }
        }
        function clearMarks() {
            for (const [element, attribute] of marked) element.removeAttribute(attribute);
            marked = [];
        }

        function mark({ cursor, made, freed, written }) {
            clearMarks();
            if (cursor !== null) markOn(boxOf(cursor), { cursor: '' });
            if (made !== null) markOn(boxOf(made), { made: '' });
            if (freed !== null) markOn(boxOf(freed), { freed: '' });
            if (written === null) return;
            const values = { old: written.old, new: written.new, ...(written.unchanged ? { unchanged: '' } : {}) };
            if (written.list !== null) {
                markOn(page.lists[written.list], { written: written.field, ...values });
                return;
            }
            markOn(boxOf(written.node), { written: written.field });
            markOn(cellOf(written.node, written.field), values);
        }

        // The step's written field (its list's label, or its node's box, or sort's array),
        // brought into the rows' view.
        function follow(target) {
            if (target === null) return;
            const element = target.list !== undefined ? labelOf(target.list, target.field)
                : target.array !== undefined ? arrayCellOf(target.array, target.index ?? 0) : boxOf(target.node);
            scrollToChange(page.scroller, [element ?? null]);
        }

        // The boxes a question may be answered by, each once, by its place in its row.
        const choicesOf = (view) => boxesShown().map(({ address, list, place }) =>
            ({ address, text: `${view.nameOf(address)}, box ${place} of list ${list}` }));

        function paint(view, slide = false) {
            const placed = (places) => (page.memory() ? memoryPlaces(places) : places);
            const places = view.tidy ? placed(chainPlaces(offered.after)) : placed(stepping.places);
            const { entries } = view.state;
            drawState({ nodes: view.state.nodes, lists: view.state.lists, arrays: entries === null ? [] : [entries], places, freed: view.tidy ? new Map() : view.freed },
                page.scroller, { written: view.link }, { addresses: page.addresses(), slide });
            mark(view.marks);
            follow(view.follow);
            byId('step-place').textContent = view.place;
            byId('step-write').textContent = view.write;
            const centre = stepping.asking || view.source.ran === null ? view.source.next : view.source.ran;
            if (centre === null) panel.clear(offered.member.text, 'It recorded no step.');
            else panel.show(offered.member.text, view.source, centre);
            const { moves } = view;
            buttons.back.disabled = !moves.back;
            buttons.forward.disabled = !moves.forward;
            buttons.end.disabled = !moves.end;
            buttons.tidy.disabled = !moves.tidy;
            buttons.write.disabled = moves.nextWrite === null;
            buttons.out.disabled = moves.stepOut === null || moves.stepOut === view.at;
            if (!moves.forward) pause();
            locals.show(view.variables);
            calls.show(view.calls);
            if (view.decision !== null) says.dataset.decision = view.decision;
            else delete says.dataset.decision;
            // A question up clears the last verdict's outline and words: they would read as a hint.
            if (view.question !== null) predictor.ask(view.question, view.at, choicesOf(view));
            const parts = [view.says];
            if (view.closing !== null) parts.push(view.closing);
            const verdict = predictor.verdictAt(view.at, view.nameOf);
            if (verdict !== null && verdict.lead) parts.unshift(verdict.lead);
            if (verdict !== null && verdict.score) parts.push(verdict.score);
            says.textContent = parts.join(' ');
            predictor.mark(view.at);
            if (!visiting) page.placed(view.at);
        }

        // The view at the place, and painted.
        function render(slide = false) {
            stepping.view = viewAt(stepping.story, stepping.at,
                { predicting: stepping.asking, answered: predictor.answered, tidy: stepping.tidy });
            paint(stepping.view, slide);
        }

        // --- Moving

        function move(at, slide = false) {
            stepping.at = at;
            render(slide);
        }

        // Whether it moved: when predicting, it may ask first, and the answer moves it.
        function forward() {
            if (stepping === null || stepping.at === stepping.story.steps.length || predictor.pending) return false;
            if (predictor.on) {
                const asked = viewAt(stepping.story, stepping.at, { predicting: true, answered: predictor.answered });
                if (asked.question !== null) {
                    pause();
                    stepping.asking = true;
                    render();
                    return false;
                }
            }
            move(stepping.at + 1);
            return true;
        }

        function back() {
            if (stepping === null) return;
            predictor.dismiss();
            stepping.asking = false;
            if (stepping.tidy) {
                stepping.tidy = false;
                render(true);
                return;
            }
            if (stepping.at > 0) move(stepping.at - 1);
        }

        // A jump to a place, asking nothing on the way.
        function goTo(at) {
            pause();
            if (stepping === null || at === null) return;
            predictor.dismiss();
            Object.assign(stepping, { tidy: false, asking: false });
            move(Math.max(0, Math.min(at, stepping.story.steps.length)));
        }

        const end = () => goTo(stepping === null ? null : stepping.story.steps.length);

        // At the end: the boxes slide into chain order, as the page draws the lists after it.
        function tidy() {
            if (stepping === null || stepping.at !== stepping.story.steps.length || stepping.tidy) return;
            pause();
            stepping.tidy = true;
            render(true);
            buttons.back.focus();
        }

        function play() {
            if (stepping === null || stepping.at === stepping.story.steps.length) return;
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
            buttons.play.disabled = stepping === null || stepping.at === stepping.story.steps.length;
            buttons.pause.disabled = true;
            if (wasPlaying && document.activeElement === buttons.pause) (buttons.play.disabled ? buttons.back : buttons.play).focus();
        }

        // The trace's steps as the layout reads a member's events: the nodes it makes, and the
        // links it writes, to stand each made node beside what it is first linked to.
        const placesOf = (trace) => heldPlaces(offered.before,
            trace.steps.filter((step) => step.array === null || step.array === undefined).map((step) => ({ ...step, what: step.kind })),
            offered.member.which || 'A');

        // A trace may be made when it is first asked for (controls.js): at once, or a promise of it.
        const then = (made, next) => (made instanceof Promise
            ? made.then(next, (error) => next({ refused: `its trace could not be made (${error.message || error}).` }))
            : next(made));
        let asking = null; // the offer whose trace is on its way

        // at: the place to open at (a link's step), or the start. A promise while its trace is made.
        function start(at = 0) {
            if (offered === null || asking !== null) return undefined;
            const asked = offered;
            asking = asked;
            open.setAttribute('aria-busy', 'true');
            return then(asked.trace(), (trace) => {
                asking = null;
                open.removeAttribute('aria-busy');
                // Another member may have been offered meanwhile.
                if (offered === asked && stepping === null) begin(trace, at);
            });
        }

        // A trace that cannot be stepped through says why, and the offer is gone.
        function refuse(trace) {
            const why = trace.refused ?? `it made ${plural(trace.count, 'step')}, more than the page can keep the ` +
                'frames of: it is shown before and after only.';
            byId('step-note').textContent = `${offered.member.text}: ${why}`;
            offered = null;
            open.disabled = true;
        }

        function begin(trace, at) {
            if (trace.refused !== undefined || trace.recorded === false) {
                refuse(trace);
                return;
            }
            stepping = { story: storyOf(trace, offered.before, offered.member), places: placesOf(trace), at: 0, tidy: false, asking: false, view: null };
            predictor.reset();
            page.hold(true);
            controls.hidden = false;
            document.body.dataset.stepping = '';
            open.setAttribute('aria-expanded', 'true');
            move(Math.max(0, Math.min(at, stepping.story.steps.length)));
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
            if (!visiting) page.placed(null);
            page.closed();
            if (!visiting) return;
            // The page's own last member is the one offered again.
            visiting = false;
            if (own === null) withdrawRun();
            else offerRun(...own);
        }

        // A run from elsewhere (the learner's member on a case), opened at its start in place of
        // the page's last member: whether it could be.
        function visit(made, before, after, count, trace, extra) {
            offerRun(made, before, after, count, trace, extra);
            if (offered === null) {
                if (own === null) withdrawRun();
                else offerRun(...own);
                return false;
            }
            visiting = true;
            start();
            return true;
        }

        // Closed by the person: the focus goes back to what opened it.
        function closeAndReturn() {
            const back = offered?.back ?? null;
            close();
            (back !== null && back.isConnected ? back : open).focus();
        }

        // Opens the step-through at a place, as a link names it: the number of steps it holds, or
        // undefined when it can open; a promise of it while the trace is made.
        function openAt(at) {
            if (offered === null) return 0;
            if (stepping !== null) {
                if (at > stepping.story.steps.length) return stepping.story.steps.length;
                goTo(at);
                return undefined;
            }
            const asked = offered;
            return then(asked.trace(), (trace) => {
                if (offered !== asked || stepping !== null) return undefined;
                if (trace.refused === undefined && trace.recorded !== false && at > trace.steps.length) return trace.steps.length;
                begin(trace, at);
                return undefined;
            });
        }

        open.addEventListener('click', () => (stepping === null ? start() : close()));
        buttons.forward.addEventListener('click', () => { pause(); forward(); });
        buttons.back.addEventListener('click', () => { pause(); back(); });
        buttons.end.addEventListener('click', end);
        buttons.tidy.addEventListener('click', tidy);
        buttons.write.addEventListener('click', () => goTo(stepping.view.moves.nextWrite));
        buttons.out.addEventListener('click', () => goTo(stepping.view.moves.stepOut));
        const shownSpeed = byId('step-speed-value');
        const showSpeed = () => { shownSpeed.textContent = speed.value; };
        speed.addEventListener('input', showSpeed);
        showSpeed();
        buttons.play.addEventListener('click', play);
        buttons.pause.addEventListener('click', pause);
        buttons.close.addEventListener('click', closeAndReturn);
        controls.addEventListener('keydown', (event) => {
            const keys = { ArrowRight: forward, ArrowLeft: back, End: end, Escape: closeAndReturn };
            if (['INPUT', 'SELECT'].includes(event.target.tagName) || !Object.hasOwn(keys, event.key)) return;
            event.preventDefault();
            if (event.key !== 'Escape') pause();
            keys[event.key]();
        });

        // Drawn again as it stands (addresses shown or hidden, or the other order: slide).
        function redraw(slide = false) {
            if (stepping !== null) paint(stepping.view, slide);
        }

        // Where the step-through stands, for the page's tests to read: the place, the step's
        // record and what the view holds, as copies.
        exports.view = () => {
            if (stepping === null) return null;
            const { view } = stepping;
            return JSON.parse(JSON.stringify({
                at: view.at, count: view.count, tidy: view.tidy, step: view.step,
                // The step as drawn.js reads it, by the name its events had.
                event: view.step === null ? null : { ...view.step, what: view.step.kind },
                nodes: [...view.state.nodes.values()], lists: view.state.lists, entries: view.state.entries,
                freed: [...view.freed.keys()], variables: view.variables.all, calls: view.calls, source: view.source,
                follow: view.follow, question: view.question,
            }));
        };

        return { offer, withdraw, visit, close, redraw, openAt, get open() { return stepping !== null; } };
    }

    exports.createStepper = createStepper;
})(window.listStepping = {});
