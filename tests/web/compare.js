// The page's core against the native roots-trace and roots, on random
// cases as a user types them: every byte of every table in every format,
// the result line, the stop and the bound lines, and both pictures must
// be the native programs' own; a wrong entry must get their message.
//     node compare.js PAGE_DIR ROOTS_TRACE ROOTS [CASES_PER_METHOD] [SEED]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pageCore, run, started, resultLine, session } = require("./core.js");

const [page, trace, roots] = process.argv.slice(2, 5);
const perMethod = Number(process.argv[5] || 1000);
let seed = Number(process.argv[6] || 20261226);

// mulberry32: the same cases from the same seed
function random() {
    seed = (seed + 0x6D2B79F5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

// A number as somebody types it: a few digits or many, a point or a
// decimal comma, or with an exponent.
function typed(v) {
    const digits = 1 + Math.floor(random() * 10);
    let s = pick(["fixed", "precision", "exponent"]) === "exponent" ? v.toExponential(digits - 1)
                                                                     : String(Number(v.toPrecision(digits)));
    if (random() < 0.3)
        s = s.replace(".", ",");
    return s;
}

function end(lo, hi) {
    const r = random();
    return r < 0.08 ? String(lo) : r < 0.16 ? String(hi) : typed(lo + (hi - lo) * random());
}

function epsil() {
    const r = random();
    if (r < 0.02)
        return "0";
    if (r < 0.03)
        return "-" + typed(random());
    return typed(Math.pow(10, -12 * random()));
}

// a in [0, 1) and b in (0, 1], as the interval is taken; either may be the larger
function interval() {
    for (;;) {
        const a = end(0, 0.999), b = end(0.001, 1);
        const fa = Math.fround(Number(a.replace(",", "."))), fb = Math.fround(Number(b.replace(",", ".")));
        if (fa >= 0 && fa < 1 && fb > 0 && fb <= 1)
            return [a, b];
    }
}

const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
let checked = 0, failures = 0;

// The double contrast of --compare («x в двойной точности», 12 to 17
// digits) is the machine's libm to its last bit, which the page's is not:
// in its outputs each number of twelve digits or more stands for any.
function masked(text) {
    return text.replace(/\d+(?:(?:\.|,|\{,\})\d+)?/g, (n) => {
        const digits = n.replace(/\D/g, "").replace(/^0+/, "");
        return digits.length >= 12 ? "#" : n;
    });
}

function same(what, ours, native) {
    ++checked;
    if (Buffer.compare(Buffer.from(ours), native) === 0)
        return;
    if (what.includes("--compare") && !what.includes("--svg")
        && masked(decoder.decode(ours)) === masked(native.toString("utf8")))
        return;
    if (++failures <= (process.env.ROOTS_ALL_FAILURES ? Infinity : 10)) {
        const a = decoder.decode(ours).split("\n"), b = native.toString("utf8").split("\n");
        const at = a.findIndex((l, i) => l !== b[i]);
        console.error(`${what}: the page differs from the native program at line ${at + 1}:\n`
                      + `  page:   ${JSON.stringify(a[at])}\n  native: ${JSON.stringify(b[at])}`);
    }
}

// The native runs, each to be compared with the page's answer: written
// as scripts that a few shells run side by side (a shell starts a program
// much faster than node does), their outputs to files, compared at the end.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "roots-page-"));
const jobs = [];
const quoted = (s) => "'" + String(s).replace(/'/g, "'\\''") + "'";

// roots-trace with args: its output, or the files it names, against the page's
function traced(what, ours, args, files) {
    jobs.push({ what, ours, files, line: [trace, ...args].map(quoted).join(" ") + " </dev/null" });
}

// roots through a pipe: its result line against the page's
function dialogue(what, ours, m, a, b, e) {
    jobs.push({ what, ours, dialogue: true,
                line: `printf '%s' ${quoted(session(m, a, b, e))} | ${quoted(roots)}` });
}

async function runJobs() {
    const shells = 4, scripts = [];
    for (let s = 0; s < shells; ++s)
        scripts.push([]);
    jobs.forEach((j, n) => {
        j.out = path.join(scratch, `${n}.out`);
        scripts[n % shells].push(`${j.line} >${quoted(j.out)} 2>&1 || echo "status $?" >>${quoted(j.out)}`);
    });
    await Promise.all(scripts.map((lines, s) => {
        const script = path.join(scratch, `run${s}.sh`);
        fs.writeFileSync(script, lines.join("\n") + "\n");
        return started("bash", [script], 240000).then((r) => {
            if (r.status !== 0)
                throw new Error(`${script}: status ${r.status}: ${r.err}`);
        });
    }));
    for (const j of jobs) {
        const out = fs.readFileSync(j.out);
        if (j.dialogue)
            same(j.what, new TextEncoder().encode(j.ours), Buffer.from(resultLine(out.toString("utf8")) || out));
        else if (j.files)
            for (const [section, name] of j.files)
                same(`${j.what} (${section})`, j.ours[section], fs.existsSync(name) ? fs.readFileSync(name) : out);
        else
            same(j.what, j.ours, out);
    }
}

const formats = ["csv", "csv-ru", "markdown", "latex"];

(async () => {
    const core = await pageCore(page);
    for (const m of ["1", "2", "3"]) {
        for (let i = 0; i < perMethod; ++i) {
            const [a, b] = interval(), e = epsil();
            const ours = core.solve(m, a, b, e);
            const what = `${m} ${a} ${b} ${e}`;
            if (!ours.m) {
                ++failures;
                console.error(`${what}: the page refused it: ${Object.keys(ours)}`);
                continue;
            }
            traced(`--errors ${what}`, ours["one.text"], ["--errors", "--", m, a, b, e]);
            if (i % 3 === 0)
                traced(`--compare ${what}`, ours["compare.text"], ["--compare", "--", a, b, e]);
            if (i % 10 === 0) {
                traced(`--table ${what}`, ours["table.text"], ["--table", "--", a, b]);
                const line = decoder.decode(ours["one.line"]).replace(/^\n+|\n+$/g, "").replace(/\n+/g, "\n");
                dialogue(`roots ${what}`, line, m, a, b, e);
            }
            if (i % 50 === 0) {
                for (const f of formats) {
                    traced(`--format=${f} --errors ${what}`, ours["one." + f],
                                 [`--format=${f}`, "--errors", "--", m, a, b, e]);
                    traced(`--format=${f} --compare ${what}`, ours["compare." + f],
                                 [`--format=${f}`, "--compare", "--", a, b, e]);
                    traced(`--format=${f} --table ${what}`, ours["table." + f],
                                 [`--format=${f}`, "--table", "--", a, b]);
                }
                // the pictures, each run its own files
                const file = (name) => path.join(scratch, `${m}-${i}-${name}.svg`);
                traced(`--svg --plot ${what}`, ours, [`--svg=${file("one")}`, `--plot=${file("plot")}`,
                             "--", m, a, b, e], [["one.svg", file("one")], ["one.plot", file("plot")]]);
                traced(`--compare --svg ${what}`, ours, [`--svg=${file("three")}`, "--compare", "--", a, b, e],
                             [["compare.svg", file("three")]]);
            }
        }
    }
    // Wrong entries: each field's message is the one roots-trace gives.
    const wrong = [
        ["a", ["1", "abc", "1", "0.01"]], ["a", ["1", "-0,5", "1", "0.01"]], ["a", ["1", "1", "1", "0.01"]],
        ["a", ["1", "0.5.", "1", "0.01"]], ["b", ["2", "0", "0", "0.01"]], ["b", ["2", "0", "1,5", "0.01"]],
        ["b", ["2", "0", "", "0.01"]], ["e", ["3", "0", "1", "1e99"]], ["e", ["3", "0", "1", "1e-50"]], ["e", ["3", "0", "1", "e-3"]],
        ["m", ["7", "0", "1", "0.01"]], ["m", ["метод", "0", "1", "0.01"]],
    ];
    for (const [field, args] of wrong) {
        const ours = core.solve(...args);
        const native = run(trace, ["--", ...args]);
        const message = ours["error." + field];
        ++checked;
        if (ours.m || !message || native.status === 0
            || native.err.toString("utf8").split("\n")[0] !== "roots-trace: " + decoder.decode(message)) {
            ++failures;
            console.error(`${args.join(" ")}: the page says ${JSON.stringify(message && decoder.decode(message))}`
                          + ` by ${field}, roots-trace ${JSON.stringify(native.err.toString("utf8"))}`);
        }
    }
    // and a method by its name, as roots-trace takes it
    for (const name of ["newton", "ньютон", "dichotomy", "итерации"])
        traced(`--errors ${name}`, core.solve(name, "0", "1", "1e-6")["one.text"],
                     ["--errors", name, "0", "1", "1e-6"]);
    await runJobs();

    fs.rmSync(scratch, { recursive: true, force: true });
    console.log(`${checked - failures} passed, ${failures} failed`);
    process.exit(failures ? 1 : 0);
})().catch((e) => {
    console.error(e);
    process.exit(2);
});
