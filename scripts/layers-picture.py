#!/usr/bin/env python3
"""Draws src/layers.txt as a picture of stacked layers into the Markdown files that show it.

The picture stands between the lines BEGIN and END below in each file of PAGES. With --check
nothing is written and the exit code is 1 when a picture differs from what the layers file
draws (the test command runs it so), else 0.
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYERS = ROOT / "src" / "layers.txt"
# Each page with whether it gets the full picture (one line a layer and the directions between
# the features under it) or the short one (runs of one-folder layers on one line).
PAGES = {ROOT / "README.md": False, ROOT / "docs" / "ARCHITECTURE.md": True}
BEGIN = "<!-- layers picture: drawn by scripts/layers-picture.py from src/layers.txt -->"
END = "<!-- end of layers picture -->"
WIDTH = 78


def parse(text):
    layers, uses, section = [], {}, None
    for raw in text.splitlines():
        line = raw.split("#")[0].rstrip()
        if not line.strip():
            continue
        if not line.startswith(" "):
            section = line.strip().rstrip(":")
            continue
        if section == "layers":
            layers.append(line.split())
        elif section == "uses":
            name, _, targets = line.strip().partition(":")
            uses[name.strip()] = targets.split()
    return layers, uses


def rows_of(folders, uses):
    """The folders of one layer in rows, each folder above every folder it uses."""
    depth = {}

    def walk(folder):
        if folder not in depth:
            depth[folder] = 1 + max((walk(t) for t in uses.get(folder, []) if t in folders),
                                    default=-1)
        return depth[folder]

    for folder in folders:
        walk(folder)
    rows = {}
    for folder in folders:
        rows.setdefault(depth[folder], []).append(folder)
    return [rows[d] for d in sorted(rows, reverse=True)]


def wrap(words, width):
    lines, line = [], ""
    for word in words:
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    if line:
        lines.append(line)
    return lines


def draw(layers, uses, full):
    """Top to bottom; a layer of several folders is boxed, in rows. The short picture writes a
    run of one-folder layers on one line, the higher ones first ("app > core")."""
    inner = WIDTH - 4
    rule = "+" + "-" * (WIDTH - 2) + "+"
    out = []
    run = []
    for folders in reversed(layers):
        if len(folders) == 1:
            if full:
                out.append(f"  {folders[0]}")
            else:
                run.append(folders[0])
            continue
        if run:
            out.append("  " + " > ".join(run))
            run = []
        out.append(rule)
        for row in rows_of(folders, uses):
            for text in wrap(row, inner):
                out.append(f"| {text:<{inner}} |")
        out.append(rule)
    if run:
        out.append("  " + " > ".join(run))
    notes = ["", "Each layer includes the layers below it. In the box, a folder includes only",
             "folders of the rows below it, and only those its line names:"]
    for name, targets in uses.items():
        notes.extend(wrap([f"  {name} ->"] + targets, WIDTH))
    return "\n".join(["```text", *out, *(notes if full else []), "```"])


def place(page_text, picture):
    start, end = page_text.find(BEGIN), page_text.find(END)
    if start < 0 or end < start:
        return None
    return page_text[: start + len(BEGIN)] + "\n" + picture + "\n" + page_text[end:]


def main():
    check = "--check" in sys.argv[1:]
    layers, uses = parse(LAYERS.read_text())
    stale = 0
    for page, full in PAGES.items():
        picture = draw(layers, uses, full)
        text = page.read_text()
        placed = place(text, picture)
        if placed is None:
            print(f"{page.relative_to(ROOT)}: no layers picture between its markers")
            stale = 1
        elif placed != text:
            if check:
                print(f"{page.relative_to(ROOT)}: the layers picture is stale; "
                      "run scripts/layers-picture.py")
                stale = 1
            else:
                page.write_text(placed)
    return stale


if __name__ == "__main__":
    sys.exit(main())
