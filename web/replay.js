// A member's steps (the trace bindings.js gives), applied one by one over the snapshots of both
// lists before it: the state of every node, of each list's first, last and length, and of sort's
// entries array after each step, and back. No list logic: each step says which field it wrote,
// what it held and what it holds now, and a step whose old value is not what the state holds is
// refused, so that a replay cannot part from the module silently. A classic script; Node
// requires it.
(function (exports) {
    'use strict';

    const { hex, links } = typeof module === 'object' ? require('./names.js') : window.listNames;
    const listNames = ['A', 'B'];

    class Replay {
        // before: { A, B }, the snapshots both lists stood at before the member ran.
        constructor(before) {
            this.nodes = new Map();
            this.lists = {};
            for (const which of listNames) {
                const { length, first, last, nodes } = before[which];
                this.lists[which] = { length, first, last };
                for (const node of nodes) this.nodes.set(node.address, { ...node });
            }
            this.entries = null; // sort's working array of node addresses, while it exists
            this.undo = [];
        }

        // What the step's field holds now, and where it is kept.
        holder(step) {
            if (step.list !== null) return this.lists[step.list];
            const node = this.nodes.get(step.node);
            if (node === undefined) throw new Error(`${describe(step)}: no such node`);
            return node;
        }

        apply(step) {
            const array = step.array !== null && step.array !== undefined;
            switch (step.kind) {
            case 'made':
                if (array) return this.swapEntries(new Array(Math.max(0, step.after ?? 0)).fill(null));
                if (this.nodes.has(step.node)) throw new Error(`${describe(step)}: the node is already there`);
                this.nodes.set(step.node, { address: step.node, data: step.after, next: null, prev: null });
                return this.undo.push(() => this.nodes.delete(step.node));
            case 'freed': {
                if (array) return this.swapEntries(null);
                const node = this.holder(step);
                this.nodes.delete(step.node);
                return this.undo.push(() => this.nodes.set(step.node, node));
            }
            case 'reached':
                this.holder(step);
                return this.undo.push(() => {});
            case 'decided':
                return this.undo.push(() => {});
            case 'sorted': {
                const held = this.entries ?? [];
                if (held.length !== step.cells.before.length || held.some((address, i) => address !== step.cells.before[i]))
                    throw new Error(`${describe(step)}: the entries held ${held.map(hex).join(' ')}`);
                return this.swapEntries([...step.cells.after]);
            }
            case 'wrote': {
                if (step.field === 'cell') return this.writeCell(step);
                const holder = this.holder(step);
                if (holder[step.field] !== step.before)
                    throw new Error(`${describe(step)}: the state held ${holder[step.field]}, not ${step.before}`);
                holder[step.field] = step.after;
                return this.undo.push(() => { holder[step.field] = step.before; });
            }
            default:
                throw new Error(`a step of no known kind: ${step.kind}`);
            }
        }

        swapEntries(entries) {
            const was = this.entries;
            this.entries = entries;
            return this.undo.push(() => { this.entries = was; });
        }

        writeCell(step) {
            const entries = this.entries === null ? [] : this.entries;
            const held = step.index < entries.length ? entries[step.index] : null;
            if (held !== step.before) throw new Error(`${describe(step)}: the cell held ${hex(held)}`);
            const next = [...entries];
            next[step.index] = step.after;
            for (let i = 0; i < next.length; ++i) if (next[i] === undefined) next[i] = null;
            return this.swapEntries(next);
        }

        back() {
            this.undo.pop()();
        }

        node(address) {
            return this.nodes.get(address);
        }

        // The list as the module's snapshot gives a list drawn whole: the nodes from first along
        // next, at most length + 1 of them. (A summary's state is not known: its nodes between
        // the ends were never handed over.)
        snapshot(which) {
            const { length, first, last } = this.lists[which];
            const nodes = [];
            for (let at = first; at !== null && nodes.length <= length;) {
                const node = this.nodes.get(at);
                if (node === undefined) break;
                nodes.push({ ...node });
                at = node.next;
            }
            return { length, first, last, summary: false, nodes };
        }
    }

    // The step as the module's header would name it: `0x….next 0x… → 0x…`, for messages.
    function describe(step) {
        const at = `(${step.file}:${step.line})`;
        if (step.kind === 'decided') return `decided ${step.test}: ${step.outcome} ${at}`;
        if (step.kind === 'sorted') return `sorted ${step.array} ${at}`;
        const where = step.list !== null ? `${step.list}.${step.field}`
            : step.field === 'cell' ? `${step.array}[${step.index}]` : `${hex(step.node)}.${step.field || ''}`;
        const show = (value) => (links.has(step.field) || step.field === 'cell' ? hex(value) : value);
        return `${step.kind} ${where} ${show(step.before)} → ${show(step.after)} ${at}`;
    }

    Object.assign(exports, { Replay, describe });
})(typeof module === 'object' ? module.exports : (window.listReplay = {}));
