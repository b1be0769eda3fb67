// The page's side of the module: a session of two lists whose calls hand back the list's
// captured output, and whose snapshots are plain objects. A broken precondition aborts the
// module, which is then of no more use: the session reports the library's message and starts
// afresh in a new instance. A classic script, so that the page opens from disk; Node requires it.
(function (exports) {
    'use strict';

    // A node's address, nextNode and prevNode come three to a node, 0 for null. A summary holds
    // the first and the last node only.
    function snapshotOf(raw) {
        const nodes = new Array(raw.values.length);
        for (let i = 0; i < nodes.length; ++i) {
            nodes[i] = {
                address: raw.links[3 * i],
                data: raw.values[i],
                next: raw.links[3 * i + 1] || null,
                prev: raw.links[3 * i + 2] || null,
            };
        }
        return { length: raw.length, first: raw.first || null, last: raw.last || null, summary: raw.summary, nodes };
    }

    const kinds = ['made', 'freed', 'reached', 'wrote', 'called', 'returned', 'local', 'decided'];
    const fields = ['data', 'next', 'prev', 'length', 'first', 'last'];
    const listNames = ['A', 'B'];
    const { links } = typeof module === 'object' ? require('./names.js') : window.listNames;

    // The calls, the variables and the decisions, which name what they tell from raw.names:
    // { what: 'called', function, from (the line it was called from, or null), file, line },
    // { what: 'returned', function, file, line }, { what: 'local', name, value, pointer, file,
    // line } (value an address or null when pointer, else an int), and { what: 'decided', test,
    // outcome, left, right, file, line } (left and right the two ints compared, or null).
    function toldOf(kind, raw, [target, field, before, after, file, line]) {
        const named = raw.names[target];
        const at = { file: raw.files[file], line };
        switch (kind) {
        case 'called': return { what: kind, function: named, from: before || null, ...at };
        case 'returned': return { what: kind, function: named, ...at };
        case 'local': {
            const pointer = field === 1;
            return { what: kind, name: named, value: pointer ? (after >>> 0) || null : after, pointer, ...at };
        }
        default: {
            const compared = (field & 2) !== 0;
            return {
                what: kind, test: named, outcome: (field & 1) !== 0,
                left: compared ? before : null, right: compared ? after : null, ...at,
            };
        }
        }
    }

    // The module's events (seven ints each) as objects: { what, node, list, field, before,
    // after, file, line }; node is an address, list 'A' or 'B' (for its own fields), and the
    // links' values are addresses, null for null. The context and the decisions: see toldOf.
    function eventsOf(raw) {
        const flat = raw.events;
        const events = new Array(flat.length / 7);
        for (let i = 0; i < events.length; ++i) {
            const [what, target, field, before, after, file, line] = flat.subarray(7 * i, 7 * i + 7);
            if (what > 3) {
                events[i] = toldOf(kinds[what], raw, [target, field, before, after, file, line]);
                continue;
            }
            const name = field < 0 ? null : fields[field];
            const own = name === 'length' || name === 'first' || name === 'last';
            const value = (word) => (links.has(name) ? (word >>> 0) || null : word);
            events[i] = {
                what: kinds[what],
                node: own ? null : target >>> 0,
                list: own ? listNames[target] : null,
                field: name,
                before: value(before),
                after: what === 0 ? after : value(after), // a made node's after is its value
                file: raw.files[file],
                line,
            };
        }
        return events;
    }

    class ListSession {
        // factory: the module's createListModule.
        static async open(factory) {
            const session = new ListSession(factory);
            await session.restart();
            return session;
        }

        constructor(factory) {
            this.factory = factory;
            this.module = null;
            this.lists = null;
            this.errors = [];
        }

        // A new instance of the module, with two empty lists: the same calls made in it again
        // place their nodes at the same addresses.
        async restart() {
            this.module = null;
            const module = await this.factory({
                print: () => {}, // the list writes to std::cout, which each call captures
                printErr: (line) => this.errors.push(line),
            });
            this.module = module;
            this.lists = new module.Session();
        }

        // Runs one member: method as the module names it, on list 'A' or 'B' (null for merge and
        // splice, which take B into A). Returns { output } with what the list wrote, or, when
        // the module aborted, { failure } with its message; then restart() before the next call.
        run(method, which, ...args) {
            this.errors = [];
            try {
                const lead = which === null ? [] : [this.module.Which[which]];
                return { output: this.lists[method](...lead, ...args) };
            } catch (error) {
                this.module = null;
                this.lists = null;
                return { failure: this.errors[0] || String(error.message || error) };
            }
        }

        snapshot(which) {
            return snapshotOf(this.lists.snapshot(this.module.Which[which]));
        }

        length(which) {
            return this.lists.length(this.module.Which[which]);
        }

        // The longest list a snapshot holds whole.
        get drawLimit() {
            return this.module.drawLimit;
        }

        // What the last member did: { recorded, count, bound, events }. count is its steps (made,
        // freed, reached, wrote, decided); its calls, returns and variables come between them and
        // count toward nothing. Past a bound recorded is false and events is empty.
        events() {
            const raw = this.lists.events();
            return { recorded: raw.recorded, count: raw.count, bound: raw.bound, events: eventsOf(raw) };
        }

        // What the last member did, step by step, as the module records it: { recorded, count,
        // bound, facts, steps } (docs/page.md has the shape). Each step is one record made in
        // C++, handed over as JSON in pieces.
        trace() {
            return JSON.parse(this.lists.trace().join(''));
        }

        // For the tests: while on, each step's frames as the module reads them straight from
        // memory, one line a step (see session.cpp); printedSteps() gives the last member's.
        setPrinting(on) {
            this.lists.setPrinting(on);
        }
        printedSteps() {
            return this.lists.printedSteps();
        }

        // The kinds of step and the fields a write lands in, as the module names them.
        get traceNames() {
            return this.module.Session.traceNames();
        }

        // How many steps the last member made, the most that are kept, and whether they were:
        // { count, bound, recorded } (recorded is false past either bound).
        eventCount() {
            return { count: this.lists.eventCount(), bound: this.module.eventBound, recorded: this.lists.recorded() };
        }

        // { name: lines } of each header the module was compiled from; line n is lines[n - 1].
        sources() {
            const texts = this.module.Session.headerSources();
            return Object.fromEntries(Object.entries(texts).map(([name, text]) => [name, text.split('\n')]));
        }

        // Recording is on by default; the benchmark turns it off to time a member without it.
        setRecording(on) {
            this.lists.setRecording(on);
        }
    }

    exports.ListSession = ListSession;
    exports.snapshotOf = snapshotOf;
    exports.eventsOf = eventsOf;
})(typeof module === 'object' ? module.exports : (window.listBindings = {}));
