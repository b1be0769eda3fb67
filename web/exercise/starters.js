// What the editor holds when a learner picks a member: the member's declaration as the library
// declares it (its return type and noexcept, so that the learner's stands in for it), and a body
// to fill in. A classic script, so that the page opens from disk; Node requires it.
(function (exports) {
    'use strict';

    const signatures = {
        deletePosition: 'void deletePosition(int index)',
        deleteValue: 'void deleteValue(int value)',
        insert: 'void insert(int value)',
        reverse: 'void reverse() noexcept',
        push_front: 'void push_front(int value)',
        pop_back: 'void pop_back() noexcept',
    };

    const members = Object.keys(signatures);

    function starterOf(member) {
        if (!Object.hasOwn(signatures, member)) throw new Error(`no starter for ${member}`);
        return `${signatures[member]} {\n    // your code here\n}\n`;
    }

    exports.members = members;
    exports.signatures = signatures;
    exports.starterOf = starterOf;
})(typeof module === 'object' ? module.exports : (self.exerciseStarters = {}));
