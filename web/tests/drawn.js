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
    // Each heap array drawn beside the rows: its name and the address each cell holds.
    const arrays = [...document.querySelectorAll('.lists [data-array]')].map((array) => ({
        name: array.dataset.array, cells: [...array.children].map((cell) => cell.dataset.to),
        written: [...array.children].findIndex((cell) => cell.hasAttribute('data-written')),
    }));
    const arrows = [...document.querySelectorAll('svg.arrows [data-link]')].map((path) => {
        const { link, from, to, index } = path.dataset;
        const matrix = path.getScreenCTM();
        const at = (length) => {
            const point = path.getPointAtLength(length);
            return new DOMPoint(point.x, point.y).matrixTransform(matrix);
        };
        const source = link === 'cell' ? document.querySelector(`.lists [data-array="${from}"] [data-index="${index}"]`)
            : link === 'first' || link === 'last' ? document.querySelector(`#list-${from} [data-field="${link}"]`)
                : document.querySelector(`.lists .node[data-address="${from}"] [data-field="${link}"]`);
        const target = document.querySelector(`.lists .node[data-address="${to}"]`) ??
            document.querySelector(`.lists .node.freed[data-freed-at="${to}"]`);
        return {
            link, from, to, ...(index === undefined ? {} : { index: Number(index) }), old: path.hasAttribute('data-old'), dangling: path.hasAttribute('data-dangling'),
            written: path.hasAttribute('data-written'),
            start: source === null ? Infinity : distance(at(0), source.getBoundingClientRect()),
            end: target === null ? Infinity : distance(at(path.getTotalLength()), target.getBoundingClientRect()),
        };
    });
    const view = window.listStepping.view();
    view?.nodes.sort((a, b) => a.address - b.address); // the replay's own order is no part of the state
    return { rows, arrays, arrows: arrows.sort((a, b) => (`${a.link}${a.from}${a.old}` < `${b.link}${b.from}${b.old}` ? -1 : 1)), view };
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
    const links = arrows.filter((arrow) => arrow.link !== 'cell');
    assert.deepEqual(sorted(links.filter((arrow) => !arrow.old).map(arrowText)), sorted(expected), `${label}: the arrows`);
    // An array's one arrow, from the cell the step wrote, to the node that cell holds.
    const cells = arrows.filter((arrow) => arrow.link === 'cell');
    assert.deepEqual(cells.map((arrow) => [arrow.from, arrow.index, arrow.to]),
        (drawing.arrays || []).filter((array) => array.written >= 0 && array.cells[array.written] !== 'null')
            .map((array) => [array.name, array.written, array.cells[array.written]]), `${label}: the arrays' arrows`);
    for (const arrow of arrows) {
        assert.ok(arrow.start <= 4 && arrow.end <= 4,
            `${label}: ${arrowText(arrow)} starts ${arrow.start.toFixed(1)} px and ends ${arrow.end.toFixed(1)} px from its boxes`);
    }
    const { event } = view;
    const replaced = event !== null && event.what === 'wrote' && ['next', 'prev', 'first', 'last'].includes(event.field) &&
        event.before !== null && event.before !== event.after;
    const from = event === null || event.what !== 'wrote' ? '' : event.list ?? hex(event.node); // a decision writes nothing
    assert.deepEqual(links.filter((arrow) => arrow.old).map(arrowText),
        replaced ? [arrowText({ link: event.field, from, to: hex(event.before), dangling: false })] : [], `${label}: the old arrow`);
    if (event !== null && event.what === 'wrote' && event.after !== null && ['next', 'prev', 'first', 'last'].includes(event.field)) {
        assert.deepEqual(links.filter((arrow) => arrow.written).map((arrow) => [arrow.link, arrow.from, arrow.to]),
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

// --- Legible at any size: what a reader sees of the drawing, and the checks a step must pass

// The drawing as a reader sees it, on screen: each arrow as points every 2 px along it, with its
// head (the last 7 px) and the box of its source; the variables' tags shown over the boxes; the
// "freed" labels; the lists' names and length lines; and the page's height against the window's.
// Points about every 2 px along an SVG path of absolute M, L, Q and C commands (as arrows.js
// writes them), moved by the layer's place on screen.
function pointsOf(d, dx, dy) {
    const points = [];
    let at = null;
    for (const [, command, numbers] of d.matchAll(/([MLQC])([^MLQC]*)/g)) {
        const n = numbers.trim().split(/[\s,]+/).map(Number);
        const controls = [];
        for (let i = 0; i < n.length; i += 2) controls.push([n[i] + dx, n[i + 1] + dy]);
        if (command === 'M') {
            at = controls[0];
            points.push(at);
            continue;
        }
        const curve = [at, ...controls];
        const span = curve.slice(1).reduce((sum, p, i) => sum + Math.hypot(p[0] - curve[i][0], p[1] - curve[i][1]), 0);
        const steps = Math.max(1, Math.ceil(span / 2));
        for (let s = 1; s <= steps; ++s) {
            const t = s / steps;
            // de Casteljau, for a line, a quadratic or a cubic alike
            let layer = curve;
            while (layer.length > 1) layer = layer.slice(1).map((p, i) => [layer[i][0] + (p[0] - layer[i][0]) * t, layer[i][1] + (p[1] - layer[i][1]) * t]);
            points.push(layer[0]);
        }
        at = controls.at(-1);
    }
    return points;
}

async function readSight(page) {
    const sight = await page.evaluate(() => {
    const rect = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
    // Where the rows show, less the column of names they scroll under when wide.
    const view = window.listDrawing.rowsView(document.querySelector('.lists'));
    const arrowLayer = document.querySelector('svg.arrows')?.getBoundingClientRect() ?? { left: 0, top: 0 };
    const arrows = [...document.querySelectorAll('svg.arrows [data-link]')].map((path) => {
        const { link, from, to, index } = path.dataset;
        const source = link === 'cell' ? document.querySelector(`[data-array="${from}"] [data-index="${index}"]`)
            : link === 'first' || link === 'last' ? document.querySelector(`#list-${from} [data-field="${link}"]`)
                : document.querySelector(`.lists .node[data-address="${from}"]`);
        return {
            name: `${link} ${from}${index === undefined ? '' : `[${index}]`} → ${to}${path.hasAttribute('data-old') ? ' (old)' : ''}`,
            link, d: path.getAttribute('d'), source: source === null ? null : rect(source.getBoundingClientRect()),
        };
    });
    // Each tag shown over a box, and whether it is what a reader sees at its middle: the layer
    // takes no clicks, so it takes them for a moment to be found.
    const layer = document.getElementById('step-tags');
    layer.style.pointerEvents = 'auto';
    const tags = [...layer.querySelectorAll('.local')].filter((tag) => tag.closest('[hidden]') === null).map((tag) => {
        const box = tag.getBoundingClientRect();
        const [x, y] = [(box.left + box.right) / 2, (box.top + box.bottom) / 2];
        const top = document.elementFromPoint(x, y);
        const inWindow = x >= 0 && y >= 0 && x <= innerWidth && y <= innerHeight;
        return { name: `${tag.dataset.local} (${tag.dataset.frame})`, ...rect(box), seen: !inWindow || (top !== null && tag.contains(top)) };
    });
    layer.style.pointerEvents = '';
    // The "freed" label is a box's ::after: its place from its style, its width from its font.
    const measure = document.createElement('canvas').getContext('2d');
    const freed = [...document.querySelectorAll('.lists .node.freed')].map((node) => {
        const box = node.getBoundingClientRect();
        const style = getComputedStyle(node, '::after');
        measure.font = style.font;
        const width = measure.measureText(style.content.replace(/"/g, '')).width;
        const top = box.top + parseFloat(style.top);
        const left = style.right === 'auto' ? box.left + parseFloat(style.left) : box.right - parseFloat(style.right) - width;
        return { name: `freed ${node.dataset.freedAt}`, left, right: left + width, top, bottom: top + parseFloat(style.lineHeight || 0) || top + 1.2 * parseFloat(style.fontSize) };
    });
    // A name or a length line an arrow shows over: one whose background does not hide it.
    const headings = [...document.querySelectorAll('.list-head h2, .list-head .ends')].map((element) => {
        const head = element.closest('.list-head');
        return { name: element.textContent, ...rect(element.getBoundingClientRect()), hides: getComputedStyle(head).backgroundColor !== 'rgba(0, 0, 0, 0)' };
    });
    return { arrows, tags, freed, headings, view: rect(view), layer: rect(arrowLayer), height: document.scrollingElement.scrollHeight, window: innerHeight };
    });
    // Each arrow's points, and its head: the box around its last 7 px, as wide as the marker.
    for (const arrow of sight.arrows) {
        arrow.points = pointsOf(arrow.d, sight.layer.left, sight.layer.top);
        const end = arrow.points.at(-1);
        let back = arrow.points.length - 1;
        while (back > 0 && Math.hypot(arrow.points[back][0] - end[0], arrow.points[back][1] - end[1]) < 7) back -= 1;
        const tail = arrow.points[back];
        arrow.head = { left: Math.min(tail[0], end[0]) - 3.5, right: Math.max(tail[0], end[0]) + 3.5,
            top: Math.min(tail[1], end[1]) - 3.5, bottom: Math.max(tail[1], end[1]) + 3.5 };
    }
    return sight;
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const shown = (sight, [x, y]) => x >= sight.view.left && x <= sight.view.right && y >= sight.view.top && y <= sight.view.bottom;

// Each tag is seen, nothing over it, and covers no arrowhead and no freed box's label.
function assertTagsClear(sight, label) {
    for (const tag of sight.tags) {
        assert.ok(tag.seen, `${label}: the tag ${tag.name} is covered`);
        for (const arrow of sight.arrows) {
            assert.ok(!overlaps(tag, arrow.head) || !shown(sight, arrow.points.at(-1)), `${label}: the tag ${tag.name} covers the head of ${arrow.name}`);
        }
        for (const freed of sight.freed) assert.ok(!overlaps(tag, freed), `${label}: the tag ${tag.name} covers the label ${freed.name}`);
    }
}

// No two arrows run together: along no arrow do more than 20 px of it lie within 2.5 px of another
// (lines 1.5 px wide, so closer than that no gap shows between them).
function assertArrowsApart(sight, label, near = 2.5, longest = 20) {
    // Every point in a grid of cells as wide as near, so that a point's neighbours are in the
    // cells around its own.
    const grid = new Map();
    const cellOf = (x, y) => `${Math.floor(x / near)} ${Math.floor(y / near)}`;
    sight.arrows.forEach((arrow, i) => {
        for (const [x, y] of arrow.points) {
            const key = cellOf(x, y);
            if (!grid.has(key)) grid.set(key, []);
            grid.get(key).push([i, x, y]);
        }
    });
    // The arrows other than i with a point within near of this one.
    const close = (i, [x, y]) => {
        const found = new Set();
        const [cx, cy] = [Math.floor(x / near), Math.floor(y / near)];
        for (let dx = -1; dx <= 1; ++dx) {
            for (let dy = -1; dy <= 1; ++dy) {
                for (const [j, px, py] of grid.get(`${cx + dx} ${cy + dy}`) || []) {
                    if (j !== i && Math.hypot(px - x, py - y) <= near) found.add(j);
                }
            }
        }
        return found;
    };
    sight.arrows.forEach((arrow, i) => {
        const runs = new Map(); // other arrow → the length along this one that has run beside it
        for (const point of arrow.points) {
            const beside = shown(sight, point) ? close(i, point) : new Set();
            for (const j of runs.keys()) if (!beside.has(j)) runs.delete(j);
            for (const j of beside) {
                const run = (runs.get(j) || 0) + 2;
                runs.set(j, run);
                assert.ok(run <= longest, `${label}: ${arrow.name} runs along ${sight.arrows[j].name} for more than ${longest} px`);
            }
        }
    });
}

// No arrow shows through a list's name or its length line (one under a name column that hides
// what the rows scroll beneath it is hidden, not crossed).
function assertHeadingsClear(sight, label) {
    for (const heading of sight.headings.filter((h) => !h.hides)) {
        for (const arrow of sight.arrows) {
            const through = arrow.points.find(([x, y]) => x > heading.left && x < heading.right && y > heading.top && y < heading.bottom);
            assert.ok(through === undefined, `${label}: ${arrow.name} runs through "${heading.name}" at ${through}`);
        }
    }
}

// The page is no taller than the window: nothing to scroll.
const assertNoPageScroll = (sight, label) =>
    assert.ok(sight.height <= sight.window, `${label}: the page is ${sight.height} px tall in a window of ${sight.window}`);

// Every check of what a reader sees, at a step; noScroll: the page must fit the window too.
async function assertLegible(page, label, { noScroll = false } = {}) {
    const sight = await readSight(page);
    assertTagsClear(sight, label);
    assertArrowsApart(sight, label);
    assertHeadingsClear(sight, label);
    if (noScroll) assertNoPageScroll(sight, label);
    return sight;
}

module.exports = {
    readDrawing, assertDrawn, plain, assertStill, arrowText, hex,
    readSight, assertTagsClear, assertArrowsApart, assertHeadingsClear, assertNoPageScroll, assertLegible,
};
