# README.md or README.ru.md as the package installs it: what a user of
# the installed program reads, without what is about building it or
# points into the source tree. Read paragraph by paragraph (RS = ""):
# - of the opening, what comes before the first code block (the set-up
#   and build commands and their explanation go);
# - the sections on installing and on the licence go (the licence is in
#   the copyright file beside);
# - pictures and paragraphs that send the reader to CONTRIBUTING.md go;
# - links keep their text; the markers of the generated tables go; the
#   build folder's program is the installed roots.
# usage: awk -f user_readme.awk README.md
BEGIN { RS = ""; opening = 1; out = 0 }

/^## / {
    opening = 0
    dropped = ($0 ~ /^## (Installing|Licence|Установка|Лицензия)(\n|$)/)
}
opening && /^```/ { cut = 1 }
opening && cut { next }
dropped { next }
/^!\[/ || /CONTRIBUTING\.md/ { next }

{
    text = $0
    # [text](target) -> text
    while (match(text, /\[[^]]*\]\([^)]*\)/)) {
        link = substr(text, RSTART, RLENGTH)
        sub(/\]\(.*$/, "", link)
        text = substr(text, 1, RSTART - 1) substr(link, 2) substr(text, RSTART + RLENGTH)
    }
    gsub(/<!--[^>]*-->\n?/, "", text)
    sub(/\n+$/, "", text)
    gsub(/ \(`docs\/convergence\.md` has the same[ \n]table\)/, "", text)
    gsub(/ Та же таблица с заголовками на[ \n]английском языке есть в файле[ \n]`docs\/convergence\.md`\./, "", text)
    gsub(/командой `build\/default\/bench\/verify --full`/, "программой проверки", text)
    gsub(/`build\/default\/bench\/verify --full`/, "the verifier", text)
    gsub(/ \(после установки\) или[ \n]`build\/release\/roots` \(после сборки\)/, "", text)
    gsub(/build\/release\/roots/, "roots", text)
    if (text == "")
        next
    printf "%s%s\n", (out++ ? "\n" : ""), text
}
