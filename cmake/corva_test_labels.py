#!/usr/bin/env python3
"""Writes the ctest labels of one test program's tests.

    corva_test_labels.py PROGRAM LABEL_MAP SOURCE_DIR OUTPUT

PROGRAM is a GoogleTest program built from several groups of sources
(corva_add_tests); LABEL_MAP has one line per source, "path|group|label,label",
the path relative to SOURCE_DIR. The program lists its tests, each with the
file that defines it; every test gets the labels of its file's group, under
the name gtest_discover_tests gives it (NO_PRETTY_VALUES), and OUTPUT is
written as set_tests_properties() calls for ctest to read. Each test's group
is written beside the program, as PROGRAM_groups.json ({"test": "group"}):
scripts/shuffle_tests.py runs each group's tests in one process. A test whose
file no group names is an error: its labels would be lost.
"""

import json
import os
import subprocess
import sys
import tempfile


def ctest_name(suite, test):
    # gtest_discover_tests: a typed suite's name is the part before its first
    # "/", with the type after the test's name; "DISABLED_" is dropped.
    name = test["name"]
    if "type_param" in test:
        pretty_suite = suite.split("/", 1)[0]
        template = "{suite}.{test}<" + test["type_param"] + ">"
    else:
        pretty_suite = suite
        template = "{suite}.{test}"
    pretty_suite = pretty_suite.removeprefix("DISABLED_")
    return template.format(suite=pretty_suite, test=name.removeprefix("DISABLED_"))


def main():
    program, map_path, source_dir, output = sys.argv[1:5]
    labels_of = {}
    group_of = {}
    with open(map_path, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if not line:
                continue
            path, group, labels = line.split("|", 2)
            known = labels_of.setdefault(path, [])
            known.extend(label for label in labels.split(",") if label not in known)
            group_of.setdefault(path, group)

    with tempfile.TemporaryDirectory() as folder:
        listing = os.path.join(folder, "tests.json")
        subprocess.run([program, "--gtest_list_tests", "--gtest_output=json:" + listing],
                       check=True, stdout=subprocess.DEVNULL)
        with open(listing, encoding="utf-8") as text:
            suites = json.load(text)["testsuites"]

    by_labels = {}
    groups = {}
    unknown = []
    for suite in suites:
        for test in suite["testsuite"]:
            path = test["file"]
            if os.path.isabs(path):
                path = os.path.relpath(path, source_dir)
            labels = labels_of.get(path)
            if labels is None:
                unknown.append(f"{suite['name']}.{test['name']} ({path})")
                continue
            name = ctest_name(suite["name"], test)
            by_labels.setdefault(";".join(labels), []).append(name)
            groups[name] = group_of[path]
    if unknown:
        print(f"corva_test_labels: no group of {os.path.basename(program)} holds the file of: "
              + ", ".join(unknown), file=sys.stderr)
        return 1

    with open(output + ".new", "w", encoding="utf-8") as out:
        for labels, names in sorted(by_labels.items()):
            for start in range(0, len(names), 200):
                quoted = " ".join(f"[=[{name}]=]" for name in names[start:start + 200])
                out.write(f"set_tests_properties({quoted} PROPERTIES LABELS [=[{labels}]=])\n")
    os.replace(output + ".new", output)
    with open(program + "_groups.json.new", "w", encoding="utf-8") as out:
        json.dump(groups, out, indent=0, sort_keys=True)
    os.replace(program + "_groups.json.new", program + "_groups.json")
    return 0


if __name__ == "__main__":
    sys.exit(main())
