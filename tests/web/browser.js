// The page in a real browser, as a student meets it: opened from disk,
// a case typed with the keyboard alone, the result line and the table
// read off the page and held against roots and roots-trace, a wrong entry
// and its correction, a case from the address, and every download.
//     node browser.js PAGE_DIR ROOTS_TRACE ROOTS CHROMIUM
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const { run, rootsLine } = require("./core.js");

const [page, trace, roots, browserPath] = process.argv.slice(2, 6);
const index = "file://" + path.resolve(page, "index.html");
let failures = 0, checked = 0;

function expect(what, got, want) {
    ++checked;
    const a = typeof got === "string" ? got : JSON.stringify(got);
    const b = typeof want === "string" ? want : JSON.stringify(want);
    if (a !== b) {
        ++failures;
        console.error(`${what}:\n  page:   ${a}\n  wanted: ${b}`);
    }
}

function traced(args) {
    const r = run(trace, args);
    if (r.status !== 0)
        throw new Error(`roots-trace ${args.join(" ")}: status ${r.status}: ${r.err}`);
    return r.out;
}

// A text table of roots-trace: its head, its rows of cells (columns apart
// by two spaces or more), and the lines under it.
function textTable(text) {
    const lines = text.split("\n");
    const blank = lines.indexOf("");
    const head = lines.slice(0, blank).join(" ");
    const rows = [];
    let i = blank + 1;
    for (; i < lines.length && lines[i] !== ""; ++i)
        rows.push(lines[i].trim().split(/ {2,}/));
    return { head, rows, rest: lines.slice(i).filter((l) => l) };
}

// The same of the page's table in a section.
async function pageTable(tab, section) {
    return tab.evaluate((id) => {
        const place = document.getElementById(id);
        const table = place.querySelector("table");
        return {
            head: table.caption ? table.caption.textContent : "",
            rows: [...table.rows].map((r) => [...r.cells].map((c) => c.textContent)),
            notes: [...place.querySelectorAll(".note")].map((n) => n.textContent),
        };
    }, section);
}

async function checkCase(tab, m, a, b, e, how) {
    expect(`${how}: the result line`, await tab.textContent("#line"), rootsLine(roots, m, a, b, e));
    const native = textTable(traced(["--errors", "--", m, a, b, e]).toString("utf8"));
    const shown = await pageTable(tab, "one");
    expect(`${how}: the table's head`, shown.head, native.head);
    expect(`${how}: the table`, shown.rows, native.rows);
    // under the table roots-trace prints the result line, then the stop and the bound
    expect(`${how}: the lines under the table`, shown.notes, native.rest.filter((l) => !/^(Аргумент|Погрешность недостижима)/.test(l)));
    const three = textTable(traced(["--compare", "--", a, b, e]).toString("utf8"));
    expect(`${how}: the three methods`, (await pageTable(tab, "compare")).rows, three.rows);
    const over = textTable(traced(["--table", "--", a, b]).toString("utf8"));
    expect(`${how}: the table over accuracies`, (await pageTable(tab, "table")).rows, over.rows);
    const address = new URL(tab.url()).searchParams;
    expect(`${how}: the address`, [...address.entries()], [["m", m], ["a", a], ["b", b], ["e", e]]);
}

async function values(tab) {
    return tab.evaluate(() => ["m", "a", "b", "e"].map((f) => document.getElementById(f).value));
}

