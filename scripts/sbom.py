#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The SBOM (SPDX 2.3, JSON) of a Bitvane package, and its check.

  sbom.py [--root DIR] [--buildinfo FILE] PACKAGE OUTPUT.spdx.json
  sbom.py --check PACKAGE SBOM.spdx.json [--installed DIR]

PACKAGE is a .deb, the Windows .zip or the Windows installer (NSIS .exe).

The SBOM lists every file inside with its checksums, and every component:
for the Windows packages the ones that their licenses/components.json names
(Bitvane, Qt and the code built into it, mingw-w64's runtime), each with its
version, licence, origin (the Debian source package and version) and the
licence texts in licenses/; for a .deb, Bitvane and the packages of its
Depends field (dpkg-shlibdeps' work), with the versions installed here and
the licences of their copyright files: make a .deb's SBOM where the package
was built, or name with --root a Debian root of its release and architecture
where it is installed. With --buildinfo, the .buildinfo of the package's
build, each dependency's version must be the one that the build had. The
document is the same from run to run: its time is SOURCE_DATE_EPOCH (by
default the last commit's time), its namespace is made from the package's
SHA-256.

--check fails when the SBOM is not the package's, when a file of the SBOM is
not in the package (or not the same), when a DLL, program or shared library
in the package is not in the SBOM or in none of its components, when a
component has no version, licence or origin, or when a component's licence
has no text in the package (for a .deb only Bitvane's: the dependencies'
texts are their own packages' copyright files). With --installed, DIR (the
installer's install folder, under Wine) is checked against the SBOM too.
"""
import argparse
import datetime
import hashlib
import io
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

TOOL = "bitvane-sbom-1"
NAMESPACE = "https://bitvane.net/spdx"

# Debian copyright files' licence names (the short names of the copyright
# format, as the packages that Bitvane depends on write them) and their SPDX
# identifiers. A name that is not here stops the SBOM: add it with care.
DEBIAN_LICENSES = {
    "apache-2.0": "Apache-2.0",
    "bsd-2-clause": "BSD-2-Clause",
    "bsd-3-clause": "BSD-3-Clause",
    "bitstream-vera": "Bitstream-Vera",
    "expat": "MIT",
    "mit": "MIT",
    "gpl-2": "GPL-2.0-only",
    "gpl-2+": "GPL-2.0-or-later",
    "gpl-3": "GPL-3.0-only",
    "gpl-3+": "GPL-3.0-or-later",
    "lgpl-2.1": "LGPL-2.1-only",
    "lgpl-2.1+": "LGPL-2.1-or-later",
    "lgpl-3": "LGPL-3.0-only",
    "lgpl-3+": "LGPL-3.0-or-later",
    "zlib": "Zlib",
}
DEBIAN_EXCEPTIONS = {"qt-1.0": "Qt-GPL-exception-1.0"}
# Source packages whose copyright file is not in the machine-readable format:
# their licence, read from that file by hand.
DEBIAN_SOURCE_LICENSES = {
    "glibc": "LGPL-2.1-or-later",
    "gcc-12": "GPL-3.0-or-later WITH GCC-exception-3.1",
    "gcc-13": "GPL-3.0-or-later WITH GCC-exception-3.1",
    "gcc-14": "GPL-3.0-or-later WITH GCC-exception-3.1",
}


def fail(message):
    raise SystemExit(f"sbom: {message}")


def sha(data, name):
    return hashlib.new(name, data).hexdigest()


def is_binary(name, data):
    """A DLL, a program or a shared library."""
    if name.lower().endswith((".dll", ".exe")) or re.search(r"\.so(\.|$)", name):
        return True
    return data[:4] == b"\x7fELF"


# ---- reading packages -------------------------------------------------------

def read_zip(path):
    with zipfile.ZipFile(path) as archive:
        files = {info.filename: archive.read(info) for info in archive.infolist() if not info.is_dir()}
    tops = {name.split("/", 1)[0] for name in files}
    if len(tops) != 1:
        fail(f"{path}: not one folder at the top: {sorted(tops)}")
    return {name.split("/", 1)[1]: data for name, data in files.items()}


def read_nsis(path):
    seven = shutil.which("7zz") or shutil.which("7z")
    if not seven:
        fail("7-Zip (7zz, Debian's package 7zip) is needed to read an NSIS installer")
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([seven, "x", "-y", f"-o{out}", str(path)], check=True, stdout=subprocess.DEVNULL)
        files = {}
        for file in pathlib.Path(out).rglob("*"):
            name = file.relative_to(out).as_posix()
            # NSIS's own: its plug-ins and the uninstaller it writes at install time.
            if file.is_file() and not name.startswith(("$PLUGINSDIR/", "[NSIS]")) and name != "Uninstall.exe.nsis":
                files[name] = file.read_bytes()
    return files


def read_deb(path):
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(path)], check=True, capture_output=True).stdout
    files = {}
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        for member in archive:
            if member.isfile():
                files[member.name.removeprefix("./")] = archive.extractfile(member).read()
    control = subprocess.run(["dpkg-deb", "--field", str(path)], check=True, capture_output=True, text=True).stdout
    fields = dict(re.findall(r"^(\S+): (.*(?:\n .*)*)", control, re.M))
    return files, fields


def kind_of(path):
    name = path.name
    if name.endswith(".deb"):
        return "deb"
    if name.endswith(".zip"):
        return "zip"
    if name.endswith(".exe"):
        return "nsis"
    fail(f"{path}: not a .deb, .zip or installer .exe")


def read_package(path):
    kind = kind_of(path)
    if kind == "deb":
        return kind, *read_deb(path)
    return kind, (read_zip(path) if kind == "zip" else read_nsis(path)), {}


# ---- licences -----------------------------------------------------------------

def tokens(expression):
    return re.findall(r"\(|\)|[^\s()]+", expression)


def parse(expression):
    """An SPDX licence expression as a tree: ("OR"|"AND", [parts]) or a leaf,
    the licence with its exception ("GPL-3.0-or-later WITH GCC-exception-3.1")."""
    words = tokens(expression)
    position = 0

    def peek():
        return words[position] if position < len(words) else None

    def take():
        nonlocal position
        position += 1
        return words[position - 1]

    def leaf():
        if peek() == "(":
            take()
            node = either()
            if take() != ")":
                fail(f"unbalanced licence expression: {expression}")
            return node
        word = take()
        if peek() == "WITH":
            take()
            word = f"{word} WITH {take()}"
        return word

    def joined(operator, part):
        parts = [part()]
        while peek() == operator:
            take()
            parts.append(part())
        return parts[0] if len(parts) == 1 else (operator, parts)

    def both():
        return joined("AND", leaf)

    def either():
        return joined("OR", both)

    tree = either()
    if peek() is not None:
        fail(f"bad licence expression: {expression}")
    return tree


def leaves(tree):
    if isinstance(tree, str):
        return [tree]
    return [leaf for part in tree[1] for leaf in leaves(part)]


def satisfied(tree, texts):
    """Whether the licence texts at hand (SPDX identifiers) meet the expression."""
    if isinstance(tree, str):
        return tree in texts
    results = [satisfied(part, texts) for part in tree[1]]
    return all(results) if tree[0] == "AND" else any(results)


def debian_license(name):
    """A copyright file's licence field ("LGPL-3 or GPL-2") in SPDX."""
    out = []
    for word in re.split(r"\s+(or|and)\s+", name.strip(), flags=re.I):
        if word.lower() in ("or", "and"):
            out.append(word.upper())
            continue
        base, _, exception = word.lower().partition(" with ")
        spdx = DEBIAN_LICENSES.get(base.strip())
        if not spdx:
            fail(f"no SPDX identifier known for the Debian licence {base.strip()!r} (in {name!r}): add it to sbom.py")
        if exception:
            key = exception.strip().removesuffix(" exception").strip()
            if key not in DEBIAN_EXCEPTIONS:
                fail(f"no SPDX identifier known for the licence exception {exception!r}: add it to sbom.py")
            spdx = f"{spdx} WITH {DEBIAN_EXCEPTIONS[key]}"
        out.append(spdx)
    return " ".join(out)


def copyright_license(package, source, root="/"):
    """The main licence of an installed package, from its copyright file: the
    machine-readable file's "Files: *" paragraph, else the table above."""
    path = pathlib.Path(root, "usr/share/doc", package, "copyright")
    if not path.exists():
        fail(f"{package} has no copyright file {path}: is it installed here?")
    text = path.read_text(encoding="utf-8", errors="replace")
    if text.startswith("Format:"):
        for paragraph in re.split(r"\n\s*\n", text):
            if re.search(r"^Files:\s*\*\s*$", paragraph, re.M):
                field = re.search(r"^License:\s*(.+)$", paragraph, re.M)
                if field:
                    return debian_license(field.group(1))
        fail(f"{path}: no licence for 'Files: *'")
    if source in DEBIAN_SOURCE_LICENSES:
        return DEBIAN_SOURCE_LICENSES[source]
    fail(f"{path} is not machine-readable and the licence of {source} is not known: add it to sbom.py")


# ---- the document -------------------------------------------------------------

def spdx_id(prefix, name):
    return f"SPDXRef-{prefix}-" + re.sub(r"[^A-Za-z0-9.-]+", "-", name).strip("-")


def created():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        here = pathlib.Path(__file__).resolve().parent
        run = subprocess.run(["git", "-C", str(here), "log", "-1", "--format=%ct"], capture_output=True, text=True)
        epoch = run.stdout.strip()
    if not epoch.isdigit():
        fail("no SOURCE_DATE_EPOCH and no commit to take the time from")
    return datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def origin_fields(origin):
    """A component's origin as SPDX: Debian's source package and version."""
    if not origin:
        return {"supplier": "Organization: The Bitvane developers", "downloadLocation": "https://bitvane.net/"}
    source, version = origin["package"], origin["version"]
    info = f"built from Debian's source package {source} {version}"
    if origin.get("path"):
        info += f" ({origin['path']})"
    return {
        "supplier": "Organization: Debian",
        "downloadLocation": f"https://snapshot.debian.org/package/{source}/{version}/",
        "sourceInfo": info,
        "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                          "referenceLocator": f"pkg:deb/debian/{source}@{version}?arch=source"}],
    }


def windows_components(files):
    if "licenses/components.json" not in files:
        fail("the package has no licenses/components.json")
    manifest = json.loads(files["licenses/components.json"])
    return manifest["components"], manifest["texts"], manifest.get("licenseRefs", {})


def built_versions(buildinfo):
    """The packages in the build's root, by name (and name:arch as the
    .buildinfo writes those of another architecture), with their versions."""
    text = pathlib.Path(buildinfo).read_text(encoding="utf-8")
    field = re.search(r"^Installed-Build-Depends:\n((?: .*\n)*)", text, re.M)
    if not field:
        fail(f"{buildinfo} has no Installed-Build-Depends")
    return dict(re.findall(r"^ (\S+) \(= ([^)]+)\)", field.group(1), re.M))


def installed(root, name, arch):
    """The version, source package and source version of the package name
    installed in root: the one of arch, else the one for every architecture
    (a font, say), which dpkg does not count as arch's."""
    for spec in [f"{name}:{arch}", f"{name}:all"] if arch and arch != "all" else [name]:
        query = subprocess.run(
            ["dpkg-query", f"--admindir={root}/var/lib/dpkg", "-W",
             "-f", "${Version}\t${source:Package}\t${source:Version}\t${db:Status-Status}", spec],
            capture_output=True, text=True)
        if query.returncode == 0 and query.stdout.endswith("\tinstalled"):
            return query.stdout.split("\t")[:3]
    return None


def deb_components(files, fields, root="/", buildinfo=None):
    arch = fields.get("Architecture", "")
    built = built_versions(buildinfo) if buildinfo else {}
    components = [{"name": "Bitvane", "version": fields["Version"], "license": "MIT", "origin": None,
                   "files": sorted(files), "texts": ["usr/share/doc/bitvane/copyright"]}]
    for alternatives in filter(None, (part.strip() for part in fields.get("Depends", "").split(","))):
        for choice in alternatives.split("|"):
            name = choice.split("(")[0].strip()
            found = installed(root, name, arch)
            if found:
                break
        else:
            fail(f"the dependency {alternatives!r} is not installed in {root} (make a .deb's SBOM where it was built)")
        version, source, source_version = found
        had = built.get(f"{name}:{arch}", built.get(name))
        if had and had != version:
            fail(f"{name} is {version} here but was {had} in the build ({buildinfo})")
        components.append({"name": name, "version": version, "license": copyright_license(name, source, root),
                           "origin": {"package": source, "version": source_version}, "depends": True,
                           "texts": []})
    return components, {"usr/share/doc/bitvane/copyright": ["MIT"]}, {}


def make_sbom(package, root="/", buildinfo=None):
    kind, files, fields = read_package(package)
    data = package.read_bytes()
    digest = sha(data, "sha256")
    components, texts, refs = (deb_components(files, fields, root, buildinfo) if kind == "deb"
                               else windows_components(files))

    covered = {name for part in components for name in part.get("files", []) + part.get("inside", [])}
    for name, content in files.items():
        if is_binary(name, content) and name not in covered:
            fail(f"{name} in {package.name} is in no component")
    for name in covered | {text for part in components for text in part["texts"]} | set(texts):
        if name not in files:
            fail(f"{name} is named by a component but is not in {package.name}")
    for part in components:
        parse(part["license"])

    top = "SPDXRef-Package-" + re.sub(r"[^A-Za-z0-9.-]+", "-", package.name)
    version = next(part["version"] for part in components if part["name"] == "Bitvane")
    file_ids = {name: spdx_id("File", name) for name in sorted(files)}
    spdx_files = [{
        "SPDXID": file_ids[name], "fileName": f"./{name}",
        "checksums": [{"algorithm": "SHA1", "checksumValue": sha(files[name], "sha1")},
                      {"algorithm": "SHA256", "checksumValue": sha(files[name], "sha256")}],
        "licenseConcluded": "NOASSERTION",
        "licenseInfoInFiles": sorted(texts.get(name, ["NOASSERTION"])),
        "copyrightText": "NOASSERTION",
    } for name in sorted(files)]
    packages = [{
        "SPDXID": top, "name": package.name, "packageFileName": package.name, "versionInfo": version,
        "supplier": "Organization: The Bitvane developers", "downloadLocation": "NOASSERTION",
        "filesAnalyzed": False, "checksums": [{"algorithm": "SHA256", "checksumValue": digest}],
        "licenseConcluded": "NOASSERTION", "licenseDeclared": "NOASSERTION", "copyrightText": "NOASSERTION",
        "primaryPackagePurpose": "INSTALL" if kind == "nsis" else "ARCHIVE",
    }]
    relationships = [{"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                      "relatedSpdxElement": top}]
    relationships += [{"spdxElementId": top, "relationshipType": "CONTAINS", "relatedSpdxElement": file_ids[name]}
                      for name in sorted(files)]
    bitvane = None
    for part in components:
        ident = spdx_id("Package", part["name"])
        if ident == bitvane or any(p["SPDXID"] == ident for p in packages):
            fail(f"two components named {part['name']}")
        entry = {"SPDXID": ident, "name": part["name"], "versionInfo": part["version"], "filesAnalyzed": False,
                 "licenseConcluded": part["license"], "licenseDeclared": part["license"],
                 "copyrightText": "NOASSERTION", **origin_fields(part["origin"])}
        packages.append(entry)
        if part["name"] == "Bitvane":
            bitvane = ident
        if part.get("depends"):
            relationships.append({"spdxElementId": bitvane, "relationshipType": "DEPENDS_ON",
                                  "relatedSpdxElement": ident})
        else:
            relationships.append({"spdxElementId": top, "relationshipType": "CONTAINS", "relatedSpdxElement": ident})
        for name in part.get("files", []):
            relationships.append({"spdxElementId": ident, "relationshipType": "CONTAINS",
                                  "relatedSpdxElement": file_ids[name]})
        for name in part.get("inside", []):
            relationships.append({"spdxElementId": file_ids[name], "relationshipType": "CONTAINS",
                                  "relatedSpdxElement": ident})
        for name in part["texts"]:
            relationships.append({"spdxElementId": ident, "relationshipType": "OTHER",
                                  "relatedSpdxElement": file_ids[name], "comment": "licence text or notice"})
    document = {
        "spdxVersion": "SPDX-2.3", "dataLicense": "CC0-1.0", "SPDXID": "SPDXRef-DOCUMENT",
        "name": package.name, "documentNamespace": f"{NAMESPACE}/{package.name}-{digest}",
        "creationInfo": {"created": created(), "creators": [f"Tool: {TOOL}", "Organization: The Bitvane developers"]},
        "documentDescribes": [top], "packages": packages, "files": spdx_files, "relationships": relationships,
    }
    if refs:
        document["hasExtractedLicensingInfos"] = [{"licenseId": ref, "extractedText": text}
                                                  for ref, text in sorted(refs.items())]
    return document


# ---- the check ----------------------------------------------------------------

def check(package, sbom, installed=None):
    kind, files, _ = read_package(package)
    problems = []
    top = sbom["documentDescribes"][0]
    by_id = {entry["SPDXID"]: entry for entry in sbom["packages"] + sbom["files"]}
    digest = sha(package.read_bytes(), "sha256")
    if not any(c["checksumValue"] == digest for c in by_id[top].get("checksums", [])):
        problems.append(f"the SBOM is not of this {package.name} (another SHA-256)")

    def check_tree(tree, where):
        sbom_files = {}
        for entry in sbom["files"]:
            name = entry["fileName"].removeprefix("./")
            value = next(c["checksumValue"] for c in entry["checksums"] if c["algorithm"] == "SHA256")
            sbom_files[name] = entry["SPDXID"]
            if name not in tree:
                problems.append(f"{name} is in the SBOM but not in {where}")
            elif sha(tree[name], "sha256") != value:
                problems.append(f"{name} in {where} is not the file of the SBOM")
        contained = {r["relatedSpdxElement"] for r in sbom["relationships"] if r["relationshipType"] == "CONTAINS"
                     and r["spdxElementId"] != top and r["spdxElementId"] in by_id
                     and "fileName" not in by_id[r["spdxElementId"]]}
        inside = {r["spdxElementId"] for r in sbom["relationships"] if r["relationshipType"] == "CONTAINS"
                  and "fileName" in by_id.get(r["spdxElementId"], {})}
        for name, content in tree.items():
            if not is_binary(name, content):
                continue
            if name not in sbom_files:
                problems.append(f"{name} in {where} is not in the SBOM")
            elif sbom_files[name] not in contained | inside:
                problems.append(f"{name} in {where} is in no component of the SBOM")

    check_tree(files, package.name)
    if installed:
        tree = {p.relative_to(installed).as_posix(): p.read_bytes()
                for p in pathlib.Path(installed).rglob("*") if p.is_file()}
        tree.pop("Uninstall.exe", None)  # written by the installer as it runs
        check_tree(tree, installed)

    # The licence texts in the package, by the identifiers they hold.
    text_root = "usr/share/doc/bitvane/" if kind == "deb" else "licenses/"
    texts = set()
    for entry in sbom["files"]:
        if entry["fileName"].removeprefix("./").startswith(text_root):
            texts.update(entry.get("licenseInfoInFiles", []))
    texts.discard("NOASSERTION")
    depends = {r["relatedSpdxElement"] for r in sbom["relationships"] if r["relationshipType"] == "DEPENDS_ON"}
    for entry in sbom["packages"]:
        if entry["SPDXID"] == top:
            continue
        name = entry["name"]
        license_ = entry.get("licenseDeclared", "NOASSERTION")
        if not entry.get("versionInfo"):
            problems.append(f"{name} has no version")
        if license_ in ("", "NOASSERTION", "NONE"):
            problems.append(f"{name} has no licence")
            continue
        purls = [ref["referenceLocator"] for ref in entry.get("externalRefs", [])
                 if ref.get("referenceType") == "purl" and ref["referenceLocator"].startswith("pkg:deb/")]
        if name != "Bitvane" and not purls:
            problems.append(f"{name} has no Debian source package as its origin")
        if entry["SPDXID"] in depends:
            continue  # a dependency's text is its own package's copyright file
        if not satisfied(parse(license_), texts):
            problems.append(f"{name}: no text of {license_} in {text_root} in the package")
    for problem in problems:
        print(f"sbom: {package.name}: {problem}", file=sys.stderr)
    return not problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="check SBOM against PACKAGE")
    parser.add_argument("--installed", help="with --check: an install folder to check too")
    parser.add_argument("--root", default="/", help="a .deb's: the Debian root where it is installed")
    parser.add_argument("--buildinfo", help="a .deb's: its build's .buildinfo, whose versions must be the root's")
    parser.add_argument("package", type=pathlib.Path)
    parser.add_argument("sbom", type=pathlib.Path)
    args = parser.parse_args()
    if args.check:
        sbom = json.loads(args.sbom.read_text(encoding="utf-8"))
        if not check(args.package, sbom, args.installed):
            sys.exit(1)
        print(f"sbom: {args.package.name} matches {args.sbom.name}")
        return
    document = make_sbom(args.package, args.root, args.buildinfo)
    args.sbom.write_text(json.dumps(document, indent=2, sort_keys=True) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
