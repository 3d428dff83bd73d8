// The page's core under node, started by the page's own wasi.js from the
// page's own core.js, and the native programs run with a timeout: what
// the page's tests share.
"use strict";

const fs = require("fs");
const path = require("path");
const vm = require("vm");
const { execFile, execFileSync } = require("child_process");

// The page's core, as the page starts it (its scripts, run as the page
// runs them, define startCore and core).
async function pageCore(page) {
    for (const file of ["wasi.js", "core.js"])
        vm.runInThisContext(fs.readFileSync(path.join(page, file), "utf8"), { filename: file });
    return vm.runInThisContext("startCore(core)");
}

// A native program's output and status, its input given, killed after 10 s.
function run(program, args, input = "") {
    const env = { ...process.env, LC_ALL: "C.UTF-8" };
    try {
        const out = execFileSync(program, args, { input, env, timeout: 10000, stdio: ["pipe", "pipe", "pipe"] });
        return { status: 0, out, err: Buffer.alloc(0) };
    } catch (e) {
        if (e.status === null)
            throw new Error(`${program} ${args.join(" ")}: ${e.signal || e.message}`);
        return { status: e.status, out: e.stdout, err: e.stderr };
    }
}

// The same, without waiting for it: a promise of the output and status,
// killed after timeout ms.
function started(program, args, timeout = 10000) {
    const env = { ...process.env, LC_ALL: "C.UTF-8" };
    return new Promise((resolve, reject) => {
        execFile(program, args, { env, timeout, encoding: "buffer", maxBuffer: 1 << 26 }, (e, out, err) => {
            if (e && typeof e.code !== "number")
                reject(new Error(`${program} ${args.join(" ")}: ${e.signal || e.message}`));
            else
                resolve({ status: e ? e.code : 0, out, err });
        });
    });
}

// The result line of roots, and the note under it, from what a whole
// session printed; null when there is none.
function resultLine(text) {
    const at = text.indexOf("Аргумент функции = ");
    if (at < 0)
        return null;
    const end = text.indexOf("\n", at);
    let line = text.slice(at, end);
    const rest = text.slice(end).replace(/^\n+/, "");
    if (rest.startsWith("Погрешность недостижима"))
        line += "\n" + rest.slice(0, rest.indexOf("\n"));
    return line;
}

// The session that gives roots a case: the method, a, b, epsil, and 4 to end.
const session = (m, a, b, e) => `${m}\n${a}\n${b}\n${e}\n4\n`;

// The result line of roots for one case, from its whole session through a pipe.
function rootsLine(roots, m, a, b, e) {
    const r = run(roots, [], session(m, a, b, e));
    const line = resultLine(r.out.toString("utf8"));
    if (r.status !== 0 || line === null)
        throw new Error(`roots gave no result line for ${m} ${a} ${b} ${e}:\n${r.out}`);
    return line;
}

module.exports = { pageCore, run, started, resultLine, session, rootsLine };
