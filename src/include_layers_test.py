"""The host's layers, checked on every #include of the sources.

From the bottom: the run time (src/lib), the build-time configuration
(config), the shell (src/shell), the commands and services of the application
(one folder each), and the application's assembly (src/app) with the
benchmarks on top. A product file includes its own layer or one below; a
command uses another command only through the headers declared below; no
product file includes test support. Tests, their support and the benchmarks
may assemble what they need from any layer.
"""

import os
import re
import sys
import tempfile
import unittest
from pathlib import Path

LIB, CONFIG, SHELL, COMMAND, TOP = range(5)

FOLDERS = {
    "src/lib": LIB,
    "config": CONFIG,
    "src/shell": SHELL,
    "src/sql_bridge": COMMAND,
    "src/rates_check": COMMAND,
    "src/accounts": COMMAND,
    "src/backup": COMMAND,
    "src/app": TOP,
    "bench": TOP,
}

# What a command may use of another one.
SHARED_BETWEEN_COMMANDS = {
    "src/accounts": {"src/sql_bridge/open_db.hpp", "src/sql_bridge/sql_records.hpp"},
    "src/backup": {
        "src/accounts/account_checks.hpp",
        "src/accounts/account_session.hpp",
        "src/accounts/secret_hash.hpp",
        "src/sql_bridge/open_db.hpp",
        "src/sql_bridge/sql_records.hpp",
    },
}

SOURCE_SUFFIXES = (".cpp", ".hpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    """The layered folder holding `path` (relative, with slashes), or None."""
    for folder in sorted(FOLDERS, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def is_test_support(path):
    parts = path.split("/")
    return (
        parts[0] == "bench"
        or "testing" in parts[:-1]
        or "test_support" in parts[:-1]
        or re.search(r"_test(_|\.)", parts[-1]) is not None
    )


def source_files(root):
    files = []
    for folder in FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for dirpath, _, names in os.walk(base):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    files.append((Path(dirpath) / name).relative_to(root).as_posix())
    return sorted(files)


def resolve(including, included, files):
    """The file an include names: beside the including file first, then any
    file whose path ends with it, preferring the including file's folder.
    None for a header the build generates or the system provides."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), included))
    if beside in files:
        return beside
    matches = [f for f in files if f == included or f.endswith("/" + included)]
    if not matches:
        return None
    own = [f for f in matches if folder_of(f) == folder_of(including)]
    return (own or matches)[0]


def allowed(including, target):
    source, dest = folder_of(including), folder_of(target)
    if source == dest:
        return True
    if FOLDERS[source] == TOP:
        return True
    if FOLDERS[source] == COMMAND and FOLDERS[dest] == COMMAND:
        return target in SHARED_BETWEEN_COMMANDS.get(source, set())
    return FOLDERS[dest] < FOLDERS[source]


def violations(root):
    files = source_files(root)
    known = set(files)
    found = []
    for including in files:
        text = (root / including).read_text(encoding="utf-8")
        for included in INCLUDE.findall(text):
            target = resolve(including, included, known)
            if target is None:
                continue
            if is_test_support(including):
                continue
            if not allowed(including, target):
                found.append(f"{including}: includes {target}, against the layers")
            elif is_test_support(target):
                found.append(f"{including}: includes test support {target}")
    return found


def write(root, path, text=""):
    file = root / path
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text(text, encoding="utf-8")


class IncludeLayers(unittest.TestCase):
    def test_the_sources_keep_their_layers(self):
        root = Path(__file__).resolve().parent.parent
        self.assertEqual(violations(root), [])

    def test_includes_against_the_layers_are_reported(self):
        cases = [
            ("src/lib/runtime.cpp", '#include "shell_core.hpp"', "against the layers"),
            ("src/lib/runtime.cpp", '#include "dispatcher.hpp"', "against the layers"),
            ("src/shell/services/plain.cpp", '#include "batch.hpp"', "against the layers"),
            ("src/shell/shell_core.cpp", '#include "../app/dispatcher.hpp"', "against the layers"),
            ("src/accounts/login.cpp", '#include "batch.hpp"', "against the layers"),
            ("src/shell/shell_core.cpp", '#include "rig.hpp"', "includes test support"),
        ]
        for including, line, fault in cases:
            with self.subTest(including=including, line=line), tempfile.TemporaryDirectory() as folder:
                root = Path(folder)
                write(root, "src/shell/shell_core.hpp")
                write(root, "src/shell/testing/rig.hpp")
                write(root, "src/sql_bridge/batch.hpp")
                write(root, "src/app/dispatcher.hpp", '#include "shell_core.hpp"\n#include "batch.hpp"\n')
                write(root, including, line + "\n")
                found = violations(root)
                self.assertEqual(len(found), 1, found)
                self.assertIn(fault, found[0])

    def test_includes_down_the_layers_pass(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            write(root, "src/lib/responder.hpp")
            write(root, "src/shell/shell_core.hpp", '#include "responder.hpp"\n')
            write(root, "src/sql_bridge/open_db.hpp", '#include "responder.hpp"\n')
            write(root, "src/accounts/login.cpp", '#include "open_db.hpp"\n#include "shell_core.hpp"\n')
            write(root, "src/shell/testing/rig.hpp", '#include "shell_core.hpp"\n')
            write(root, "src/shell/shell_core_test.cpp", '#include "rig.hpp"\n#include "generated.hpp"\n')
            write(root, "src/shell/testing/rig.cpp", '#include "rig.hpp"\n#include "../../app/dispatcher.hpp"\n')
            write(root, "src/app/dispatcher.hpp", '#include "open_db.hpp"\n')
            self.assertEqual(violations(root), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
