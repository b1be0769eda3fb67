// The page's fields and what each operation reads from them: an operation's arguments are read
// and checked here, against the int range and the list's length, before anything is sent.
(function (exports) {
    'use strict';

    const byId = (id) => document.getElementById(id);
    const intMin = -2147483648;
    const intMax = 2147483647;
    const randomMax = 1000000;

    // What each button runs. args: the fields it reads, in the member's order; intoA: takes B
    // into A, whichever list is chosen; relinking: moves nodes (their boxes move on screen);
    // call: the C++ it runs, for the status line.
    const at = (index) => `std::next(begin(), ${index})`;
    const operations = {
        insert: { args: ['value'] },
        display: {},
        deletePosition: { args: ['index'] }, // any int: the list answers a bad one itself
        deleteValue: { args: ['value'] },
        push_front: { args: ['value'] },
        pop_front: { nonEmpty: true },
        pop_back: { nonEmpty: true },
        insertAt: { args: ['index', 'value'], last: (length) => length, call: ([i, v]) => `insert(${at(i)}, ${v})` },
        eraseAt: { args: ['index'], nonEmpty: true, last: (length) => length - 1, call: ([i]) => `erase(${at(i)})` },
        clear: {},
        sort: { fixed: [false], relinking: true, call: () => 'sort()' },
        sortGreater: { method: 'sort', fixed: [true], relinking: true, call: () => 'sort(std::greater<>())' },
        reverse: { relinking: true },
        unique: {},
        remove: { args: ['value'] },
        merge: { intoA: true, relinking: true, call: () => 'merge(B)' },
        splice: { args: ['index'], intoA: true, last: (length) => length, relinking: true, call: ([i]) => `splice(${at(i)}, B)` },
        insertRandom: { args: ['count'], call: ([n]) => `insert(random()) ×${n}` },
    };

    // The field's text as an int within [min, max], or the message that says why it is none.
    function readInt(field, min = intMin, max = intMax) {
        const text = byId(field).value.trim();
        if (text === '') return { error: `Enter a whole number for ${field}.` };
        if (!/^[+-]?[0-9]+$/.test(text)) return { error: `${field} must be a whole number: "${text}" is not.` };
        const value = Number(text);
        if (value < min || value > max) return { error: `${field} must be from ${min} to ${max}: ${text} is not.` };
        return { value: value === 0 ? 0 : value }; // no -0
    }

    // The call an operation makes with the fields as they read: { which, method, args, call, relinking },
    // or { field, error } for the first field that does not hold. lengthOf: a list's length.
    function read(name, chosen, lengthOf) {
        const operation = operations[name];
        const which = operation.intoA ? 'A' : chosen;
        const args = [];
        for (const field of operation.args || []) {
            const read = field === 'count' ? readInt(field, 0, randomMax) : readInt(field);
            if (read.error !== undefined) return { field, error: read.error };
            args.push(read.value);
        }
        if (operation.last !== undefined) {
            const length = lengthOf(which);
            const last = operation.last(length);
            if (args[0] < 0 || args[0] > last) {
                return { field: 'index', error: `index must be from 0 to ${last} for list ${which}, ` +
                    `which holds ${length} nodes.` };
            }
        }
        const method = operation.method || name;
        const call = operation.call ? operation.call(args) : `${method}(${args.join(', ')})`;
        return { which, method, args: [...args, ...(operation.fixed || [])], call: `${which}.${call}`,
            relinking: Boolean(operation.relinking), intoA: Boolean(operation.intoA) };
    }

    function showFieldError(field, message) {
        byId(`${field}-error`).textContent = message;
        byId(field).setAttribute('aria-invalid', 'true');
        byId('alert').textContent = message;
    }

    function clearErrors() {
        for (const field of ['value', 'index', 'count']) {
            byId(`${field}-error`).textContent = '';
            byId(field).removeAttribute('aria-invalid');
        }
        byId('alert').textContent = '';
    }

    // Whether the operation needs a node the list does not have.
    const wantsNode = (name, length) => Boolean(operations[name].nonEmpty) && length === 0;

    Object.assign(exports, { read, showFieldError, clearErrors, wantsNode });
})(window.listFields = {});
