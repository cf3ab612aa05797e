#!/usr/bin/env python3
"""The installer's licence page: the texts named on the command line, one after the other,
each paragraph on one line, so that the page's box wraps it at its own width (the files
themselves are wrapped for a window of 80 columns, which the box is narrower than).

What it keeps of a text's lines:
- a blank line ends a paragraph;
- a line of "=" or "-" alone underlines the title above it, which stays a line of its own;
- a line indented deeper than the first of its paragraph (a list of files) stays a line
  of its own, with four spaces before it;
- every other line joins the one before it, with one space.
Usage: licence_page.py TEXT... > page.txt (written with CRLF line ends)"""
import re
import sys


def indent(line):
    return len(line) - len(line.lstrip(" "))


def paragraphs(text):
    lines = text.replace("\r\n", "\n").split("\n")
    block = []
    for line in lines + [""]:
        if line.strip():
            block.append(line.rstrip())
        elif block:
            yield block
            block = []


def flowed(block):
    out = []
    base = indent(block[0])
    for line in block:
        if re.fullmatch(r"[=-]+", line.strip()):
            out.append(None)  # the title above stands alone
        elif indent(line) > base:
            out.extend([None, "    " + line.strip(), None])
        elif out and out[-1] is not None:
            out[-1] += " " + line.strip()
        else:
            out.append(line.strip())
    return [line for line in out if line is not None]


def page(texts):
    lines = []
    for text in texts:
        for block in paragraphs(text):
            lines.extend(flowed(block))
            lines.append("")
    return "\r\n".join(lines).rstrip("\r\n") + "\r\n"


if __name__ == "__main__":
    texts = [open(name, encoding="utf-8").read() for name in sys.argv[1:]]
    sys.stdout.buffer.write(page(texts).encode("utf-8"))
