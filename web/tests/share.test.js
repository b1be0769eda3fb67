// The learner's member and code in the address (web/exercise/share.js), in Node: what goes in
// reads back as it was, the history's part is left for history.js, and what is not one is
// refused with a reason, never thrown on.
'use strict';
const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { split, join, sharedOf, codeLimit } = require('../exercise/share.js');

const history = 'at=2&ops=A.insert(10);A.deletePosition(0)&step=3';

describe('the code in the address', () => {
    // Code with everything a fragment treats as its own: & = # % ; and a line break, and text
    // past ASCII, which counts by its UTF-8 bytes.
    const codes = [
        ['plain', 'void reverse() noexcept {\n}\n'],
        ['the fragment\'s own characters', 'if (a && b == c) { x %= 2; } // #1 ;\n'],
        ['past ASCII', '// é → ∅\n'],
        ['empty', ''],
        ['at the limit exactly', 'x'.repeat(codeLimit)],
    ];
    for (const [name, code] of codes) {
        test(`${name}: joined to a history and to none, it splits back to both`, () => {
            for (const before of [history, '']) {
                const fragment = join(before, { member: 'deleteValue', code });
                assert.deepEqual(split(`#${fragment}`), { history: before, exercise: { member: 'deleteValue', code } });
                assert.doesNotMatch(fragment.slice(before.length), /[#\s]/, 'nothing the address bar would change');
            }
        });
    }

    test('past the limit, by bytes, only the member goes in, and how long it is is said', () => {
        const over = '∅'.repeat(Math.floor(codeLimit / 3) + 1); // 3 bytes each
        assert.ok(over.length < codeLimit);
        assert.deepEqual(sharedOf('reverse', over), { member: 'reverse', code: null, over: 3 * over.length });
        assert.deepEqual(sharedOf('reverse', 'x'.repeat(codeLimit)).over, null);
        const fragment = join(history, sharedOf('reverse', over));
        assert.equal(fragment, `${history}&member=reverse`);
        assert.deepEqual(split(fragment), { history, exercise: { member: 'reverse', code: null } });
    });

    test('a fragment without it is the history\'s alone; none: the panel is not named', () => {
        assert.deepEqual(split(`#${history}`), { history, exercise: null });
        assert.equal(join(history, null), history);
        assert.deepEqual(split(''), { history: '', exercise: null });
    });

    const refused = [
        ['a member the panel does not write', `${history}&member=sort&code=x`, /"sort" is not a member/],
        ['an escape that is not one', `${history}&member=insert&code=%E0%A4%A`, /not readable text/],
        ['code past the limit', `member=insert&code=${'x'.repeat(codeLimit + 1)}`, /longer than 4096 bytes/],
    ];
    for (const [name, fragment, reason] of refused) {
        test(`refused: ${name}, with the history kept`, () => {
            const read = split(fragment);
            assert.equal(read.exercise, null);
            assert.match(read.error, reason);
            assert.equal(read.history, fragment.slice(0, fragment.indexOf('member=')).replace(/&$/, ''));
        });
    }
});
