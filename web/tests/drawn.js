// Reading the drawing back, for the browser tests: each box and arrow where it stands, and the
// checks that it is the state the step-through stands at.
'use strict';
const assert = require('node:assert/strict');

const { hex } = require('../names.js');

// The drawing as it stands, read in one go: each row's ends, boxes (in the order they stand, at
// their places in the rows' own coordinates) and freed boxes; each arrow's link, source and
// target, how far its ends lie from its source's and its target's boxes, on screen; and the
// step-through's state.
const readDrawing = (page) => page.evaluate(() => {
    const scroller = document.querySelector('.lists');
    const origin = scroller.getBoundingClientRect();
    const distance = (point, box) => Math.hypot(Math.max(box.left - point.x, 0, point.x - box.right),
        Math.max(box.top - point.y, 0, point.y - box.bottom));
    const rows = {};
    for (const which of ['A', 'B']) {
        const list = document.getElementById(`list-${which}`);
        rows[which] = {
            first: list.dataset.first, last: list.dataset.last, length: Number(list.dataset.length), arrows: list.dataset.arrows ?? null,
            boxes: [...list.querySelectorAll('.node[data-address]')].map((node) => {
                const box = node.getBoundingClientRect();
                return { address: node.dataset.address, value: Number(node.dataset.value), next: node.dataset.next,
                    prev: node.dataset.prev, x: Math.round(box.left - origin.left + scroller.scrollLeft), y: Math.round(box.top - origin.top) };
            }),
            freed: [...list.querySelectorAll('.node.freed')].map((node) => node.dataset.freedAt),
        };
    }
    const arrows = [...document.querySelectorAll('svg.arrows [data-link]')].map((path) => {
        const { link, from, to } = path.dataset;
        const matrix = path.getScreenCTM();
        const at = (length) => {
            const point = path.getPointAtLength(length);
            return new DOMPoint(point.x, point.y).matrixTransform(matrix);
        };
        const source = link === 'first' || link === 'last'
            ? document.querySelector(`#list-${from} [data-field="${link}"]`)
            : document.querySelector(`.lists .node[data-address="${from}"] [data-field="${link}"]`);
        const target = document.querySelector(`.lists .node[data-address="${to}"]`) ??
            document.querySelector(`.lists .node.freed[data-freed-at="${to}"]`);
        return {
            link, from, to, old: path.hasAttribute('data-old'), dangling: path.hasAttribute('data-dangling'),
            written: path.hasAttribute('data-written'),
            start: source === null ? Infinity : distance(at(0), source.getBoundingClientRect()),
            end: target === null ? Infinity : distance(at(path.getTotalLength()), target.getBoundingClientRect()),
        };
    });
    const view = window.listStepping.view();
    view?.nodes.sort((a, b) => a.address - b.address); // the replay's own order is no part of the state
    return { rows, arrows: arrows.sort((a, b) => (`${a.link}${a.from}${a.old}` < `${b.link}${b.from}${b.old}` ? -1 : 1)), view };
});

const arrowText = (arrow) => `${arrow.link} ${arrow.from} → ${arrow.to}${arrow.dangling ? ' dangling' : ''}`;
const sorted = (list) => [...list].sort();

