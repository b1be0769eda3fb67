// The compiler's side of "Write your own": the learner's member checked (its AST and diagnostics)
// and built into a wasm32-wasip1 program, beside the header and web/exercise/runner.cpp, by clang
// running in WebAssembly (@yowasp/clang's runClang). The standard headers are precompiled once, so
// that each build after the first parses only the header and the learner's lines. Node and the
// compile worker run the same code.
(function (exports) {
    'use strict';

    // Every compile's flags, in one place: the precompiled header's, the runner's and each of the
    // learner's, since a header precompiled under other macros or optimization is refused.
    // Warnings are the learner's to read, never an error; the program is C++17 as the header is.
    // -O0: the learner's unit is small and built at each try, and its loops stay ticked, since
    // every test goes through DLL_DECIDE, which calls out.
    const compileFlags = ['-std=c++17', '-O0', '-DDLL_OBSERVE', '-DDLL_EXERCISE', '-Wall', '-Wextra',
        '-fno-color-diagnostics', '-fno-caret-diagnostics', '-fmessage-length=0'];
    // A learner's runaway recursion or allocation ends in a trap the run reports, not in a worker
    // that takes the machine's memory. No -fno-exceptions: a learner may write throw, and the
    // runner supplies __cxa_allocate_exception and __cxa_throw, which report it.
    const linkFlags = ['-Wl,-z,stack-size=1048576', '-Wl,--max-memory=268435456'];
    const main = 'runner.cpp';
    const mainObject = 'runner.o';
    const header = 'DoubleEndedLinkedList.hpp';
    const pchHeader = 'exercise-std.hpp';
    const pch = 'exercise-std.pch';
    const learnerFile = 'yours.cpp';
    const learnerInc = 'exercise.inc';
    const learnerUnit = 'exercise.cpp';

    // The learner's translation unit: the learner's text (exercise.inc, its lines named yours.cpp)
    // as the members of a class derived from DLL, which DLL befriends, so that they reach its
    // fields and Node as the header's own members do, and a member named as one of DLL's hides
    // it. The runner, built once, makes the learner's list and calls the chosen member
    // (DLL_YOURS, defined by exercise.inc) through the two functions at the end.
    const unit = `namespace dll {
struct Yours : DLL {
#include "${learnerInc}"
};
} // namespace dll
static_assert(sizeof(dll::Yours) == sizeof(dll::DLL),
    "a member of yours may not add a field to the list: keep what it needs in locals");
namespace {
template <class L> auto callYours(L& list, int arg, int) -> decltype(list.DLL_YOURS(arg), void()) {
    list.DLL_YOURS(arg);
}
template <class L> auto callYours(L& list, int, long) -> decltype(list.DLL_YOURS(), void()) {
    list.DLL_YOURS();
}
} // namespace
extern "C" dll::DLL* dll_yours_make() { return new dll::Yours; }
extern "C" void dll_yours_call(dll::DLL* list, int arg) {
    callYours(*static_cast<dll::Yours*>(list), arg, 0);
}
`;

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

    // The learner's declarations: the members of each dumped Yours whose place is exercise.inc.
    // A location names its file only where it changes from the location printed before it, so
    // every location of the dump is read in order.
    function learnerDecls(decls) {
        const found = [];
        let file = null;
        const bare = (loc) => {
            if (loc && loc.offset !== undefined && loc.file !== undefined)
                file = loc.file.replace(/^\.\//, '');
        };
        const place = (loc) => {
            if (!loc)
                return;
            bare(loc.spellingLoc);
            bare(loc.expansionLoc);
            bare(loc);
        };
        // Each node's own place is read before its range and what it holds, as printed.
        const walk = (node, placed) => {
            if (node === null || typeof node !== 'object')
                return;
            place(node.loc);
            placed?.(node);
            if (node.range) {
                place(node.range.begin);
                place(node.range.end);
            }
            for (const child of node.inner ?? [])
                walk(child, node === placed?.top ? placed : null);
        };
        const mine = (node) => {
            if (node !== mine.top && file === learnerInc)
                found.push(node);
        };
        // Each dumped declaration is a dump of its own, its first location in full.
        for (const decl of decls.filter((each) => each.kind === 'CXXRecordDecl' && each.name === 'Yours')) {
            file = null;
            mine.top = decl;
            walk(decl, mine);
        }
        return found;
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

    // The quoted headers the program includes up to the list's own (the exercise-only macros'
    // and the header): the learner's unit sees them through the precompiled header only.
    function sharedHeaders(files) {
        const names = [];
        for (const match of (files[main] ?? '').matchAll(/^\s*#\s*include\s*"([^"]+)"/gm)) {
            names.push(match[1]);
            if (match[1] === header)
                return names;
        }
        return names.includes(header) ? names : [...names, header];
    }

    // The files' texts in one short figure, so that what was made from other texts (an older
    // build's) is never used.
    function digestOf(files) {
        let hash = 0x811c9dc5;
        for (const name of Object.keys(files).sort()) {
            const text = files[name];
            if (typeof text !== 'string')
                continue;
            for (const piece of [name, '\0', text, '\0']) {
                for (let i = 0; i < piece.length; i += 1)
                    hash = Math.imul(hash ^ piece.charCodeAt(i), 0x01000193) >>> 0;
            }
        }
        return hash.toString(16).padStart(8, '0');
    }
    const headersOf = (files) => Object.fromEntries(Object.entries(files).filter(([name]) => name !== main));
    const keyOf = (files) => digestOf(headersOf(files));
    const runnerKeyOf = (files) => digestOf({ [main]: files[main] });

    // The runner compiled against the precompiled header, to be linked with each learner's unit.
    async function compileRunner(runClang, files, made) {
        const built = await compile(runClang, [...compileFlags, '-include-pch', pch, '-c', main, '-o', mainObject],
            { ...files, [pchHeader]: made.text, [pch]: made.pch });
        if (!built.tree?.[mainObject])
            throw new Error(`toolchain: ${main} did not compile:\n${built.stderr}`);
        return built.tree[mainObject].slice();
    }

    // What every build of these files shares, made once: the precompiled header (the standard
    // headers and the shared ones) and the runner's object. { key, runnerKey, headers, shared,
    // text, pch, runner }.
    async function precompile(runClang, files) {
        const shared = sharedHeaders(files);
        const text = [...standardHeaders(files).map((name) => `#include <${name}>`),
            ...shared.map((name) => `#include "${name}"`), ''].join('\n');
        const made = await compile(runClang, [...compileFlags, '-x', 'c++-header', pchHeader, '-o', pch],
            { ...files, [pchHeader]: text });
        if (!made.tree?.[pch])
            throw new Error(`toolchain: the headers did not precompile:\n${made.stderr}`);
        const result = { key: keyOf(files), runnerKey: runnerKeyOf(files), headers: standardHeaders(files),
            shared, text, pch: made.tree[pch].slice() };
        return { ...result, runner: await compileRunner(runClang, files, result) };
    }

    // shipped: what precompile made at build time for the page (pack.js), used by prepare when it
    // was made from the same files.
    async function create(runClang, { shipped = null } = {}) {
        // The compiler's wasm compiled and its headers unpacked now, without a word on the console.
        await runClang(null, {}, { fetchProgress: () => {} });
        let files = null;
        let shared = null;
        let queue = Promise.resolve();
        // One compile at a time, in the order asked: each is a whole clang instance's memory.
        const serial = (work) => {
            const result = queue.then(work);
            queue = result.catch(() => {});
            return result;
        };

        const clang = (args, given) => compile(runClang, args, given);

        // The learner's unit with what it is built against: the shared headers' texts stay, since
        // the precompiled header names them and clang checks that they are there.
        function inputs(exerciseInc) {
            return { ...files, [pchHeader]: shared.text, [pch]: shared.pch, [mainObject]: shared.runner,
                [learnerUnit]: unit, [learnerInc]: exerciseInc };
        }

        function prepared() {
            if (!files || !shared)
                throw new Error('toolchain: prepare(files) first');
        }

        return {
            flags: { compile: compileFlags, link: linkFlags },

            prepare: (given) => serial(async () => {
                if (!given[main])
                    throw new Error(`toolchain: prepare needs ${main}`);
                files = Object.fromEntries(Object.entries(given).filter(([, text]) => typeof text === 'string'));
                // The shipped header serves a runner of the page's own headers; the shipped runner
                // only the runner it was made from.
                if (shipped && shipped.key === keyOf(files) &&
                    standardHeaders(files).every((name) => shipped.headers.includes(name)) &&
                    sharedHeaders(files).every((name) => shipped.shared.includes(name))) {
                    shared = { ...shipped };
                    if (shipped.runnerKey !== runnerKeyOf(files))
                        shared.runner = await compileRunner(runClang, files, shared);
                    return { headers: shipped.headers, bytes: shipped.pch.length, shipped: true,
                        runnerShipped: shipped.runnerKey === runnerKeyOf(files) };
                }
                shared = await precompile(runClang, files);
                return { headers: shared.headers, bytes: shared.pch.length, shipped: false };
            }),

            // One dump, of the class the learner's members are in: a filter matches a substring
            // of a declaration's qualified name, and stops at the first that matches.
            check: (exerciseInc) => serial(async () => {
                prepared();
                const run = await clang([...compileFlags, '-fsyntax-only', '-include-pch', pch,
                    '-Xclang', '-ast-dump=json', '-Xclang', '-ast-dump-filter=Yours', learnerUnit],
                inputs(exerciseInc));
                const diagnostics = parseDiagnostics(run.stderr);
                if (run.code !== 0 || diagnostics.some((d) => d.severity === 'error'))
                    return { ast: null, diagnostics };
                return { ast: { kind: 'TranslationUnitDecl', inner: learnerDecls(dumpedDecls(run.stdout)) },
                    diagnostics };
            }),

            build: (exerciseInc) => serial(async () => {
                prepared();
                const run = await clang([...compileFlags, '-include-pch', pch, learnerUnit, mainObject,
                    ...linkFlags, '-o', 'program.wasm'], inputs(exerciseInc));
                const wasm = run.code === 0 ? run.tree?.['program.wasm'] ?? null : null;
                return { wasm: wasm && new Uint8Array(wasm), diagnostics: parseDiagnostics(run.stderr) };
            }),
        };
    }

    exports.create = create;
    exports.compileFlags = compileFlags;
    exports.linkFlags = linkFlags;
    exports.parseDiagnostics = parseDiagnostics;
    exports.standardHeaders = standardHeaders;
    exports.sharedHeaders = sharedHeaders;
    exports.digestOf = digestOf;
    exports.keyOf = keyOf;
    exports.precompile = precompile;
    exports.unit = unit;
    exports.pchFiles = { header: pchHeader, pch, runner: mainObject };
})(typeof module === 'object' ? module.exports : (self.toolchain = {}));
