// A member's recorded events (bindings.js gives them), applied one by one over the snapshots of
// both lists before it: the state of every node and of each list's first, last and length after
// each event, and back. No list logic: each event says which field it wrote, what it held and
// what it holds now, and an event whose old value is not what the state holds is refused, so
// that a replay cannot part from the module silently. Beside the lists: the member's frames,
// outermost first, each with its variables as told. A classic script; Node requires it.
(function (exports) {
    'use strict';

    const listNames = ['A', 'B'];
    const { hex, links } = typeof module === 'object' ? require('./names.js') : window.listNames;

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
            this.undo = [];
            // { function, file, line, locals: Map name → { value, pointer } }: the innermost
            // stands at the last event's line; a caller at the line of its call, when the frame
            // above it told it, else at the line it last stood at.
            this.frames = [];
        }

        // What the event's field holds now, and where it is kept.
        holder(event) {
            if (event.list !== null) return this.lists[event.list];
            const node = this.nodes.get(event.node);
            if (node === undefined) throw new Error(`${describe(event)}: no such node`);
            return node;
        }

        apply(event) {
            const innermost = this.frames[this.frames.length - 1];
            const stood = innermost === undefined ? null : { file: innermost.file, line: innermost.line };
            this.change(event);
            // Where the innermost frame stands now, taken back with the event.
            const undo = this.undo.pop();
            const now = this.frames[this.frames.length - 1];
            if (now !== undefined && event.what !== 'returned') Object.assign(now, { file: event.file, line: event.line });
            this.undo.push(() => {
                if (innermost !== undefined && stood !== null) Object.assign(innermost, stood);
                undo();
            });
        }

        change(event) {
            switch (event.what) {
            case 'made':
                if (this.nodes.has(event.node)) throw new Error(`${describe(event)}: the node is already there`);
                this.nodes.set(event.node, { address: event.node, data: event.after, next: null, prev: null });
                this.undo.push(() => this.nodes.delete(event.node));
                break;
            case 'freed': {
                const node = this.holder(event);
                this.nodes.delete(event.node);
                this.undo.push(() => this.nodes.set(event.node, node));
                break;
            }
            case 'reached':
                this.holder(event);
                this.undo.push(() => {});
                break;
            case 'wrote': {
                const holder = this.holder(event);
                if (holder[event.field] !== event.before) {
                    throw new Error(`${describe(event)}: the state held ${holder[event.field]}, ` +
                        `not ${event.before}`);
                }
                holder[event.field] = event.after;
                this.undo.push(() => { holder[event.field] = event.before; });
                break;
            }
            case 'called': {
                const caller = this.frames[this.frames.length - 1];
                const was = caller === undefined ? null : caller.line;
                if (caller !== undefined && event.from !== null) caller.line = event.from;
                this.frames.push({ function: event.function, file: event.file, line: event.line, locals: new Map() });
                this.undo.push(() => {
                    this.frames.pop();
                    if (caller !== undefined) caller.line = was;
                });
                break;
            }
            case 'returned': {
                const frame = this.frames[this.frames.length - 1];
                if (frame === undefined || frame.function !== event.function) {
                    throw new Error(`${describe(event)}: the running frame is ` +
                        `${frame === undefined ? 'none' : frame.function}`);
                }
                this.frames.pop();
                this.undo.push(() => this.frames.push(frame));
                break;
            }
            case 'local': {
                const frame = this.frames[this.frames.length - 1];
                if (frame === undefined) throw new Error(`${describe(event)}: no frame is running`);
                const was = frame.locals.get(event.name);
                frame.locals.set(event.name, { value: event.value, pointer: event.pointer });
                this.undo.push(() => (was === undefined ? frame.locals.delete(event.name) : frame.locals.set(event.name, was)));
                break;
            }
            case 'decided':
                this.undo.push(() => {});
                break;
            default:
                throw new Error(`an event of no known kind: ${event.what}`);
            }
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

    // The event as the module's header would name it: `0x….nextNode 0x… → 0x…`, for messages.
    function describe(event) {
        const at = `(${event.file}:${event.line})`;
        if (event.what === 'called' || event.what === 'returned') return `${event.what} ${event.function} ${at}`;
        if (event.what === 'local') return `local ${event.name} = ${event.value} ${at}`;
        if (event.what === 'decided') return `decided ${event.test}: ${event.outcome} ${at}`;
        const where = event.list !== null ? `${event.list}.${event.field}` : `${hex(event.node)}.${event.field || ''}`;
        const show = (value) => (links.has(event.field) ? hex(value) : value);
        return `${event.what} ${where} ${show(event.before)} → ${show(event.after)} ` +
            `(${event.file}:${event.line})`;
    }

    Object.assign(exports, { Replay, describe });
})(typeof module === 'object' ? module.exports : (window.listReplay = {}));
