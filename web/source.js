// The source panel: the lines of the header around a step's line, the line that ran and the
// line about to run marked, the member's call above them. The lines are the module's own copy of the headers it was compiled
// from, so that the line an event names is the line shown; each is shown as a reader reads it,
// without the observation macros that record the member's work. A classic script; Node
// requires it.
(function (exports) {
    'use strict';

    const around = 6; // lines shown on each side of the event's

    // How each observation macro reads, from its arguments: the code it stands for without
    // DLL_OBSERVE. A macro that is a statement of its own and nothing else reads as ''. An
    // argument with spaces in it (not a name, a member or a call) keeps its parentheses, so that
    // `DLL_WRITE(a ? b : c) = v` still says what it assigns.
    const readings = {
        DLL_WRITE: ([field]) => grouped(field),
        DLL_REACH: ([node]) => grouped(node),
        DLL_MADE: ([made]) => made,
        DLL_FREE: ([node]) => `delete ${node}`,
        DLL_SWAP: ([a, b]) => `std::swap(${a}, ${b})`,
        DLL_EXCHANGE: ([field, value]) => `std::exchange(${field}, ${value})`,
        DLL_FRAME: () => '',
        DLL_DECIDE: ([test]) => test,
        DLL_VAR: ([type, name]) => `${type} ${name}`,
        DLL_CELL: ([entry]) => grouped(entry),
        DLL_SORTED: ([cells]) => cells,
        DLL_TOLD: ([pred]) => pred,
    };
    // A helper's last parameter, under DLL_OBSERVE the line it was called from: a word, not a call.
    const hiddenWords = /\s*\bDLL_CALLER(?:_ONLY)?(?:_PARAM)?\b/g;
    const grouped = (text) => (/\s/.test(text) ? `(${text})` : text);

    // The arguments of the call whose '(' is at open: { args, end } (end: past its ')'), or null
    // when the line does not close it.
    function argumentsAt(code, open) {
        const args = [];
        let depth = 0;
        let start = open + 1;
        for (let i = open; i < code.length; ++i) {
            const c = code[i];
            if (c === '(' || c === '{' || c === '[') ++depth;
            else if (c === ')' || c === '}' || c === ']') {
                if (--depth === 0) {
                    args.push(code.slice(start, i).trim());
                    return { args, end: i + 1 };
                }
            } else if (c === ',' && depth === 1) {
                args.push(code.slice(start, i).trim());
                start = i + 1;
            }
        }
        return null;
    }

    // The code with every observation macro in it rewritten, its arguments first.
    function rewrite(code, table) {
        const macro = /\b(DLL_[A-Z_]+)\s*\(/g;
        let result = '';
        let from = 0;
        for (let found = macro.exec(code); found !== null; found = macro.exec(code)) {
            if (!Object.hasOwn(table, found[1])) continue;
            const open = found.index + found[0].length - 1;
            const call = argumentsAt(code, open);
            if (call === null) continue;
            const reading = table[found[1]](call.args.map((arg) => rewrite(arg, table)));
            // A statement that reads as nothing takes its semicolon with it.
            const end = reading === '' ? call.end + (/^\s*;/.exec(code.slice(call.end))?.[0].length ?? 0) : call.end;
            result += code.slice(from, found.index) + reading;
            from = end;
            macro.lastIndex = end;
        }
        return (result + code.slice(from)).replace(hiddenWords, '');
    }

    // A header's line as a reader reads it: its code without the observation macros, its
    // comment and a preprocessor line as they are. A line that held only an observation
    // statement reads as blank.
    function readable(line, table = readings) {
        if (/^\s*#/.test(line)) return line;
        const comment = line.indexOf('//');
        const code = comment < 0 ? line : line.slice(0, comment);
        const read = rewrite(code, table);
        if (read === code) return line;
        if (/^\s*$/.test(read) && comment < 0) return '';
        return read + (comment < 0 ? '' : line.slice(comment));
    }

    // element: the panel's region; sources: { file: lines } (bindings' sources()).
    function createSourcePanel(element, sources) {
        const heading = element.querySelector('.source-member');
        const where = element.querySelector('.source-where');
        const list = element.querySelector('.source-lines');
        const read = new Map(); // file: its lines as read, made when first shown

        // A file of lines beside the headers' (the learner's), or in place of its last lines.
        function use(file, lines) {
            sources = { ...sources, [file]: lines };
            read.delete(file);
        }

        const linesOf = (file) => {
            if (!read.has(file)) read.set(file, (sources[file] || []).map((line) => readable(line)));
            return read.get(file);
        };

        // No step: the panel says what the step shows instead.
        function clear(member, text) {
            heading.textContent = member;
            where.textContent = text;
            list.replaceChildren();
        }

        // The two lines of a moment, as a debugger marks them: ran, the line that just ran
        // (aria-current), and next, the line about to run (data-next-line); either may be null.
        // The lines shown stand around centre (ran, or next when the question is what runs
        // next); the other line is marked where it is among them, and said where it is not.
        function show(member, { ran, next }, centre = ran === null ? next : ran) {
            if (centre === null) return clear(member, '');
            const lines = linesOf(centre.file);
            heading.textContent = member;
            // The line about to run, named where it is not among the lines shown.
            const shownHere = (at) => at !== null && at.file === centre.file && Math.abs(at.line - centre.line) <= around;
            const elsewhere = next === null || shownHere(next) ? '' : `, next ${next.file === centre.file ? 'line' : next.file} ${next.line}`;
            const said = ran === null ? `line ${next.line} runs first` : `line ${ran.line} ran${elsewhere}`;
            // Said once, beside the place, not on each line.
            where.textContent = `${centre.file}, ${said}; without the recording macros`;
            const from = Math.max(1, centre.line - around);
            const to = Math.min(lines.length, centre.line + around);
            list.start = from;
            const items = [];
            let focus = null;
            for (let number = from; number <= to; ++number) {
                const item = document.createElement('li');
                item.dataset.line = number;
                item.textContent = lines[number - 1];
                if (ran !== null && ran.file === centre.file && number === ran.line) {
                    item.setAttribute('aria-current', 'true');
                    item.dataset.file = ran.file;
                }
                if (next !== null && next.file === centre.file && number === next.line) {
                    item.dataset.nextLine = '';
                    item.dataset.file = next.file;
                }
                if (number === centre.line) focus = item;
                items.push(item);
            }
            list.replaceChildren(...items);
            // Where the lines scroll in a box of their own, the centre line is brought into view
            // there, with the lines after it; the page itself holds still.
            if (focus !== null && list.scrollHeight > list.clientHeight) list.scrollTop = focus.offsetTop - list.offsetTop - list.clientHeight / 6;
            return undefined;
        }

        return { show, clear, use };
    }

    Object.assign(exports, { createSourcePanel, readable, readings });
})(typeof module === 'object' ? module.exports : (window.listSource = {}));
