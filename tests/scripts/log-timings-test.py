#!/usr/bin/env python3
"""The timings script's next_sheet, over the printer test's own table of names: each
name laid in papel/ beside the sheets 000001 to 000003 the printer printed."""
import importlib.util
import json
import os
import tempfile
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load_script():
    # Its file name has a dash, so it is loaded by path rather than imported by name.
    spec = importlib.util.spec_from_file_location(
        "log_timings", os.path.join(SOURCE, "scripts", "log-timings.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class NextSheetTest(unittest.TestCase):
    def test_only_a_sheets_own_name_takes_a_number(self):
        script = load_script()
        with open(os.path.join(SOURCE, "tests", "kx4132", "sheet-names.json"), encoding="utf-8") as f:
            rows = json.load(f)
        self.assertTrue(rows)
        for row in rows:
            with self.subTest(name=row["name"]), tempfile.TemporaryDirectory() as printer:
                paper = os.path.join(printer, "papel")
                os.mkdir(paper)
                for number in range(1, 4):
                    open(os.path.join(paper, f"{number:06d}-cheque.txt"), "w").close()
                laid = os.path.join(paper, row["name"])
                if row.get("folder", False):
                    os.mkdir(laid)
                else:
                    with open(laid, "w", encoding="utf-8") as f:
                        f.write("do operador: " + row["name"])
                self.assertEqual(script.next_sheet(printer), row["nextSheet"])


if __name__ == "__main__":
    unittest.main()
