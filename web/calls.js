// The calls a step stands in, outermost first: `deletePosition → destroy → unlink`, each frame
// with the line it stands at: the innermost at the step's own line, each caller at the line of
// its call of the next. The frames are the step's record, as the module read them.
(function (exports) {
    'use strict';

    // element: the list labelled "Calls".
    function createCalls(element) {
        // calls: a view's ([{ function, file, line, current }]).
        function show(calls) {
            element.replaceChildren(...calls.map((call) => {
                const item = document.createElement('li');
                Object.assign(item.dataset, { function: call.function, line: call.line, file: call.file });
                const name = document.createElement('code');
                name.textContent = call.function;
                item.append(name, `, line ${call.line}`);
                if (call.current) item.setAttribute('aria-current', 'step');
                return item;
            }));
        }

        return { show, clear: () => element.replaceChildren() };
    }

    exports.createCalls = createCalls;
})(window.listCalls = {});
