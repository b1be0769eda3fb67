// The learner's member and code in the address, after the history's part, as
// `#at=1&ops=A.insert(10)&member=deletePosition&code=<the code, percent-escaped>`, so that a link
// opens the panel with them. Up to 4 KiB of code goes in; past that the member alone, and the
// panel says why. A link only fills the editor: nothing runs until Build and check is pressed.
// A classic script; Node requires it.
(function (exports) {
    'use strict';

    const members = ['insert', 'deletePosition', 'deleteValue', 'reverse', 'push_front', 'pop_back'];
    const codeLimit = 4096; // bytes of UTF-8: a link stays short enough to paste anywhere

    const bytesOf = (text) => new TextEncoder().encode(text).length;

    // { member, code } as the address holds it: code is null where it is past the limit (over
    // says how long it is then).
    function sharedOf(member, code) {
        const bytes = bytesOf(code);
        return bytes <= codeLimit ? { member, code, over: null } : { member, code: null, over: bytes };
    }

    // The fragment (with or without '#') in two: { history, exercise } where history is the
    // rest for history.js to read and exercise is { member, code } or null; or { history,
    // exercise: null, error } when the exercise's part is there but not one.
    function split(fragment) {
        const text = fragment.replace(/^#/, '');
        const found = /(?:^|&)member=([^&]*)(?:&code=([^&]*))?$/.exec(text);
        if (found === null) return { history: text, exercise: null };
        const history = text.slice(0, found.index);
        if (!members.includes(found[1])) return { history, exercise: null, error: `"${found[1]}" is not a member the panel writes.` };
        if (found[2] === undefined) return { history, exercise: { member: found[1], code: null } };
        let code;
        try {
            code = decodeURIComponent(found[2]);
        } catch {
            return { history, exercise: null, error: 'its code is not readable text.' };
        }
        if (bytesOf(code) > codeLimit) return { history, exercise: null, error: `its code is longer than ${codeLimit} bytes.` };
        return { history, exercise: { member: found[1], code } };
    }

    // The history's fragment with the exercise's part after it (null: none).
    function join(history, exercise) {
        if (exercise === null) return history;
        const code = exercise.code === null ? '' : `&code=${encodeURIComponent(exercise.code)}`;
        return `${history}${history === '' ? '' : '&'}member=${exercise.member}${code}`;
    }

    Object.assign(exports, { split, join, sharedOf, members, codeLimit });
})(typeof module === 'object' ? module.exports : (window.exerciseShare = {}));
