#!/usr/bin/env python3
"""Collects the path data of SVG icons into one file, one path a line.

The paths come from the icon themes Debian installs under /usr/share/icons
(the Adwaita theme of the adwaita-icon-theme package: about 650 symbolic
icons). Files are read in sorted order, so the output is the same on every
machine with the same package version.

Usage: make_svg_paths.py OUTPUT [ICON_DIR...]
"""
import os
import re
import sys

PATH_DATA = re.compile(r'<path\b[^>]*?\sd="([^"]*)"', re.S)


def main():
    out = sys.argv[1]
    roots = sys.argv[2:] or ["/usr/share/icons"]
    files = []
    for root in roots:
        for folder, _, names in os.walk(root):
            files.extend(os.path.join(folder, n) for n in names if n.endswith(".svg"))
    paths = []
    for name in sorted(files):
        try:
            with open(name, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            continue
        paths.extend(" ".join(d.split()) for d in PATH_DATA.findall(text))
    with open(out, "w", encoding="utf-8") as f:
        for d in paths:
            if d:
                f.write(d + "\n")


if __name__ == "__main__":
    main()
