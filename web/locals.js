// The running functions' variables, as the recording tells them: each pointer a small tag on the
// box it points at, an int (the walk's index) beside its function's first tag, "i = 2". A name
// is the innermost frame's that holds it; a caller's variable is drawn fainter. The tags stand
// over the boxes by the boxes' rects on screen, so the drawing's own layout is not read; a null
// pointer, or an int with no tag to stand by, is said in the Variables line instead. That line
// says every variable in words, for a reader who does not see the tags.
(function (exports) {
    'use strict';

    const { hex } = window.listNames;

    // layer: an element over the page (position: fixed) for the tags; line: the Variables line;
    // lists: the list elements, whose boxes carry data-address; scroller: the rows' region;
    // nameOf(address): how a sentence names a node.
    function createLocals({ layer, line, lists, scroller, nameOf }) {
        let shown = []; // [{ tag, box }]

        const boxOf = (address) => {
            for (const list of Object.values(lists)) {
                // A node freed while a variable still holds it: its faded box, where it stood.
                const box = list.querySelector(`[data-address="${address}"]`) ??
                    list.querySelector(`.node.freed[data-freed-at="${address}"]`);
                if (box !== null) return box;
            }
            return null;
        };

        // Each variable in scope: { name, value, pointer, frame, outer }.
        function inScope(frames) {
            const seen = new Map();
            for (let i = frames.length - 1; i >= 0; --i) {
                for (const [name, { value, pointer }] of frames[i].locals || []) {
                    if (!seen.has(name))
                        seen.set(name, { name, value, pointer, frame: frames[i].function, depth: i, outer: i < frames.length - 1 });
                }
            }
            return [...seen.values()].sort((a, b) => b.depth - a.depth);
        }

        function tagOf(variable, text) {
            const tag = document.createElement('span');
            tag.className = 'local';
            tag.dataset.local = variable.name;
            tag.dataset.frame = variable.frame;
            if (variable.pointer) tag.dataset.to = hex(variable.value);
            else tag.dataset.value = variable.value;
            if (variable.outer) tag.dataset.outer = '';
            tag.textContent = text;
            return tag;
        }

        const textOf = (variable) => (variable.pointer ? variable.name : `${variable.name} = ${variable.value}`);

        function show(frames) {
            const variables = inScope(frames);
            const onBox = new Map(); // address → tags, in order
            const firstTag = new Map(); // frame depth → its first tag's address
            const loose = [];
            for (const variable of variables.filter((v) => v.pointer)) {
                const address = hex(variable.value);
                if (variable.value === null || boxOf(address) === null) {
                    loose.push(variable);
                    continue;
                }
                if (!onBox.has(address)) onBox.set(address, []);
                onBox.get(address).push(variable);
                if (!firstTag.has(variable.depth)) firstTag.set(variable.depth, address);
            }
            for (const variable of variables.filter((v) => !v.pointer)) {
                const address = firstTag.get(variable.depth);
                if (address === undefined) loose.push(variable);
                else onBox.get(address).push(variable);
            }

            const tags = [];
            shown = [];
            for (const [address, group] of onBox) {
                const box = boxOf(address);
                const stack = document.createElement('span');
                stack.className = 'locals-stack';
                stack.append(...group.map((variable) => tagOf(variable, textOf(variable))));
                tags.push(stack);
                shown.push({ tag: stack, box });
            }
            layer.replaceChildren(...tags);

            // The line in words: every variable, and the tags no box holds.
            const words = variables.map((variable) => {
                const said = variable.pointer ? `${variable.name} → ${variable.value === null ? 'null' : nameOf(variable.value)}`
                    : `${variable.name} = ${variable.value}`;
                const inLine = loose.includes(variable);
                const item = inLine ? tagOf(variable, said) : document.createElement('span');
                if (!inLine) item.textContent = said;
                return item;
            });
            line.replaceChildren(...(words.length === 0 ? [] : ['Variables: ', ...words.flatMap((word, i) => (i === 0 ? [word] : ['; ', word]))]));
            place();
            // A box that slides into place is placed again once it stands there; one never drawn
            // before takes its size when it is first painted (the boxes' content-visibility).
            const moving = scroller.getAnimations({ subtree: true });
            if (moving.length > 0) Promise.all(moving.map((animation) => animation.finished)).then(place, place);
            sized.disconnect();
            for (const { box } of shown) sized.observe(box);
        }
        const sized = new ResizeObserver(() => place());

        // Each tag just over the top of its box, and hidden while its box is scrolled out of the
        // rows' view.
        function place() {
            if (shown.length === 0) return;
            // Every rect read before any tag moves, so that the page is laid out once.
            const view = scroller.getBoundingClientRect();
            const rects = shown.map(({ box }) => box.getBoundingClientRect());
            for (const [i, { tag }] of shown.entries()) {
                const rect = rects[i];
                tag.hidden = !(rect.right > view.left && rect.left < view.right && rect.bottom > view.top && rect.top < view.bottom);
                tag.style.left = `${rect.left + rect.width / 2}px`;
                tag.style.top = `${rect.top}px`;
            }
        }

        function clear() {
            sized.disconnect();
            shown = [];
            layer.replaceChildren();
            line.replaceChildren();
        }

        // The boxes move on screen when the page or the rows scroll, or the window changes size.
        const follow = () => requestAnimationFrame(place);
        window.addEventListener('scroll', follow, { passive: true, capture: true });
        window.addEventListener('resize', follow);

        return { show, clear, place };
    }

    exports.createLocals = createLocals;
})(window.listLocals = {});
