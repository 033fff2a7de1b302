#!/usr/bin/env python3
"""Fails when a test program of this ThreadSanitizer tree calls Qt's locks without the shim.

Qt's mutexes live in its uninstrumented library: a program that calls them directly (the lock symbols
still undefined in it) hides the ordering they give from the sanitizer, and every hand-over they guard
is reported. The shim defines these symbols in the program itself.
Usage: check_qt_lock_shim.py <ctest> <build dir>
"""
import json
import os
import subprocess
import sys

LOCK_SYMBOLS = {
    "_ZN6QMutex4lockEv",
    "_ZN6QMutex7tryLockEi",
    "_ZN6QMutex6unlockEv",
    "_ZN14QReadWriteLock11lockForReadEv",
    "_ZN14QReadWriteLock12lockForWriteEv",
    "_ZN14QReadWriteLock6unlockEv",
}


def undefined_symbols(program):
    listing = subprocess.run(["nm", "-D", "--undefined-only", "--format=just-symbols", program],
                             check=True, capture_output=True, text=True).stdout
    return listing.split()


def main():
    ctest, build_dir = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build_dir, check=True,
                             capture_output=True, text=True).stdout
    inside = os.path.realpath(build_dir) + os.sep
    programs = sorted({t["command"][0] for t in json.loads(listing)["tests"]
                       if t.get("command") and os.path.realpath(t["command"][0]).startswith(inside)})
    failures = []
    qt_programs = 0
    for program in programs:
        undefined = undefined_symbols(program)
        if any(s.endswith("@Qt_5") for s in undefined):
            qt_programs += 1
        missing = sorted(LOCK_SYMBOLS & {s.split("@")[0] for s in undefined})
        if missing:
            failures.append(f"{program}: calls Qt's {', '.join(missing)} without the shim")
    for line in failures:
        print(line)
    if qt_programs == 0:
        print(f"none of the {len(programs)} test programs uses Qt: the check found nothing to check")
        return 1
    if failures:
        return 1
    print(f"{len(programs)} test programs, {qt_programs} with Qt: none calls Qt's locks without the shim")
    return 0


if __name__ == "__main__":
    sys.exit(main())