(async () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "roots-browser-"));
    const browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"], timeout: 30000 });
    try {
        const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 360, height: 800 } });
        const tab = await context.newPage();
        tab.setDefaultTimeout(15000);
        const requests = [];
        tab.on("request", (r) => requests.push(r.url()));
        const errors = [];
        tab.on("pageerror", (e) => errors.push(e.message));

        await tab.goto(index);
        await tab.waitForSelector("body.ready");

        // the whole case by keyboard, from the top of the page: Tab to each field
        const order = [];
        for (let i = 0; i < 5; ++i) {
            await tab.keyboard.press("Tab");
            order.push(await tab.evaluate(() => document.activeElement.id || document.activeElement.tagName));
        }
        expect("the order of the fields under Tab", order, ["m", "a", "b", "e", "BUTTON"]);
        await tab.focus("#m");
        await tab.keyboard.press("3"); // the option that starts with 3
        for (const [field, text] of [["a", "0,2"], ["b", "1"], ["e", "1e-7"]]) {
            await tab.keyboard.press("Tab");
            expect(`Tab to ${field}`, await tab.evaluate(() => document.activeElement.id), field);
            await tab.keyboard.press("Control+A");
            await tab.keyboard.type(text);
        }
        await tab.keyboard.press("Enter");
        await checkCase(tab, "3", "0,2", "1", "1e-7", "typed by keyboard");

        // a wrong entry: the program's message beside it, nothing else lost
        await tab.focus("#a");
        await tab.keyboard.press("Control+A");
        await tab.keyboard.type("0,3x");
        expect("the message beside a", await tab.textContent("#a-error"), "«0,3x» — не число");
        expect("a marked wrong", await tab.getAttribute("#a", "aria-invalid"), "true");
        expect("the fields kept", await values(tab), ["3", "0,3x", "1", "1e-7"]);
        await tab.keyboard.press("Backspace");
        expect("the message gone once corrected", await tab.textContent("#a-error"), "");
        await checkCase(tab, "3", "0,3", "1", "1e-7", "corrected");
        await tab.fill("#b", "1,5");
        expect("the message beside b", await tab.textContent("#b-error"),
               run(trace, ["1", "0", "1,5", "0.1"]).err.toString("utf8").replace(/^roots-trace: |\n$/g, ""));
        await tab.fill("#b", "1");

        // a case from the address, a method by its name, values as typed
        await tab.goto(index + "?m=newton&a=0,3&b=0.75&e=0,001");
        await tab.waitForSelector("body.ready");
        expect("the fields from the address", await values(tab), ["3", "0,3", "0.75", "0,001"]);
        await tab.goto(index + "?m=2&a=0,3&b=0.75&e=0,001");
        await tab.waitForSelector("body.ready");
        await checkCase(tab, "2", "0,3", "0.75", "0,001", "from the address");
        await tab.goto(index + "?m=7&a=0&b=1&e=0.1");
        await tab.waitForSelector("body.ready");
        expect("a method the address cannot give", await tab.textContent("#m-error"),
               run(trace, ["7", "0", "1", "0.1"]).err.toString("utf8").split("\n")[0].replace(/^roots-trace: /, ""));

        // every download, as roots-trace writes it, for the case on the page
        await tab.goto(index + "?m=2&a=0,3&b=0.75&e=0,001");
        await tab.waitForSelector("body.ready");
        const args = ["2", "0,3", "0.75", "0,001"];
        const svg = path.join(scratch, "svg.svg"), plot = path.join(scratch, "plot.svg"), three = path.join(scratch, "3.svg");
        traced([`--svg=${svg}`, `--plot=${plot}`, "--", ...args]);
        traced([`--svg=${three}`, "--compare", "--", ...args.slice(1)]);
        const shape = { "текст": "text", "CSV": "csv", "CSV с запятой": "csv-ru", "Markdown": "markdown", "LaTeX": "latex" };
        const wanted = (part, label) => {
            const f = ["--format=" + shape[label]];
            return part === "one" ? traced([...f, "--errors", "--", ...args])
                 : part === "compare" ? traced([...f, "--compare", "--", ...args.slice(1)])
                 : traced([...f, "--table", "--", ...args.slice(1, 3)]);
        };
        const buttons = await tab.$$eval(".downloads button", (bs) => bs.map((b) => {
            const place = b.closest(".downloads");
            return { label: b.textContent, part: place.dataset.part || place.dataset.picture, file: b.dataset.file };
        }));
        expect("the download buttons", buttons.length, 3 * 5 + 3);
        const names = [];
        let downloads = null;
        for (const [i, b] of buttons.entries()) {
            // each table's buttons in a tab of their own: the browser asks
            // before a tab's eleventh download
            const section = (x) => x.part.split(".")[0];
            if (i === 0 || section(b) !== section(buttons[i - 1])) {
                await downloads?.close();
                downloads = await context.newPage();
                await downloads.goto(index + "?m=2&a=0,3&b=0.75&e=0,001");
                await downloads.waitForSelector("body.ready");
            }
            const [download] = await Promise.all([downloads.waitForEvent("download"),
                                                  downloads.locator(".downloads button").nth(i).click()]);
            names.push(download.suggestedFilename());
            const got = fs.readFileSync(await download.path());
            const want = b.part === "one.plot" ? fs.readFileSync(plot) : b.part === "one.svg" ? fs.readFileSync(svg)
                       : b.part === "compare.svg" ? fs.readFileSync(three) : wanted(b.part, b.label);
            expect(`the download ${b.file}`, Buffer.compare(got, want) === 0 ? "the same bytes" : got.toString("utf8"),
                   Buffer.compare(got, want) === 0 ? "the same bytes" : want.toString("utf8"));
        }
        expect("the downloads' names", names, buttons.map((b) => b.file));
        expect("the method picture's file", buttons.find((b) => b.part === "one.plot").file, "iteration.svg");

        expect("no error on the page", errors, []);
        expect("no request left the page", requests.filter((u) => !u.startsWith("file://") && !u.startsWith("blob:")), []);
    } finally {
        await browser.close();
        fs.rmSync(scratch, { recursive: true, force: true });
    }
    console.log(`${checked - failures} passed, ${failures} failed`);
    process.exit(failures ? 1 : 0);
})().catch((e) => {
    console.error(e);
    process.exit(2);
});
