#!/usr/bin/env python3
"""Checks which folder includes which, so the layers hold.

Core folders, lowest first: platform/ (our layer over POSIX and the libraries),
engine/, containers/ (finding the Exif block in each kind of file), document/ (the open
photo and its flows) and jobs/ (the folder job) side by side, then reports/, imaging/,
makernote/, summary/ and batch/ side by side, then
mainwnd/, and app/ on top. A core file includes only core headers of its own folder or
of a lower rank, never a toolkit header or a window header. Window files (*_wx.*) and
the helper folder gui/ follow the same ranks for what they include, and may include
gui/ and the wx headers; gui/ itself reaches down only to platform/ and engine/.
Prints every include that breaks a rule and exits 1 when there is one.
"""
import os
import re
import sys

RANK = {"platform": 0, "engine": 1, "containers": 1.25, "document": 1.8, "jobs": 1.8, "reports": 2, "imaging": 2,
        "makernote": 2,
        "summary": 2, "batch": 2, "geotag": 2, "mainwnd": 3, "app": 4, "gui": 1.5}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def is_gui(path):
    folder = path.split("/")[0]
    name = os.path.splitext(os.path.basename(path))[0]
    return folder == "gui" or name.endswith("_wx")


def problems(root):
    for folder in RANK:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for name in sorted(os.listdir(base)):
            if not name.endswith((".h", ".cpp")):
                continue
            rel = folder + "/" + name
            gui = is_gui(rel)
            with open(os.path.join(base, name), encoding="utf-8") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quote, target = m.groups()
                    where = f"{rel}:{n}: {target}"
                    if quote == "<":
                        if not gui and target.startswith("wx/"):
                            yield where + " (a toolkit header in core code)"
                        continue
                    tfolder = target.split("/")[0]
                    if tfolder not in RANK:
                        continue
                    if is_gui(target) and not gui:
                        yield where + " (a window header in core code)"
                    elif tfolder == "gui" and folder != "gui":
                        continue  # every window file may use the GUI helpers
                    elif RANK[tfolder] > RANK[folder] or (RANK[tfolder] == RANK[folder] and tfolder != folder):
                        yield where + f" ({folder}/ may not include {tfolder}/)"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    found = list(problems(root))
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
