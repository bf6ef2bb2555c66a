#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/sbom.py on small packages made here: a Windows .zip with the
licenses/components.json of the real ones, and a .deb that depends on libc6.
Each case breaks the package, its SBOM or an install folder in one way and
names the complaint the check must make.

  sbom_test.py SOURCE_DIR
"""
import copy
import io
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
from contextlib import redirect_stderr

SOURCE = pathlib.Path(sys.argv.pop(1)).resolve()
sys.path.insert(0, str(SOURCE / "scripts"))
import sbom  # noqa: E402

EPOCH = "1700000000"
TOP = "bitvane-0.1.0-win64"
COMPONENTS = {
    "components": [
        {"name": "Bitvane", "version": "0.1.0", "license": "MIT", "origin": None,
         "files": ["bitvane.exe"], "texts": ["licenses/Bitvane-LICENSE.txt"]},
        {"name": "Qt", "version": "6.8.2", "license": "LGPL-3.0-only OR GPL-2.0-only",
         "origin": {"package": "qt6-base", "version": "6.8.2+dfsg-9"},
         "files": ["Qt6Core.dll", "platforms/qwindows.dll"], "texts": ["licenses/LGPL-3.0.txt"]},
        {"name": "zlib", "version": "1.3.1", "license": "Zlib",
         "origin": {"package": "qt6-base", "version": "6.8.2+dfsg-9"}, "inside": ["Qt6Core.dll"],
         "texts": ["licenses/notices.txt"]},
    ],
    "texts": {"licenses/Bitvane-LICENSE.txt": ["MIT"], "licenses/LGPL-3.0.txt": ["LGPL-3.0-only"],
              "licenses/notices.txt": ["Zlib"]},
}


def windows_files(components=COMPONENTS):
    return {
        "bitvane.exe": b"MZ program",
        "Qt6Core.dll": b"MZ core",
        "platforms/qwindows.dll": b"MZ plugin",
        "licenses/Bitvane-LICENSE.txt": b"MIT License",
        "licenses/LGPL-3.0.txt": b"GNU LESSER GENERAL PUBLIC LICENSE",
        "licenses/notices.txt": b"zlib licence",
        "licenses/components.json": json.dumps(components).encode(),
    }


def write_zip(path, files):
    with zipfile.ZipFile(path, "w") as archive:
        for name, data in sorted(files.items()):
            archive.writestr(f"{TOP}/{name}", data)
    return path


def write_deb(folder, depends):
    tree = folder / "tree"
    (tree / "DEBIAN").mkdir(parents=True)
    (tree / "usr/bin").mkdir(parents=True)
    (tree / "usr/share/doc/bitvane").mkdir(parents=True)
    (tree / "usr/bin/bitvane").write_bytes(b"\x7fELF program")
    (tree / "usr/share/doc/bitvane/copyright").write_text("MIT License\n")
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True, check=True).stdout.strip()
    (tree / "DEBIAN/control").write_text(
        f"Package: bitvane\nVersion: 0.1.0-1\nArchitecture: {arch}\nMaintainer: Test <test@example.org>\n"
        f"Depends: {depends}\nDescription: test\n test\n")
    deb = folder / "bitvane_0.1.0-1.deb"
    subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz", "-b", str(tree), str(deb)], check=True,
                   capture_output=True)
    return deb


def write_root(folder, arch):
    """A Debian root that has libfoo1 and the font package fonts-foo (for
    every architecture) installed, as its dpkg database and copyright files
    show them; this machine has no such packages."""
    (folder / "var/lib/dpkg").mkdir(parents=True)
    (folder / "var/lib/dpkg/status").write_text(
        f"Package: libfoo1\nStatus: install ok installed\nArchitecture: {arch}\nMulti-Arch: same\n"
        "Source: foo (1.2-3)\nVersion: 1.2-3+b1\nMaintainer: Test <test@example.org>\nDescription: test\n\n"
        "Package: fonts-foo\nStatus: install ok installed\nArchitecture: all\n"
        "Version: 2.0-1\nMaintainer: Test <test@example.org>\nDescription: test\n\n")
    for name, license_ in [("libfoo1", "BSD-3-Clause"), ("fonts-foo", "GPL-2+")]:
        (folder / "usr/share/doc" / name).mkdir(parents=True)
        (folder / "usr/share/doc" / name / "copyright").write_text(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n"
            f"Files: *\nCopyright: Test\nLicense: {license_}\n")
    return folder


def write_buildinfo(path, installed):
    path.write_text("Format: 1.0\nSource: bitvane\n" + installed + "Environment:\n LANG=\"C\"\n")
    return path


def drop_file(document, name):
    """The SBOM without one of its files (and what names it)."""
    ident = next(f["SPDXID"] for f in document["files"] if f["fileName"] == f"./{name}")
    document["files"] = [f for f in document["files"] if f["SPDXID"] != ident]
    document["relationships"] = [r for r in document["relationships"]
                                 if ident not in (r["spdxElementId"], r["relatedSpdxElement"])]


def set_file(document, name, key, value):
    next(f for f in document["files"] if f["fileName"] == f"./{name}")[key] = value


def set_package(document, name, key, value):
    next(p for p in document["packages"] if p["name"] == name)[key] = value


class SbomTest(unittest.TestCase):
    def setUp(self):
        os.environ["SOURCE_DATE_EPOCH"] = EPOCH
        self.tmp = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.tmp)
        self.zip = write_zip(self.tmp / f"{TOP}.zip", windows_files())
        self.document = sbom.make_sbom(self.zip)

    def check(self, package, document, installed=None):
        return sbom.check(package, document, installed)

    def test_windows_package_matches_its_sbom(self):
        self.assertTrue(self.check(self.zip, self.document))
        names = {p["name"]: p for p in self.document["packages"]}
        self.assertEqual(names["zlib"]["sourceInfo"], "built from Debian's source package qt6-base 6.8.2+dfsg-9")
        self.assertEqual(self.document["creationInfo"]["created"], "2023-11-14T22:13:20Z")
        self.assertIn(sbom.sha(self.zip.read_bytes(), "sha256"), self.document["documentNamespace"])

    def test_same_document_from_every_run(self):
        self.assertEqual(json.dumps(self.document), json.dumps(sbom.make_sbom(self.zip)))

    # The check's complaints: (what is broken, how, the complaint).
    def test_check_fails(self):
        other = write_zip(self.tmp / "other.zip", dict(windows_files(), **{"Qt6Core.dll": b"MZ another core"}))
        cases = [
            ("a DLL left out of the SBOM", lambda d: drop_file(d, "Qt6Core.dll"), self.zip,
             "Qt6Core.dll in bitvane-0.1.0-win64.zip is not in the SBOM"),
            ("a DLL in no component", lambda d: d.__setitem__("relationships", [
                r for r in d["relationships"] if not (r["relationshipType"] == "CONTAINS" and
                                                      r["relatedSpdxElement"].endswith("qwindows.dll")
                                                      and "Package-Qt" in r["spdxElementId"])]), self.zip,
             "platforms/qwindows.dll in bitvane-0.1.0-win64.zip is in no component"),
            ("a licence without its text", lambda d: set_file(d, "licenses/notices.txt", "licenseInfoInFiles",
                                                              ["NOASSERTION"]), self.zip,
             "zlib: no text of Zlib in licenses/"),
            ("a component without a licence", lambda d: set_package(d, "zlib", "licenseDeclared", "NOASSERTION"),
             self.zip, "zlib has no licence"),
            ("a component without its origin", lambda d: set_package(d, "Qt", "externalRefs", []), self.zip,
             "Qt has no Debian source package as its origin"),
            ("the SBOM of another package", lambda d: None, other, "the SBOM is not of this other.zip"),
        ]
        for what, breaks, package, complaint in cases:
            with self.subTest(what):
                document = copy.deepcopy(self.document)
                breaks(document)
                with redirect_stderr(io.StringIO()) as err:
                    self.assertFalse(self.check(package, document))
                self.assertIn(complaint, err.getvalue())

    def test_installed_folder_checked(self):
        folder = self.tmp / "installed"
        for name, data in windows_files().items():
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            (folder / name).write_bytes(data)
        (folder / "Uninstall.exe").write_bytes(b"MZ uninstaller")
        self.assertTrue(self.check(self.zip, self.document, folder))
        cases = [
            ("a DLL missing", lambda: (folder / "Qt6Core.dll").unlink(), "Qt6Core.dll is in the SBOM but not in"),
            ("a DLL not in the SBOM", lambda: (folder / "extra.dll").write_bytes(b"MZ"),
             "extra.dll in " + str(folder) + " is not in the SBOM"),
        ]
        for what, breaks, complaint in cases:
            with self.subTest(what):
                breaks()
                with redirect_stderr(io.StringIO()) as err:
                    self.assertFalse(self.check(self.zip, self.document, folder))
                self.assertIn(complaint, err.getvalue())

    # What stops the SBOM from being made: (what is wrong, the package's files, the message).
    def test_no_sbom_made(self):
        broken = copy.deepcopy(COMPONENTS)
        broken["components"][1]["files"].remove("platforms/qwindows.dll")
        without_text = windows_files()
        del without_text["licenses/notices.txt"]
        cases = [
            ("a DLL in no component", windows_files(broken), "platforms/qwindows.dll in bitvane-0.1.0-win64.zip is "
                                                             "in no component"),
            ("a licence text named but missing", without_text, "licenses/notices.txt is named by a component"),
            ("no components.json", {"bitvane.exe": b"MZ"}, "no licenses/components.json"),
        ]
        for what, files, message in cases:
            with self.subTest(what):
                package = write_zip(self.tmp / f"{TOP}.zip", files)
                with self.assertRaises(SystemExit) as stop:
                    sbom.make_sbom(package)
                self.assertIn(message, str(stop.exception))

    def test_deb_lists_its_dependencies(self):
        deb = write_deb(self.tmp, "libc6 (>= 2.34)")
        document = sbom.make_sbom(deb)
        self.assertTrue(self.check(deb, document))
        libc = next(p for p in document["packages"] if p["name"] == "libc6")
        self.assertEqual(libc["licenseDeclared"], "LGPL-2.1-or-later")
        self.assertTrue(libc["externalRefs"][0]["referenceLocator"].startswith("pkg:deb/debian/glibc@"))
        set_package(document, "libc6", "externalRefs", [])
        with redirect_stderr(io.StringIO()) as err:
            self.assertFalse(self.check(deb, document))
        self.assertIn("libc6 has no Debian source package as its origin", err.getvalue())

    def deb_and_root(self):
        """A .deb that depends on libfoo1 and fonts-foo, its architecture, and a root that has them."""
        deb = write_deb(self.tmp, "libfoo1 (>= 1.2), fonts-foo")
        arch = subprocess.run(["dpkg-deb", "-f", str(deb), "Architecture"], capture_output=True, text=True,
                              check=True).stdout.strip()
        return deb, arch, write_root(self.tmp / "root", arch)

    def test_deb_dependencies_from_a_root(self):
        deb, _, root = self.deb_and_root()
        document = sbom.make_sbom(deb, root)
        self.assertTrue(self.check(deb, document))
        found = {p["name"]: (p["versionInfo"], p["licenseDeclared"], p["externalRefs"][0]["referenceLocator"])
                 for p in document["packages"] if p["name"] in ("libfoo1", "fonts-foo")}
        self.assertEqual(found, {"libfoo1": ("1.2-3+b1", "BSD-3-Clause", "pkg:deb/debian/foo@1.2-3?arch=source"),
                                 "fonts-foo": ("2.0-1", "GPL-2.0-or-later",
                                               "pkg:deb/debian/fonts-foo@2.0-1?arch=source")})

    # The root's versions against the build's .buildinfo: (what it records, the complaint or None).
    def test_deb_versions_against_the_build(self):
        deb, arch, root = self.deb_and_root()
        cases = [
            ("the root's version", "Installed-Build-Depends:\n base-files (= 12),\n libfoo1 (= 1.2-3+b1),\n", None),
            ("an older one, arch-qualified", f"Installed-Build-Depends:\n libfoo1:{arch} (= 1.2-2)\n",
             "libfoo1 is 1.2-3+b1 here but was 1.2-2 in the build"),
            ("an older one", "Installed-Build-Depends:\n libfoo1 (= 1.2-2),\n zlib1g (= 1:1.3)\n",
             "libfoo1 is 1.2-3+b1 here but was 1.2-2 in the build"),
            ("no record of the build's root", "Build-Path: /build\n", "has no Installed-Build-Depends"),
        ]
        for what, installed, complaint in cases:
            with self.subTest(what):
                buildinfo = write_buildinfo(self.tmp / "bitvane.buildinfo", installed)
                if complaint is None:
                    self.assertTrue(self.check(deb, sbom.make_sbom(deb, root, buildinfo)))
                    continue
                with self.assertRaises(SystemExit) as stop:
                    sbom.make_sbom(deb, root, buildinfo)
                self.assertIn(complaint, str(stop.exception))

    def test_debian_licence_names(self):
        cases = [
            ("LGPL-3 or GPL-2", "LGPL-3.0-only OR GPL-2.0-only"),
            ("GPL-3 with Qt-1.0 exception", "GPL-3.0-only WITH Qt-GPL-exception-1.0"),
            ("Expat", "MIT"),
        ]
        for name, spdx in cases:
            with self.subTest(name):
                self.assertEqual(sbom.debian_license(name), spdx)
        with self.assertRaises(SystemExit) as stop:
            sbom.debian_license("Artistic")
        self.assertIn("no SPDX identifier known for the Debian licence 'artistic'", str(stop.exception))

    def test_licence_expressions(self):
        cases = [
            ("LGPL-3.0-only OR GPL-2.0-only", {"GPL-2.0-only"}, True),
            ("MIT AND BSD-3-Clause", {"MIT"}, False),
            ("(FTL OR GPL-2.0-only) AND Zlib", {"FTL", "Zlib"}, True),
            ("GPL-3.0-or-later WITH GCC-exception-3.1", {"GPL-3.0-or-later"}, False),
        ]
        for expression, texts, met in cases:
            with self.subTest(expression):
                self.assertEqual(sbom.satisfied(sbom.parse(expression), texts), met)


if __name__ == "__main__":
    unittest.main(verbosity=2)
