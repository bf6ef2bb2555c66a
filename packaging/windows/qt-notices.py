#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the notices of the third-party code inside the Qt DLLs that the
Windows packages ship, from the qt6-base source they were built from:

  qt-notices.py QTBASE_SOURCE_DIR DEBIAN_DIR OUT_DIR

OUT_DIR gets Qt-third-party-notices.txt (each component's name, version,
copyright, licence and licence text, from its qt_attribution.json and the
licence files beside it), qt6-base-copyright.txt (Debian's debian/copyright of
the source) and qt-components.json (the same components for the SBOM, with the texts of
the licences that have no SPDX identifier of their own).

The source is not at hand when the program is built (the Qt for Windows comes
prebuilt), so the output is kept in packaging/windows/licenses/; run this again
whenever that Qt is rebuilt from another source.
"""
import json
import pathlib
import sys

# What the Qt for Windows (Core, Gui, Widgets, the windows platform plugin and
# the modern Windows style) has built in, by the attribution Id, with the DLL
# that holds it. Its configuration (mkspecs/modules/qt_lib_*_private.pri) turns
# off the system zlib, PCRE2, double-conversion, libb2, FreeType, HarfBuzz and
# libpng, so Qt's bundled copies are inside; the DLLs' strings agree (zlib's
# and PCRE2's version strings in Qt6Core, libpng's, FreeType's, HarfBuzz's and
# D3D12MA's in Qt6Gui). Not inside: forkfd (Unix), pixman (ARM NEON), the
# xcb, Cocoa, Android and WebAssembly code, libjpeg and GIF (turned off), the
# OpenGL and Vulkan headers (turned off), libpsl (network, off), D-Bus (off),
# and Qt Test's (not shipped). Debian's +dfsg source has no freedesktop.org
# MIME database: Qt Core carries the Apache Tika definitions instead.
BUILT_IN = {
    "Qt6Core.dll": [
        "blake2", "doubleconversion", "easing", "md4", "md5", "pcre2", "pcre2-sljit", "rfc6234",
        "sha1", "sha3_endian", "sha3_keccak", "siphash", "tinycbor", "zlib", "tika-mimetypes",
        "unicode-character-database", "unicode-cldr",
    ],
    "Qt6Gui.dll": [
        "freetype", "freetype-zlib", "freetype-bdf", "freetype-pcf", "harfbuzz-ng", "libpng", "md4c",
        "icc-srgb-color-profile", "d3d12memoryallocator", "grayraster", "smooth-scaling-algorithm",
        "xserverhelper", "rhi-miniengine-d3d12-mipmap", "aglfn",
    ],
}


def attributions(source):
    """Every attribution of the source, by Id, with the folder it describes."""
    found = {}
    for path in sorted(source.glob("src/**/qt_attribution.json")):
        data = json.loads(path.read_text(encoding="utf-8"), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            found[entry["Id"]] = (entry, path.parent)
    return found


def licence_texts(source, entry, folder):
    """The licence texts of one attribution: its own files, else the SPDX
    texts of its licence's identifiers from Qt's LICENSES/."""
    files = entry.get("LicenseFiles") or entry.get("LicenseFile") or []
    if isinstance(files, str):
        files = [files]
    if files:
        return [(folder / name).read_text(encoding="utf-8", errors="replace") for name in files]
    words = entry["LicenseId"].replace("(", " ").replace(")", " ").split()
    ids = [word for word in words if word not in ("AND", "OR", "WITH")]
    return [(source / "LICENSES" / f"{spdx}.txt").read_text(encoding="utf-8") for spdx in ids]


def main():
    source, debian, out = (pathlib.Path(arg) for arg in sys.argv[1:4])
    known = attributions(source)
    notices = [
        "Third-party code inside the Qt libraries of this program",
        "=========================================================",
        "",
        "Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll and",
        "styles/qmodernwindowsstyle.dll are Qt 6.8.2, built from Debian's qt6-base",
        "source (see NOTICE.txt). Qt's own code is under LGPL-3.0 (LGPL-3.0.txt,",
        "GPL-3.0.txt). The code of others that Qt builds into these DLLs follows,",
        "each with its copyright and licence as Qt's qt_attribution.json files and",
        "licence files give them; qt6-base-copyright.txt is Debian's copyright file",
        "of the whole source.",
        "",
    ]
    components = []
    refs = {}
    for dll, ids in BUILT_IN.items():
        for ident in ids:
            entry, folder = known[ident]
            copyright_ = entry.get("Copyright", "")
            if isinstance(copyright_, list):
                copyright_ = "\n".join(copyright_)
            notices += [
                "-" * 78,
                f"{entry['Name']} (in {dll})",
                f"Version: {entry.get('Version') or 'as in Qt 6.8.2'}",
                f"Licence: {entry['LicenseId']}",
                f"Where: {folder.relative_to(source)} in the Qt source; {entry.get('QtUsage', '').strip()}",
                "",
                copyright_.strip(),
                "",
            ]
            texts = licence_texts(source, entry, folder)
            for text in texts:
                notices += [text.rstrip(), ""]
            for word in entry["LicenseId"].split():
                if word.startswith("LicenseRef-"):
                    refs[word] = (source / "LICENSES" / f"{word}.txt").read_text(encoding="utf-8")
            components.append({
                "name": entry["Name"],
                "id": ident,
                "version": entry.get("Version") or "6.8.2",
                "license": entry["LicenseId"],
                "inside": dll,
                "path": str(folder.relative_to(source)),
            })
    out.mkdir(parents=True, exist_ok=True)
    (out / "Qt-third-party-notices.txt").write_text("\n".join(notices).rstrip() + "\n", encoding="utf-8")
    (out / "qt6-base-copyright.txt").write_text((debian / "copyright").read_text(encoding="utf-8"), encoding="utf-8")
    (out / "qt-components.json").write_text(json.dumps({"components": components, "licenseRefs": refs}, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
