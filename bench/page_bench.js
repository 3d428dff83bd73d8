// The page's figures, each against its goal: the time from opening it
// from disk in headless chromium to its first result shown (300 ms), one
// solve by its core with every table and picture made (5 ms), and its
// files' weight (600 KB, 250 KB with gzip); and, without a goal, the
// page shown again after a change of a field. Status 1 when a figure
// misses its goal, 2 when the page cannot be measured.
//     node bench/page_bench.js PAGE_DIR [CHROMIUM]
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require(path.join(__dirname, "../tests/web/node_modules/playwright-core"));

const page = path.resolve(process.argv[2]);
const browserPath = process.argv[3] || "/usr/bin/chromium";
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

(async () => {
    let missed = 0;
    const report = (what, value, unit, goal) => {
        const ok = value < goal;
        missed += !ok;
        console.log(`${what}: ${value.toFixed(unit === "ms" ? 2 : 0)} ${unit} (goal < ${goal} ${unit})${ok ? "" : " MISSED"}`);
    };

    let raw = 0, packed = 0;
    for (const f of fs.readdirSync(page)) {
        const bytes = fs.readFileSync(path.join(page, f));
        raw += bytes.length;
        packed += zlib.gzipSync(bytes, { level: 9 }).length;
    }

    const browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"], timeout: 30000 });
    try {
        const tab = await browser.newPage();
        tab.setDefaultTimeout(15000);
        // the first result: from the start of the navigation, eleven
        // openings, the median
        const first = [];
        for (let i = 0; i < 11; ++i) {
            await tab.goto("file://" + path.join(page, "index.html") + "?m=3&a=0&b=1&e=1e-7");
            await tab.waitForSelector("body.ready");
            first.push(await tab.evaluate(() => performance.getEntriesByName("first result")[0].startTime));
        }
        report("first result after opening", median(first), "ms", 300);
        // one solve: the core's answer, every table in every format and
        // the three pictures; the median of 200
        const solve = await tab.evaluate(() => {
            const times = [];
            for (let i = 0; i < 200; ++i) {
                const t = performance.now();
                engine.solve("3", "0", "1", i % 2 ? "1e-7" : "0,001");
                times.push(performance.now() - t);
            }
            return times.sort((a, b) => a - b)[100];
        });
        report("one solve with its pictures", solve, "ms", 5);
        // the page shown again as typing makes it: epsil changed, the
        // tables and pictures drawn, the layout done; the median of 200
        const typed = await tab.evaluate(() => {
            const e = document.getElementById("e"), times = [];
            for (let i = 0; i < 200; ++i) {
                const t = performance.now();
                e.value = i % 2 ? "1e-7" : "0,001";
                e.dispatchEvent(new Event("input"));
                document.body.offsetHeight;
                times.push(performance.now() - t);
            }
            return times.sort((a, b) => a - b)[100];
        });
        console.log(`the page shown again after epsil is changed: ${typed.toFixed(2)} ms`);
    } finally {
        await browser.close();
    }
    report("the page's files", raw / 1024, "KB", 600);
    report("the page's files with gzip", packed / 1024, "KB", 250);
    process.exit(missed ? 1 : 0);
})().catch((e) => {
    console.error(e);
    process.exit(2);
});
