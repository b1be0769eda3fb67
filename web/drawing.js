// Draws a state: a box `prev | data | next` for each node, keyed by its address, at the place a
// layout gives it, and each link an arrow to the box it points at. The state is what the code
// holds (nodes by address, each list's first, last and length); nothing here walks a chain or
// knows what an operation does. What changed is read off the snapshots before and after.
(function (exports) {
    'use strict';

    const { chainPlaces, memoryPlaces } = window.listLayout;
    const { routeAll } = window.listArrows;

    const motionLimit = 300; // longer lists move without animation
    const arrowLimit = 300; // past it a list's links are drawn as glyphs beside each box
    const duration = 350;
    const rows = ['A', 'B'];
    const svgNS = 'http://www.w3.org/2000/svg';

    const { hex, plural } = window.listNames;
    const reducedMotion = () => window.matchMedia('(prefers-reduced-motion: reduce)').matches;

    // The boxes of every list, by address, so that a node spliced or merged from one list into
    // another keeps its element too; and the boxes of freed nodes, faded where they stood.
    const drawn = new Map();
    const ghosts = new Map();
    const addressAt = new WeakMap(); // box → its node's address, live or freed
    // What the last drawing stands at: each row's live boxes in the order they stand, and the
    // labels its first and last arrows start from.
    let rowsShown = { A: [], B: [] };
    const labels = {};

    const changedFields = (node, was) => ['prev', 'data', 'next'].filter((field) => was.get(node.address)[field] !== node[field]);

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
        element.children[0].dataset.field = 'prev';
        element.children[2].dataset.field = 'next';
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
    // place: the box's place in its row, from 1, of length; ends: the list's first and last.
    function fill(element, node, change, fields, ends, addresses, place, length) {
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
        if (fields !== (shown.fields || '')) {
            if (fields === '') delete element.dataset.changedFields;
            else element.dataset.changedFields = fields;
        }
        const end = (node.address === ends.first ? 1 : 0) + (node.address === ends.last ? 2 : 0);
        if (end !== shown.end) {
            element.classList.toggle('first', (end & 1) !== 0);
            element.classList.toggle('last', (end & 2) !== 0);
        }
        // The name is made only when something it says has changed: a long list redraws fast.
        let { name } = shown;
        if (shown.data !== node.data || shown.next !== node.next || shown.prev !== node.prev || shown.place !== place ||
            shown.length !== length || shown.change !== change) {
            name = nameOf(node, place, length, change);
            element.setAttribute('aria-label', name);
        }
        element.shown = { ...node, change, addresses, name, place, length, fields, end };
    }

    // A freed node's box: out of the lists' drawing (its attributes go, its value and cells
    // stay), faded, dashed and marked freed with its address.
    function free(element, animate) {
        const address = element.dataset.address;
        const value = element.dataset.value;
        for (const key of Object.keys(element.dataset)) delete element.dataset[key];
        element.className = 'node freed';
        element.dataset.freedAt = address;
        element.dataset.value = value;
        element.removeAttribute('aria-label');
        element.setAttribute('aria-hidden', 'true');
        element.shown = undefined;
        if (animate) element.animate([{ opacity: 1 }, { opacity: 0.6 }], { duration });
    }

    // A freed box brought back (a step back over the free).
    function revive(element) {
        delete element.dataset.freedAt;
        element.className = 'node';
        element.removeAttribute('aria-hidden');
        return element;
    }

    function drawEnds(list, ends, valueAt, addresses, arrows) {
        list.dataset.first = hex(ends.first);
        list.dataset.last = hex(ends.last);
        list.dataset.length = ends.length;
        const end = (address) => {
            if (address === null) return 'null';
            const value = valueAt(address);
            return addresses || value === undefined ? hex(address) : `[${value}]`;
        };
        // Its parts, which stand one a line beside a wide row and on one line above a narrow one.
        const parts = [`length ${ends.length}`, `first → ${end(ends.first)}`, `last → ${end(ends.last)}`];
        if (!arrows) parts.push(`past ${arrowLimit} nodes, each link is drawn beside its box, not as an arrow`);
        const line = list.querySelector('.ends');
        const text = parts.join(' · ');
        if (line.shown === text) return;
        line.shown = text;
        line.replaceChildren(...parts.flatMap((part, i) => {
            const span = document.createElement('span');
            span.textContent = part;
            if (i === 0) return [span];
            const separator = document.createElement('span');
            separator.className = 'separator';
            separator.textContent = ' · ';
            return [separator, span];
        }));
    }

    function drawSummary(nodes, shot, was, addresses) {
        const elements = shot.nodes.map((node, i) => {
            const element = makeNode();
            const change = changeOf(node, was);
            fill(element, node, change, change === 'changed' ? changedFields(node, was).join(' ') : '', shot, addresses,
                i === 0 ? 1 : shot.length, shot.length);
            return element;
        });
        const gap = document.createElement('li');
        gap.className = 'gap';
        const more = shot.length - 2;
        gap.textContent = `… ${plural(more, 'more node', 'more nodes')} …`;
        nodes.replaceChildren(elements[0], gap, elements[1]);
    }

    // The labels the list's first and last arrows start from, at each end of its row.
    function endLabels(nodes) {
        let labels = nodes.endLabels;
        if (labels === undefined) {
            labels = ['first', 'last'].map((field) => {
                const label = document.createElement('li');
                label.className = 'end-label';
                label.dataset.field = field;
                label.setAttribute('aria-hidden', 'true'); // the list's line says it in words
                return label;
            });
            nodes.endLabels = labels;
        }
        return labels;
    }

    // Puts the row's elements in the order given, moving only those out of place; a freed box
    // with no place keeps its spot.
    function order(nodes, elements) {
        let cursor = nodes.firstElementChild;
        for (const element of elements) {
            while (cursor !== null && cursor.classList.contains('freed') && !cursor.placed) cursor = cursor.nextElementSibling;
            if (element === cursor) cursor = cursor.nextElementSibling;
            else nodes.insertBefore(element, cursor);
        }
        // What is left after the last is no longer drawn here, but a freed box with no place.
        while (cursor !== null) {
            const next = cursor.nextElementSibling;
            if (!(cursor.classList.contains('freed') && !cursor.placed) && !elements.includes(cursor)) cursor.remove();
            cursor = next;
        }
    }

    // --- Arrows

    // Where the element stands on screen once its box has slid home: a box still sliding is
    // offset by the transform of its slide, which the arrows, drawn where the boxes end, leave out.
    function resting(element) {
        const rect = element.getBoundingClientRect();
        const sliding = element.closest('.sliding');
        const { e: dx, f: dy } = sliding === null ? { e: 0, f: 0 } : new DOMMatrixReadOnly(getComputedStyle(sliding).transform);
        return { left: rect.left - dx, top: rect.top - dy, width: rect.width, height: rect.height };
    }

    function arrowLayer(scroller) {
        let svg = scroller.querySelector(':scope > svg.arrows');
        if (svg === null) {
            svg = document.createElementNS(svgNS, 'svg');
            svg.setAttribute('class', 'arrows');
            svg.setAttribute('aria-hidden', 'true');
            svg.setAttribute('width', '1');
            svg.setAttribute('height', '1');
            const defs = document.createElementNS(svgNS, 'defs');
            for (const kind of ['plain', 'written', 'old', 'dangling']) {
                const marker = document.createElementNS(svgNS, 'marker');
                marker.id = `arrow-head-${kind}`;
                for (const [key, value] of Object.entries({ viewBox: '0 0 10 10', refX: '10', refY: '5', markerWidth: '7',
                    markerHeight: '7', orient: 'auto', markerUnits: 'userSpaceOnUse' })) marker.setAttribute(key, value);
                const head = document.createElementNS(svgNS, 'path');
                head.setAttribute('d', 'M0 1L10 5L0 9z');
                head.setAttribute('class', `head ${kind}`);
                marker.append(head);
                defs.append(marker);
            }
            svg.append(defs);
            svg.paths = new Map();
            scroller.prepend(svg);
        }
        return svg;
    }

    // arrows: [{ key, link, from, to, fromElement, toElement, kind }]. Rects are read first, all
    // at once, then the paths written, so that the page lays out once.
    function drawArrows(svg, arrows) {
        if (arrows.length === 0 && svg.paths.size === 0) return; // nothing to measure
        const origin = svg.getBoundingClientRect();
        const box = (element) => {
            const rect = resting(element);
            const left = rect.left - origin.left;
            const top = rect.top - origin.top;
            return { left, top, right: left + rect.width, bottom: top + rect.height };
        };
        const boxes = new Map();
        const boxOf = (element) => {
            let found = boxes.get(element);
            if (found === undefined) boxes.set(element, found = box(element));
            return found;
        };
        // The rows, the room the brackets may take around them (their padding), and any array.
        const bands = [...svg.parentElement.querySelectorAll('.list > .nodes, .list > .array')].map((element) => {
            const band = box(element);
            if (!element.classList.contains('nodes')) return band;
            const style = getComputedStyle(element);
            return { ...band, inner: { top: band.top + parseFloat(style.paddingTop), bottom: band.bottom - parseFloat(style.paddingBottom) } };
        });
        const routes = routeAll(arrows.map((arrow) => ({
            link: arrow.link, from: boxOf(arrow.fromElement), source: boxOf(arrow.holder), target: boxOf(arrow.toElement),
        })), bands);
        const keep = new Set();
        arrows.forEach((arrow, i) => {
            let path = svg.paths.get(arrow.key);
            if (path === undefined) {
                path = document.createElementNS(svgNS, 'path');
                svg.paths.set(arrow.key, path);
                svg.append(path);
                path.shown = {};
            }
            keep.add(arrow.key);
            const { shown } = path;
            if (shown.d !== routes[i]) path.setAttribute('d', routes[i]);
            if (shown.link !== arrow.link) path.dataset.link = arrow.link;
            if (shown.from !== arrow.from) path.dataset.from = arrow.from;
            if (shown.to !== arrow.to) path.dataset.to = arrow.to;
            if (shown.index !== arrow.index) {
                if (arrow.index === undefined) delete path.dataset.index;
                else path.dataset.index = arrow.index;
            }
            if (shown.kind !== arrow.kind) {
                path.setAttribute('class', `arrow ${arrow.link} ${arrow.kind}`);
                path.setAttribute('marker-end', `url(#arrow-head-${arrow.kind})`);
                for (const kind of ['written', 'old', 'dangling']) path.toggleAttribute(`data-${kind}`, arrow.kind === kind);
            }
            path.shown = { d: routes[i], link: arrow.link, from: arrow.from, to: arrow.to, kind: arrow.kind, index: arrow.index };
        });
        for (const [key, path] of svg.paths) {
            if (!keep.has(key)) {
                path.remove();
                svg.paths.delete(key);
            }
        }
    }

    // --- Arrays of node pointers on the heap (sort's entries), beside the row holding their nodes

    const arrays = new Map(); // name → its element

    // array: { name, cells: [address or null], written (the index the step wrote, if any) }.
    // Drawn compactly: each cell names the node it holds by its value (its address, when
    // addresses show), and the one the step wrote has an arrow to its node's box. Cell i stands
    // under the row's box i, as wide, so that an array made in the row's order points straight
    // up at first. The ol carries data-array, each cell data-index and data-to. boxes: the
    // row's boxes in the order they stand.
    function drawArray(list, array, valueAt, addresses, boxes) {
        let element = arrays.get(array.name);
        if (element === undefined) {
            element = document.createElement('div');
            element.className = 'array';
            const name = document.createElement('span');
            name.className = 'array-name';
            name.setAttribute('aria-hidden', 'true'); // the list's label says it
            const cells = document.createElement('ol');
            cells.dataset.array = array.name;
            element.append(name, cells);
            arrays.set(array.name, element);
        }
        if (element.parentElement !== list) list.append(element);
        const [name, cells] = element.children;
        name.textContent = array.name;
        cells.setAttribute('aria-label', `${array.name}: an array of ${plural(array.cells.length, 'node pointer')}`);
        while (cells.children.length > array.cells.length) cells.lastElementChild.remove();
        while (cells.children.length < array.cells.length) {
            const cell = document.createElement('li');
            cell.className = 'cell';
            cell.dataset.index = cells.children.length;
            cells.append(cell);
        }
        array.cells.forEach((address, i) => {
            const cell = cells.children[i];
            const value = address === null ? undefined : valueAt(address);
            const text = address === null ? 'null' : addresses || value === undefined ? hex(address) : String(value);
            if (cell.dataset.to !== hex(address)) cell.dataset.to = hex(address);
            if (cell.textContent !== text) cell.textContent = text;
            cell.toggleAttribute('data-written', array.written === i);
        });
        // Under the boxes: their places read first, then the cells placed.
        const origin = cells.getBoundingClientRect().left;
        const under = boxes.map((box) => {
            const rect = resting(box);
            return [rect.left - origin, rect.width];
        });
        const pitch = under.length > 1 ? under[1][0] - under[0][0] : 0;
        [...cells.children].forEach((cell, i) => {
            const [left, width] = under[i] ?? (under.length === 0 ? [i * 64, 60]
                : [under.at(-1)[0] + (i - under.length + 1) * (pitch || 64), under.at(-1)[1]]);
            cell.style.left = `${left}px`;
            cell.style.width = `${width}px`;
        });
        cells.style.width = `${cells.lastElementChild === null ? 0 : cells.lastElementChild.offsetLeft + cells.lastElementChild.offsetWidth}px`;
        return cells;
    }

    // The cell of an array that holds its index, or null.
    const arrayCellOf = (name, index) => arrays.get(name)?.children[1].children[index] ?? null;

    // --- The drawing

    // state: { nodes: Map address → node, lists: { A, B } each { length, first, last }, places:
    // Map address → { row, order }, freed: Map address → node (drawn faded at their places),
    // summaries: { A?, B? } (a list drawn as a summary: its snapshot), arrays: [{ name, cells,
    // written }] (heap arrays of node pointers, see drawArray) }. marks: { changes: Map
    // address → [change, fields], was (the nodes before, for a summary's marks), written (the
    // link the step wrote: { link, from, before }) }. options: addresses, animate, freeing (a
    // node no longer in the state leaves a faded box where it stood), again (a redraw of the
    // same state: keep those boxes).
    function render(state, scroller, marks, options) {
        const { nodes, lists, places, freed = new Map(), summaries = {}, arrays: shownArrays = [] } = state;
        const { changes = new Map(), written = null } = marks;
        const byRow = { A: [], B: [] };
        const boxes = [...nodes.values(), ...freed.values()];
        for (const node of boxes) {
            const place = places.get(node.address) || { row: 'A', order: Infinity };
            byRow[place.row].push([place.order, node.address]);
        }
        for (const row of rows) byRow[row].sort((a, b) => a[0] - b[0]);
        const arrowsOn = Object.fromEntries(rows.map((row) => [row, summaries[row] === undefined && byRow[row].length <= arrowLimit]));

        // Freed boxes: the state's, at their places; a node gone from the state leaves its box
        // unplaced where it stood, when freeing; the rest go.
        if (!options.again) {
            for (const [address, element] of ghosts) {
                if (!freed.has(address) && !nodes.has(address)) {
                    element.remove();
                    ghosts.delete(address);
                }
            }
        }
        for (const [address, element] of drawn) {
            if (nodes.has(address)) continue;
            drawn.delete(address);
            if (freed.has(address) || options.freeing) {
                free(element, options.animate && options.freeing);
                ghosts.set(address, element);
                element.placed = freed.has(address);
            } else {
                element.remove();
            }
        }
        for (const [address, node] of freed) {
            let element = ghosts.get(address);
            if (element === undefined) {
                element = makeNode();
                fill(element, node, undefined, '', {}, options.addresses, 0, 0);
                free(element, false);
                ghosts.set(address, element);
                addressAt.set(element, address);
            }
            element.placed = true;
        }

        const elements = {};
        rowsShown = { A: [], B: [] };
        for (const row of rows) {
            const list = rowElement(scroller, row);
            const ends = lists[row];
            const nodesElement = list.querySelector('.nodes');
            const summary = summaries[row] !== undefined;
            if (nodesElement.dataset.summary !== String(summary)) {
                nodesElement.replaceChildren();
                nodesElement.dataset.summary = summary;
            }
            list.toggleAttribute('data-arrows', !arrowsOn[row]);
            if (!arrowsOn[row]) list.dataset.arrows = 'off';
            const valueAt = (address) => (nodes.get(address) || freed.get(address))?.data;
            drawEnds(list, ends, valueAt, options.addresses, arrowsOn[row] || summary);
            if (summary) {
                labels[row] = { length: list.querySelector('.ends') };
                drawSummary(nodesElement, summaries[row], marks.was, options.addresses);
                continue;
            }
            const live = byRow[row].filter(([, address]) => nodes.has(address));
            rowsShown[row] = live.map(([, address]) => address);
            const ordered = [];
            let place = 0;
            for (const [, address] of byRow[row]) {
                const node = nodes.get(address);
                if (node === undefined) {
                    ordered.push(ghosts.get(address));
                    continue;
                }
                let element = drawn.get(address);
                if (element === undefined) {
                    element = ghosts.has(address) ? revive(ghosts.get(address)) : makeNode();
                    ghosts.delete(address);
                    drawn.set(address, element);
                    addressAt.set(element, address);
                    if (options.animate && options.fadeIn) element.animate([{ opacity: 0 }, { opacity: 1 }], { duration });
                }
                place += 1;
                const [change, fields = ''] = changes.get(address) || [];
                fill(element, node, change, fields, ends, options.addresses, place, live.length);
                ordered.push(element);
            }
            const [firstLabel, lastLabel] = endLabels(nodesElement);
            firstLabel.textContent = ends.first === null ? 'first: null' : 'first';
            lastLabel.textContent = ends.last === null ? 'last: null' : 'last';
            order(nodesElement, [firstLabel, ...ordered, lastLabel]);
            elements[row] = { firstLabel, lastLabel };
            labels[row] = { first: firstLabel, last: lastLabel, length: list.querySelector('.ends') };
        }

        // Each array beside the row of the first node it holds.
        const valueOf = (address) => (nodes.get(address) || freed.get(address))?.data;
        for (const [name, element] of arrays) {
            if (!shownArrays.some((array) => array.name === name)) {
                element.remove();
                arrays.delete(name);
            }
        }
        const arrayCells = shownArrays.map((array) => {
            const held = array.cells.find((address) => address !== null && places.has(address));
            const row = held === undefined ? 'A' : places.get(held).row;
            return drawArray(rowElement(scroller, row), array, valueOf, options.addresses, rowsShown[row].map((address) => drawn.get(address)));
        });

        // The arrows: each non-null link of a box in a row drawn with arrows, to the box it
        // points at, a freed one's marked dangling; the step's written link marked, and its old
        // target faded.
        const svg = arrowLayer(scroller);
        const arrows = [];
        const targetOf = (address) => {
            const live = drawn.get(address);
            if (live !== undefined && nodes.has(address)) return [live, 'plain'];
            const ghost = ghosts.get(address);
            return ghost !== undefined ? [ghost, 'dangling'] : [undefined];
        };
        const rowOk = (address) => arrowsOn[(places.get(address) || { row: 'A' }).row];
        const add = (link, from, holder, fromElement, to) => {
            if (to === null) return;
            const [toElement, kind] = targetOf(to);
            if (toElement === undefined || !rowOk(to)) return;
            const isWritten = written !== null && written.link === link && written.from === from;
            arrows.push({ key: `${link} ${from}`, link, from: typeof from === 'string' ? from : hex(from), to: hex(to),
                fromElement, holder, toElement, kind: kind === 'dangling' ? kind : isWritten ? 'written' : 'plain' });
        };
        for (const node of nodes.values()) {
            if (!rowOk(node.address)) continue;
            const element = drawn.get(node.address);
            add('next', node.address, element, element, node.next);
            add('prev', node.address, element, element, node.prev);
        }
        for (const row of rows) {
            if (!arrowsOn[row]) continue;
            const { firstLabel, lastLabel } = elements[row];
            add('first', row, firstLabel, firstLabel, lists[row].first);
            add('last', row, lastLabel, lastLabel, lists[row].last);
        }
        if (written !== null && written.before !== null) {
            const fromElement = typeof written.from === 'string' ? elements[written.from]?.[`${written.link}Label`]
                : drawn.get(written.from);
            const [toElement] = targetOf(written.before);
            if (fromElement !== undefined && toElement !== undefined && written.before !== written.after) {
                const cell = typeof written.from === 'string' ? fromElement : fromElement.querySelector(`[data-field="${written.link}"]`);
                arrows.push({ key: `old ${written.link} ${written.from}`, link: written.link,
                    from: typeof written.from === 'string' ? written.from : hex(written.from), to: hex(written.before),
                    fromElement: cell, holder: fromElement, toElement, kind: 'old' });
            }
        }
        shownArrays.forEach((array, i) => {
            const at = array.written;
            if (at === undefined || at === null || array.cells[at] === null) return;
            const [toElement, kind] = targetOf(array.cells[at]);
            const cell = arrayCells[i].children[at];
            if (toElement === undefined || cell === undefined) return;
            arrows.push({ key: `cell ${array.name}`, link: 'cell', from: array.name, index: at, to: hex(array.cells[at]),
                fromElement: cell, holder: cell, toElement, kind: kind === 'dangling' ? kind : 'written' });
        });
        // A node's arrows start at its cell.
        for (const arrow of arrows) {
            if (arrow.kind !== 'old' && (arrow.link === 'next' || arrow.link === 'prev'))
                arrow.fromElement = arrow.holder.children[arrow.link === 'next' ? 2 : 0];
        }
        drawArrows(svg, arrows);
        return svg;
    }

    const rowElement = (scroller, row) => scroller.querySelector(`#list-${row}`);

    // The part of the rows' region the boxes show in, on screen: its rect, less the column of
    // the lists' names where it stands beside the rows (wide), which the rows scroll under.
    function rowsView(scroller) {
        const rect = scroller.getBoundingClientRect();
        const view = { left: rect.left, right: rect.right, top: rect.top, bottom: rect.bottom };
        for (const row of rows) {
            const list = rowElement(scroller, row);
            const head = list.querySelector('.list-head').getBoundingClientRect();
            const nodes = list.querySelector('.nodes').getBoundingClientRect();
            // Beside the row, not above or below it (where their edges may meet by a fraction).
            const overlap = Math.min(head.bottom, nodes.bottom) - Math.max(head.top, nodes.top);
            if (overlap > (nodes.bottom - nodes.top) / 2) view.left = Math.max(view.left, head.right);
        }
        view.width = view.right - view.left;
        return view;
    }

    // --- The drawing's boxes, handed out by address, so that nothing else looks for them

    // The box of the node at the address: its live box, or else its freed one; null if none is drawn.
    const boxOf = (address) => drawn.get(address) ?? ghosts.get(address) ?? null;

    // The cell of a live box that shows its field: 'prev', 'data' or 'next'.
    function cellOf(address, field) {
        const box = drawn.get(address);
        return box === undefined ? null : box.children[{ prev: 0, data: 1, next: 2 }[field]];
    }

    // Where a list's field is drawn: the label its first or last arrow starts from, or the line
    // holding its length.
    const labelOf = (list, name) => labels[list]?.[name] ?? null;

    // The address of the live node whose box holds the element (a click's target), or null.
    function addressOf(element) {
        const box = element instanceof Element ? element.closest('.node') : null;
        const address = box === null ? undefined : addressAt.get(box);
        return address !== undefined && drawn.get(address) === box ? address : null;
    }

    // Each live box once, in the order the rows show them: { address, list, place (from 1), box }.
    const boxesShown = () => rows.flatMap((list) => rowsShown[list].map((address, i) => ({ address, list, place: i + 1, box: drawn.get(address) })));

    // Scrolls the rows so that what is named (the nodes the selector finds, those the operation
    // changed, or the elements given: a step's boxes and labels) is in view, as much as fits from
    // the first of it on.
    function scrollToChange(scroller, shown = '.node[data-changed]') {
        // A list's name and line stay in view as the rows scroll (labelOf(list, 'length')).
        const elements = (typeof shown === 'string' ? [...scroller.querySelectorAll(shown)] : shown)
            .filter((element) => element !== null && element.closest('.list-head') === null);
        const changed = elements.map((element) => element.getBoundingClientRect());
        if (changed.length === 0) return;
        const view = rowsView(scroller);
        const left = Math.min(...changed.map((box) => box.left));
        // A margin on each side, less where that is what keeps them from all being in view.
        const span = Math.max(...changed.map((box) => box.right)) - left;
        const margin = span <= view.width ? Math.min(16, (view.width - span) / 2) : 16;
        const fits = changed.filter((box) => box.right - left <= view.width - 2 * margin);
        const right = Math.max(left, ...fits.map((box) => box.right));
        if (left < view.left + margin) scroller.scrollLeft -= view.left + margin - left;
        else if (right > view.right - margin) scroller.scrollLeft += right - (view.right - margin);
        // In memory order the rows wrap and scroll downwards too: the first of them in view.
        if (scroller.dataset.order !== 'memory') return;
        const top = Math.min(...changed.map((box) => box.top));
        const bottom = Math.max(...changed.filter((box) => box.top === top).map((box) => box.bottom));
        if (top < view.top + margin) scroller.scrollTop -= view.top + margin - top;
        else if (bottom > view.bottom - margin) scroller.scrollTop += bottom - (view.bottom - margin);
    }

    // Each moved element starts where it stood and slides to its new place, above every label
    // while it moves; the arrows, drawn where the boxes end, fade in after. Both rows scroll as
    // one, so that a box moving between them stays inside what shows of them.
    function slide(from, svg) {
        let moved = false;
        for (const [element, rect] of from) {
            const to = element.getBoundingClientRect();
            const dx = rect.left - to.left;
            const dy = rect.top - to.top;
            if (dx !== 0 || dy !== 0) {
                moved = true;
                element.classList.add('sliding');
                element.animate([{ transform: `translate(${dx}px, ${dy}px)` }, { transform: 'none' }],
                    { duration: 2 * duration, easing: 'ease-in-out' }).finished.then(() => element.classList.remove('sliding'), () => {});
            }
        }
        // Hidden for the whole slide and shown once the boxes stand still: an arrow half faded in
        // while its boxes still move would point beside them.
        if (moved) svg.animate([{ opacity: 0 }, { opacity: 0, offset: 2 / 2.5 }, { opacity: 1 }], { duration: 2.5 * duration });
    }

    // Draws a state, as the step-through has it. marks: { written }; options: { addresses }.
    function drawState(state, scroller, marks = {}, options = {}) {
        lastDrawn = null;
        const slideFrom = options.slide && !reducedMotion()
            ? new Map([...drawn.values()].map((e) => [e, e.getBoundingClientRect()])) : null;
        const svg = render(state, scroller, marks, { addresses: options.addresses, animate: false });
        if (slideFrom !== null) slide(slideFrom, svg);
    }

    // lists: [{ list, before, after }], the list elements and their snapshots before and after
    // the last operation; scroller: the element both rows scroll in. options: addresses (show
    // them), relinking (the operation moved nodes), memory (the boxes in memory order). A snapshot is a chain: its order is the
    // layout. A summary snapshot draws its two ends.
    let lastDrawn = null; // the snapshots the last drawing of a call drew
    function draw(lists, scroller, options = {}) {
        const was = new Map(lists.flatMap(({ before }) => before.nodes).map((node) => [node.address, node]));
        const after = Object.fromEntries(lists.map(({ list, after: shot }) => [list.id.slice(-1), shot]));
        const nodes = new Map();
        const summaries = {};
        for (const row of rows) {
            if (after[row].summary) summaries[row] = after[row];
            else for (const node of after[row].nodes) nodes.set(node.address, node);
        }
        const animate = !reducedMotion() && nodes.size <= motionLimit;
        const changes = new Map();
        for (const node of nodes.values()) {
            const change = changeOf(node, was);
            if (change !== undefined) changes.set(node.address, [change, change === 'changed' ? changedFields(node, was).join(' ') : '']);
        }
        // A redraw of the same call (say, addresses shown) keeps what it freed.
        const again = lastDrawn !== null && rows.every((row) => after[row] === lastDrawn[row]);
        lastDrawn = after;
        const from = animate && options.relinking ? new Map([...drawn.values()].map((e) => [e, e.getBoundingClientRect()])) : null;
        const state = {
            nodes, lists: Object.fromEntries(rows.map((row) => [row, after[row]])), places: options.memory ? memoryPlaces(chainPlaces(after)) : chainPlaces(after), summaries,
        };
        const svg = render(state, scroller, { changes, was }, { addresses: options.addresses, animate, freeing: !again, again, fadeIn: true });
        scrollToChange(scroller, '.node[data-changed]');
        // A font still loading (the bold of the values, the first time one is drawn) widens the
        // boxes once it comes: scrolled again then, unless another drawing came first.
        if (document.fonts.status === 'loading') {
            document.fonts.ready.then(() => { if (lastDrawn === after) scrollToChange(scroller, '.node[data-changed]'); });
        }
        if (from !== null) slide(from, svg);
    }

    Object.assign(exports, { draw, drawState, scrollToChange, arrowLimit, boxOf, cellOf, labelOf, addressOf, boxesShown, arrayCellOf, rowsView });
})(window.listDrawing = {});
