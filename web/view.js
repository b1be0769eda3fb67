// A step as a value: for a member's trace and a place in it (how many steps are applied, 0 to
// steps.length), everything that place shows: the lists' state, the freed boxes, the marks, the
// variables' tags, the calls, the sentence, the two source lines, the question, the field to
// bring into view and sort's entries. Painting is a function of this value alone. Nothing here
// reads the page. A classic script; Node requires it.
(function (exports) {
    'use strict';

    const node = typeof module === 'object';
    const { Replay } = node ? require('./replay.js') : window.listReplay;
    const say = node ? require('./decisions.js') : window.listDecisions;
    const { hex, links: linkFields } = node ? require('./names.js') : window.listNames;

    const writes = new Set(['made', 'freed', 'wrote']);
    const headerNames = { next: 'nextNode', prev: 'prevNode', data: 'data' };
    const isArray = (step) => step.array !== null && step.array !== undefined;

    // What a member's trace holds for every place, worked out once as the step-through opens:
    // the freed boxes (each node as it stood when freed, and the places it stays freed at), the
    // cursor at each place, how nodes are named, and the first decision by each predicate.
    // trace: session.trace(); before: both lists' snapshots before the member; member: its call
    // ({ name, which, values, text }).
    function storyOf(trace, before, member) {
        const { steps } = trace;
        const replay = new Replay(before);
        const ghosts = []; // { address, node, from, to }: freed for places from <= at < to
        const cursors = new Array(steps.length + 1);
        cursors[0] = null;
        const names = new Map();
        for (const which of ['A', 'B'])
            before[which].nodes.forEach((n, i) => names.set(n.address, { place: `#${i + 1} of ${which}`, short: `${which}#${i + 1}` }));
        const values = [...before.A.nodes, ...before.B.nodes].map((n) => n.data);
        const noted = new Map(); // step index → the predicate's meaning, said once
        let made = 0;
        for (const [k, step] of steps.entries()) {
            if (step.kind === 'freed' && !isArray(step)) ghosts.push({ address: step.node, node: { ...replay.node(step.node) }, from: k + 1, to: Infinity });
            if (step.kind === 'made' && !isArray(step)) {
                for (const ghost of ghosts) if (ghost.address === step.node && ghost.to === Infinity) ghost.to = k + 1;
                values.push(step.after);
                if (!names.has(step.node)) names.set(step.node, { place: `new #${++made}`, short: `new#${made}` });
            }
            if (step.kind === 'decided') {
                const note = say.comparatorNote(member, step);
                if (note !== '' && ![...noted.values()].includes(note)) noted.set(k, note);
            }
            replay.apply(step);
            cursors[k + 1] = step.kind === 'reached' ? step.node : cursors[k];
        }
        const twins = new Set(values.filter((value, i) => values.indexOf(value) !== i));
        return { trace, steps, before, member, replay, place: steps.length, ghosts, cursors, names, twins, noted };
    }

    // The story's replay brought to the place, one step at a time from where it stands.
    function moveTo(story, at) {
        while (story.place < at) story.replay.apply(story.steps[story.place++]);
        while (story.place > at) { story.replay.back(); story.place -= 1; }
    }

    // The place just after the next step that writes, makes or frees; null if none is left.
    function nextWrite(story, at) {
        for (let k = at; k < story.steps.length; ++k) if (writes.has(story.steps[k].kind)) return k + 1;
        return null;
    }

    // The place that shows the first step outside the function the current step stands in: its
    // frame gone, or another call in its place. From the member's own frame, the end. Null
    // before the first step.
    function stepOut(story, at) {
        if (at === 0) return null;
        const frames = story.steps[at - 1].frames;
        const depth = frames.length;
        if (depth <= 1) return story.steps.length;
        const same = (other) => other.length >= depth && other[depth - 1].function === frames[depth - 1].function &&
            other[depth - 2].line === frames[depth - 2].line && other[depth - 2].function === frames[depth - 2].function;
        for (let k = at; k < story.steps.length; ++k) if (!same(story.steps[k].frames)) return k + 1;
        return story.steps.length;
    }

    // options: { predicting, answered (a Set of the places whose question is answered), tidy }.
    function viewAt(story, at, options = {}) {
        const { predicting = false, answered = new Set(), tidy = false } = options;
        const count = story.steps.length;
        if (!(at >= 0 && at <= count)) throw new RangeError(`no place ${at} in ${count} steps`);
        moveTo(story, at);
        const { replay } = story;
        const step = at > 0 ? story.steps[at - 1] : null;
        const upcoming = at < count ? story.steps[at] : null;
        const nodes = new Map();
        for (const [address, n] of replay.nodes) nodes.set(address, { ...n });
        const lists = { A: { ...replay.lists.A }, B: { ...replay.lists.B } };
        const freed = new Map();
        for (const ghost of story.ghosts) if (ghost.from <= at && at < ghost.to) freed.set(ghost.address, ghost.node);

        // How a sentence names a node: by its value, or, where another node holds the same value,
        // by its place before the member too ("node #3 of A (4)"); short: as the write line does.
        const nameOf = (address, short = false) => {
            if (address === null) return 'null';
            const held = nodes.get(address) ?? freed.get(address);
            if (held === undefined) return `the node at ${hex(address)}`;
            const name = story.names.get(address);
            const said = !story.twins.has(held.data) || name === undefined
                ? (short ? String(held.data) : `node ${held.data}`)
                : (short ? `${name.short}(${held.data})` : `node ${name.place} (${held.data})`);
            return said;
        };

        const entries = replay.entries === null ? null : {
            name: 'entries', cells: [...replay.entries],
            written: step !== null && step.field === 'cell' ? step.index : null,
            sorted: step !== null && step.kind === 'sorted',
        };
        const shownTidy = tidy && at === count;
        const marks = shownTidy ? { cursor: null, made: null, freed: null, written: null } : marksOf(step, story.cursors[at]);
        const frames = step === null ? [] : step.frames;
        const variables = variablesOf(frames, nodes, freed, nameOf);
        const question = predicting && upcoming !== null && !answered.has(at + 1) ? say.questionOf(upcoming, nameOf) : null;

        return {
            at, count, step, tidy: shownTidy,
            state: { nodes, lists, entries },
            freed,
            marks,
            link: shownTidy ? null : linkOf(step),
            variables,
            calls: frames.map((frame, i) => ({ function: frame.function, file: frame.file, line: frame.line, current: i === frames.length - 1 })),
            place: `step ${at} of ${count}`,
            says: saying(story, at, step, nameOf),
            decision: step !== null && step.kind === 'decided' ? (step.outcome ? 'yes' : 'no') : null,
            write: writeText(step, nameOf),
            closing: at === count && at > 0 ? say.closing(story.member, story.trace, story.before) : null,
            source: {
                ran: step === null ? null : { file: step.file, line: step.line },
                next: step !== null ? step.next : (upcoming === null ? null : { file: upcoming.file, line: upcoming.line }),
            },
            question,
            follow: shownTidy ? null : followOf(step, marks),
            moves: {
                back: at > 0 || shownTidy, forward: at < count, end: at < count, tidy: at === count && !shownTidy,
                nextWrite: nextWrite(story, at), stepOut: stepOut(story, at),
            },
            nameOf,
        };
    }

    // The marks a step leaves: the walk's cursor, the node made or freed, and the field written
    // with its old and new value (in the drawing's words: addresses as hex, ints as numbers).
    function marksOf(step, cursor) {
        const marks = { cursor, made: null, freed: null, written: null };
        if (step === null || isArray(step)) return marks;
        if (step.kind === 'made') marks.made = step.node;
        if (step.kind === 'freed') marks.freed = step.node;
        if (step.kind === 'wrote') {
            const shown = (value) => (step.field === 'length' || step.field === 'data' ? String(value) : hex(value));
            marks.written = { list: step.list, node: step.list === null ? step.node : null, field: step.field,
                old: shown(step.before), new: shown(step.after), unchanged: step.before === step.after };
        }
        return marks;
    }

    // The link a step wrote, for its arrow to be drawn bold and its old one faded.
    const linkOf = (step) => (step !== null && step.kind === 'wrote' && linkFields.has(step.field)
        ? { link: step.field, from: step.list !== null ? step.list : step.node, before: step.before, after: step.after }
        : null);

    // What the view keeps in sight: the field the step wrote (its list's label, or its node's
    // box), the array cell, the node made, freed or reached, or else the walk's cursor.
    function followOf(step, marks) {
        if (step !== null && step.field === 'cell') return { array: step.array, index: step.index };
        if (step !== null && (step.kind === 'sorted' || isArray(step))) return { array: step.array, index: null };
        if (marks.written !== null) return marks.written.list !== null ? { list: marks.written.list, field: marks.written.field } : { node: marks.written.node, field: marks.written.field };
        if (marks.made !== null) return { node: marks.made, field: null };
        if (marks.freed !== null) return { node: marks.freed, field: null };
        return marks.cursor === null ? null : { node: marks.cursor, field: null };
    }

    // Every frame's variables, innermost frame first: { name, frame (its function), depth,
    // outer, pointer, value, freed, text }; and where their tags stand: pointers on the box they
    // point at, an int beside its frame's first pointer tag, the rest (null, or a node no box
    // shows) only in the Variables line (loose).
    function variablesOf(frames, nodes, freed, nameOf) {
        const all = [];
        for (let depth = frames.length - 1; depth >= 0; --depth) {
            for (const variable of frames[depth].variables) {
                const { name, pointer, value } = variable;
                const gone = pointer && value !== null && !nodes.has(value) && freed.has(value);
                all.push({ name, frame: frames[depth].function, depth, outer: depth < frames.length - 1, pointer, value, freed: gone,
                    text: pointer ? `${name} → ${value === null ? 'null' : nameOf(value)}${gone ? ' (freed)' : ''}` : `${name} = ${value}` });
            }
        }
        const onBox = new Map(); // address → variables, in order
        const firstOf = new Map(); // depth → the address of its first tag
        const loose = [];
        for (const variable of all.filter((v) => v.pointer)) {
            if (variable.value === null || !(nodes.has(variable.value) || freed.has(variable.value))) {
                loose.push(variable);
                continue;
            }
            if (!onBox.has(variable.value)) onBox.set(variable.value, []);
            onBox.get(variable.value).push(variable);
            if (!firstOf.has(variable.depth)) firstOf.set(variable.depth, variable.value);
        }
        for (const variable of all.filter((v) => !v.pointer)) {
            const address = firstOf.get(variable.depth);
            if (address === undefined) loose.push(variable);
            else onBox.get(address).push(variable);
        }
        return { all, tags: [...onBox].map(([address, group]) => ({ address, variables: group })), loose };
    }

    function saying(story, at, step, nameOf) {
        if (step === null) return `The lists as they stood before ${story.member.text}.${story.steps.length === 0 ? ' It recorded no event.' : ''}`;
        const text = say.stepSentence(step, nameOf);
        const note = story.noted.get(at - 1);
        return note === undefined ? text : `${text} (${note})`;
    }

    // The write as the header names it: `30.nextNode: 0x…ad8 → 0x…af8`.
    function writeText(step, nameOf) {
        if (step === null || step.kind !== 'wrote') return '';
        if (step.field === 'cell') return `${step.array}[${step.index}]: ${hex(step.before)} → ${hex(step.after)}`;
        const value = (v) => (step.field === 'length' || step.field === 'data' ? String(v) : hex(v));
        const where = step.list !== null ? `${step.list}.${step.field}` : `${nameOf(step.node, true)}.${headerNames[step.field]}`;
        return `${where}: ${value(step.before)} → ${value(step.after)}`;
    }

    Object.assign(exports, { storyOf, viewAt, nextWrite, stepOut });
})(typeof module === 'object' ? module.exports : (window.listView = {}));
