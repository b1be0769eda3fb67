// The page's way to the compiler and to a run, for the "Write your own" panel: a classic script,
// loaded from compiler/ beside the page, that loads the compiler's scripts only when first asked.
//
//   const compiler = exerciseWorkers.compiler();   // one compile worker, started once
//   await compiler.ready;                          // { readyMs }: the compiler compiled
//   await compiler.prepare(files?)                 // the header's and the runner's texts
//   await compiler.check(exerciseInc)  → { ast, diagnostics }
//   await compiler.build(exerciseInc)  → { wasm, diagnostics }
//   await exerciseWorkers.run(wasm, args, { timeLimitMs }) → { stdout, stderr, exitCode, trap }
(function (exports) {
    'use strict';

    // The scripts beside this one; a page from disk can load a classic script and nothing else.
    const here = new URL('.', document.currentScript.src).href;
    const dataScripts = ['llvm-core.js', 'llvm-rest.js', 'llvm-resources.js', 'llvm-pch.js'];
    const compilerScripts = ['worker-text.js', 'clang.js', ...dataScripts];
    const loading = new Map();
    const elements = new Map();

    function load(name) {
        if (!loading.has(name)) {
            loading.set(name, new Promise((resolve, reject) => {
                const script = document.createElement('script');
                script.src = here + name;
                script.onload = resolve;
                script.onerror = () => {
                    loading.delete(name);
                    reject(new Error(`the page could not load compiler/${name}`));
                };
                document.head.appendChild(script);
                elements.set(name, script);
            }));
        }
        return loading.get(name);
    }

    // The compiler's bytes leave the page once a worker holds them (45 MB of text); a compiler
    // started later loads them again.
    function forgetData() {
        delete self.exerciseCompilerData;
        for (const name of dataScripts) {
            elements.get(name)?.remove();
            elements.delete(name);
            loading.delete(name);
        }
    }

    // A worker from text: a page from disk may start one only from a blob: URL.
    function workerFrom(text) {
        const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
        const worker = new Worker(url);
        return { worker, done() { worker.terminate(); URL.revokeObjectURL(url); } };
    }

    let current = null;

    function startCompiler() {
        let started = null;
        let next = 0;
        const pending = new Map();
        const failAll = (error) => {
            for (const { reject } of pending.values())
                reject(error);
            pending.clear();
        };
        function ask(message) {
            return new Promise((resolve, reject) => {
                next += 1;
                pending.set(next, { resolve, reject });
                started.worker.postMessage({ ...message, id: next });
            });
        }
        const ready = (async () => {
            await Promise.all(compilerScripts.map(load));
            started = workerFrom(`${self.exerciseCompilerText}\n${self.exerciseWorkerText.compile}`);
            started.worker.onmessage = ({ data }) => {
                const waiting = pending.get(data.id);
                if (!waiting)
                    return;
                pending.delete(data.id);
                if (data.error)
                    waiting.reject(new Error(data.error));
                else
                    waiting.resolve(data.result);
            };
            started.worker.onerror = (event) => {
                event.preventDefault();
                failAll(new Error(`the compile worker stopped: ${event.message}`));
                if (current === compiler)
                    current = null;
            };
            const loaded = ask({ load: true, data: self.exerciseCompilerData, shared: self.exerciseCompilerShared });
            forgetData(); // posted: the worker has its own copy
            return loaded;
        })();
        const after = (work) => ready.then(work);
        const compiler = {
            ready,
            prepare: (files) => after(() => ask({ prepare: true, files: files ?? self.exerciseSources })),
            check: (text) => after(() => ask({ check: true, text })),
            build: (text) => after(() => ask({ build: true, text })),
            terminate() {
                started?.done();
                failAll(new Error('the compile worker was stopped'));
                if (current === compiler)
                    current = null;
            },
        };
        return compiler;
    }

    // The one compile worker: each holds a whole compiler (0.6 to 0.9 GB at work).
    exports.compiler = () => {
        current ??= startCompiler();
        return current;
    };

    const stopped = (trap) => ({ stdout: '', stderr: '', exitCode: null, trap });

    // Each run in a worker of its own, terminated at the time limit (and a second's grace for the
    // worker's start): the program stops itself sooner where it writes or reads the clock.
    exports.run = async (wasm, args = [], { timeLimitMs = 5000 } = {}) => {
        await load('worker-text.js');
        return new Promise((resolve) => {
            const started = workerFrom(self.exerciseWorkerText.run);
            let timer = null;
            const finish = (result) => {
                clearTimeout(timer);
                started.done();
                resolve(result);
            };
            timer = setTimeout(() => finish(stopped('time limit')), timeLimitMs + 1000);
            started.worker.onmessage = ({ data }) => finish(data.error ? stopped(data.error) : data.result);
            started.worker.onerror = (event) => {
                event.preventDefault();
                finish(stopped(event.message || 'the run stopped'));
            };
            started.worker.postMessage({ wasm, args: args.map(String), timeLimitMs });
        });
    };
})(self.exerciseWorkers = {});
