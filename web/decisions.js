// What the page says of a step: one sentence for each kind the trace holds, the branch a
// decision took, the question Predict puts before a step, and the sentence a member ends with.
// All of it reads the step's own record and the call's values; none of it works out what the
// list would do. A classic script; Node requires it.
(function (exports) {
    'use strict';

    const { links, plural } = typeof module === 'object' ? require('./names.js') : window.listNames;
    const headerNames = { next: 'nextNode', prev: 'prevNode', data: 'data' };
    const capital = (text) => text[0].toUpperCase() + text.slice(1);

    // The caller's predicate a member compares by, said once per member.
    const comparators = { sort: ['comp', 'less-than'], sortGreater: ['comp', 'greater-than'], merge: ['comp', 'less-than'],
        unique: ['pred', 'equal-to'] };

    // A test by a predicate, `comp(a, b)` or `!pred(a, b)`: { negated, name, args (the two
    // arguments as the source reads them) } or null.
    const byPredicate = (test) => {
        const found = /^(!?)\s*(comp|pred)\s*\((.*)\)$/s.exec(test.trim());
        if (found === null) return null;
        let depth = 0;
        let comma = -1;
        for (const [i, c] of [...found[3]].entries()) {
            if (c === '(' || c === '[') ++depth;
            else if (c === ')' || c === ']') --depth;
            else if (c === ',' && depth === 0 && comma < 0) comma = i;
        }
        const args = comma < 0 ? null : [found[3].slice(0, comma).trim(), found[3].slice(comma + 1).trim()];
        return { negated: found[1] === '!', name: found[2], args };
    };

    const operand = (value) => (value === null ? 'null' : String(value));

    // name(address): how a sentence names a node. A decision says the branch taken: the test
    // with its operands, its value, and what that value means.
    function decisionSentence(step, name = (value) => operand(value)) {
        const compared = step.left !== null && step.left !== undefined;
        const test = step.test || 'the test';
        // A pointer is compared with null in this code; two ints otherwise.
        const pointers = step.left === null || step.right === null;
        const said = (value) => (pointers && value !== null ? name(value) : operand(value));
        const predicate = byPredicate(test);
        // Without its operands, a predicate's test is said by its arguments' own text.
        if (predicate !== null && (compared || predicate.args !== null)) {
            const [left, right] = compared ? [said(step.left), said(step.right)] : predicate.args;
            const shown = compared ? `${predicate.negated ? '!' : ''}${predicate.name}(${left}, ${right})` : test;
            const holds = predicate.negated ? !step.outcome : step.outcome;
            const means = predicate.name === 'comp' ? `${left} ${holds ? 'goes' : 'does not go'} before ${right}`
                : `${left} and ${right} are ${holds ? 'equal' : 'not equal'}`;
            return `\`${shown}\` is ${step.outcome}: ${means}.`;
        }
        const operands = compared ? `, for ${said(step.left)} and ${said(step.right)}` : '';
        return `\`${test}\` is ${step.outcome}${operands}.`;
    }

    // The predicate's meaning, for the first decision of the member that uses it.
    function comparatorNote(member, step) {
        const known = comparators[member.name];
        const predicate = step.test ? byPredicate(step.test) : null;
        if (known === undefined || predicate === null || predicate.name !== known[0]) return '';
        return `${known[0]}: ${known[1]}.`;
    }

    // One plain sentence for a step that is not a decision. name(address, short).
    function stepSentence(step, name) {
        const who = step.list !== null ? `${step.list}'s ${step.field}` : `${name(step.node)}'s ${headerNames[step.field]}`;
        switch (step.kind) {
        case 'made': return step.array ? `The array of ${step.array} is made.` : `A new node is made, holding ${step.after}, its links null.`;
        case 'freed': return step.array ? `The array of ${step.array} is freed.` : `${capital(name(step.node))} is freed, both its links cleared.`;
        case 'reached': return `The walk steps onto ${name(step.node)}.`;
        case 'sorted': return `The ${step.array} are sorted by value: ${step.cells.after.map((address) => name(address, true)).join(', ')}.`;
        case 'decided': return decisionSentence(step, name);
        default: break;
        }
        if (step.field === 'cell') return `${step.array}[${step.index}] now holds ${name(step.after)}.`;
        if (step.before === step.after) {
            const value = step.field === 'length' || step.field === 'data' ? step.after : name(step.after);
            return `${capital(who)} is set to ${value} again, as it was: the write changes nothing.`;
        }
        if (step.field === 'length') return `${step.list}'s length goes from ${step.before} to ${step.after}.`;
        if (step.field === 'data') return `${capital(who)} goes from ${step.before} to ${step.after}.`;
        if (step.after === null) return `${capital(who)} is cleared: it pointed to ${name(step.before)}.`;
        if (step.before === null) return `${capital(who)} now points to ${name(step.after)}.`;
        return `${capital(who)} now points to ${name(step.after)}, no longer to ${name(step.before)}.`;
    }

    // The question put before a step, or null if it asks nothing: { kind, from, field, answer
    // (an address, null, or 'yes'/'no'), text }.
    function questionOf(step, name) {
        if (step.kind === 'wrote' && links.has(step.field)) {
            const who = step.list !== null ? `${step.list}'s ${step.field}` : `${capital(name(step.node))}'s ${headerNames[step.field]}`;
            return { kind: 'link', from: step.list !== null ? step.list : step.node, field: step.field, answer: step.after,
                text: `${who} is written next: where will it point? Click its box, choose it below, or choose null.` };
        }
        if (step.kind === 'reached') {
            return { kind: 'walk', from: null, field: null, answer: step.node,
                text: 'The walk steps on: which node does it reach? Click its box, or choose it below.' };
        }
        if (step.kind === 'decided') {
            const operands = step.left === null || step.left === undefined ? '' : `, for ${operand(step.left)} and ${operand(step.right)}`;
            return { kind: 'decision', from: null, field: null, answer: step.outcome ? 'yes' : 'no',
                text: `Line ${step.line}: is the test \`${step.test}\` true${operands}?` };
        }
        return null;
    }

    // The member's closing sentence. member: { name, which, values } of the call; trace: its
    // steps and facts; before: both lists' snapshots before it.
    function closing(member, trace, before) {
        const { made, freed, written } = trace.facts;
        const list = member.which || 'A';
        if (member.name === 'deletePosition' && written + made + freed === 0) {
            const [index] = member.values;
            const length = before[list].length;
            if (trace.steps.some((step) => step.kind === 'decided' && step.outcome)) {
                return index < 0 ? `Invalid Index: ${index} is negative.`
                    : `Invalid Index: ${index} is not below the length ${length}.`;
            }
        }
        if (member.name === 'deleteValue' && freed === 0) return `${member.values[0]} is not in the list: nothing changed.`;
        if (member.name === 'deleteValue') return `The first node holding ${member.values[0]} is removed.`;
        if (written + made + freed === 0) return 'Nothing changed.';
        const parts = [];
        if (made > 0) parts.push(`${plural(made, 'node')} made`);
        if (freed > 0) parts.push(`${plural(freed, 'node')} freed`);
        parts.push(`${plural(written, 'field')} written`);
        return `Done: ${parts.join(', ')}.`;
    }

    Object.assign(exports, { decisionSentence, comparatorNote, stepSentence, questionOf, closing });
})(typeof module === 'object' ? module.exports : (window.listDecisions = {}));
