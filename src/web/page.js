// The page: its fields go to the core (wasi.js) as typed, and what the
// core answers is shown as roots and roots-trace show it: the result
// line, the tables (drawn from the core's cells), their notes and the
// pictures; each table and picture downloads as roots-trace writes it.
"use strict";

const fields = ["m", "a", "b", "e"];
const utf8 = new TextDecoder("utf-8", { ignoreBOM: true });
const form = document.getElementById("case");
const input = (name) => document.getElementById(name);
let engine = null;
let shown = null;      // the answer on the page
let methodWord = null; // the method as the address gave it, until one is chosen
let methodNames = {};  // the method's number: its English name, for a file

const formats = [
    ["text", "текст", ".txt"],
    ["csv", "CSV", ".csv"],
    ["csv-ru", "CSV с запятой", "-ru.csv"],
    ["markdown", "Markdown", ".md"],
    ["latex", "LaTeX", ".tex"],
];
const mime = {
    text: "text/plain;charset=utf-8",
    csv: "text/csv;charset=utf-8",
    "csv-ru": "text/csv;charset=utf-8",
    markdown: "text/markdown;charset=utf-8",
    latex: "application/x-tex;charset=utf-8",
    svg: "image/svg+xml;charset=utf-8",
};

function element(tag, props, ...children) {
    const e = document.createElement(tag);
    Object.assign(e, props || {});
    e.append(...children);
    return e;
}

// The table from the core's grid: its head as the caption, numeric
// columns to the right, the notes after it.
function drawTable(place, grid) {
    const lines = utf8.decode(grid).split("\n").filter((l) => l).map((l) => l.split("\t"));
    const of = (tag) => lines.filter((l) => l[0] === tag).map((l) => l.slice(1));
    const numeric = of("k")[0].map((k) => k === "n");
    const table = element("table");
    const head = of("h").map((l) => l[0]).join(" ");
    if (head)
        table.append(element("caption", { textContent: head }));
    const row = (cells, tag) => element("tr", {}, ...cells.map((c, i) => {
        const td = element(tag, { textContent: c });
        if (numeric[i])
            td.className = "n";
        if (tag === "th")
            td.scope = "col";
        return td;
    }));
    table.append(element("thead", {}, row(of("c")[0], "th")));
    table.append(element("tbody", {}, ...of("r").map((r) => row(r, "td"))));
    const scroll = element("div", { className: "scroll", tabIndex: 0 }, table);
    scroll.setAttribute("role", "region");
    scroll.setAttribute("aria-label", head || "таблица");
    place.replaceChildren(scroll, ...of("n").map((n) => element("p", { className: "note", textContent: n[0] })));
}

// A picture inline, as the SVG text roots-trace writes: its words stay text.
function drawPicture(place, bytes) {
    const svg = new DOMParser().parseFromString(utf8.decode(bytes), "image/svg+xml").documentElement;
    svg.setAttribute("role", "img");
    const title = svg.querySelector("title");
    if (title)
        svg.setAttribute("aria-label", title.textContent);
    place.replaceChildren(document.importNode(svg, true));
    // scrolled by the keyboard too, where it is wider than the window
    place.tabIndex = 0;
    place.setAttribute("role", "region");
    place.setAttribute("aria-label", svg.getAttribute("aria-label") || "рисунок");
}

function download(name, section) {
    const kind = section.endsWith(".svg") || section.endsWith(".plot") ? "svg" : section.split(".")[1];
    const url = URL.createObjectURL(new Blob([shown[section]], { type: mime[kind] }));
    const a = element("a", { href: url, download: name });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function button(label, title, name, section) {
    const b = element("button", { type: "button", textContent: label, title });
    b.dataset.file = name;
    b.addEventListener("click", () => download(b.dataset.file, section));
    return b;
}

// The download buttons: the formats of each table, the SVG of each picture.
function makeDownloads() {
    for (const place of document.querySelectorAll(".downloads[data-part]")) {
        const part = place.dataset.part, name = place.dataset.name;
        place.append(element("span", { textContent: "Скачать: " }),
                     ...formats.map(([f, label, ext]) =>
                         button(label, "Скачать " + name + ext, name + ext, part + "." + f)));
    }
    for (const place of document.querySelectorAll(".downloads[data-picture]")) {
        const name = (place.dataset.name || "method") + ".svg";
        place.append(button("SVG", "Скачать " + name, name, place.dataset.picture));
    }
}

function values() {
    const v = { m: methodWord !== null ? methodWord : input("m").value };
    for (const f of fields.slice(1))
        v[f] = input(f).value.trim();
    return v;
}

// Each field's message, or none; false when any field has one.
function markErrors(answer) {
    let good = true;
    for (const f of fields) {
        const bytes = answer["error." + f];
        const message = bytes ? utf8.decode(bytes) : "";
        input(f + "-error").textContent = message;
        if (message) {
            input(f).setAttribute("aria-invalid", "true");
            good = false;
        } else {
            input(f).removeAttribute("aria-invalid");
        }
    }
    return good;
}

function compute() {
    const v = values();
    const answer = engine.solve(v.m, v.a, v.b, v.e);
    document.body.classList.toggle("stale", !markErrors(answer));
    if (!answer.m)
        return; // what was shown stays, until the fields can be taken
    const before = shown || {};
    shown = answer;
    const m = utf8.decode(answer.m);
    input("m").value = m;
    methodWord = null;
    input("line").textContent = utf8.decode(answer["one.line"]).replace(/^\n+|\n+$/g, "").replace(/\n+/g, "\n");
    // what the change left as it was is not drawn again (the table over
    // accuracies while epsil is typed, say)
    const changed = (section) => !before[section]
                                 || before[section].length !== answer[section].length
                                 || before[section].some((byte, i) => byte !== answer[section][i]);
    for (const place of document.querySelectorAll(".table[data-part]"))
        if (changed(place.dataset.part + ".grid"))
            drawTable(place, answer[place.dataset.part + ".grid"]);
    for (const place of document.querySelectorAll(".picture[data-picture]"))
        if (changed(place.dataset.picture))
            drawPicture(place, answer[place.dataset.picture]);
    const plot = document.querySelector(".downloads[data-picture='one.plot'] button");
    plot.dataset.file = methodNames[m] + ".svg";
    plot.title = "Скачать " + plot.dataset.file;
    const address = new URLSearchParams({ m, a: v.a, b: v.b, e: v.e });
    history.replaceState(null, "", "?" + address.toString());
}

// The case from the address, ?m=METHOD&a=A&b=B&e=EPSIL, each as typed.
function readAddress() {
    const p = new URLSearchParams(location.search);
    if (p.has("m"))
        methodWord = p.get("m").toLowerCase();
    for (const f of fields.slice(1))
        if (p.has(f))
            input(f).value = p.get(f);
}

async function start() {
    try {
        engine = await startCore(core);
    } catch (e) {
        input("status").textContent = "Не удалось запустить расчёт: " + e.message;
        return;
    }
    for (const line of utf8.decode(engine.names().names).split("\n").filter((l) => l)) {
        const [number, name, title] = line.split("\t");
        input("m").append(element("option", { value: number, textContent: number + ". " + title }));
        methodNames[number] = name;
    }
    makeDownloads();
    readAddress();
    form.addEventListener("submit", (e) => {
        e.preventDefault();
        compute();
    });
    input("m").addEventListener("change", () => {
        methodWord = null;
        compute();
    });
    for (const f of fields.slice(1))
        input(f).addEventListener("input", compute);
    compute();
    document.body.classList.add("ready");
    performance.mark("first result");
}

start();
