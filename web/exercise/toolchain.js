// The compiler's side of "Write your own": the learner's member checked (its AST and diagnostics)
// and built into a wasm32-wasip1 program, beside the header and web/exercise/runner.cpp, by clang
// running in WebAssembly (@yowasp/clang's runClang). The standard headers are precompiled once, so
// that each build after the first parses only the header and the learner's lines. Node and the
// compile worker run the same code.
(function (exports) {
    'use strict';

    // Every compile: check, build and the precompiled header alike, since a header precompiled
    // under other macros or optimization is refused. Warnings are the learner's to read, never an
    // error; the program is C++17 as the header is.
    const compileFlags = ['-std=c++17', '-O1', '-DDLL_OBSERVE', '-DDLL_EXERCISE', '-Wall', '-Wextra',
        '-fno-color-diagnostics', '-fno-caret-diagnostics', '-fmessage-length=0'];
    // A learner's runaway recursion or allocation ends in a trap the run reports, not in a worker
    // that takes the machine's memory. No -fno-exceptions: a learner may write throw, and the
    // runner supplies __cxa_allocate_exception and __cxa_throw, which report it.
    const linkFlags = ['-Wl,-z,stack-size=1048576', '-Wl,--max-memory=268435456'];
    const main = 'runner.cpp';
    const pchHeader = 'exercise-std.hpp';
    const pch = 'exercise-std.pch';
    const learnerFile = 'yours.cpp';

    // The standard headers the given files include (the header's own and the runner's): plain
    // names only, so that <sys/mman.h> and the like, included only on other systems, stay out.
    function standardHeaders(files) {
        const names = new Set();
        for (const text of Object.values(files)) {
            if (typeof text !== 'string')
                continue;
            for (const match of text.matchAll(/^\s*#\s*include\s*<([a-z_]+)>/gm))
                names.add(match[1]);
        }
        return [...names].sort();
    }

    const keywords = new Set(['if', 'while', 'for', 'switch', 'return', 'sizeof', 'alignof', 'alignas',
        'decltype', 'noexcept', 'static_assert', 'operator', 'throw', 'catch', 'requires', 'typeid',
        'static_cast', 'dynamic_cast', 'const_cast', 'reinterpret_cast', 'new', 'delete']);

    // The names of what the learner's text declares at class scope: each identifier just before a
    // parameter list, or after struct/class/union/enum, outside any braces. A name too many is
    // harmless (nothing of it lies in yours.cpp); a name missed would hide a member from the
    // rewrite, so comments and literals are blanked first.
    function declaredNames(text) {
        const plain = text.replace(/\/\/[^\n]*|\/\*[\s\S]*?\*\/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'/g,
            (found) => found.replace(/[^\n]/g, ' '));
        const names = new Set();
        let braces = 0;
        let parens = 0;
        const tokens = plain.match(/[A-Za-z_]\w*|\S/g) ?? [];
        for (let i = 0; i < tokens.length; i += 1) {
            const token = tokens[i];
            if (token === '{')
                braces += 1;
            else if (token === '}')
                braces = Math.max(0, braces - 1);
            else if (token === '(')
                parens += 1;
            else if (token === ')')
                parens = Math.max(0, parens - 1);
            else if (braces === 0 && parens === 0 && /^[A-Za-z_]/.test(token)) {
                const next = tokens[i + 1];
                if (next === '(' && !keywords.has(token) && tokens[i - 1] !== 'operator')
                    names.add(token);
                else if (/^(struct|class|union|enum)$/.test(token) && next && /^[A-Za-z_]/.test(next))
                    names.add(next === 'class' || next === 'struct' ? tokens[i + 2] : next);
            }
        }
        names.delete(undefined);
        return [...names];
    }

    // exercise.inc: the renames before its #line, the learner's text after it.
    function splitExercise(exerciseInc) {
        const renames = new Map();
        const lines = exerciseInc.split('\n');
        const at = lines.findIndex((line) => /^\s*#\s*line\s+1\s+"yours\.cpp"/.test(line));
        for (const line of lines.slice(0, Math.max(at, 0))) {
            const match = /^\s*#\s*define\s+([A-Za-z_]\w*)\s+([A-Za-z_]\w*)\s*$/.exec(line);
            if (match)
                renames.set(match[1], match[2]);
        }
        return { renames, lines, at, text: lines.slice(at + 1).join('\n') };
    }

    const prefix = 'yours_';

    // The learner's helpers renamed as the chosen member is, yours_ first, so that one dump
    // filtered on DLL::yours_ holds every member the learner wrote (and a frame's function is
    // named as the chosen member's is). A name the headers use, or that the learner's text
    // qualifies (std::find beside a helper find), keeps its name and a dump of its own.
    function renamed(exerciseInc, headerText) {
        const { renames, lines, at, text } = splitExercise(exerciseInc);
        const names = declaredNames(text).filter((name) => !renames.has(name) && !name.startsWith(prefix));
        const added = [];
        const own = [];
        for (const name of new Set(names)) {
            const word = new RegExp(`\\b${name}\\b`);
            const qualified = new RegExp(`::\\s*${name}\\b`);
            if (at < 0 || word.test(headerText) || qualified.test(text))
                own.push(name);
            else
                added.push(name);
        }
        if (at < 0 || added.length === 0)
            return { text: exerciseInc, filters: [prefix, ...own] };
        const defines = added.map((name) => `#define ${name} ${prefix}${name}`);
        const undefines = added.map((name) => `#undef ${name}`);
        const withRenames = [...lines.slice(0, at), ...defines, ...lines.slice(at), ...undefines, ''].join('\n');
        return { text: withRenames, filters: [prefix, ...own] };
    }

    const located = /^(.*?):(\d+):(\d+): (fatal error|error|warning|note|remark): (.*)$/;
    const unlocated = /^(?:([^\s:][^:]*): )?(fatal error|error|warning|note): (.*)$/;

    // clang's and wasm-ld's stderr as {severity, line, column, text}, with file where it is not
    // the learner's. Include stacks and counts are left out: the located line says it.
    function parseDiagnostics(stderr) {
        const diagnostics = [];
        for (const line of stderr.split('\n')) {
            if (line === '' || /^In file included from |^\s+from |^\d+ (warning|error)s? generated\.$|^\d+ warnings? and \d+ errors? generated\.$/.test(line))
                continue;
            let match = located.exec(line);
            if (match) {
                const [, file, row, column, severity, text] = match;
                const diagnostic = { severity: severity === 'fatal error' ? 'error' : severity,
                    line: Number(row), column: Number(column), text };
                if (file !== learnerFile)
                    diagnostic.file = file.replace(/^\.\//, '');
                diagnostics.push(diagnostic);
                continue;
            }
            match = unlocated.exec(line);
            if (match) {
                const [, tool, severity, text] = match;
                diagnostics.push({ severity: severity === 'fatal error' ? 'error' : severity, line: null,
                    column: null, text, file: tool ?? null });
            }
        }
        return diagnostics;
    }

    function joined(chunks) {
        let length = 0;
        for (const chunk of chunks)
            length += chunk.length;
        const all = new Uint8Array(length);
        let at = 0;
        for (const chunk of chunks) {
            all.set(chunk, at);
            at += chunk.length;
        }
        return new TextDecoder().decode(all);
    }

    // The dump of each declaration the filter matched, one JSON document after another, each
    // closed by a brace alone at the start of a line.
    function dumpedDecls(text) {
        const decls = [];
        let start = 0;
        for (const match of text.matchAll(/^\}$/gm)) {
            const end = match.index + 1;
            const piece = text.slice(start, end).trim();
            if (piece.startsWith('{'))
                decls.push(JSON.parse(piece));
            start = end;
        }
        return decls;
    }

    // A declaration the learner wrote: where it stands (a renamed member's name is a macro's
    // expansion) is presumed to be yours.cpp. Each dumped declaration starts a fresh dump, in which
    // a location names its file and presumed file only where they change, in the order printed.
    function inLearnerFile(decl) {
        const loc = decl.loc ?? {};
        let file = null;
        let presumed = null;
        for (const bare of [loc.spellingLoc, loc.expansionLoc ?? (loc.spellingLoc ? null : loc)]) {
            if (!bare)
                continue;
            const changed = bare.file !== undefined && bare.file !== file;
            if (bare.file !== undefined)
                file = bare.file;
            presumed = bare.presumedFile ?? (changed || presumed === null ? file : presumed);
        }
        return presumed === learnerFile;
    }

    // One run of clang++: its output files, exit status and what it wrote, as text.
    async function compile(runClang, args, inputs) {
        const out = [];
        const err = [];
        const options = { stdout: (bytes) => { if (bytes) out.push(bytes.slice()); },
            stderr: (bytes) => { if (bytes) err.push(bytes.slice()); }, decodeASCII: false,
            fetchProgress: () => {} };
        let tree = null;
        let code = 0;
        try {
            tree = await runClang(['clang++', ...args], inputs, options);
        } catch (error) {
            if (typeof error?.code !== 'number' || !error.files)
                throw error;
            code = error.code;
        }
        return { tree, code, stdout: joined(out), stderr: joined(err) };
    }

    // The text of the header precompiled for these standard headers.
    function precompiledText(headers) {
        return headers.map((name) => `#include <${name}>\n`).join('');
    }

    // The standard headers precompiled: { headers, text, pch }.
    async function precompile(runClang, headers) {
        const text = precompiledText(headers);
        const run = await compile(runClang, [...compileFlags, '-x', 'c++-header', pchHeader, '-o', pch],
            { [pchHeader]: text });
        if (!run.tree?.[pch])
            throw new Error(`toolchain: the standard headers did not precompile:\n${run.stderr}`);
        return { headers, text, pch: run.tree[pch].slice() };
    }

    // shipped: { headers, pch } precompiled at build time for the page (pack.js), used by prepare
    // when it holds every standard header the files include.
    async function create(runClang, { shipped = null } = {}) {
        // The compiler's wasm compiled and its headers unpacked now, without a word on the console.
        await runClang(null, {}, { fetchProgress: () => {} });
        let files = null;
        let precompiled = null;
        let headerText = null; // the PCH names its header, which must be there beside it
        let headersText = ''; // the header's and the runner's texts, which the learner's renames must not touch
        let queue = Promise.resolve();
        // One compile at a time, in the order asked: each is a whole clang instance's memory.
        const serial = (work) => {
            const result = queue.then(work);
            queue = result.catch(() => {});
            return result;
        };

        const clang = (args, given) => compile(runClang, args, given);

        function inputs(exerciseInc) {
            return { ...files, 'exercise.inc': exerciseInc, [pchHeader]: headerText, [pch]: precompiled };
        }

        function prepared() {
            if (!files || !precompiled)
                throw new Error('toolchain: prepare(files) first');
        }

        return {
            flags: { compile: compileFlags, link: linkFlags },

            prepare: (given) => serial(async () => {
                if (!given[main])
                    throw new Error(`toolchain: prepare needs ${main}`);
                files = { ...given };
                headersText = Object.values(files).filter((text) => typeof text === 'string').join('\n');
                const headers = standardHeaders(files);
                if (shipped && headers.every((name) => shipped.headers.includes(name))) {
                    precompiled = shipped.pch;
                    headerText = precompiledText(shipped.headers);
                    return { headers: shipped.headers, bytes: precompiled.length, shipped: true };
                }
                const made = await precompile(runClang, headers);
                precompiled = made.pch;
                headerText = made.text;
                return { headers, bytes: precompiled.length, shipped: false };
            }),

            check: (exerciseInc) => serial(async () => {
                prepared();
                const { text, filters } = renamed(exerciseInc, headersText);
                const base = [...compileFlags, '-fsyntax-only', '-include-pch', pch];
                const given = inputs(text);
                const decls = [];
                let diagnostics = null;
                // A filter is one substring of a qualified name, and a dump of every member of DLL
                // is 23 MB written a few bytes at a time (26 s): a dump for each name, most often one.
                for (const filter of filters) {
                    const dump = ['-Xclang', '-ast-dump=json', '-Xclang', `-ast-dump-filter=DLL::${filter}`];
                    const run = await clang([...base, ...dump, main], given);
                    diagnostics ??= parseDiagnostics(run.stderr);
                    if (run.code !== 0 || diagnostics.some((d) => d.severity === 'error'))
                        return { ast: null, diagnostics };
                    decls.push(...dumpedDecls(run.stdout).filter(inLearnerFile));
                }
                return { ast: { kind: 'TranslationUnitDecl', inner: decls }, diagnostics };
            }),

            build: (exerciseInc) => serial(async () => {
                prepared();
                const run = await clang([...compileFlags, '-include-pch', pch, main, ...linkFlags,
                    '-o', 'program.wasm'], inputs(renamed(exerciseInc, headersText).text));
                const wasm = run.code === 0 ? run.tree?.['program.wasm'] ?? null : null;
                return { wasm: wasm && new Uint8Array(wasm), diagnostics: parseDiagnostics(run.stderr) };
            }),
        };
    }

    exports.create = create;
    exports.compileFlags = compileFlags;
    exports.linkFlags = linkFlags;
    exports.parseDiagnostics = parseDiagnostics;
    exports.declaredNames = declaredNames;
    exports.standardHeaders = standardHeaders;
    exports.renamed = renamed;
    exports.precompile = precompile;
    exports.pchFiles = { header: pchHeader, pch };
})(typeof module === 'object' ? module.exports : (self.toolchain = {}));
