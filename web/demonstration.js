// The program's run, one call a step, on list A: the seven inserts, then a display after the
// building and after each of the four removals, as main makes them.
(function (exports) {
    'use strict';

    exports.steps = [
        ...[0, 10, 20, 30, 40, 50, 60].map((value) => ['insert', value]),
        ['display'],
        ['deletePosition', 4],
        ['display'],
        ['deletePosition', 0],
        ['display'],
        ['deletePosition', 4],
        ['display'],
        ['deleteValue', 70],
        ['display'],
    ];
})(window.listDemonstration = {});
