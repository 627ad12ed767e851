#!/usr/bin/env python3
"""Writes the guide's code blocks into a folder, each as the file its first line names.

    extract_guide_code.py GUIDE.md DIR

A block fenced as ```cpp (or ```cmake, ```python, ```sh) is one whole file when its first line
is a comment naming it ("// ball.cpp: ...", "# CMakeLists.txt: ..."); the names of the C++
files are printed, one a line, for the build to compile. A C++ block that names no file, or a
name used twice, is an error: the guide promises every C++ block is a whole file.
"""
import os
import re
import sys

NAMED = re.compile(r"^(?://|#) ([A-Za-z0-9_.-]+): ")


def blocks(text):
    """(language, lines, line number) of each fenced block."""
    found, language, lines, start = [], None, [], 0
    for number, line in enumerate(text.splitlines(), 1):
        if language is None:
            fence = re.match(r"^```(\w*)\s*$", line)
            if fence:
                language, lines, start = fence.group(1), [], number
        elif line.startswith("```"):
            found.append((language, lines, start))
            language = None
        else:
            lines.append(line)
    if language is not None:
        sys.exit(f"guide line {start}: a code block is not closed")
    return found


def main():
    guide, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    written = set()
    for language, lines, start in blocks(open(guide, encoding="utf-8").read()):
        named = NAMED.match(lines[0]) if lines else None
        if language == "cpp" and not named:
            sys.exit(f"guide line {start}: a C++ block must be a whole file whose first line names it")
        if not named:
            continue
        name = named.group(1)
        if name in written:
            sys.exit(f"guide line {start}: {name} is written twice")
        written.add(name)
        path = os.path.join(folder, name)
        content = "\n".join(lines) + "\n"
        # Rewritten only when changed, so a configure step does not rebuild what did not change.
        if not os.path.exists(path) or open(path, encoding="utf-8").read() != content:
            with open(path, "w", encoding="utf-8") as f:
                f.write(content)
        if name.endswith(".cpp"):
            print(name)


main()