// The drawing is the state: one box per node and none more, each with its value and links; a
// freed box for each node freed so far; each list's ends; an arrow for every non-null link, to
// the box it points at (a freed one's marked dangling), starting and ending within 4 px of its
// source and target; and the write's old arrow, faded, where the step replaced a link.
function assertDrawn(drawing, label) {
    const { rows, arrows, view } = drawing;
    const nodes = new Map(view.nodes.map((node) => [hex(node.address), node]));
    const boxes = [...rows.A.boxes, ...rows.B.boxes];
    assert.equal(boxes.length, nodes.size, `${label}: one box per node`);
    for (const box of boxes) {
        const node = nodes.get(box.address);
        assert.ok(node !== undefined, `${label}: the box ${box.address} is a node`);
        assert.deepEqual([box.value, box.next, box.prev], [node.data, hex(node.next), hex(node.prev)], `${label}: ${box.address}`);
    }
    assert.deepEqual(sorted([...rows.A.freed, ...rows.B.freed]), sorted(view.freed.map(hex)), `${label}: freed boxes`);
    for (const which of ['A', 'B']) {
        const { first, last, length } = view.lists[which];
        assert.deepEqual([rows[which].first, rows[which].last, rows[which].length], [hex(first), hex(last), length], `${label}: ${which}'s ends`);
    }
    const freed = new Set(view.freed);
    const expected = [];
    const link = (name, from, to) => {
        if (to !== null) expected.push(arrowText({ link: name, from, to: hex(to), dangling: freed.has(to) && !nodes.has(hex(to)) }));
    };
    for (const node of view.nodes) {
        link('next', hex(node.address), node.next);
        link('prev', hex(node.address), node.prev);
    }
    for (const which of ['A', 'B']) {
        link('first', which, view.lists[which].first);
        link('last', which, view.lists[which].last);
    }
    // sort's entries: the cell the step wrote, to the node it holds.
    const { entries } = view;
    if (entries && entries.written !== null) link('cell', entries.name, entries.cells[entries.written]);
    assert.deepEqual(sorted(arrows.filter((arrow) => !arrow.old).map(arrowText)), sorted(expected), `${label}: the arrows`);
    for (const arrow of arrows) {
        assert.ok(arrow.start <= 4 && arrow.end <= 4,
            `${label}: ${arrowText(arrow)} starts ${arrow.start.toFixed(1)} px and ends ${arrow.end.toFixed(1)} px from its boxes`);
    }
    const { event } = view;
    const replaced = event !== null && event.what === 'wrote' && ['next', 'prev', 'first', 'last'].includes(event.field) &&
        event.before !== null && event.before !== event.after;
    const from = event === null || event.what !== 'wrote' ? '' : event.list ?? hex(event.node); // a decision writes nothing
    assert.deepEqual(arrows.filter((arrow) => arrow.old).map(arrowText),
        replaced ? [arrowText({ link: event.field, from, to: hex(event.before), dangling: false })] : [], `${label}: the old arrow`);
    if (event !== null && event.what === 'wrote' && event.after !== null && ['next', 'prev', 'first', 'last'].includes(event.field)) {
        assert.deepEqual(arrows.filter((arrow) => arrow.written).map((arrow) => [arrow.link, arrow.from, arrow.to]),
            freed.has(event.after) ? [] : [[event.field, from, hex(event.after)]], `${label}: the written arrow`);
    }
}

// What a drawing shows of the lists, without the places of boxes: their order, values, links, ends.
const plain = ({ rows, arrows }) => ({
    rows: Object.fromEntries(['A', 'B'].map((which) => {
        const { first, last, length, boxes } = rows[which];
        return [which, { first, last, length, boxes: boxes.map(({ address, value, next, prev }) => ({ address, value, next, prev })) }];
    })),
    arrows: sorted(arrows.filter((arrow) => !arrow.old).map(arrowText)),
});

// The vector between any two boxes both steps draw is the same: nothing moved.
function assertStill(a, b, label) {
    const places = (drawing) => new Map([...drawing.rows.A.boxes, ...drawing.rows.B.boxes].map((box) => [box.address, box]));
    const was = places(a);
    const common = [...places(b)].filter(([address]) => was.has(address));
    if (common.length < 2) return;
    const [, origin] = common[0];
    const [, originWas] = [common[0][0], was.get(common[0][0])];
    for (const [address, box] of common) {
        const old = was.get(address);
        const moved = Math.hypot(box.x - origin.x - (old.x - originWas.x), box.y - origin.y - (old.y - originWas.y));
        assert.ok(moved <= 1, `${label}: ${address} moved ${moved} px`); // rounding aside
    }
}

module.exports = { readDrawing, assertDrawn, plain, assertStill, arrowText, hex };
