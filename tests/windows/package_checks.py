#!/usr/bin/env python3
"""Checks of the Windows packages' files that read their bytes, for package_test.sh:

  package_checks.py line-ends FOLDER
      Every text under FOLDER (a file without a NUL byte: the programs, DLLs and the
      picture have them) has Windows' line ends alone: no LF without a CR before it and
      no CR without an LF after it. Prints the texts it found, one a line; status 1,
      naming those that are not, when any is not.
  package_checks.py manifest FILE LEVEL [program]
      FILE, an application manifest as Windows reads it (resource 1 of type 24, taken out
      by wrestool), asks for the execution level LEVEL without UI access; with
      "program", it also declares Windows 10 and 11, long paths and per-monitor DPI
      awareness (version 2). Status 1, naming what is wrong, when it does not.
"""
import os
import sys
import xml.etree.ElementTree as ElementTree


def line_ends(root):
    texts, wrong = [], []
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as file:
                data = file.read()
            if b"\0" in data:
                continue
            relative = os.path.relpath(path, root)
            texts.append(relative)
            bare = data.replace(b"\r\n", b"")
            if b"\n" in bare or b"\r" in bare:
                wrong.append(relative)
    print("\n".join(sorted(texts)))
    if wrong:
        sys.exit("not CRLF throughout: " + ", ".join(sorted(wrong)))


ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def text_of(root, path):
    element = root.find(path)
    return None if element is None else (element.text or "").strip()


def manifest(path, level, program):
    root = ElementTree.parse(path).getroot()
    problems = []
    # Windows reads the first requestedExecutionLevel, in either namespace it accepts.
    asked = root.find(".//{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")
    if asked is None:
        asked = root.find(".//{urn:schemas-microsoft-com:asm.v2}requestedExecutionLevel")
    if asked is None:
        problems.append("no requestedExecutionLevel")
    else:
        if asked.get("level") != level:
            problems.append("execution level %r, not %r" % (asked.get("level"), level))
        if asked.get("uiAccess", "false") != "false":
            problems.append("uiAccess %r" % asked.get("uiAccess"))
    if program:
        systems = [e.get("Id") for e in root.iter(COMPATIBILITY + "supportedOS")]
        if WINDOWS_10 not in systems:
            problems.append("no supportedOS of Windows 10 and 11 (%s)" % systems)
        settings = ".//%swindowsSettings/" % ASM_V3
        for key, wanted in ((SETTINGS_2016 + "longPathAware", "true"),
                            (SETTINGS_2016 + "dpiAwareness", "PerMonitorV2"),
                            (SETTINGS_2005 + "dpiAware", "true/pm")):
            found = text_of(root, settings + key)
            if found != wanted:
                problems.append("%s is %r, not %r" % (key.split("}")[1], found, wanted))
    if problems:
        sys.exit("; ".join(problems))


if __name__ == "__main__":
    if sys.argv[1:2] == ["line-ends"] and len(sys.argv) == 3:
        line_ends(sys.argv[2])
    elif sys.argv[1:2] == ["manifest"] and len(sys.argv) in (4, 5):
        manifest(sys.argv[2], sys.argv[3], sys.argv[4:] == ["program"])
    else:
        sys.exit(__doc__)
