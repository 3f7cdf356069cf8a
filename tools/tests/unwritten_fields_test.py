#!/usr/bin/env python3
"""tools/unwritten-fields --writers and --readers on a small tree: each
question with the whole answer the tool prints and its exit status."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(os.path.dirname(HERE), "unwritten-fields")
TREE = os.path.join(HERE, "writers_tree")
LAST_LINE = "tarnwick/src/control/last_line.cpp"

CASES = [
    # A step's write, a clear, the reset of the class; another class's
    # member of the same name is not one of them.
    (["--writers", "AFBUF::zip_kind"], 0, [
        "AFBUF::zip_kind is written by 3 function(s), in 3 place(s):",
        "  ZIP5::FinishLastLine", f"    {LAST_LINE}:8",
        "  ZIP5::ForgetLastLine (a clear)", f"    {LAST_LINE}:15",
        "  AFBUF::Clear (a reset of its class)", "    tarnwick/src/lookup/afbuf.cpp:4"]),
    (["--readers", "AFBUF::zip_kind"], 0, [
        "AFBUF::zip_kind is read by 1 function(s), in 1 place(s):",
        "  ZIP5::LastLineKind", f"    {LAST_LINE}:13"]),
    # A call that fills its argument writes it; arithmetic reads it.
    (["--writers", "AFBUF::city_word"], 0, [
        "AFBUF::city_word is written by 2 function(s), in 2 place(s):",
        "  TakeCityWord", f"    {LAST_LINE}:17",
        "  AFBUF::Clear (a reset of its class)", "    tarnwick/src/lookup/afbuf.cpp:5"]),
    (["--readers", "AFBUF::city_word"], 0, [
        "AFBUF::city_word is read by 1 function(s), in 1 place(s):",
        "  CityWordOf", f"    {LAST_LINE}:19"]),
    # A member of a part (a base) of a checked class: the class's own, asked
    # for by either name; the part's reset is a reset of the class.
    (["--writers", "AFBUF::reading_count"], 0, [
        "AFBUF::reading_count is written by 2 function(s), in 2 place(s):",
        "  CountReadings", f"    {LAST_LINE}:21",
        "  ZipReadings::ClearReadings (a reset of its class)", "    tarnwick/src/lookup/zip_readings.cpp:4"]),
    (["--writers", "ZipReadings::reading_count"], 0, [
        "ZipReadings::reading_count is written by 2 function(s), in 2 place(s):",
        "  CountReadings", f"    {LAST_LINE}:21",
        "  ZipReadings::ClearReadings (a reset of its class)", "    tarnwick/src/lookup/zip_readings.cpp:4"]),
    (["--readers", "AFBUF::reading_count"], 0, [
        "AFBUF::reading_count is read by 1 function(s), in 1 place(s):",
        "  ReadingsOf", f"    {LAST_LINE}:23"]),
    # A text handed to a call by a const function of its class is read, not
    # filled.
    (["--readers", "AFBUF::city_text"], 0, [
        "AFBUF::city_text is read by 1 function(s), in 1 place(s):",
        "  AFBUF::CityText", "    tarnwick/src/lookup/afbuf.h:10"]),
    (["--writers", "AFBUF::city_text"], 0, ["AFBUF::city_text is written by 0 function(s), in 0 place(s)."]),
    # A class the check does not cover, declared in a source file.
    (["--writers", "Tally::zip_kind"], 0, [
        "Tally::zip_kind is written by 1 function(s), in 1 place(s):",
        "  ZIP5::FinishLastLine", f"    {LAST_LINE}:10"]),
    (["--readers", "Tally::zip_kind"], 0, ["Tally::zip_kind is read by 0 function(s), in 0 place(s)."]),
    (["--writers", "AFBUF::zip_code"], 2, [
        "unwritten-fields: AFBUF (tarnwick/src/lookup/afbuf.h) has no data member zip_code"]),
    (["--writers", "BFBUF::best"], 2, ["unwritten-fields: no class BFBUF in tarnwick/src"]),
    (["--readers", "zip_kind"], 2, ["unwritten-fields: name the member as CLASS::member"]),
]


class WritersAndReadersTest(unittest.TestCase):
    def test_each_question_gets_its_answer(self):
        for arguments, status, lines in CASES:
            with self.subTest(arguments=arguments):
                run = subprocess.run([sys.executable, TOOL, *arguments, "--root", TREE],
                                     capture_output=True, text=True, check=False)
                self.assertEqual(run.stdout.splitlines(), lines)
                self.assertEqual(run.returncode, status)


if __name__ == "__main__":
    unittest.main()
