#!/usr/bin/env python3
"""Checks README.md and docs/*.md: every relative link leads to a file (and, for a page, to a
heading it has), and the figures the pages state that the code defines match the code.

Usage: check_docs.py [SOURCE_DIR] (the source tree; by default, this file's parent's parent).
"""
import re
import sys
from pathlib import Path

root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
failures = []


def fail(page, line, what):
    failures.append(f"{page.relative_to(root)}:{line}: {what}")


def prose(text):
    """The text with fenced code blocks blanked out, line for line, so that numbers still hold."""
    lines, fenced = [], False
    for line in text.split("\n"):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            lines.append("")
        else:
            lines.append("" if fenced else line)
    return "\n".join(lines)


def anchors(page):
    """The heading anchors a Markdown viewer gives the page's headings."""
    found = set()
    for line in prose(page.read_text()).split("\n"):
        heading = re.match(r"#+\s+(.*)", line)
        if heading:
            slug = re.sub(r"[^\w\- ]", "", heading.group(1).strip().lower()).replace(" ", "-")
            found.add(slug)
    return found


# Links and images, [text](target) and ![alt](target), outside code.
link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
for page in pages:
    text = prose(page.read_text())
    for number, line in enumerate(text.split("\n"), 1):
        for target in link.findall(re.sub(r"`[^`]*`", "", line)):
            if re.match(r"[a-z][a-z0-9+.-]*:", target):
                continue  # a URL: not ours to check
            path, _, fragment = target.partition("#")
            resolved = (page.parent / path).resolve() if path else page
            if not resolved.exists():
                fail(page, number, f"link to {target}: no such file")
            elif fragment and resolved.suffix == ".md" and fragment not in anchors(resolved):
                fail(page, number, f"link to {target}: no such heading")


# The figures, as the code defines them.
# The list's own headers, wherever they lie, but not a build's copies or the tests' helpers.
headers = [h for h in root.rglob("*.hpp")
           if h.relative_to(root).parts[0] not in ("build", "tests", "bench")]
code = "\n".join(h.read_text() for h in headers)


def defined(pattern, what):
    match = re.search(pattern, code)
    if not match:
        failures.append(f"the headers define no {what} (looked for /{pattern}/)")
        return None
    return match.group(1)


stack_bound = defined(r"\bsmallSort\s*=\s*(\d+)\s*;", "stack-sort bound")
max_size = defined(r"max_size\(\)\s*noexcept\s*\{\s*return\s+([\w:]+)\s*;", "max_size()")
version_parts = [defined(rf"#define DLL_VERSION_{part} (\d+)", f"DLL_VERSION_{part}")
                 for part in ("MAJOR", "MINOR", "PATCH")]
version = ".".join(version_parts) if None not in version_parts else None

if version and not re.search(rf"^## {re.escape(version)}\s*$",
                             (root / "CHANGELOG.md").read_text(), re.M):
    failures.append(f"CHANGELOG.md has no entry '## {version}' for the header's version")

# Each claim: where a page states the figure, what it must be. Sentences are read across line
# breaks; the line named is the sentence's first.
stated = {"stack-sort bound": 0, "max_size()": 0, "version": 0}


def sentences(text):
    start = 0
    for match in re.finditer(r"(?<=[.;:!?])\s+|\n\s*\n|$", text):
        yield 1 + text.count("\n", 0, start), text[start:match.start()]
        start = match.end()


for page in pages:
    text = prose(page.read_text())
    for number, sentence in sentences(text):
        flat = " ".join(sentence.split())
        if stack_bound and "on the stack" in flat:
            for figure in re.findall(r"up to (\d+)", flat):
                stated["stack-sort bound"] += 1
                if figure != stack_bound:
                    fail(page, number, f"the stack-sort bound is {stack_bound}, not {figure}")
        if max_size:
            for figure in re.findall(r"`max_size\(\)` is `([^`]+)`", flat):
                stated["max_size()"] += 1
                if figure != max_size:
                    fail(page, number, f"max_size() is {max_size}, not {figure}")
    if version:
        for number, line in enumerate(page.read_text().split("\n"), 1):
            for figure in re.findall(
                    r"GIT_TAG v(\d+\.\d+\.\d+)|doubleendedlinkedlist[_-](\d+\.\d+\.\d+)", line):
                stated["version"] += 1
                figure = figure[0] or figure[1]
                if figure != version:
                    fail(page, number, f"the version is {version}, not {figure}")

for what, count in stated.items():
    if count == 0:
        failures.append(f"no page states the {what}, so none is checked: has its wording moved?")

for failure in failures:
    print(failure)
if failures:
    sys.exit(1)
print(f"{len(pages)} pages: links lead somewhere; stack-sort bound {stack_bound}, "
      f"max_size() {max_size} and version {version} as the code defines them")
