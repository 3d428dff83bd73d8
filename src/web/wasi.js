// The page's core started: the module of core.js (gzip, base64) with the
// few WASI calls it imports, none of which reaches anything outside. The
// same file starts it in the page and in the tests under node.
"use strict";

// What the module's C library may ask of the system: no environment, no
// files; what it writes (it writes nothing: the glue collects cout) is
// dropped.
function wasiImports(memory) {
    const EBADF = 8, ESPIPE = 70;
    const view = () => new DataView(memory().buffer);
    return {
        environ_sizes_get(count, size) {
            view().setUint32(count, 0, true);
            view().setUint32(size, 0, true);
            return 0;
        },
        environ_get() { return 0; },
        fd_close() { return EBADF; },
        fd_fdstat_get() { return EBADF; },
        fd_read() { return EBADF; },
        fd_seek() { return ESPIPE; },
        fd_write(fd, iovs, count, written) {
            let n = 0;
            for (let i = 0; i < count; ++i)
                n += view().getUint32(iovs + 8 * i + 4, true);
            view().setUint32(written, n, true);
            return 0;
        },
        proc_exit(status) { throw new Error("the core ended with status " + status); },
    };
}

// The answer's sections: 0x1E, the name, 0x1F, the bytes.
function sectionsOf(bytes) {
    const out = {};
    let at = bytes.indexOf(0x1E);
    while (at >= 0) {
        const next = bytes.indexOf(0x1E, at + 1);
        const end = next < 0 ? bytes.length : next;
        const sep = bytes.indexOf(0x1F, at);
        out[new TextDecoder().decode(bytes.subarray(at + 1, sep))] = bytes.slice(sep + 1, end);
        at = next;
    }
    return out;
}

// The core, ready: solve(m, a, b, e) gives the sections of its answer as
// bytes (the fields as typed), names() the methods as the menu numbers
// them.
async function startCore(base64) {
    const packed = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
    const bytes = await new Response(unpacked).arrayBuffer();
    let memory = null;
    const { instance } = await WebAssembly.instantiate(bytes, {
        wasi_snapshot_preview1: wasiImports(() => memory),
    });
    const e = instance.exports;
    memory = e.memory;
    e._initialize();
    const read = (at) => sectionsOf(new Uint8Array(memory.buffer, at, e.answer_size()));
    return {
        solve(m, a, b, epsil) {
            const request = new TextEncoder().encode([m, a, b, epsil].join("\n"));
            const at = e.request(request.length);
            new Uint8Array(memory.buffer, at, request.length).set(request);
            return read(e.answer());
        },
        names() {
            return read(e.names());
        },
    };
}
