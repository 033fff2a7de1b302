#!/usr/bin/env python3
"""Fails when a ctest test of this tree lacks a variable of the test environment.

The sanitizer options (halt on error, suppressions) only work if they reach every test; a CMake
change that flattens the environment list would otherwise pass silently.
Usage: check_test_environment.py <ctest> <build dir> <VAR=value>...
"""
import json
import subprocess
import sys


def main():
    ctest, build_dir, expected = sys.argv[1], sys.argv[2], sys.argv[3:]
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build_dir, check=True,
                             capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    failures = []
    for test in tests:
        env = next((p["value"] for p in test.get("properties", []) if p["name"] == "ENVIRONMENT"), [])
        missing = [v for v in expected if v not in env]
        if missing:
            failures.append(f"{test['name']}: missing {', '.join(missing)} (has {env})")
    if len(tests) < 2:
        failures.append(f"only {len(tests)} test(s) listed")
    for line in failures[:20]:
        print(line)
    if failures:
        print(f"{len(failures)} of {len(tests)} tests lack part of the test environment")
        return 1
    print(f"all {len(tests)} tests carry the {len(expected)} variables of the test environment")
    return 0


if __name__ == "__main__":
    sys.exit(main())
