#!/usr/bin/env python3
"""Runs scripts/check_layers.py over small src/ trees built in a temporary
folder (every folder of its layer list, then the files of one case) and over
the repository's own src/."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check_layers.py")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import check_layers  # noqa: E402

# (case, files {path below src/: text}, extra folders, expected exit code, texts the report must hold)
CASES = [
    ("downward and own-folder includes pass",
     {"app/A.cpp": '#include "app/A.h"\n#include "core/B.h"\n#include "platform/C.h"\n',
      "simulation/D.h": '#include "tables/T.h"\n#include "options/O.h"\n'},
     [], 0, []),
    ("generated and third-party paths are not folders of src/",
     {"match/E.cpp": '#include "qbx.proto/qbx.pb.h"\n#include "google/protobuf/message.h"\n#include <vector>\n'},
     [], 0, []),
    ("an include of a higher folder fails with its file and line",
     {"simulation/F.cpp": '#include "core/G.h"\n\n#  include "match/H.h"\n'},
     [], 1, ["src/simulation/F.cpp:3: match/H.h (simulation -> match, above)"]),
    ("folders of one layer do not include each other",
     {"tutorial/I.cpp": '#include "devtools/J.h"\n'},
     [], 1, ["src/tutorial/I.cpp:1: devtools/J.h (tutorial -> devtools, beside)"]),
    ("a folder the list does not place fails",
     {}, ["newfolder"], 1, ["newfolder/: a folder of src/ that LAYERS does not place"]),
]


def run(src):
    return subprocess.run([sys.executable, SCRIPT, src], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for name, files, extra, code, texts in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as src:
                for folder in [f for layer in check_layers.LAYERS for f in layer] + extra:
                    os.makedirs(os.path.join(src, folder))
                for path, text in files.items():
                    with open(os.path.join(src, path), "w") as out:
                        out.write(text)
                result = run(src)
                self.assertEqual(result.returncode, code, result.stderr)
                for text in texts:
                    self.assertIn(text, result.stderr)

    def test_repository_src_is_in_layer_order(self):
        result = run(os.path.join(ROOT, "src"))
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
