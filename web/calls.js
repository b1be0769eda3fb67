// The calls a step stands in, outermost first: `deletePosition → destroy → unlink`, each frame
// with the line it stands at (the innermost at the step's own line, each caller at its call).
// The frames are the replay's, as the recorded calls and returns built them.
(function (exports) {
    'use strict';

    // element: the list labelled "Calls".
    function createCalls(element) {
        // frames: [{ function, file, line }], outermost first; event: the step's own event.
        function show(frames, event) {
            const items = frames.map((frame, i) => {
                const item = document.createElement('li');
                const line = i === frames.length - 1 && event !== undefined ? event.line : frame.line;
                item.dataset.function = frame.function;
                item.dataset.line = line;
                item.dataset.file = frame.file;
                const name = document.createElement('code');
                name.textContent = frame.function;
                item.append(name, `, line ${line}`);
                if (i === frames.length - 1) item.setAttribute('aria-current', 'step');
                return item;
            });
            element.replaceChildren(...items);
        }

        return { show, clear: () => element.replaceChildren() };
    }

    exports.createCalls = createCalls;
})(window.listCalls = {});
