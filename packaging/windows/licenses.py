#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fills the Windows packages' licenses/ folder (DEST):
- the licence texts: Bitvane's, LGPL-3.0 and GPL-3.0 (Debian's
  /usr/share/common-licenses), the copyright files of the Debian packages the
  runtime DLLs come from (with the GCC Runtime Library Exception and
  winpthreads' licence), and what packaging/windows/licenses/ keeps of the Qt
  source (the third-party notices, Debian's copyright file, the patch);
- NOTICE.txt, from NOTICE.txt.in: which Qt and runtime are inside, how they
  were built and where their source is;
- components.json: each component inside (Bitvane, Qt and the code Qt builds
  in, mingw-w64's runtime), with its version, licence (an SPDX expression),
  origin (the Debian source package and version it was built from), the
  package's files it is or is inside, and the licence texts that cover it.
  scripts/sbom.py makes the SBOM of a package from it.

  licenses.py DEST --version V --source DIR [--qt-source VERSION]
              [--qt FILE]... [--runtime NAME=PATH]...

The runtime DLLs' origins are asked of dpkg, which installed them: the build
runs where they come from. Qt comes prebuilt; its source version is
--qt-source, else the one of the Qt host tools installed here (they must be of
the same Qt, and Debian builds both from one source package).
"""
import argparse
import json
import os
import pathlib
import re
import shutil
import subprocess

# The licence texts of licenses/ and the SPDX identifiers whose text each holds.
TEXTS = {
    "licenses/Bitvane-LICENSE.txt": ["MIT"],
    "licenses/LGPL-3.0.txt": ["LGPL-3.0-only", "LGPL-3.0-or-later"],
    "licenses/GPL-3.0.txt": ["GPL-3.0-only", "GPL-3.0-or-later"],
    "licenses/gcc-mingw-w64-copyright.txt": ["GPL-3.0-or-later WITH GCC-exception-3.1"],
    "licenses/mingw-w64-copyright.txt": ["MIT", "BSD-3-Clause"],
}
QT_LICENSE = "LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only"
QT_TEXTS = ["licenses/LGPL-3.0.txt", "licenses/GPL-3.0.txt", "licenses/NOTICE.txt",
            "licenses/qt6-base-copyright.txt", "licenses/qt6-base-6.8.2-windows-plugin.patch"]
QT_NOTICES = "licenses/Qt-third-party-notices.txt"

# The runtime DLLs by the Debian source package they come from.
RUNTIME = {
    "gcc-mingw-w64": ("GPL-3.0-or-later WITH GCC-exception-3.1", ["licenses/gcc-mingw-w64-copyright.txt",
                                                                  "licenses/GPL-3.0.txt"]),
    "mingw-w64": ("MIT AND BSD-3-Clause", ["licenses/mingw-w64-copyright.txt"]),
}


def dpkg_query(package, fields):
    out = subprocess.run(["dpkg-query", "-W", "-f", "\t".join(f"${{{f}}}" for f in fields), package],
                         check=True, capture_output=True, text=True).stdout
    return out.split("\t")


def owner(path):
    """The binary package that installed PATH, with its version and source."""
    out = subprocess.run(["dpkg", "-S", os.path.realpath(path)], check=True, capture_output=True, text=True).stdout
    package = out.split(":", 1)[0].split(",")[0].strip()
    version, source, source_version = dpkg_query(package, ["Version", "source:Package", "source:Version"])
    return package, version, source, source_version


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dest", type=pathlib.Path)
    parser.add_argument("--version", required=True)
    parser.add_argument("--source", type=pathlib.Path, required=True)
    parser.add_argument("--qt-source", default="")
    parser.add_argument("--qt", action="append", default=[])
    parser.add_argument("--runtime", action="append", default=[])
    args = parser.parse_args()

    kept = args.source / "packaging/windows/licenses"
    qt = json.loads((kept / "qt-components.json").read_text(encoding="utf-8"))
    qt_source = args.qt_source or dpkg_query("qt6-base-dev-tools", ["source:Version"])[0]
    qt_origin = {"package": "qt6-base", "version": qt_source}
    components = [
        {"name": "Bitvane", "version": args.version, "license": "MIT", "origin": None,
         "files": ["bitvane.exe", "LICENSE.txt"], "texts": ["licenses/Bitvane-LICENSE.txt"]},
        {"name": "Qt", "version": "6.8.2", "license": QT_LICENSE, "origin": qt_origin,
         "files": sorted(args.qt), "texts": QT_TEXTS},
    ]
    for part in qt["components"]:
        components.append({"name": part["name"], "version": part["version"], "license": part["license"],
                           "origin": dict(qt_origin, path=part["path"]), "inside": [part["inside"]],
                           "texts": [QT_NOTICES]})
    copies = {
        "Bitvane-LICENSE.txt": args.source / "LICENSE",
        "LGPL-3.0.txt": pathlib.Path("/usr/share/common-licenses/LGPL-3"),
        "GPL-3.0.txt": pathlib.Path("/usr/share/common-licenses/GPL-3"),
        "Qt-third-party-notices.txt": kept / "Qt-third-party-notices.txt",
        "qt6-base-copyright.txt": kept / "qt6-base-copyright.txt",
        "qt6-base-6.8.2-windows-plugin.patch": args.source / "packaging/windows/qt6-base-6.8.2-windows-plugin.patch",
    }
    versions = {"PROJECT_VERSION": args.version, "BITVANE_QT_SOURCE_VERSION": qt_source}
    for item in args.runtime:
        name, path = item.split("=", 1)
        package, version, source, source_version = owner(path)
        copies[f"{source}-copyright.txt"] = pathlib.Path("/usr/share/doc") / package / "copyright"
        key = "GCC" if source == "gcc-mingw-w64" else "MINGW"
        versions[f"BITVANE_{key}_SOURCE_VERSION"] = source_version
        if key == "GCC":
            # gcc-mingw-w64's binary versions are GCC's Debian version, +, its own.
            gcc = version.split("+")[0]
            versions.update(BITVANE_GCC_VERSION=gcc.split("-")[0], BITVANE_GCC_DEBIAN_VERSION=gcc,
                            BITVANE_GCC_MAJOR=gcc.split(".")[0])
        if source not in RUNTIME:
            raise SystemExit(f"licenses.py: {name} comes from {source}, whose licence is not known here")
        license_, texts = RUNTIME[source]
        components.append({"name": name.removesuffix(".dll"), "version": version.split("-")[0],
                           "license": license_, "origin": {"package": source, "version": source_version,
                                                           "binary": package},
                           "files": [name], "texts": texts})
    texts = dict(TEXTS)
    texts[QT_NOTICES] = sorted({word for part in qt["components"] for word in
                                part["license"].replace("(", " ").replace(")", " ").split()
                                if word not in ("AND", "OR", "WITH")})
    manifest = {"components": components, "texts": texts, "licenseRefs": qt["licenseRefs"]}

    if args.dest.exists():
        shutil.rmtree(args.dest)
    args.dest.mkdir(parents=True)
    for name, path in copies.items():
        shutil.copyfile(path, args.dest / name)
    notice = (kept / "NOTICE.txt.in").read_text(encoding="utf-8")
    for key, value in versions.items():
        notice = notice.replace(f"@{key}@", value)
    if re.search(r"@[A-Z_]+@", notice):
        raise SystemExit(f"licenses.py: NOTICE.txt.in names a version not found: {re.findall(r'@[A-Z_]+@', notice)}")
    (args.dest / "NOTICE.txt").write_text(notice, encoding="utf-8")
    with open(args.dest / "components.json", "w", encoding="utf-8") as out:
        json.dump(manifest, out, indent=1, sort_keys=True)
        out.write("\n")


if __name__ == "__main__":
    main()
