#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The keys under which scripts/analyse.sh keeps a source's clean verdicts.

Usage: analyse-keys.py BUILD ROOT TOOLS JOBS CLAZY_CHECKS CLAZY_PRODUCT_CHECKS
                       HEADER_FILES DATABASE SOURCE...
prints "TIDY_KEY CLAZY_KEY SOURCE" a source. A key covers what the analysers
read: the source preprocessed by each of its compile commands in DATABASE,
with its comments (NOLINT), macro definitions and include lines, those
commands, the source's place in the tree, the file TOOLS (the tools' versions
and configuration) and the tool's own options. BUILD and ROOT are written as
placeholders, so a clone elsewhere, or another build folder, has the same keys.
"""
import concurrent.futures, hashlib, json, os, shlex, subprocess, sys

build, root, tools, jobs, clazy_checks, clazy_product_checks, header_files, database = sys.argv[1:9]
sources = sys.argv[9:]
root = os.path.realpath(root)
build = os.path.realpath(build)
# The build folder first: it is usually inside the checkout.
names = [(build.encode(), b"@BUILD@"), (root.encode(), b"@ROOT@")]

def relative(data):
    for path, name in names:
        data = data.replace(path, name)
    return data

commands = {}
for entry in json.load(open(database)):
    file = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    args = entry.get("arguments") or shlex.split(entry["command"])
    commands.setdefault(file, []).append((entry["directory"], args))

# The compile command made to print the preprocessed text: no object, no
# dependency file.
def preprocess(directory, args):
    out, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg in ("-c", "-MD", "-MMD"):
            pass
        else:
            out.append(arg)
    text = subprocess.run(out + ["-E", "-C", "-dD", "-dI", "-o", "-"], cwd=directory,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True).stdout
    return relative("\0".join(out).encode()) + b"\n" + relative(text)

def keys(source):
    text = hashlib.sha256()
    for directory, args in sorted(commands[source], key=lambda c: c[1]):
        text.update(preprocess(directory, args))
    text.update(relative(source.encode()))
    base = text.hexdigest()
    tool = open(tools, "rb").read()
    checks = clazy_checks if source.startswith(os.path.join(root, "tests") + os.sep) else clazy_product_checks
    def key(*words):
        return hashlib.sha256(tool + b"\0" + relative("\0".join(words).encode()) + b"\0" + base.encode()).hexdigest()
    return key("clang-tidy", header_files), key("clazy", checks, header_files)

with concurrent.futures.ThreadPoolExecutor(max_workers=int(jobs)) as pool:
    for source, (tidy, clazy) in zip(sources, pool.map(keys, sources)):
        print(tidy, clazy, source)
