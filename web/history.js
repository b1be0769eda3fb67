// The history: every operation the page runs, with its values and a random insert's seed, and
// how far along it the lists stand. Back and Forward move along it; a state is rebuilt by
// running the history from a fresh module, so that its nodes stand at the addresses they had.
// The demonstration run is one such history. In the address bar it reads
// #at=2&ops=A.insert(10);A.display(), and &step=5 while the last call is stepped through.
(function (exports) {
    'use strict';

    const { steps } = window.listDemonstration;
    const { operations, callText, prepare, wantsNode } = window.listFields;
    const { plural } = window.listNames;

    const clearConsole = 'clearConsole'; // the one entry that is the page's, not the list's
    // A member that takes B into A names B last, as the page shows it: A.merge(B), A.splice(2,B).
    const textOf = (entry) => (entry.name === clearConsole ? 'console.clear()'
        : `${entry.which}.${entry.name}(${[...entry.values, ...(operations[entry.name]?.intoA ? ['B'] : [])].join(',')})`);

    function encode({ entries, at, step = null }) {
        if (entries.length === 0) return '';
        return `at=${at}&ops=${entries.map(textOf).join(';')}${step === null ? '' : `&step=${step}`}`;
    }

    // A fragment's history, { entries, at }, or { error } saying what in it is not one. Checks
    // its form only: each call is checked against the lists when it is replayed.
    function parse(fragment) {
        let text;
        try {
            text = decodeURIComponent(fragment.replace(/^#/, ''));
        } catch {
            return { error: 'it is not readable text.' };
        }
        const form = /^at=(0|[1-9][0-9]{0,8})&ops=(.*?)(?:&step=(0|[1-9][0-9]{0,8}))?$/s.exec(text);
        if (form === null) return { error: 'it does not read at=<step>&ops=<operations>.' };
        const entries = [];
        for (const item of form[2] === '' ? [] : form[2].split(';')) {
            if (item === 'console.clear()') {
                entries.push({ name: clearConsole });
                continue;
            }
            // B after the values, for a member that takes B into A, as the page now writes it; the
            // older form leaves it out.
            const call = /^([AB])\.([A-Za-z_]+)\(((?:[+-]?[0-9]+(?:,[+-]?[0-9]+)*)?)(,?B)?\)$/.exec(item);
            const misplacedB = call !== null && call[4] !== undefined && (call[4] === ',B') !== (call[3] !== '');
            if (call === null || misplacedB) return { error: `"${item}" is not an operation on A or B.` };
            if (!Object.hasOwn(operations, call[2])) return { error: `it names an unknown operation, "${call[2]}".` };
            if (call[4] !== undefined && !operations[call[2]].intoA) return { error: `${call[2]} does not take B: "${item}".` };
            entries.push({ name: call[2], which: call[1], values: call[3] === '' ? [] : call[3].split(',').map(Number) });
        }
        const at = Number(form[1]);
        if (at > entries.length) return { error: `its step ${at} is past its ${plural(entries.length, 'operation')}.` };
        return form[3] === undefined ? { entries, at } : { entries, at, step: Number(form[3]) };
    }

    // The program's run, on list A, as a history at its start.
    const demonstration = () => ({
        entries: steps.map(([name, ...values]) => ({ name, which: 'A', values })),
        at: 0,
        demonstration: true,
    });

    // The call an entry makes, checked as a person's is against the lists as they stand
    // (lengthOf gives a list's length), where the button that needs a node is off on an empty
    // list: prepare's call, or { error }.
    function check(entry, lengthOf) {
        const made = prepare(entry.name, entry.which, entry.values, lengthOf);
        if (made.error === undefined && wantsNode(entry.name, lengthOf(entry.which)))
            return { error: `needs a node, and list ${entry.which} has none.` };
        return made;
    }

    // Runs the first `upTo` entries in session, restarted: { outputs } (each call's output, from
    // the last clearing of the console on), or { error } naming the first entry refused, which
    // is then not sent. Each is checked as a person's call is, against the lists as they stand.
    async function replay(session, entries, upTo) {
        await session.restart();
        const outputs = [];
        for (const [i, entry] of entries.slice(0, upTo).entries()) {
            if (entry.name === clearConsole) {
                outputs.length = 0;
                continue;
            }
            const refuse = (why) => ({ error: `its operation ${i + 1}, ${textOf(entry)}, ${why}` });
            const made = check(entry, (which) => session.length(which));
            if (made.error !== undefined) return refuse(`is refused: ${made.error}`);
            const result = session.run(made.method, made.target, ...made.args);
            if (result.failure !== undefined) return refuse(`broke the list's precondition: ${result.failure}`);
            outputs.push(result.output);
        }
        return { outputs };
    }

    // Where the lists stand along a history: entries, at (how many are made), whether it is
    // the demonstration run as loaded, and the step of the last call's step-through (or null).
    class History {
        constructor() {
            this.load({ entries: [], at: 0 });
        }

        load({ entries, at, demonstration: loaded = false, step = null }) {
            this.entries = entries;
            this.at = at;
            this.demonstration = loaded;
            this.step = step;
        }

        // A new operation at the current step: what lay ahead of it is gone, as in a browser.
        record(entry) {
            this.entries = [...this.entries.slice(0, this.at), entry];
            this.at = this.entries.length;
            this.demonstration = false;
            this.step = null;
        }

        get fragment() {
            return encode(this);
        }

        // The status line: the step, and the call that made it.
        describe() {
            const { at, entries } = this;
            if (entries.length === 0) return '';
            const last = entries[at - 1];
            const made = at === 0 ? 'two empty lists; Forward makes the first call.'
                : last.name === clearConsole ? textOf(last) : callText(last.name, last.which, last.values);
            const over = this.demonstration && at === entries.length ? '. The run is over: the lists are yours to go on with.' : '';
            return `Step ${at} of ${entries.length}: ${made}${over}`;
        }
    }

    Object.assign(exports, { History, parse, encode, demonstration, replay, check, clearConsole, textOf });
})(window.listHistory = {});
