// The run worker: one program run by wasi.js and its result posted back. workers.js starts one
// for each run from a blob: URL (wasi.js and this file) and terminates it at the time limit, since
// a loop that neither writes nor reads the clock can be stopped no other way.
(function () {
    'use strict';

    self.onmessage = async ({ data: message }) => {
        try {
            const result = await self.wasi.run(message.wasm, message.args, { timeLimitMs: message.timeLimitMs ?? null });
            self.postMessage({ result });
        } catch (error) {
            self.postMessage({ error: String(error?.message ?? error) });
        }
    };
})();
