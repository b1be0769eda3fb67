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

        // What the last member did, step by step, as the module records it: { recorded, count,
        // bound, facts, steps } (docs/page.md has the shape). Each step is one record made in
        // C++, handed over as JSON in pieces of UTF-8, decoded once.
        trace() {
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
    }

    exports.ListSession = ListSession;
    exports.snapshotOf = snapshotOf;
})(typeof module === 'object' ? module.exports : (window.listBindings = {}));
