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
            this.calls = []; // [method, which, args] of each call since the last restart
            this.counting = false;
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
            this.calls = [];
            if (this.counting) this.lists.setCounting(true);
        }

        // Runs one member: method as the module names it, on list 'A' or 'B' (null for merge and
        // splice, which take B into A). Returns { output } with what the list wrote, or, when
        // the module aborted, { failure } with its message; then restart() before the next call.
        run(method, which, ...args) {
            this.errors = [];
            this.calls.push([method, which, args]);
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

        // What the last member did, step by step, as the module records it: { recorded, count,
        // bound, facts, steps } (docs/page.md has the shape). Each step is one record made in
        // C++, handed over as JSON in pieces of UTF-8, decoded once.
        trace() {
            if (this.counting) throw new Error('this session counts its members\' steps and keeps none: see Replayer');
            const pieces = this.lists.trace();
            const bytes = new Uint8Array(pieces.reduce((length, piece) => length + piece.length, 0));
            let at = 0;
            for (const piece of pieces) {
                bytes.set(piece, at);
                at += piece.length;
            }
            return JSON.parse(new TextDecoder().decode(bytes));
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

        // Counting only: each member's steps are counted, as a recording counts them, and none is
        // kept; a Replayer makes the trace of a call when it is asked for. It holds past a restart.
        setCounting(on) {
            this.counting = on;
            this.lists.setCounting(on);
        }
    }

    // Whether a session's lists stand as the snapshots do, node for node, address for address.
    function standsAs(session, snapshots) {
        const same = (a, b) => a.length === b.length && a.first === b.first && a.last === b.last &&
            a.summary === b.summary && a.nodes.length === b.nodes.length &&
            a.nodes.every((node, i) => node.address === b.nodes[i].address && node.data === b.nodes[i].data &&
                node.next === b.nodes[i].next && node.prev === b.nodes[i].prev);
        return ['A', 'B'].every((which) => same(session.snapshot(which), snapshots[which]));
    }

    // The trace of a counting session's call, made when it is asked for: a second instance of the
    // module makes the session's calls before it, unrecorded, then the call, recorded. The same
    // calls place the same nodes at the same addresses, which it checks against the lists as they
    // stood before the call. It keeps up with the session it follows, making only the calls it has
    // not made yet; once the session has restarted, or the call asked for is behind it, it starts
    // afresh (restart() ahead of time, beside the session's own, keeps the next ask at once).
    class Replayer {
        constructor(factory) {
            this.session = new ListSession(factory);
            this.follows = null; // the calls it follows, null while its instance is fresh
            this.made = 0; // of them
            this.starting = null;
        }

        restart() {
            this.follows = null;
            this.made = 0;
            this.starting = this.session.restart().finally(() => { this.starting = null; });
            return this.starting;
        }

        // calls: the session's (its `calls`), the first `count` made, the last of them the one
        // asked for; before: both lists' snapshots before it. The trace, or { refused } saying why
        // there is none to trust; a promise of it when an instance must start first.
        traceOf(calls, count, before) {
            if (this.starting !== null) return this.starting.then(() => this.traceOf(calls, count, before));
            if (this.session.module === null || (this.follows !== null && (this.follows !== calls || this.made >= count)))
                return this.restart().then(() => this.traceOf(calls, count, before));
            this.follows = calls;
            const run = ([method, which, args]) => this.session.run(method, which, ...args).failure === undefined;
            this.session.setRecording(false);
            while (this.made < count - 1) {
                if (!run(calls[this.made++])) return this.lost('the replay of the calls before it broke a precondition');
            }
            this.session.setRecording(true);
            if (!standsAs(this.session, before)) return this.lost('the replay of the calls before it left the nodes elsewhere');
            if (!run(calls[this.made++])) return this.lost('its replay broke a precondition');
            return this.session.trace();
        }

        lost(why) {
            this.restart().catch(() => {}); // asked again, it says so
            return { refused: why };
        }
    }

    exports.ListSession = ListSession;
    exports.Replayer = Replayer;
    exports.snapshotOf = snapshotOf;
})(typeof module === 'object' ? module.exports : (window.listBindings = {}));
