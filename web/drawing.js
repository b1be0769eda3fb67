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

    // 'new' for a node the snapshot before did not have, 'changed' for one whose data or links
    // differ, undefined for one left as it was.
    function changeOf(node, was) {
        const old = was.get(node.address);
        if (old === undefined) return 'new';
        if (old.data !== node.data || old.next !== node.next || old.prev !== node.prev) return 'changed';
        return undefined;
    }

    function makeNode() {
        const element = document.createElement('li');
        element.className = 'node';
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
    function fill(element, node, change, shot, addresses, place) {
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
        element.classList.toggle('first', node.address === shot.first);
        element.classList.toggle('last', node.address === shot.last);
        const name = nameOf(node, place, shot.length, change);
        if (shown.name !== name) element.setAttribute('aria-label', name);
        element.shown = { ...node, change, addresses, name };
    }

    // A freed node leaves the drawing at once (its attributes go first) and fades where it was.
    function free(element, animate) {
        if (!animate) {
            element.remove();
            return;
        }
        for (const key of Object.keys(element.dataset)) delete element.dataset[key];
        element.className = 'node freed';
        element.setAttribute('aria-hidden', 'true');
        element.animate([{ opacity: 1 }, { opacity: 0 }], { duration }).finished.then(() => element.remove());
    }

    function drawEnds(list, shot, addresses) {
        list.dataset.first = hex(shot.first);
        list.dataset.last = hex(shot.last);
        list.dataset.length = shot.length;
        const boxes = shot.nodes;
        const valueAt = (address) => boxes[address === shot.first ? 0 : boxes.length - 1].data;
        const end = (address) => (address === null ? 'null' : addresses ? hex(address) : `[${valueAt(address)}]`);
        list.querySelector('.ends').textContent =
            `length ${shot.length} · first → ${end(shot.first)} · last → ${end(shot.last)}`;
    }

    function drawSummary(nodes, shot, was, addresses) {
        const elements = shot.nodes.map((node, i) => {
            const element = makeNode();
            fill(element, node, changeOf(node, was), shot, addresses, i === 0 ? 1 : shot.length);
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
        let cursor = nodes.firstElementChild;
        const placed = new Set();
        for (const [i, node] of shot.nodes.entries()) {
            // A broken chain may come back to a node; it is drawn again, unkeyed.
            let element = placed.has(node.address) ? makeNode() : drawn.get(node.address);
            if (element === undefined) {
                element = makeNode();
                drawn.set(node.address, element);
                if (options.animate) element.animate([{ opacity: 0 }, { opacity: 1 }], { duration });
            }
            placed.add(node.address);
            fill(element, node, changeOf(node, was), shot, options.addresses, i + 1);
            while (cursor !== null && cursor.classList.contains('freed')) cursor = cursor.nextElementSibling;
            if (element === cursor) cursor = cursor.nextElementSibling;
            else nodes.insertBefore(element, cursor);
        }
    }

    // Scrolls the rows so that the nodes the operation changed are in view, as many as fit from
    // the first of them on.
    function scrollToChange(scroller) {
        const changed = [...scroller.querySelectorAll('.node[data-changed]')].map((node) => node.getBoundingClientRect());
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
    // them), relinking (the operation moved nodes). A summary snapshot draws its two ends.
    function draw(lists, scroller, options = {}) {
        const was = new Map(lists.flatMap(({ before }) => before.nodes).map((node) => [node.address, node]));
        const full = lists.filter(({ after }) => !after.summary);
        const present = new Set(full.flatMap(({ after }) => after.nodes).map((node) => node.address));
        const animate = !reducedMotion() && present.size <= motionLimit;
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
            else drawFull(nodes, after, was, { addresses: options.addresses, animate });
        }
        scrollToChange(scroller);
        if (from !== null) slide(from);
    }

    exports.draw = draw;
})(window.listDrawing = {});
