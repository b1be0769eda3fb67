// The brackets' heights, routed as the page routes them, over rows of boxes made up here: the
// many long links a sort leaves, nested over one stretch of a row, each at a height of its own
// inside the row's room, however many there are.
'use strict';
const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { routeAll } = require('../arrows.js');

// A row of n boxes 70 px wide at a pitch of 80, its band reaching pad px beyond it each side.
function row(n, pad) {
    const boxes = Array.from({ length: n }, (_, i) => ({ left: i * 80, top: 100, right: i * 80 + 70, bottom: 130 }));
    return { boxes, band: { top: 100 - pad, bottom: 130 + pad, inner: { top: 100, bottom: 130 } } };
}

// Links between box i and box n-1-i, each over all those inside it: as many heights as links.
// Each points away from the way its link goes to a neighbour, so that none is a straight line.
const nested = (boxes, link) => boxes.slice(0, boxes.length / 2).map((left, i) => {
    const [from, target] = link === 'next' ? [boxes[boxes.length - 1 - i], left] : [left, boxes[boxes.length - 1 - i]];
    return { link, from, source: from, target };
});

// How far from the row each bracket runs along it: the y of its run, after its first corner.
const lifts = (paths) => paths.map((d) => {
    const [, y] = /^M[^Q]*Q[^Q]*? (-?[\d.]+) (-?[\d.]+)L/.exec(d).slice(1).map(Number);
    return y < 100 ? 100 - y : y - 130;
});

describe('brackets nested over one stretch of a row', () => {
    // [name, boxes (twice the links), link, the band's padding, the least step between heights]
    const cases = [
        ['9 under a row padded as while stepping', 18, 'prev', 36.8, 3],
        ['13 under a row padded as with an array below it', 26, 'prev', 48, 3],
        ['14 over a row padded as while stepping', 28, 'next', 48, 3],
        ['20 in too little room, squeezed', 40, 'prev', 36.8, 1],
    ];
    for (const [name, n, link, pad, least] of cases) {
        test(name, () => {
            const { boxes, band } = row(n, pad);
            const heights = lifts(routeAll(nested(boxes, link), [band])).sort((a, b) => a - b);
            assert.equal(heights.length, n / 2);
            heights.slice(1).forEach((h, i) => assert.ok(h - heights[i] >= least - 0.05, `${name}: heights ${heights[i]} and ${h}`));
            assert.ok(heights[0] > 0 && heights.at(-1) <= pad - 2 + 0.05, `${name}: ${heights[0]} to ${heights.at(-1)} in a room of ${pad - 2}`);
        });
    }

    // An array standing below the row (a band of its own) bounds the room under it, clear of its top.
    test('under a row with an array below it, clear of the array', () => {
        const { boxes, band } = row(18, 48);
        const array = { top: band.bottom, bottom: band.bottom + 24 };
        const heights = lifts(routeAll(nested(boxes, 'prev'), [{ ...band, bottom: array.top }, array]));
        assert.ok(Math.max(...heights) <= array.top - 130 - 6, `${Math.max(...heights)}`);
        assert.equal(new Set(heights).size, heights.length, 'each at a height of its own');
    });
});
