// The compile worker: the compiler's bytes handed over once, gzip-compressed base64, with the
// standard headers precompiled at build time; then one prepare, check or build at a time, each
// answered with the toolchain's result. Started by workers.js from a blob: URL whose text is
// clang.js, toolchain.js and this file.
(function () {
    'use strict';

    async function unpack(base64) {
        const packed = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    }

    let tc = null;

    async function load(data, made) {
        const started = performance.now();
        const files = {};
        await Promise.all(Object.entries(data).map(async ([name, base64]) => {
            files[name] = await unpack(base64);
        }));
        self.exerciseCompilerFetch = async (url) => {
            const name = String(url).split('/').pop();
            if (!(name in files))
                throw new Error(`the compiler asked for ${name}, which the page does not ship`);
            const type = name.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
            const bytes = files[name];
            delete files[name]; // read once: the compiled module or the unpacked tree keeps it
            return new Response(bytes, { headers: { 'content-type': type } });
        };
        const { runClang } = self.yowaspClang;
        await runClang(null, {}, { fetchProgress: () => {} }); // compiles the wasm, unpacks the headers
        const { pch, runner } = self.toolchain.pchFiles;
        const shipped = files[pch] && files[runner] && made ? { ...made, pch: files[pch], runner: files[runner] } : null;
        delete files[pch];
        delete files[runner];
        tc = await self.toolchain.create(runClang, { shipped });
        return { readyMs: performance.now() - started };
    }

    function heap() {
        return self.performance?.memory?.usedJSHeapSize ?? null;
    }

    self.onmessage = async ({ data: message }) => {
        const { id } = message;
        try {
            let result;
            if (message.load)
                result = await load(message.data, message.shared);
            else if (message.prepare)
                result = await tc.prepare(message.files);
            else if (message.check)
                result = await tc.check(message.text);
            else if (message.build)
                result = await tc.build(message.text);
            else
                throw new Error(`the compile worker has no ${Object.keys(message).join(', ')}`);
            const transfer = result?.wasm ? [result.wasm.buffer] : [];
            self.postMessage({ id, result, heap: heap() }, transfer);
        } catch (error) {
            self.postMessage({ id, error: String(error?.stack ?? error) });
        }
    };
})();
