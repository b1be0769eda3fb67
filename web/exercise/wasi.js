// A wasm32-wasip1 program run to its end: its arguments handed in, what it writes to standard
// output and error kept as text, its exit status, or the trap that stopped it. Only what a
// C++ program built by the page's compiler calls is provided; any other WASI call answers
// ENOSYS. The same code runs in Node and in the page's run worker (no node:wasi).
(function (exports) {
    'use strict';

    const errno = { success: 0, badf: 8, inval: 28, nosys: 52, spipe: 70 };
    const characterDevice = 2;
    const allRights = 0xffffffffffffffffn;

    class Exit {
        constructor(code) {
            this.code = code;
        }
    }
    class Stop {
        constructor(text) {
            this.text = text;
        }
    }

    // Standard output or error, decoded as it comes, up to limit bytes.
    function stream(limit) {
        const decoder = new TextDecoder();
        let text = '';
        let bytes = 0;
        return {
            write(chunk) {
                bytes += chunk.length;
                if (bytes > limit)
                    throw new Stop(`output limit: more than ${limit} bytes written`);
                text += decoder.decode(chunk, { stream: true });
            },
            text() {
                return text + decoder.decode();
            },
        };
    }

    function imports(module, args, outputs, deadline) {
        let memory = null;
        const view = () => new DataView(memory.buffer);
        const bytes = () => new Uint8Array(memory.buffer);
        const encoder = new TextEncoder();
        const argv = args.map((arg) => encoder.encode(`${arg}\0`));
        const overDue = () => {
            if (deadline !== null && Date.now() > deadline)
                throw new Stop('time limit');
        };
        // argv or environ: pointers into one buffer of NUL-terminated strings.
        const strings = (list) => ({
            sizes(countAt, sizeAt) {
                view().setUint32(countAt, list.length, true);
                view().setUint32(sizeAt, list.reduce((sum, item) => sum + item.length, 0), true);
                return errno.success;
            },
            get(pointersAt, bufferAt) {
                let at = bufferAt;
                list.forEach((item, index) => {
                    view().setUint32(pointersAt + 4 * index, at, true);
                    bytes().set(item, at);
                    at += item.length;
                });
                return errno.success;
            },
        });
        const argvStrings = strings(argv);
        const environStrings = strings([]);
        const standard = (fd) => fd >= 0 && fd <= 2;

        const wasi = {
            args_sizes_get: argvStrings.sizes,
            args_get: argvStrings.get,
            environ_sizes_get: environStrings.sizes,
            environ_get: environStrings.get,
            fd_write(fd, iovs, count, writtenAt) {
                const out = outputs[fd];
                if (!out)
                    return errno.badf;
                let written = 0;
                for (let i = 0; i < count; i += 1) {
                    const buffer = view().getUint32(iovs + 8 * i, true);
                    const length = view().getUint32(iovs + 8 * i + 4, true);
                    out.write(bytes().slice(buffer, buffer + length));
                    written += length;
                }
                view().setUint32(writtenAt, written, true);
                overDue();
                return errno.success;
            },
            fd_read(fd, iovs, count, readAt) {
                if (fd !== 0)
                    return errno.badf;
                view().setUint32(readAt, 0, true); // standard input is empty
                return errno.success;
            },
            fd_fdstat_get(fd, at) {
                if (!standard(fd))
                    return errno.badf;
                const stat = view();
                stat.setUint8(at, characterDevice);
                stat.setUint16(at + 2, 0, true);
                stat.setBigUint64(at + 8, allRights, true);
                stat.setBigUint64(at + 16, allRights, true);
                return errno.success;
            },
            fd_fdstat_set_flags: (fd) => (standard(fd) ? errno.success : errno.badf),
            fd_close: (fd) => (standard(fd) ? errno.success : errno.badf),
            fd_seek: (fd) => (standard(fd) ? errno.spipe : errno.badf),
            fd_prestat_get: () => errno.badf, // no folder is opened to the program
            fd_prestat_dir_name: () => errno.badf,
            clock_res_get(id, at) {
                view().setBigUint64(at, 1000n, true);
                return errno.success;
            },
            clock_time_get(id, precision, at) {
                const now = id === 0 ? Date.now() * 1e6 : performance.now() * 1e6;
                view().setBigUint64(at, BigInt(Math.round(now)), true);
                overDue();
                return errno.success;
            },
            random_get(at, length) {
                for (let done = 0; done < length; done += 65536)
                    crypto.getRandomValues(bytes().subarray(at + done, at + Math.min(length, done + 65536)));
                return errno.success;
            },
            sched_yield: () => errno.success,
            proc_exit(code) {
                throw new Exit(code);
            },
        };

        const object = { wasi_snapshot_preview1: {} };
        for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
            if (kind !== 'function')
                continue;
            object[from] ??= {};
            if (from === 'wasi_snapshot_preview1')
                object[from][name] = wasi[name] ?? (() => errno.nosys);
            else
                object[from][name] = () => {
                    throw new Stop(`the program calls ${from}.${name}, which nothing provides`);
                };
        }
        return { object, attach(instance) { memory = instance.exports.memory; } };
    }

    // program: a WebAssembly.Module or its bytes. args: argv after the program's name. The time
    // limit is checked only when the program writes or reads the clock: a loop that does neither
    // is stopped by whoever runs this (the page's run worker is terminated).
    async function run(program, args = [], { timeLimitMs = null, outputLimit = 8 << 20 } = {}) {
        const module = program instanceof WebAssembly.Module ? program : await WebAssembly.compile(program);
        const outputs = { 1: stream(outputLimit), 2: stream(outputLimit) };
        const deadline = timeLimitMs === null ? null : Date.now() + timeLimitMs;
        const linked = imports(module, ['program', ...args.map(String)], outputs, deadline);
        const instance = await WebAssembly.instantiate(module, linked.object);
        linked.attach(instance);
        let exitCode = 0;
        let trap = null;
        try {
            instance.exports._start();
        } catch (error) {
            if (error instanceof Exit)
                exitCode = error.code;
            else {
                exitCode = null;
                trap = error instanceof Stop ? error.text : String(error?.message ?? error);
            }
        }
        return { stdout: outputs[1].text(), stderr: outputs[2].text(), exitCode, trap };
    }

    exports.run = run;
})(typeof module === 'object' ? module.exports : (self.wasi = {}));
