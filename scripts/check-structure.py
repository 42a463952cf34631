#!/usr/bin/env python3
"""Checks the layers of src/ (the test command runs it; exit status 1 on a finding).

1. Includes point downwards only: a folder includes its own files and those of the layers
   below it (platform < core < views < the features < app; a kit's plug-in sits on platform),
   and no feature folder includes another.
2. No include circle between units (a unit is a header and its source file) outside the
   platform layer, where a kind and its small helpers may know each other.
3. A screen leaves its feature only through the navigator: outside src/app no file names a
   screen of another folder by its storyboard identifier (a screen "VCx" is the class of
   VCx.h), and no segue the registry in src/app declares leads from one feature's screen to
   another's.

Usage: scripts/check-structure.py [SRC_DIR]   (default: src/ beside this script)
"""
import os
import re
import sys

FEATURES = ("catalog", "home", "account", "checkout", "start")
BELOW = {
    "platform": set(),
    "plugins": {"platform"},
    "core": {"platform"},
    "views": {"core", "platform"},
    "app": {"platform", "core", "views", *FEATURES},
}
for feature in FEATURES:
    BELOW[feature] = {"views", "core", "platform"}

INCLUDE = re.compile(r'\s*#\s*include\s+["<]([^">]+)[">]')


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src")
    root = os.path.normpath(root)
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                files[os.path.relpath(path, root)] = path
    if not files:
        # A check that looked at nothing must not pass: the source folder was not found.
        print(f"check-structure: no C++ files in {root}", file=sys.stderr)
        return 2

    findings = []
    units = {}
    for rel, path in sorted(files.items()):
        layer = rel.split(os.sep)[0]
        unit = os.path.splitext(rel)[0]
        units.setdefault(unit, set())
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                target = None
                for candidate in (os.path.normpath(os.path.join(os.path.dirname(rel), included)),
                                  os.path.normpath(included)):
                    if candidate in files:
                        target = candidate
                        break
                if target is None:
                    continue  # Qt, the standard library, a kit
                target_layer = target.split(os.sep)[0]
                if target_layer != layer and target_layer not in BELOW.get(layer, set()):
                    findings.append(f"{rel}:{number}: {layer} includes {target} ({target_layer})")
                target_unit = os.path.splitext(target)[0]
                if target_unit != unit:
                    units[unit].add(target_unit)

    findings += screen_crossings(root, files)

    for circle in circles(units):
        if all(u.startswith("platform" + os.sep) for u in circle):
            continue
        findings.append("include circle: " + ", ".join(sorted(circle)))

    for finding in findings:
        print(finding)
    print(f"check-structure: {len(findings)} finding(s) in {len(files)} files")
    return 1 if findings else 0


SCREEN_NAME = re.compile(r'"(VC[A-Za-z0-9_]+)"')
SEGUE_ROW = re.compile(r'"(VC[A-Za-z0-9_]+)"\)?\s*,\s*(?:QStringLiteral\()?"(\w+)"\)?\s*,\s*'
                       r'(?:QStringLiteral\()?"(VC[A-Za-z0-9_]+)"')


def screen_crossings(root, files):
    """Storyboard identifiers of another folder's screens, and segues between features."""
    owner = {}
    for rel in files:
        name = os.path.basename(rel)
        if name.startswith("VC") and name.endswith(".h"):
            owner[name[:-2]] = rel.split(os.sep)[0]
    findings = []
    for rel, path in sorted(files.items()):
        layer = rel.split(os.sep)[0]
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        if layer == "app":
            for match in SEGUE_ROW.finditer(text):
                source_screen, segue, destination = match.groups()
                here, there = owner.get(source_screen), owner.get(destination)
                if here and there and here != there:
                    number = text.count("\n", 0, match.start()) + 1
                    findings.append(f"{rel}:{number}: segue {segue} leads from {here} to "
                                    f"{there} ({source_screen} to {destination})")
            continue
        for number, line in enumerate(text.splitlines(), 1):
            for match in SCREEN_NAME.finditer(line):
                there = owner.get(match.group(1))
                if there and there != layer:
                    findings.append(f"{rel}:{number}: {layer} names the screen "
                                    f"{match.group(1)} of {there}")
    return findings


def circles(graph):
    """The strongly connected sets of more than one unit (Tarjan, iterative)."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in graph:
                    continue
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    result.append(component)
    return result


if __name__ == "__main__":
    sys.exit(main())
