// Draws a list's snapshot: a box `prev | data | next` for each node, in chain order, keyed by its
// address, so that a node that survives an operation keeps its element. What changed is read
// off the two snapshots, before and after; nothing here knows what an operation does.
(function (exports) {
    'use strict';

    const motionLimit = 300; // longer lists move without animation
    const duration = 350;

    const hex = (address) => (address === null ? '' : `0x${address.toString(16)}`);
    const reducedMotion = () => window.matchMedia('(prefers-reduced-motion: reduce)').matches;

    // The drawn nodes of every list, by address, so that a node spliced or merged from one list
    // into another keeps its element too.
    const drawn = new Map();

    const changedFields = (node, was) => ['prev', 'data', 'next'].filter((field) => was.get(node.address)[field] !== node[field]);

    // 'new' for a node the snapshot before did not have, 'changed' for one whose data or links
    // differ, undefined for one left as it was.
    function changeOf(node, was) {
        const old = was.get(node.address);
        if (old === undefined) return 'new';
        if (old.data !== node.data || old.next !== node.next || old.prev !== node.prev) return 'changed';
        return undefined;
    }

    function makeNode(again = '') {
        const element = document.createElement('li');
        element.className = again ? `node ${again}` : 'node';
        for (const part of ['link prev', 'data', 'link next', 'address']) {
            const cell = document.createElement('span');
            cell.className = part;
            cell.setAttribute('aria-hidden', 'true'); // the node's name says it in words
            element.append(cell);
        }
        return element;
    }

    const linkText = (address, addresses) => (address === null ? 'null' : addresses ? hex(address) : '•');

    // What a screen reader says of a node: its place, value and links, and its mark.
    function nameOf(node, place, length, change) {
        const link = (address, which) => (address === null ? `no ${which} node` : `${which} node at ${hex(address)}`);
        return `node ${place} of ${length}, value ${node.data}, ` + // toLocaleString is too slow for 2000 nodes
            `${link(node.prev, 'previous')}, ${link(node.next, 'next')}${change === undefined ? '' : `, ${change}`}`;
    }

    // Writes only what differs from what the element shows, so that a long list redraws little.
    // place: the node's place in the chain, from 1.
    function fill(element, node, change, shot, addresses, place, was) {
        const shown = element.shown || {};
        if (shown.address !== node.address || shown.addresses !== addresses) {
            element.dataset.address = hex(node.address);
            element.children[3].textContent = addresses ? hex(node.address) : '';
        }
        if (shown.data !== node.data) {
            element.dataset.value = node.data;
            element.children[1].textContent = node.data;
        }
        if (shown.next !== node.next || shown.addresses !== addresses) {
            element.dataset.next = hex(node.next);
            element.children[2].textContent = linkText(node.next, addresses);
        }
        if (shown.prev !== node.prev || shown.addresses !== addresses) {
            element.dataset.prev = hex(node.prev);
            element.children[0].textContent = linkText(node.prev, addresses);
        }
        if (change !== shown.change) {
            if (change === undefined) delete element.dataset.changed;
            else element.dataset.changed = change;
        }
        // The cells whose field changed, not the whole node: its links, or its value.
        const fields = change === 'changed' ? changedFields(node, was).join(' ') : '';
        if (fields !== (shown.fields || '')) {
            if (fields === '') delete element.dataset.changedFields;
            else element.dataset.changedFields = fields;
        }
        const ends = (node.address === shot.first ? 1 : 0) + (node.address === shot.last ? 2 : 0);
        if (ends !== shown.ends) {
            element.classList.toggle('first', (ends & 1) !== 0);
            element.classList.toggle('last', (ends & 2) !== 0);
        }
        // The name is made only when something it says has changed: a long list redraws fast.
        let { name } = shown;
        if (shown.data !== node.data || shown.next !== node.next || shown.prev !== node.prev || shown.place !== place ||
            shown.length !== shot.length || shown.change !== change) {
            name = nameOf(node, place, shot.length, change);
            element.setAttribute('aria-label', name);
        }
        element.shown = { ...node, change, addresses, name, place, length: shot.length, fields, ends };
    }

    // A freed node leaves the chain's drawing at once (its attributes go first), and its box
    // stays where it stood, faded and marked freed with its address, until the next drawing.
    function free(element, animate) {
        const address = element.dataset.address;
        for (const key of Object.keys(element.dataset)) delete element.dataset[key];
        element.className = 'node freed';
        element.dataset.freedAt = address;
        element.removeAttribute('aria-label');
        element.setAttribute('aria-hidden', 'true');
        if (animate) element.animate([{ opacity: 1 }, { opacity: 0.6 }], { duration });
    }

    function drawEnds(list, shot, addresses) {
        list.dataset.first = hex(shot.first);
        list.dataset.last = hex(shot.last);
        list.dataset.length = shot.length;
        // Mid-step an end may name a node no chain reaches (a list's first cleared before its
        // last): its address, then.
        const boxes = shot.nodes;
        const valueAt = (address) => boxes[address === shot.first ? 0 : boxes.length - 1]?.data;
        const end = (address) => (address === null ? 'null'
            : addresses || valueAt(address) === undefined ? hex(address) : `[${valueAt(address)}]`);
        list.querySelector('.ends').textContent =
            `length ${shot.length} · first → ${end(shot.first)} · last → ${end(shot.last)}`;
    }

    function drawSummary(nodes, shot, was, addresses) {
        const elements = shot.nodes.map((node, i) => {
            const element = makeNode();
            fill(element, node, changeOf(node, was), shot, addresses, i === 0 ? 1 : shot.length, was);
            return element;
        });
        const gap = document.createElement('li');
        gap.className = 'gap';
        const more = shot.length - 2;
        gap.textContent = `… ${more.toLocaleString('en')} more ${more === 1 ? 'node' : 'nodes'} …`;
        nodes.replaceChildren(elements[0], gap, elements[1]);
    }

    // Places each node's element in chain order, reusing the element of every surviving node.
    function drawFull(nodes, shot, was, options) {
        for (const again of nodes.querySelectorAll(':scope > .again')) again.remove();
        let cursor = nodes.firstElementChild;
        const placed = new Set();
        for (const [i, node] of shot.nodes.entries()) {
            // A broken chain may come back to a node; it is drawn again, unkeyed, until the next
            // drawing.
            let element = placed.has(node.address) ? makeNode('again') : drawn.get(node.address);
            if (element === undefined) {
                element = makeNode();
                drawn.set(node.address, element);
                if (options.animate) element.animate([{ opacity: 0 }, { opacity: 1 }], { duration });
            }
            placed.add(node.address);
            fill(element, node, options.stepping ? undefined : changeOf(node, was), shot, options.addresses, i + 1, was);
            while (cursor !== null && cursor.classList.contains('freed')) cursor = cursor.nextElementSibling;
            if (element === cursor) cursor = cursor.nextElementSibling;
            else nodes.insertBefore(element, cursor);
        }
    }

    // Scrolls the rows so that the nodes the selector finds (those the operation changed, or the
    // step's) are in view, as many as fit from the first of them on.
    function scrollToChange(scroller, selector = '.node[data-changed]') {
        const changed = [...scroller.querySelectorAll(selector)].map((node) => node.getBoundingClientRect());
        if (changed.length === 0) return;
        const view = scroller.getBoundingClientRect();
        const margin = 16;
        const left = Math.min(...changed.map((box) => box.left));
        const fits = changed.filter((box) => box.right - left <= view.width - 2 * margin);
        const right = Math.max(left, ...fits.map((box) => box.right));
        if (left < view.left + margin) scroller.scrollLeft -= view.left + margin - left;
        else if (right > view.right - margin) scroller.scrollLeft += right - (view.right - margin);
    }

    // Each moved element starts where it stood and slides to its new place. Both rows scroll as
    // one, so that a box moving between them stays inside what shows of them.
    function slide(from) {
        for (const [element, rect] of from) {
            const to = element.getBoundingClientRect();
            const dx = rect.left - to.left;
            const dy = rect.top - to.top;
            if (dx !== 0 || dy !== 0) {
                element.animate([{ transform: `translate(${dx}px, ${dy}px)` }, { transform: 'none' }],
                    { duration: 2 * duration, easing: 'ease-in-out' });
            }
        }
    }

    // lists: [{ list, before, after }], the list elements and their snapshots before and after
    // the last operation; scroller: the element both rows scroll in. options: addresses (show
    // them), relinking (the operation moved nodes), stepping (a step of a replay: no marks of
    // what changed, the step-through marks its event itself). A summary snapshot draws its two
    // ends.
    let lastDrawn = null; // the snapshots the last drawing of a call drew
    function draw(lists, scroller, options = {}) {
        const was = new Map(lists.flatMap(({ before }) => before.nodes).map((node) => [node.address, node]));
        const full = lists.filter(({ after }) => !after.summary);
        const present = new Set(full.flatMap(({ after }) => after.nodes).map((node) => node.address));
        const animate = !reducedMotion() && present.size <= motionLimit;
        // A redraw of the same call (say, addresses shown) keeps what it freed.
        const again = !options.stepping && lastDrawn !== null && lists.every(({ after }, i) => after === lastDrawn[i]);
        lastDrawn = options.stepping ? null : lists.map(({ after }) => after);
        if (!again) for (const { list } of lists) for (const ghost of list.querySelectorAll('.node.freed')) ghost.remove();
        for (const [address, element] of drawn) {
            if (!present.has(address)) {
                drawn.delete(address);
                free(element, animate);
            }
        }
        const from = animate && options.relinking ? new Map([...drawn.values()].map((e) => [e, e.getBoundingClientRect()])) : null;
        for (const { list, after } of lists) {
            const nodes = list.querySelector('.nodes');
            const summary = !full.some((drawing) => drawing.list === list);
            if (nodes.dataset.summary !== String(summary)) {
                nodes.replaceChildren();
                nodes.dataset.summary = summary;
            }
            drawEnds(list, after, options.addresses);
            if (summary) drawSummary(nodes, after, was, options.addresses);
            else drawFull(nodes, after, was, { addresses: options.addresses, animate, stepping: options.stepping });
        }
        if (!options.stepping) scrollToChange(scroller, '.node[data-changed]');
        if (from !== null) slide(from);
    }

    exports.draw = draw;
    exports.scrollToChange = scrollToChange;
})(window.listDrawing = {});
