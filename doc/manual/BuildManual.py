#!/usr/bin/env python3
"""Turns one language of the user manual (Markdown) into a single HTML page
with its pictures, and optionally into PDF through weasyprint.

    BuildManual.py --source doc/manual --language en --output DIR [--pdf FILE]

The page goes to DIR/index.html, the pictures it shows (images/NAME in the
text, from images/LANGUAGE/NAME of the source) to DIR/images/. A
picture that is missing or a link to a heading that does not exist stops the
build with the file and the reason, so the manual cannot ship broken.
"""

import argparse
import html
import re
import shutil
import subprocess
import sys
from pathlib import Path

import markdown

TITLES = {
    "en": ("ZELT IDE User Manual", "中文版", "zh_CN"),
    "zh_CN": ("ZELT 集成开发环境使用手册", "English", "en"),
}
HTML_LANG = {"en": "en", "zh_CN": "zh-CN"}


def fail(message):
    print(f"BuildManual.py: {message}", file=sys.stderr)
    sys.exit(1)


CJK = "[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]"


def join_cjk_lines(text):
    """Joins the lines of a paragraph where both sides of the break are
    Chinese: a browser would show the break as a blank between two
    characters. Code blocks keep their lines."""
    pieces = re.split(r"(^```.*?^```$)", text, flags=re.M | re.S)
    for i in range(0, len(pieces), 2):
        pieces[i] = re.sub(f"(?<={CJK})\n(?={CJK})", "", pieces[i])
    return "".join(pieces)


def convert(text):
    converter = markdown.Markdown(
        extensions=["toc", "tables", "fenced_code", "attr_list", "def_list"],
        extension_configs={"toc": {"toc_depth": "2-3", "permalink": False}},
    )
    body = converter.convert(text)
    return body, converter.toc


def check_links(body, source):
    anchors = set(re.findall(r'\bid="([^"]+)"', body))
    for target in re.findall(r'href="#([^"]*)"', body):
        if target not in anchors:
            fail(f"{source}: the link #{target} leads to no heading")


def copy_images(body, source, image_dir, output):
    """Copies every picture the page shows (written as images/NAME) from the
    language's picture folder."""
    for relative in sorted(set(re.findall(r'<img[^>]*\bsrc="([^"]+)"', body))):
        name = relative.removeprefix("images/")
        if name == relative or "/" in name or name.startswith("."):
            fail(f"{source}: the picture {relative} is not written as images/NAME")
        picture = image_dir / name
        if not picture.is_file():
            fail(f"{source}: the picture {relative} does not exist ({picture})")
        (output / "images").mkdir(exist_ok=True)
        shutil.copyfile(picture, output / "images" / name)


def page(language, body, toc, stylesheet):
    title, other_name, other = TITLES[language]
    return f"""<!DOCTYPE html>
<html lang="{HTML_LANG[language]}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{html.escape(title)}</title>
<style>
{stylesheet}
</style>
</head>
<body>
<header><span class="title">{html.escape(title)}</span>
<a class="language" href="../{other}/index.html" hreflang="{HTML_LANG[other]}">{other_name}</a></header>
<nav class="toc">{toc}</nav>
<main>
{body}
</main>
</body>
</html>
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--language", required=True, choices=sorted(TITLES))
    parser.add_argument("--output", required=True, type=Path)
    parser.add_argument("--pdf", type=Path)
    parser.add_argument("--weasyprint", default="weasyprint")
    arguments = parser.parse_args()

    source_dir = arguments.source / arguments.language
    source = source_dir / "manual.md"
    try:
        text = source.read_text(encoding="utf-8")
        stylesheet = (arguments.source / "manual.css").read_text(encoding="utf-8")
    except OSError as error:
        fail(f"{error.filename}: {error.strerror}")
    if arguments.language == "zh_CN":
        text = join_cjk_lines(text)
    body, toc = convert(text)
    check_links(body, source)

    output = arguments.output
    if output.exists():
        shutil.rmtree(output)
    output.mkdir(parents=True)
    copy_images(body, source, arguments.source / "images" / arguments.language, output)
    index = output / "index.html"
    index.write_text(page(arguments.language, body, toc, stylesheet), encoding="utf-8")

    if arguments.pdf:
        arguments.pdf.parent.mkdir(parents=True, exist_ok=True)
        result = subprocess.run([arguments.weasyprint, "--quiet", str(index), str(arguments.pdf)])
        if result.returncode != 0:
            fail(f"weasyprint could not write {arguments.pdf}")


if __name__ == "__main__":
    main()
