// Where each box stands: a place is its row (a list's name) and its order along the row. A
// layout is one function from what it knows to places, address → { row, order }; the drawing
// puts each box at its place and routes the arrows wherever the boxes stand.
(function (exports) {
    'use strict';

    const rows = ['A', 'B'];

    // Rows as arrays of addresses, in order, made into places.
    function placesOf(ordered) {
        const places = new Map();
        for (const row of rows) ordered[row].forEach((address, order) => places.set(address, { row, order }));
        return places;
    }

    // Outside a step-through: each list's chain, in the order its snapshot hands it over.
    function chainPlaces(snapshots) {
        const ordered = {};
        for (const row of rows) ordered[row] = snapshots[row].summary ? [] : snapshots[row].nodes.map((node) => node.address);
        return placesOf(ordered);
    }

    // During a step-through: every node where it stood before the member, and each node the
    // member makes beside what its first written link joins it to (before the node its next
    // names, after the one its prev names, or at the end its list's first or last names), or
    // else at the end of the member's list. Fixed for the whole step-through, so that nothing
    // moves while the member runs.
    function heldPlaces(before, events, which) {
        const ordered = {};
        for (const row of rows) ordered[row] = before[row].nodes.map((node) => node.address);
        const rowOf = new Map();
        for (const row of rows) for (const address of ordered[row]) rowOf.set(address, row);
        const put = (address, beside, after) => {
            const row = rowOf.get(beside);
            const list = ordered[row];
            list.splice(list.indexOf(beside) + (after ? 1 : 0), 0, address);
            rowOf.set(address, row);
        };
        const made = events.filter((event) => event.what === 'made').map((event) => event.node);
        // A node linked first to another made node waits for that one's place.
        let waiting = made;
        for (let progress = true; waiting.length > 0 && progress;) {
            progress = false;
            waiting = waiting.filter((address) => {
                for (const event of events) {
                    if (event.what !== 'wrote' || event.after === null) continue;
                    if (event.list === null && event.node === address && rowOf.has(event.after) &&
                        (event.field === 'next' || event.field === 'prev')) {
                        put(address, event.after, event.field === 'prev');
                    } else if (event.list === null && event.after === address && rowOf.has(event.node) &&
                        (event.field === 'next' || event.field === 'prev')) {
                        put(address, event.node, event.field === 'next');
                    } else if (event.list !== null && event.after === address && (event.field === 'first' || event.field === 'last')) {
                        ordered[event.list][event.field === 'first' ? 'unshift' : 'push'](address);
                        rowOf.set(address, event.list);
                    } else {
                        continue;
                    }
                    progress = true;
                    return false;
                }
                return true;
            });
        }
        for (const address of waiting) ordered[which].push(address);
        return placesOf(ordered);
    }

    // Memory order: the same boxes in the same rows, each row's by increasing address, left to
    // right and wrapping into lines, as the heap holds them; the arrows then trace the chain's
    // path through memory. Over held places, a node made mid-member stands at its address's
    // place from the start, and nothing moves as links change.
    function memoryPlaces(places) {
        const ordered = { A: [], B: [] };
        for (const [address, place] of places) ordered[place.row].push(address);
        for (const row of rows) ordered[row].sort((a, b) => a - b);
        return placesOf(ordered);
    }

    Object.assign(exports, { chainPlaces, heldPlaces, memoryPlaces });
})(typeof module === 'object' ? module.exports : (window.listLayout = {}));
