// The source panel: the lines of the header around an event's line, that line highlighted, the
// member's call above them. The lines are the module's own copy of the headers it was compiled
// from, so that the line an event names is the line shown.
(function (exports) {
    'use strict';

    const around = 6; // lines shown on each side of the event's

    // element: the panel's region; sources: { file: lines } (bindings' sources()).
    function createSourcePanel(element, sources) {
        const heading = element.querySelector('.source-member');
        const where = element.querySelector('.source-where');
        const list = element.querySelector('.source-lines');

        // No event: the panel says what the step shows instead.
        function clear(member, note) {
            heading.textContent = member;
            where.textContent = note;
            list.replaceChildren();
        }

        function show(member, file, line) {
            const lines = sources[file] || [];
            heading.textContent = member;
            where.textContent = `${file}, line ${line}`;
            const from = Math.max(1, line - around);
            const to = Math.min(lines.length, line + around);
            list.start = from;
            const items = [];
            for (let number = from; number <= to; ++number) {
                const item = document.createElement('li');
                item.dataset.line = number;
                item.textContent = lines[number - 1];
                if (number === line) {
                    item.setAttribute('aria-current', 'true');
                    item.dataset.file = file;
                }
                items.push(item);
            }
            list.replaceChildren(...items);
            // Where the lines scroll in a box of their own, the step's line is brought into view
            // there, with the lines after it; the page itself holds still.
            const current = list.querySelector('[aria-current="true"]');
            if (current !== null && list.scrollHeight > list.clientHeight) list.scrollTop = current.offsetTop - list.offsetTop - list.clientHeight / 6;
        }

        return { show, clear };
    }

    exports.createSourcePanel = createSourcePanel;
})(window.listSource = {});
