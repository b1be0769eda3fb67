// The one door from the panel to the compiler: prepare() loads the compiler's scripts and warms
// it (the panel calls it as it opens, never before), and check() builds the learner's member,
// runs it on its cases and judges it. The panel knows nothing else of the pipeline.
(function (exports) {
    'use strict';

    // The compiler's classic scripts, beside the page, loaded in order when the panel opens: the
    // page stays light until then. workers.js loads the compiler itself (compiler/) and starts its
    // worker; each of the others defines the global the judge below reads.
    const compilerScripts = ['compiler/workers.js', 'exercise/verdict.js', 'exercise/rewrite.js', 'exercise/pipeline.js'];

    // A classic script, added to the page (the page opens from disk: no fetch, no module).
    function loadScript(src) {
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = src;
            script.onload = resolve;
            script.onerror = () => reject(new Error(`${src} did not load`));
            document.head.append(script);
        });
    }

    let ready = null; // the promise of the prepared compiler, made once

    // progress(text): what it is doing, for the panel's status.
    function prepare(progress = () => {}) {
        if (ready === null) {
            ready = (async () => {
                progress('Loading the compiler…');
                for (const src of compilerScripts) await loadScript(src);
                progress('Preparing the compiler…');
                const compiler = self.exerciseWorkers.compiler();
                await compiler.prepare(); // the header's and the runner's texts, packed beside it
                return compiler;
            })();
            ready.catch(() => { ready = null; }); // a later press tries again
        }
        return ready;
    }

    // member: its name; text: the learner's code; list: the values of the list it runs on; args:
    // the call's arguments. The promise of { verdict, findings, cases, result }: verdict.js's
    // judgement of the run, and the run's result as the runner printed it (null where it did not
    // compile).
    async function check(member, text, list, args, progress = () => {}) {
        const compiler = await prepare(progress);
        progress('Building and running…');
        return self.pipeline.judge(member, text, list, args,
            { toolchain: compiler, runner: self.exerciseWorkers, rewrite: self.exerciseRewrite.rewrite });
    }

    Object.assign(exports, { prepare, check, loadScript });
})(window.exercise = {});
