#!/usr/bin/python3
"""Makes the package's "User guide.html" from docs/user-guide.md with
python3-markdown, fenced code blocks as <pre> with their lines; the pictures
go into the page as data URLs, so that the page is one file that shows them
wherever it is copied.

    user_guide_html.py SOURCE.md OUTPUT.html
"""
import base64
import html
import mimetypes
import os
import re
import sys

import markdown

STYLE = """
body { font-family: "Segoe UI", Tahoma, sans-serif; max-width: 50em; margin: 2em auto; padding: 0 1em;
       line-height: 1.45; color: #1a1a1a; }
h1, h2, h3 { line-height: 1.2; }
h2 { border-bottom: 1px solid #ccc; padding-bottom: 0.2em; margin-top: 2em; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }
code { background: #f2f2f2; padding: 0 0.2em; }
pre { background: #f2f2f2; padding: 0.5em 0.8em; overflow-x: auto; }
pre code { padding: 0; }
img { max-width: 100%; border: 1px solid #999; }
"""


def inline_pictures(body, folder):
    """The body with every local picture inside it; names the missing ones."""
    missing = []

    def data_url(match):
        path = os.path.join(folder, html.unescape(match.group(2)))
        if not os.path.isfile(path):
            missing.append(match.group(2))
            return match.group(0)
        kind = mimetypes.guess_type(path)[0] or "application/octet-stream"
        with open(path, "rb") as picture:
            encoded = base64.b64encode(picture.read()).decode("ascii")
        return f'{match.group(1)}"data:{kind};base64,{encoded}"'

    return re.sub(r'(<img[^>]*?\ssrc=)"([^":]+)"', data_url, body), missing


def main(source, output):
    with open(source, encoding="utf-8") as text:
        body = markdown.markdown(text.read(), extensions=["fenced_code", "tables", "toc", "sane_lists"], output_format="html")
    body, missing = inline_pictures(body, os.path.dirname(os.path.abspath(source)))
    if missing:
        sys.exit(f"{source}: no such picture beside it: {', '.join(missing)}")
    title = re.search(r"<h1[^>]*>(.*?)</h1>", body)
    title = re.sub(r"<[^>]+>", "", title.group(1)) if title else "User guide"
    page = (f'<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>{title}</title>\n'
            f"<style>{STYLE}</style>\n</head>\n<body>\n{body}\n</body>\n</html>\n")
    with open(output, "w", encoding="utf-8", newline="\r\n") as out:
        out.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    main(sys.argv[1], sys.argv[2])
