#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/analyse-keys.py on a small tree of its own: a key changes with
everything the analysers read and stays when only the tree's place does.

Usage: keys_test.py [C++ COMPILER]
"""
import json, os, shutil, subprocess, sys, tempfile, unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "analyse-keys.py")
COMPILER = sys.argv[1] if len(sys.argv) > 1 else "c++"

FILES = {
    "core/a.h": "#define A 1\n",
    "core/a.cpp": '#include "a.h"\nint f() { return A; }\n',
    "core/b.cpp": "int g() { return 2; }\n",
    "tests/t.cpp": '#include "a.h"\nint h() { return A + 1; }\n',
}
SOURCES = ["core/a.cpp", "core/b.cpp", "tests/t.cpp"]


def keys(base, build="build", files=None, flags=None, tools="clang-tidy 14\n", clazy_product="level1,extra"):
    """The keys of the tree written under base: {source: (tidy, clazy)}."""
    files = {**FILES, **(files or {})}
    flags = flags or {}
    root = os.path.join(base, "tree")
    build_dir = os.path.join(root, build)
    for name, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
        with open(os.path.join(root, name), "w") as f:
            f.write(text)
    os.makedirs(build_dir, exist_ok=True)
    database = [{
        "directory": build_dir,
        "file": os.path.join(root, source),
        "command": f"{COMPILER} -I{root}/core {flags.get(source, '')} -MD -MT {source}.o -MF {source}.d "
                   f"-o {source}.o -c {os.path.join(root, source)}",
    } for source in SOURCES]
    with open(os.path.join(build_dir, "compile_commands.json"), "w") as f:
        json.dump(database, f)
    with open(os.path.join(build_dir, "tools"), "w") as f:
        f.write(tools)
    out = subprocess.run(
        [sys.executable, SCRIPT, build_dir, root, os.path.join(build_dir, "tools"), "2", "level1", clazy_product,
         "/(core|tests)/.*\\.h$", os.path.join(build_dir, "compile_commands.json")]
        + [os.path.join(root, s) for s in SOURCES],
        check=True, stdout=subprocess.PIPE, text=True).stdout
    found = {}
    for line in out.splitlines():
        tidy, clazy, source = line.split(" ", 2)
        found[os.path.relpath(source, root)] = (tidy, clazy)
    return found


# (case, the change, the sources whose clang-tidy key changes, whose clazy key changes)
CASES = [
    ("another build folder", {"build": "build-other"}, [], []),
    ("a comment in an included header", {"files": {"core/a.h": "#define A 1\n// why\n"}},
     ["core/a.cpp", "tests/t.cpp"], ["core/a.cpp", "tests/t.cpp"]),
    ("a NOLINT comment", {"files": {"core/b.cpp": "int g() { return 2; } // NOLINT\n"}},
     ["core/b.cpp"], ["core/b.cpp"]),
    ("a macro that nothing expands", {"files": {"core/b.cpp": FILES["core/b.cpp"] + "#define TWICE(x) x * 2\n"}},
     ["core/b.cpp"], ["core/b.cpp"]),
    ("a compile flag", {"flags": {"core/b.cpp": "-DFAST=1"}}, ["core/b.cpp"], ["core/b.cpp"]),
    ("the tools' version", {"tools": "clang-tidy 19\n"}, SOURCES, SOURCES),
    ("clazy's checks outside the tests", {"clazy_product": "level1"}, [], ["core/a.cpp", "core/b.cpp"]),
]


class KeysTest(unittest.TestCase):
    def setUp(self):
        self.base = tempfile.mkdtemp(prefix="analyse-keys-")
        self.addCleanup(shutil.rmtree, self.base)
        self.before = keys(os.path.join(self.base, "before"))

    def test_a_clone_elsewhere_has_the_same_keys(self):
        self.assertEqual(keys(os.path.join(self.base, "another", "place")), self.before)

    def test_a_key_changes_with_what_the_analysers_read(self):
        for number, (case, change, tidy_changed, clazy_changed) in enumerate(CASES):
            with self.subTest(case):
                after = keys(os.path.join(self.base, f"case{number}"), **change)
                self.assertEqual(sorted(s for s in SOURCES if after[s][0] != self.before[s][0]), sorted(tidy_changed))
                self.assertEqual(sorted(s for s in SOURCES if after[s][1] != self.before[s][1]), sorted(clazy_changed))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
