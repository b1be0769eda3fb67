// The page's fields and what each operation reads from them. Every call, a person's or one
// read back from a history, is checked here against int's range and the list as it stands
// before anything reaches the module.
(function (exports) {
    'use strict';

    const { plural } = window.listNames;
    const byId = (id) => document.getElementById(id);
    const intMin = -2147483648;
    const intMax = 2147483647;
    const countMax = 1000000; // a call of "insert count random values"
    const randomLengthMax = 2000000; // the list it may grow, so that a replay stays quick
    const seedMax = 4294967295;

    // What each button runs. args: the fields it reads, in the member's order; intoA: takes B
    // into A, whichever list is chosen; relinking: moves nodes (their boxes move on screen);
    // linear: takes time in proportion to the list; call: the C++ it runs; about: what it does.
    const at = (index) => `std::next(begin(), ${index})`;
    const operations = {
        insert: { args: ['value'], about: 'Appends a node holding Value at the back.' },
        display: { linear: true, about: 'Writes each value followed by -> to the console, then a newline.' },
        deletePosition: { args: ['index'], linear: true, // any int: the list answers a bad one itself
            about: 'Removes the node at Index, counting from 0; any other index writes "Invalid Index".' },
        deleteValue: { args: ['value'], linear: true, about: 'Removes the first node holding Value; none if no node does.' },
        push_front: { args: ['value'], about: 'Puts a node holding Value at the front.' },
        pop_front: { nonEmpty: true, about: 'Removes the front node; needs a node, so it is off on an empty list.' },
        pop_back: { nonEmpty: true, about: 'Removes the back node; needs a node, so it is off on an empty list.' },
        insertAt: { args: ['index', 'value'], last: (length) => length, linear: true,
            call: ([i, v]) => `insert(${at(i)}, ${v})`,
            about: 'Puts a node holding Value before the node at Index, from 0 to the length (the length appends).' },
        eraseAt: { args: ['index'], nonEmpty: true, last: (length) => length - 1, linear: true,
            call: ([i]) => `erase(${at(i)})`, about: 'Removes the node at Index, from 0 to the length less one.' },
        clear: { linear: true, about: 'Removes every node, freeing each, and leaves the list empty.' },
        sort: { fixed: [false], relinking: true, linear: true, call: () => 'sort()',
            about: 'Orders the nodes by value, smallest first, by relinking the same nodes; equal values keep their order.' },
        sortGreater: { method: 'sort', fixed: [true], relinking: true, linear: true, call: () => 'sort(std::greater<>())',
            about: 'Orders the nodes by value, largest first, by relinking the same nodes.' },
        reverse: { relinking: true, linear: true, about: 'Turns the chain round, relinking the same nodes.' },
        unique: { linear: true,
            about: 'Removes each node equal to the one before it, so 3,1,1,3 becomes 3,1,3: sort first to leave one of each value.' },
        remove: { args: ['value'], linear: true, about: 'Removes every node holding Value.' },
        merge: { intoA: true, relinking: true, linear: true, call: () => 'merge(B)',
            about: 'Moves B\'s nodes into A in order, leaving B empty; expects both sorted smallest first, or it interleaves them.' },
        splice: { args: ['index'], intoA: true, last: (length) => length, relinking: true, linear: true,
            call: ([i]) => `splice(${at(i)}, B)`,
            about: 'Moves all of B\'s nodes into A before its node at Index, from 0 to A\'s length, leaving B empty.' },
        insertRandom: { args: ['count'], seeded: true, linear: true,
            call: ([n, seed]) => `insert(random()) ×${n}, seed ${seed}`,
            about: 'Appends Count values from -999 to 999, each by insert(value).' },
    };

    // The operation Enter in a field runs: the one the field belongs to most plainly.
    const enterRuns = { value: 'insert', index: 'deletePosition', count: 'insertRandom' };

    // The text as an int within [min, max], or the message that says why it is none.
    function checkInt(text, name, min = intMin, max = intMax) {
        if (text === '') return { error: `Enter a whole number for ${name}.` };
        if (!/^[+-]?[0-9]+$/.test(text)) return { error: `${name} must be a whole number: "${text}" is not.` };
        const value = Number(text);
        if (value < min || value > max) return { error: `${name} must be from ${min} to ${max}: ${text} is not.` };
        return { value: value === 0 ? 0 : value }; // no -0
    }

    const rangeOf = (field) => (field === 'count' ? [0, countMax] : [intMin, intMax]);

    // The operation's fields as ints, { values }, or { field, error } for the first that is none.
    function readFields(name) {
        const values = [];
        for (const field of operations[name].args || []) {
            const read = checkInt(byId(field).value.trim(), field, ...rangeOf(field));
            if (read.error !== undefined) return { field, error: read.error };
            values.push(read.value);
        }
        return { values };
    }

    // The C++ an operation runs, for the status lines.
    function callText(name, which, values) {
        const operation = operations[name];
        const method = operation.method || name;
        return `${which}.${operation.call ? operation.call(values) : `${method}(${values.join(', ')})`}`;
    }

    // The call an operation makes with these values on list which, checked against the lists as
    // they stand (lengthOf gives a list's length; a member that needs a node is checked by its
    // caller, which for a person is the button, off on an empty list): { name, which, values, method, target, args,
    // text, relinking, linear }, or { field, error } when it must not be sent. values: the
    // fields' ints, then a seeded operation's seed.
    function prepare(name, which, values, lengthOf) {
        const operation = operations[name];
        if (operation === undefined) return { error: `there is no operation "${name}".` };
        const fields = operation.args || [];
        if (which !== 'A' && (operation.intoA || which !== 'B')) return { error: `${name} is not an operation on list ${which}.` };
        const takes = fields.length + (operation.seeded ? 1 : 0);
        if (values.length !== takes) return { error: `${name} takes ${plural(takes, 'value')}.` };
        for (const [i, field] of fields.entries()) {
            const read = checkInt(String(values[i]), field, ...rangeOf(field));
            if (read.error !== undefined) return { field, error: read.error };
        }
        const length = lengthOf(which);
        if (operation.last !== undefined) {
            const last = operation.last(length);
            if (values[0] < 0 || values[0] > last) {
                return { field: 'index', error: `index must be from 0 to ${last} for list ${which}, ` +
                    `which holds ${plural(length, 'node')}.` };
            }
        }
        if (operation.seeded) {
            const seed = checkInt(String(values[1]), 'seed', 0, seedMax);
            if (seed.error !== undefined) return { error: seed.error };
            if (length + values[0] > randomLengthMax) {
                return { field: 'count', error: `count must be from 0 to ${randomLengthMax - length} for list ` +
                    `${which}, which holds ${plural(length, 'node')}.` };
            }
        }
        return { name, which, values, method: operation.method || name, target: operation.intoA ? null : which,
            args: [...values, ...(operation.fixed || [])], text: callText(name, which, values),
            relinking: Boolean(operation.relinking), linear: Boolean(operation.linear) };
    }

    function showFieldError(field, message) {
        byId(`${field}-error`).textContent = message;
        byId(field).setAttribute('aria-invalid', 'true');
    }

    function clearErrors() {
        for (const field of Object.keys(enterRuns)) {
            byId(`${field}-error`).textContent = '';
            byId(field).removeAttribute('aria-invalid');
        }
        byId('alert').textContent = '';
    }

    // Whether the operation needs a node the list does not have.
    const wantsNode = (name, length) => Boolean(operations[name].nonEmpty) && length === 0;

    Object.assign(exports, { operations, enterRuns, readFields, callText, prepare, showFieldError, clearErrors, wantsNode });
})(window.listFields = {});
