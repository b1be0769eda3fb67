// The console: what each call wrote to std::cout, appended as it comes and never rewritten, so
// that a long output costs its own call only. The log's text is the output byte for byte; a
// very long call shows its start until the person asks for all of it.
(function (exports) {
    'use strict';

    const cutAt = 20000; // characters of a call's output shown before "Show long output whole"

    // pane: the role="log" element; whole: the checkbox that shows long output whole.
    function createConsole(pane, whole) {
        const sync = () => {
            pane.classList.toggle('whole', whole.checked);
            whole.closest('label').hidden = pane.querySelector('.cut') === null;
        };
        whole.addEventListener('change', () => {
            sync();
            pane.scrollTop = pane.scrollHeight;
        });

        // One element a call, so that the lines before it keep their layout.
        function append(text) {
            if (text === '') return;
            const chunk = document.createElement('span');
            chunk.className = 'chunk';
            const full = document.createElement('span');
            full.textContent = text;
            if (text.length > cutAt) {
                // The start is drawn from the attribute, so the log's text stays the output.
                chunk.classList.add('cut');
                const more = text.length - cutAt;
                chunk.dataset.start = `${text.slice(0, cutAt)} … (${more.toLocaleString('en')} more ${more === 1 ? 'character' : 'characters'})`;
            }
            chunk.append(full);
            pane.append(chunk);
            if (chunk.classList.contains('cut')) sync();
            pane.scrollTop = pane.scrollHeight;
        }

        function clear() {
            pane.replaceChildren();
            sync();
        }

        sync();
        return { append, clear, text: () => pane.textContent };
    }

    exports.createConsole = createConsole;
})(window.listConsole = {});
