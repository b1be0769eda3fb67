// Routes an arrow between two boxes, wherever they stand: a box is { left, top, right, bottom }
// in the drawing's coordinates. A next arrow runs above the row, a prev arrow below it, so that
// the two between the same boxes stay apart; to a neighbour each is a short straight line in the
// gap, to any other box an arc over (next, first) or under (prev, last) the row, and to the
// other row a curve between the rows.
(function (exports) {
    'use strict';

    const neighbour = 48; // a gap wider than this is arced over
    const round = (value) => Math.round(value * 10) / 10;
    const point = (x, y) => `${round(x)} ${round(y)}`;
    const centre = (box) => (box.left + box.right) / 2;
    const sameRow = (a, b) => Math.abs(a.top - b.top) < 4;

    // link: 'next', 'prev', 'first' or 'last'; from: the cell (or label) it starts from; source:
    // the box holding it; target: the box it points at. An SVG path's d.
    function route(link, from, source, target) {
        const over = link === 'next' || link === 'first';
        const height = source.bottom - source.top;
        if (sameRow(source, target)) {
            const rightward = target.left >= source.right - 1;
            const leftward = target.right <= source.left + 1;
            // Straight across the gap: next (and first) at a third of the height, prev (and
            // last) at two thirds.
            const y = source.top + height * (over ? 0.35 : 0.65);
            if (over && rightward && target.left - source.right <= neighbour) return `M${point(from.right, y)}L${point(target.left, y)}`;
            if (!over && leftward && source.left - target.right <= neighbour) return `M${point(from.left, y)}L${point(target.right, y)}`;
            // An arc, higher the farther it goes; its end a little off the target's centre, so
            // that a next and a prev arc into the same box do not meet.
            const distance = Math.abs(centre(target) - centre(from));
            const lift = Math.min(30, 12 + distance / 12);
            const sx = centre(from);
            const tx = centre(target) + (over ? -6 : 6) + (distance < 1 ? (over ? -10 : 10) : 0);
            const sy = over ? from.top : from.bottom;
            const ty = over ? target.top : target.bottom;
            const cy = over ? Math.min(sy, ty) - lift : Math.max(sy, ty) + lift;
            return `M${point(sx, sy)}C${point(sx, cy)} ${point(tx, cy)} ${point(tx, ty)}`;
        }
        // To the other row: out of the facing side, into the target's facing side.
        const down = target.top > source.top;
        const sx = centre(from);
        const sy = down ? from.bottom : from.top;
        const tx = centre(target) + (over ? -6 : 6);
        const ty = down ? target.top : target.bottom;
        const bend = Math.max(16, Math.abs(ty - sy) / 2);
        return `M${point(sx, sy)}C${point(sx, sy + (down ? bend : -bend))} ${point(tx, ty + (down ? -bend : bend))} ${point(tx, ty)}`;
    }

    Object.assign(exports, { route });
})(typeof module === 'object' ? module.exports : (window.listArrows = {}));
