"""Checks that a Windows executable stands alone: a GUI program (subsystem 2)
that imports, directly or delay-loaded, only DLLs that every Windows carries.

Usage: check_imports.py EXE"""

import sys

import pefile

# Windows' own DLLs, as found in System32 of every supported version. The C
# runtime of mingw-w64 (msvcrt.dll) is one of them; the compiler's own
# (libgcc_s, libstdc++, libwinpthread) and Qt's are not.
SYSTEM_DLLS = {
    "advapi32.dll", "authz.dll", "bcrypt.dll", "comctl32.dll", "comdlg32.dll",
    "crypt32.dll", "d3d9.dll", "d3d11.dll", "d3d12.dll", "dwmapi.dll", "dwrite.dll",
    "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "mpr.dll", "msvcrt.dll",
    "netapi32.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll", "secur32.dll",
    "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "winspool.drv",
    "ws2_32.dll", "wtsapi32.dll",
}


def imported(pe):
    names = []
    for attribute in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        names += [entry.dll.decode("ascii").lower() for entry in getattr(pe, attribute, [])]
    return names


def main():
    pe = pefile.PE(sys.argv[1])
    failures = []
    if pe.OPTIONAL_HEADER.Subsystem != 2:
        failures.append(f"subsystem {pe.OPTIONAL_HEADER.Subsystem}, expected 2 (Windows GUI)")
    names = imported(pe)
    if "kernel32.dll" not in names:
        failures.append(f"no kernel32.dll among the imports {names}")
    for name in names:
        # api-ms-win-*: the API sets of Windows 8 and later, which its loader maps
        # onto its own DLLs.
        if name not in SYSTEM_DLLS and not name.startswith("api-ms-win-"):
            failures.append(f"imports {name}, which does not come with Windows")
    for message in failures:
        print(f"FAIL: {message}")
    print(f"imports: {', '.join(sorted(names))}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
