// A member's events as the steps the page shows: each node made, freed or reached, each write and
// each decision is a step; the calls, returns and variables the recording tells beside them are
// applied with the step that follows them, and those after the last step with it. Also where
// the coarser moves land: the next write, and the end of the running function. All of it read
// from the events' kinds and order alone. A classic script; Node requires it.
(function (exports) {
    'use strict';

    const counted = new Set(['made', 'freed', 'reached', 'wrote', 'decided']);
    const writes = new Set(['made', 'freed', 'wrote']);

    // events: the member's, in order. Returns { steps, nextWrite(at), stepOut(at) }; a step is
    // { start, own, seen, end }: events[start, end) are applied together, events[own] is the
    // step's own, and events[own + 1, seen) the variables told just after it, on another line
    // than the next step's (a walk's index, counted once the walk has stepped), which are shown
    // with it; a variable told on the next step's line (the walk's node, told just before the
    // node it reaches) goes with that step. at is the page's place: how many steps are applied
    // (0 to steps.length).
    function stepsOf(events) {
        const owns = [];
        for (const [i, event] of events.entries()) if (counted.has(event.what)) owns.push(i);
        const steps = [];
        let start = 0;
        for (const [k, own] of owns.entries()) {
            const next = k + 1 < owns.length ? events[owns[k + 1]] : null;
            let seen = own + 1;
            while (seen < events.length && events[seen].what === 'local'
                && !(next !== null && events[seen].line === next.line && events[seen].file === next.file)) ++seen;
            steps.push({ start, own, seen, end: seen });
            start = seen;
        }
        if (steps.length > 0) steps[steps.length - 1].end = events.length;

        // The call each step's own event stands in (the index of its innermost `called`, or -1),
        // and each call's return.
        const callOf = new Array(steps.length);
        const returnOf = new Map();
        const open = [];
        let step = 0;
        for (const [i, event] of events.entries()) {
            if (event.what === 'called') open.push(i);
            else if (event.what === 'returned' && open.length > 0) returnOf.set(open.pop(), i);
            if (step < steps.length && steps[step].own === i) callOf[step++] = open.length > 0 ? open[open.length - 1] : -1;
        }
        const stepHolding = (index) => steps.findIndex((s) => s.start <= index && index < s.end);

        // The place just after the next step that writes, makes or frees; null if none is left.
        function nextWrite(at) {
            for (let j = at; j < steps.length; ++j) if (writes.has(events[steps[j].own].what)) return j + 1;
            return null;
        }

        // The place just after the step that holds the return of the function the current step
        // stands in: the first event after it. The outermost call's return lies with the last
        // step. Null before the first step, or where no function is told.
        function stepOut(at) {
            if (at === 0 || callOf[at - 1] < 0) return null;
            const returned = returnOf.get(callOf[at - 1]);
            if (returned === undefined) return steps.length;
            return Math.max(at, stepHolding(returned) + 1);
        }

        return { steps, nextWrite, stepOut };
    }

    Object.assign(exports, { stepsOf });
})(typeof module === 'object' ? module.exports : (window.listSteps = {}));
