// Routes the arrows between boxes, wherever they stand: a box is { left, top, right, bottom } in
// the drawing's coordinates. A next arrow runs above the row, a prev arrow below it, so that the
// two between the same boxes stay apart; to a neighbour each is a short straight line in the gap,
// to any other box in the row a bracket over (next, first) or under (prev, last) the row, and to
// another row a curve between them. All of a drawing's arrows are routed together, so that no two
// run as one: brackets that overlap along a row run at different heights, and the arrows into one
// side of a box end side by side, as those out of one cell start.
(function (exports) {
    'use strict';

    const neighbour = 48; // a gap wider than this is bracketed over
    // A bracket's height over its row: the lowest (low, so that the many a sort leaves fit), and
    // the step between heights, less where many overlap in little room.
    const lowest = 6;
    const step = 6;
    const round = (value) => Math.round(value * 10) / 10;
    const point = (x, y) => `${round(x)} ${round(y)}`;
    const centre = (box) => (box.left + box.right) / 2;
    const sameRow = (a, b) => Math.abs(a.top - b.top) < 4;

    // Where on a box's edge an arrow ends: a next (or first) arrow in the third next to its prev
    // cell, a prev (or last) in the third next to its next cell, an array's in the middle. The
    // middle of the top is the variables' tags', and the freed label stands over the next cell.
    function region(box, link) {
        const third = (box.right - box.left) / 3;
        if (link === 'next' || link === 'first') return [box.left + 4, box.left + third];
        if (link === 'prev' || link === 'last') return [box.right - third, box.right - 4];
        return [box.left + third, box.right - third];
    }

    // Spreads n points over [from, to], each in the middle of its share.
    const spread = ([from, to], i, n) => from + ((to - from) * (i + 0.5)) / n;

    // arrows: [{ link, from (the cell or label it starts from), source (the box holding it),
    // target (the box it points at) }], boxes shared between arrows being the same objects;
    // bands: [{ top, bottom }], the rows with the room around them that brackets may run in
    // (beyond it, a list's name), and any other strip of the drawing (an array) as a band of its
    // own. Gives each arrow's SVG path d, in order.
    function routeAll(arrows, bands = []) {
        const plans = arrows.map(planOf);
        place(plans, (plan) => plan.end, (plan) => plan.start.x0);
        place(plans, (plan) => plan.start, (plan) => plan.end.x0);
        const brackets = plans.filter((plan) => plan.shape === 'bracket');
        lanes(brackets, rooms(brackets, arrows, bands));
        return plans.map(pathOf);
    }

    // The key of a bracket's side of its row.
    const sideOf = (plan) => `${plan.side} ${Math.round(plan.side === 'top' ? Math.min(plan.start.y, plan.end.y) : Math.max(plan.start.y, plan.end.y))}`;

    // How far from its row each side's brackets may run: to the edge of the row's band, or
    // halfway to the next line of boxes; where the line facing it has no brackets on that side,
    // nearly all the way to it.
    function rooms(brackets, arrows, bands) {
        const lines = new Map(); // key → { top, bottom, band, empty }
        const bandOf = (y) => bands.find((band) => y >= band.top - 1 && y <= band.bottom + 1);
        for (const { source, target } of arrows) {
            for (const box of [source, target]) {
                const key = Math.round(box.top);
                if (!lines.has(key)) lines.set(key, { top: box.top, bottom: box.bottom, band: bandOf(box.top) });
            }
        }
        // A band with no box arrows join (an empty row, an array) stands in the way all the same.
        for (const band of bands) {
            if (![...lines.values()].some((line) => line.band === band))
                lines.set(`band ${band.top}`, { ...(band.inner ?? band), band, empty: true });
        }
        const sorted = [...lines.values()].sort((a, b) => a.top - b.top);
        const used = new Set(brackets.map(sideOf));
        const uses = (line, side) => !line.empty && used.has(`${side} ${Math.round(side === 'top' ? line.top : line.bottom)}`);
        const room = new Map();
        sorted.forEach((line, i) => {
            if (line.empty) return;
            const [above, below] = [sorted[i - 1], sorted[i + 1]];
            // The first and the last line reach the edge of their band (a line in none, 25 px).
            const { band } = line;
            room.set(`top ${Math.round(line.top)}`, above !== undefined ? shared(line.top - above.bottom, uses(above, 'bottom'))
                : band === undefined ? 25 : line.top - band.top - 2);
            room.set(`bottom ${Math.round(line.bottom)}`, below !== undefined ? shared(below.top - line.bottom, uses(below, 'top'))
                : band === undefined ? 25 : band.bottom - line.bottom - 2);
        });
        return room;
    }

    // The room on one side of a gap between two lines: half of it, if the other side needs its own.
    const shared = (gap, both) => (both ? gap / 2 - 2 : gap - 6);

    // What each arrow is: straight across a gap, a bracket along its row, or a curve to another
    // row; and the edges it leaves and enters, each { box, side, span, x0 } before its place on
    // the edge is chosen.
    function planOf({ link, from, source, target }) {
        const over = link === 'next' || link === 'first';
        const height = source.bottom - source.top;
        const family = over ? 'next' : link === 'cell' ? 'cell' : 'prev';
        const edge = (box, side, span) => ({ box, side, span, family, x0: (span[0] + span[1]) / 2, y: side === 'top' ? box.top : box.bottom });
        if (link !== 'cell' && sameRow(source, target)) {
            // Straight across the gap: next (and first) at a third of the height, prev (and last)
            // at two thirds.
            const y = source.top + height * (over ? 0.35 : 0.65);
            if (over && target.left >= source.right - 1 && target.left - source.right <= neighbour)
                return { shape: 'straight', d: `M${point(from.right, y)}L${point(target.left, y)}` };
            if (!over && target.right <= source.left + 1 && source.left - target.right <= neighbour)
                return { shape: 'straight', d: `M${point(from.left, y)}L${point(target.right, y)}` };
            const side = over ? 'top' : 'bottom';
            return { shape: 'bracket', side, start: edge(from, side, [from.left + 4, from.right - 4]), end: edge(target, side, region(target, link)) };
        }
        // To another row (or an array's cell to its node): out of the facing side, into the
        // target's facing side. A node's next leaves from the outer half of its cell and enters
        // the inner half of its end, and its prev the same way round, so that the two links of
        // a pair stacked one row over the other run apart, not as one.
        const down = target.top > source.top;
        const fromMiddle = (from.left + from.right) / 2;
        const outer = link === 'next' ? [fromMiddle, from.right - 4] : link === 'prev' ? [from.left + 4, fromMiddle] : [from.left + 4, from.right - 4];
        const [low, high] = region(target, link);
        const inner = family === 'next' ? [(low + high) / 2, high] : family === 'prev' ? [low, (low + high) / 2] : [low, high];
        return { shape: 'curve', start: edge(from, down ? 'bottom' : 'top', outer), end: edge(target, down ? 'top' : 'bottom', inner) };
    }

    // The ends on one edge of one box, side by side in the order of where their other ends lie,
    // so that they do not cross as they leave it.
    function place(plans, endOf, otherX) {
        const groups = new Map();
        for (const plan of plans) {
            if (plan.shape === 'straight') continue;
            const end = endOf(plan);
            let sides = groups.get(end.box);
            if (sides === undefined) groups.set(end.box, sides = new Map());
            const key = `${end.side} ${end.family}`;
            if (!sides.has(key)) sides.set(key, []);
            sides.get(key).push(plan);
        }
        for (const sides of groups.values()) {
            for (const group of sides.values()) {
                group.sort((a, b) => otherX(a) - otherX(b));
                group.forEach((plan, i) => {
                    const end = endOf(plan);
                    end.x = spread(end.span, i, group.length);
                });
            }
        }
    }

    // Brackets on one side of one row that overlap along it each get a height of their own, the
    // shorter nearer the row, so that each can be followed; the heights are packed closer where
    // many overlap, to stay within the row's room.
    function lanes(brackets, room) {
        const rows = new Map();
        for (const plan of brackets) {
            const key = sideOf(plan);
            if (!rows.has(key)) rows.set(key, []);
            rows.get(key).push(plan);
        }
        for (const [key, row] of rows) {
            for (const plan of row) [plan.low, plan.high] = [Math.min(plan.start.x, plan.end.x), Math.max(plan.start.x, plan.end.x)];
            // Shortest first, each at the lowest height free along it, so that a bracket inside
            // another runs below it; or, where that takes more heights than the fewest there can
            // be (taken from left to right), those.
            const assign = (order) => {
                const taken = [];
                for (const plan of order) {
                    let lane = 0;
                    while ((taken[lane] || []).some((other) => plan.low < other.high + 3 && other.low < plan.high + 3)) lane += 1;
                    (taken[lane] ||= []).push(plan);
                    plan.lane = lane;
                }
                return taken;
            };
            const byLeft = assign([...row].sort((a, b) => a.low - b.low)).length;
            let taken = assign([...row].sort((a, b) => a.high - a.low - (b.high - b.low) || a.low - b.low));
            if (taken.length > byLeft) taken = assign([...row].sort((a, b) => a.low - b.low));
            const most = Math.max(lowest, room.get(key) ?? 25);
            // Never past the room, where a list's name or an array may stand: where the heights
            // need more, they are packed closer, each still its own, not piled at the room's edge.
            const gap = taken.length > 1 ? Math.min(step, (most - lowest) / (taken.length - 1)) : step;
            for (const plan of row) plan.lift = lowest + plan.lane * gap;
        }
    }

    function pathOf(plan) {
        if (plan.shape === 'straight') return plan.d;
        const { start, end } = plan;
        const sx = start.x;
        const tx = end.x;
        if (plan.shape === 'bracket') {
            // Up (or down) from the cell, along at its height, and into the target, the corners rounded.
            const up = plan.side === 'top';
            const y = up ? Math.min(start.y, end.y) - plan.lift : Math.max(start.y, end.y) + plan.lift;
            const toward = Math.sign(tx - sx) || 1;
            const r = Math.min(4, Math.abs(tx - sx) / 2, lowest / 2);
            const bend = up ? r : -r;
            return `M${point(sx, start.y)}L${point(sx, y + bend)}Q${point(sx, y)} ${point(sx + toward * r, y)}` +
                `L${point(tx - toward * r, y)}Q${point(tx, y)} ${point(tx, y + bend)}L${point(tx, end.y)}`;
        }
        const down = end.y > start.y;
        const bendBy = Math.max(16, Math.abs(end.y - start.y) / 2);
        return `M${point(sx, start.y)}C${point(sx, start.y + (down ? bendBy : -bendBy))} ` +
            `${point(tx, end.y + (down ? -bendBy : bendBy))} ${point(tx, end.y)}`;
    }

    Object.assign(exports, { routeAll });
})(typeof module === 'object' ? module.exports : (window.listArrows = {}));
