// The running functions' variables, as the step's record holds them (view.js groups them): each
// pointer a small tag on the box it points at, an int (the walk's index) beside its function's
// first tag, "i = 2"; each tag names its function, and a caller's is drawn fainter. The tags stand
// over the boxes by the boxes' rects on screen, so the drawing's own layout is not read; a null
// pointer, or an int with no tag to stand by, is said in the Variables line instead. That line
// says every variable in words, for a reader who does not see the tags.
(function (exports) {
    'use strict';

    const { hex } = window.listNames;
    // A node freed while a variable still holds it has its faded box, where it stood.
    const { boxOf, rowsView } = window.listDrawing;

    // layer: an element over the page (position: fixed) for the tags; line: the Variables line;
    // scroller: the rows' region. The boxes are the drawing's (boxOf), a freed node's faded one
    // too.
    function createLocals({ layer, line, scroller }) {
        let shown = []; // [{ tag, box }]

        function tagOf(variable, text) {
            const tag = document.createElement('span');
            tag.className = 'local';
            tag.dataset.local = variable.name;
            tag.dataset.frame = variable.frame;
            if (variable.pointer) tag.dataset.to = hex(variable.value);
            else tag.dataset.value = variable.value;
            if (variable.outer) tag.dataset.outer = '';
            if (variable.freed) tag.dataset.freed = '';
            tag.textContent = text;
            return tag;
        }

        const textOf = (variable) => (variable.pointer ? variable.name : `${variable.name} = ${variable.value}`);

        // variables: a view's ({ all, tags: [{ address, variables }], loose }).
        function show(variables) {
            const stacks = [];
            shown = [];
            const loose = new Set(variables.loose);
            for (const { address, variables: group } of variables.tags) {
                const box = boxOf(address);
                if (box === null) {
                    for (const variable of group) loose.add(variable);
                    continue;
                }
                const stack = document.createElement('span');
                stack.className = 'locals-stack';
                stack.append(...group.map((variable) => tagOf(variable, textOf(variable))));
                stacks.push(stack);
                shown.push({ tag: stack, box });
            }
            layer.replaceChildren(...stacks);

            // The line in words: every variable, and as tags those no box holds.
            const words = variables.all.map((variable) => {
                if (loose.has(variable)) return tagOf(variable, variable.text);
                const item = document.createElement('span');
                item.textContent = variable.text;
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
            const view = rowsView(scroller);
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
