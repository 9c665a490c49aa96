#!/usr/bin/env python3
"""Builds the user's manual: docs/manual/*.md to one HTML page each, with the contents
(the links of index.md, in their order) beside every page and the screenshots copied along,
and contents.json: the pages in that order with their sections, which the program's own
help window lists and opens at (the program names a window's section by its id, so every
section heading carries an id of its own: "## Такси {#fees}").

    build_manual.py SOURCE_DIR OUTPUT_DIR [HELPMAC_TXT]

A line "<!-- Helpmac.txt -->" in a page becomes the text of templates/Helpmac.txt, so that
the manual and the program's own description of the templates never tell different things.
"""
import html
import json
import re
import shutil
import sys
from pathlib import Path

import markdown

PAGE = """<!DOCTYPE html>
<html lang="bg">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title} – Ръководство на Ковента</title>
<link rel="stylesheet" href="manual.css">
</head>
<body>
<nav>
<p class="brand"><a href="index.html">Ръководство на Ковента</a></p>
<ol>
{nav}
</ol>
</nav>
<main>
{body}
</main>
</body>
</html>
"""

CSS = """body { margin: 0; font-family: "DejaVu Sans", sans-serif; line-height: 1.45; color: #222; display: flex; }
nav { flex: 0 0 17em; background: #f2f4f8; padding: 1em; min-height: 100vh; box-sizing: border-box; }
nav ol { padding-left: 1.4em; margin: 0; }
nav li { margin: 0.25em 0; }
nav li.current > a { font-weight: bold; color: #000; }
nav .brand { font-weight: bold; margin-top: 0; }
main { flex: 1; max-width: 52em; padding: 1em 2em 3em; }
a { color: #1a4f9c; }
img { max-width: 100%; border: 1px solid #bbb; margin: 0.5em 0; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.5em; vertical-align: top; text-align: left; }
th { background: #eef; }
pre.helpmac { background: #f8f8f8; border: 1px solid #ddd; padding: 0.8em; overflow-x: auto; font-size: 0.9em; }
kbd { border: 1px solid #999; border-radius: 3px; padding: 0 0.3em; background: #fafafa; font-family: inherit; }
code { background: #f4f4f4; padding: 0 0.2em; }
@media (max-width: 45em) { body { display: block; } nav { min-height: 0; } }
"""

LINK = re.compile(r"\]\(([a-z0-9-]+)\.html\)")
SECTION_ID = re.compile(r"^[a-z0-9-]+$")


def title_of(text, fallback):
    for line in text.splitlines():
        if line.startswith("# "):
            return re.sub(r"\s*\{#[^}]*\}\s*$", "", line[2:]).strip()
    return fallback


def main():
    source, output = Path(sys.argv[1]), Path(sys.argv[2])
    helpmac = Path(sys.argv[3]).read_text(encoding="utf-8") if len(sys.argv) > 3 else None
    output.mkdir(parents=True, exist_ok=True)
    index = (source / "index.md").read_text(encoding="utf-8")
    order = ["index"] + [p for p in LINK.findall(index) if p != "index"]
    order = list(dict.fromkeys(order))
    pages = {p.stem: p.read_text(encoding="utf-8") for p in source.glob("*.md")}
    missing = [p for p in order if p not in pages]
    if missing:
        sys.exit("the contents link pages that do not exist: " + ", ".join(missing))
    unlisted = sorted(set(pages) - set(order))
    if unlisted:
        sys.exit("pages missing from the contents of index.md: " + ", ".join(unlisted))
    titles = {p: title_of(pages[p], p) for p in order}
    contents = []
    for page in order:
        nav = "\n".join(
            '<li{cls}><a href="{p}.html">{t}</a></li>'.format(
                cls=' class="current"' if p == page else "", p=p, t=html.escape(titles[p]))
            for p in order if p != "index")
        converter = markdown.Markdown(extensions=["tables", "attr_list", "toc", "sane_lists"], output_format="html")
        body = converter.convert(pages[page])
        sections = [t for top in converter.toc_tokens for t in top["children"]] if page != "index" else []
        bad = [t["name"] for t in sections if not SECTION_ID.match(t["id"])]
        if bad:
            sys.exit("{}.md: a section without an id of its own ({{#id}}): {}".format(page, ", ".join(bad)))
        contents.append({"page": page, "title": titles[page],
                         "sections": [{"id": t["id"], "title": html.unescape(t["name"])} for t in sections]})
        if helpmac is not None:
            body = body.replace("<!-- Helpmac.txt -->", '<pre class="helpmac">' + html.escape(helpmac) + "</pre>")
        (output / (page + ".html")).write_text(
            PAGE.format(title=html.escape(titles[page]), nav=nav, body=body), encoding="utf-8")
    (output / "manual.css").write_text(CSS, encoding="utf-8")
    (output / "contents.json").write_text(json.dumps(contents, ensure_ascii=False, indent=1), encoding="utf-8")
    images = source / "images"
    if images.is_dir():
        shutil.copytree(images, output / "images", dirs_exist_ok=True)


if __name__ == "__main__":
    main()
