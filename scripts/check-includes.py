#!/usr/bin/env python3
"""Compiles every C++ source and header of the project on its own (syntax only), so that a file
that misses an include fails here: the batched build compiles several files as one, where a
file may lean on what its neighbours included. Each file is compiled with the include folders
and definitions of the target that builds it (BUILD/include-check/<target>.txt, written by
CMake); a header takes those of a target whose sources include it (else of the target that
lists it, or of one with files in its folder), and is included twice, so that a missing #pragma once shows too.
A header that its own source includes first is checked by that source's compile, and a source
that the build compiles on its own (the first of its batch, or outside the batches) by the
build.

A file that passed is not compiled again while it, its flags and every file it included are
unchanged (a record per file in ~/.cache/storefront-include-check, or $STOREFRONT_CHECK_CACHE;
like the compiler cache, shared by the clones of the machine).

Usage: scripts/check-includes.py BUILD_DIR [-j JOBS]    (the build must have run: moc's output)
Exit status 1 naming each file that does not compile on its own, 2 when BUILD_DIR has no
include-check files or there is no file to check.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import threading

ROOT = pathlib.Path(__file__).resolve().parent.parent


def read_targets(build):
    targets = []
    for path in sorted((build / "include-check").glob("*.txt")):
        fields = {}
        for line in path.read_text(encoding="utf-8").splitlines():
            key, _, value = line.partition("=")
            fields[key] = value
        source_dir = pathlib.Path(fields["source_dir"])
        files = []
        for name in filter(None, fields["sources"].split("|")):
            file = (source_dir / name).resolve()
            if file.suffix in (".cpp", ".h") and ROOT in file.parents and build not in file.parents:
                files.append(file)
        # The compiler's own folders stay its own (as -I they would break #include_next).
        flags = ["-I" + d for d in filter(None, fields["includes"].split("|"))
                 if d not in ("/usr/include", "/usr/local/include")]
        flags.append("-I" + fields["autogen"])
        flags += ["-D" + d for d in filter(None, fields["defines"].split("|"))]
        flags += [o for o in fields["options"].split("|") if o.startswith(("-D", "-I"))]
        targets.append({"name": path.stem, "compiler": fields["compiler"], "flags": flags,
                        "files": files})
    return targets


def project_files(build):
    try:
        listed = subprocess.run(["git", "ls-files", "-z", "--", "*.cpp", "*.h"], cwd=ROOT,
                                check=True, capture_output=True).stdout.decode().split("\0")
        return [(ROOT / name).resolve() for name in listed if name]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for folder, dirs, names in os.walk(ROOT):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            path = pathlib.Path(folder)
            if build in path.parents or path == build:
                continue
            files += [path / n for n in names if n.endswith((".cpp", ".h"))]
        return files


def first_include(source):
    for line in source.read_text(encoding="utf-8", errors="replace").splitlines():
        match = re.match(r'\s*#\s*include\s*[<"]([^>"]+)[>"]', line)
        if match:
            return match.group(1)
    return None


class Cache:
    """Records of files that compiled on their own: the key of the compile (flags and file, with
    the clone's own folder left out) and the files it read, with a hash of each."""

    def __init__(self):
        base = os.environ.get("STOREFRONT_CHECK_CACHE") or os.path.join(
            os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"),
            "storefront-include-check")
        self.folder = pathlib.Path(base)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.hashes = {}
        self.lock = threading.Lock()

    def file_hash(self, path):
        with self.lock:
            if path in self.hashes:
                return self.hashes[path]
        try:
            digest = hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()
        except OSError:
            digest = "missing"
        with self.lock:
            self.hashes[path] = digest
        return digest

    @staticmethod
    def relative(path):
        return path.replace(str(ROOT), "<root>")

    def record_path(self, command, file):
        key = "\0".join(self.relative(part) for part in [*command, str(file)])
        return self.folder / (hashlib.sha256(key.encode()).hexdigest() + ".json")

    def passed(self, command, file):
        try:
            record = json.loads(self.record_path(command, file).read_text())
        except (OSError, ValueError):
            return False
        return all(self.file_hash(path.replace("<root>", str(ROOT))) == digest
                   for path, digest in record.items())

    def remember(self, command, file, depfile):
        text = pathlib.Path(depfile).read_text().replace("\\\n", " ")
        paths = text.partition(":")[2].split()
        record = {self.relative(str(pathlib.Path(p).resolve())):
                  self.file_hash(str(pathlib.Path(p).resolve()))
                  for p in paths if p != "-"}
        record[self.relative(str(file))] = self.file_hash(str(file))
        self.record_path(command, file).write_text(json.dumps(record))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    targets = read_targets(build)
    if not targets:
        print(f"check-includes: no include-check files in {build} (configure it first)",
              file=sys.stderr)
        return 2

    owner = {}
    by_folder = {}
    for target in targets:
        for file in target["files"]:
            owner.setdefault(file, target)
            by_folder.setdefault(file.parent, target)

    sources = [f for f in project_files(build) if f.suffix == ".cpp"]

    # A header is compiled as the sources that include it are (a header listed by a target may
    # need what only the targets that use it link); else as its own target's files.
    def target_for(file):
        if file.suffix == ".h":
            pattern = re.compile(r'#\s*include\s*[<"]([^>"]*/)?' + re.escape(file.name) + '[>"]')
            for source in sources:
                if source in owner and pattern.search(
                        source.read_text(encoding="utf-8", errors="replace")):
                    return owner[source]
        if file in owner:
            return owner[file]
        for folder in [file.parent, *file.parent.parents]:
            if folder in by_folder:
                return by_folder[folder]
            if folder == ROOT:
                break
        return None

    # Sources that the build compiles after another one of their batch; the first of a batch,
    # and a source outside the batches, the build itself compiles on its own.
    batched_later = set()
    for unity in build.glob("**/Unity/unity_*_cxx.cxx"):
        included = re.findall(r'#include "([^"]+)"', unity.read_text(encoding="utf-8"))
        batched_later.update(pathlib.Path(name).resolve() for name in included[1:])

    jobs = []
    missing = []
    for file in sorted(project_files(build)):
        if file.suffix == ".cpp" and file not in batched_later:
            continue  # the build compiles it on its own
        own_source = file.with_suffix(".cpp")
        if file.suffix == ".h" and own_source.exists() and \
                (first_include(own_source) or "").endswith(file.name):
            continue  # its source includes it first: checked there
        target = target_for(file)
        if target is None:
            missing.append(file)
            continue
        jobs.append((file, target))
    if missing:
        for file in missing:
            print(f"check-includes: no target builds {file.relative_to(ROOT)}", file=sys.stderr)
        return 1

    if not jobs:
        # No file to check means the build's batches or the file list were not found: a check
        # that looked at nothing must not pass.
        print(f"check-includes: no file to check in {build} (built with batches?)",
              file=sys.stderr)
        return 2

    cache = Cache()
    skipped = 0
    count_lock = threading.Lock()

    def check(job):
        nonlocal skipped
        file, target = job
        command = [target["compiler"], "-std=c++20", "-fsyntax-only", "-fPIC", "-w",
                   *target["flags"]]
        if cache.passed(command, file):
            with count_lock:
                skipped += 1
            return file, 0, ""
        with tempfile.TemporaryDirectory() as scratch:
            depfile = os.path.join(scratch, "deps.d")
            full = command + ["-MD", "-MF", depfile]
            if file.suffix == ".h":
                text = f'#include "{file}"\n#include "{file}"\n'
                result = subprocess.run(full + ["-x", "c++", "-"], input=text.encode(),
                                        capture_output=True)
            else:
                result = subprocess.run(full + [str(file)], capture_output=True)
            if result.returncode == 0:
                cache.remember(command, file, depfile)
        return file, result.returncode, result.stderr.decode(errors="replace")

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for file, status, errors in pool.map(check, jobs):
            if status != 0:
                failed.append(file)
                print(f"check-includes: {file.relative_to(ROOT)} does not compile on its own:")
                print("\n".join(errors.splitlines()[:12]))
    if failed:
        print(f"check-includes: {len(failed)} of {len(jobs)} files do not compile on their own",
              file=sys.stderr)
        return 1
    print(f"check-includes: {len(jobs)} files compile on their own "
          f"({skipped} unchanged since they last did)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
