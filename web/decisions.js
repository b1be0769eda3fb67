// What the page says of a decision the code made (a `decided` event: its line, which way it went,
// and the two ints it compared), and the sentence a member ends with. Both read the recorded
// events and the call's own values; neither works out what the list would do. A classic
// script; Node requires it.
(function (exports) {
    'use strict';

    // The test on a line as its text reads it, without the observation macros a reader does not
    // see: `while (node != nullptr && node->data != value)`.
    function testText(lines, line) {
        const text = (lines && lines[line - 1]) || '';
        return text.trim().replace(/DLL_[A-Z]+\(([^()]*)\)/g, '$1');
    }

    const compared = (event) => (event.left !== null && event.left !== undefined
        && event.right !== null && event.right !== undefined ? `, comparing ${event.left} with ${event.right}` : '');

    // function: the running function's name, as the calls name it; lines: its file's lines.
    function decisionSentence(event, functionName, lines) {
        const test = testText(lines, event.line);
        const who = functionName ? `${functionName} tests` : 'The code tests';
        return `${who} \`${test}\`${compared(event)}: ${event.outcome ? 'yes, it holds' : 'no, it does not hold'}.`;
    }

    // The question put before a decision.
    function decisionQuestion(event, lines) {
        return `Line ${event.line}: \`${testText(lines, event.line)}\`${compared(event)}. Does the test hold?`;
    }

    const plural = (count, one, many = `${one}s`) => `${count} ${count === 1 ? one : many}`;

    // The member's closing sentence. member: { name, which, values } of the call; events: all it
    // recorded; before: both lists' snapshots before it.
    function closing(member, events, before) {
        const count = (what) => events.filter((event) => event.what === what).length;
        const written = count('wrote');
        const made = count('made');
        const freed = count('freed');
        const list = member.which || 'A';
        if (member.name === 'deletePosition' && written + made + freed === 0) {
            const [index] = member.values;
            const length = before[list].length;
            if (events.some((event) => event.what === 'decided' && event.outcome)) {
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

    Object.assign(exports, { decisionSentence, decisionQuestion, closing, testText });
})(typeof module === 'object' ? module.exports : (window.listDecisions = {}));
