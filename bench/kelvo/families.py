#!/usr/bin/env python3
"""Runs kelvo over families of formulas and checks its verdicts.

Each FOLDER is searched for .ltl files, with one formula on each line; the files of one folder are a
family. Known verdicts come from FOLDER/answers.tsv (family/file, a tab, sat or unsat). Prints a
Markdown table and exits with status 1 when a verdict is wrong or a run fails.
"""

import argparse
import collections
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]

Case = collections.namedtuple("Case", "family name formula expected")
Result = collections.namedtuple("Result", "case verdict seconds")


def read_answers(folder):
    path = folder / "answers.tsv"
    return dict(line.split("\t") for line in path.read_text().splitlines()) if path.exists() else {}


def read_cases(folder, depth):
    answers = read_answers(folder)
    for path in sorted(folder.rglob("*.ltl")):
        name = path.relative_to(folder).with_suffix("")
        family = "/".join(name.parent.parts[:depth]) or folder.name
        for formula in filter(str.strip, path.read_text().splitlines()):
            yield Case(family, str(name), formula, answers.get(str(name)))


def run(kelvo, case, limit):
    with tempfile.TemporaryDirectory() as directory:
        start = time.monotonic()
        try:
            done = subprocess.run([kelvo], input=case.formula + "\n", cwd=directory, text=True,
                                  capture_output=True, timeout=limit)
            verdict = done.stdout.split()[-1] if done.returncode == 0 else "failed"
        except subprocess.TimeoutExpired:
            verdict = "timeout"
        return Result(case, verdict, time.monotonic() - start)


def is_solved(result):
    return result.verdict in ("sat", "unsat")


def is_wrong(result):
    if not is_solved(result):
        return result.verdict == "failed"
    return result.case.expected not in (None, result.verdict)


def print_row(title, results):
    solved, wrong = sum(map(is_solved, results)), sum(map(is_wrong, results))
    seconds = sum(result.seconds for result in results)
    print(f"| {title} | {len(results)} | {solved} | {wrong} | {seconds:.1f} |")


def print_table(results):
    print("| family | formulas | solved | wrong | total time (s) |\n|---|---:|---:|---:|---:|")
    for family in dict.fromkeys(result.case.family for result in results):
        print_row(family, [result for result in results if result.case.family == family])
    print_row("**all**", results)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folders", metavar="FOLDER", nargs="+", type=pathlib.Path)
    parser.add_argument("--kelvo", type=os.path.abspath, default=ROOT / "build/bin/kelvo")
    parser.add_argument("--limit", type=float, default=30, help="seconds for each formula")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--depth", type=int, default=2, help="folder levels that name a family")
    parser.add_argument("--only", default="", help="a regular expression for the formulas' names")
    parser.add_argument("--verbose", action="store_true", help="list every run on the error stream")
    return parser.parse_args()


def main():
    arguments = parse_arguments()
    cases = [case for folder in arguments.folders for case in read_cases(folder, arguments.depth)
             if re.search(arguments.only, case.name)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        for result in pool.map(lambda case: run(arguments.kelvo, case, arguments.limit), cases):
            results.append(result)
            if arguments.verbose or is_wrong(result):
                print(result.case.name, result.verdict, f"{result.seconds:.2f}",
                      "WRONG" if is_wrong(result) else "", file=sys.stderr)
    print_table(results)
    return 1 if any(map(is_wrong, results)) else 0


if __name__ == "__main__":
    sys.exit(main())
