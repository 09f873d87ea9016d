#!/usr/bin/env python3
"""Checks the translations under translations/: every text translated, nothing left over, the
source's placeholders (%1, %2, %n) in every translation, as many plural forms as the language
has, and the same spaces at either end (texts that are joined to others keep them).

With --lupdate it also refreshes copies of the .ts files from the current sources, as the
update_translations target would, so a text added to the code without a translation fails here
too. The build describes the sources for lupdate in a CMake file (--project), which Qt's
GenerateLUpdateProject.cmake (--generator, run by --cmake) turns into lupdate's project file.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Plural forms per language, as Qt counts them (see QTranslator's numerus rules).
PLURAL_FORMS = {"de": 2, "fr": 2, "en": 2, "es": 2, "it": 2, "nl": 2, "pl": 3, "ru": 3, "ja": 1, "zh": 1}
PLACEHOLDER = re.compile(r"%(?:n|L?[1-9][0-9]?)")


def text(element):
    return element.text or "" if element is not None else ""


def placeholders(value):
    return sorted(set(p.replace("%L", "%") for p in PLACEHOLDER.findall(value)))


def edges(value):
    return (value[: len(value) - len(value.lstrip())], value[len(value.rstrip()):])


def check(path):
    problems = []
    root = ET.parse(path).getroot()
    language = (root.get("language") or "").split("_")[0]
    if not language:
        problems.append(f"{path}: no language attribute on <TS>")
    forms = PLURAL_FORMS.get(language)
    count = 0
    for context in root.iter("context"):
        name = text(context.find("name"))
        for message in context.iter("message"):
            count += 1
            source = text(message.find("source"))
            where = f"{os.path.basename(path)}: {name}: {source[:60]!r}"
            translation = message.find("translation")
            if translation is None:
                problems.append(f"{where}: no translation")
                continue
            kind = translation.get("type")
            if kind in ("obsolete", "vanished"):
                problems.append(f"{where}: left over ({kind}): no source has this text any more")
                continue
            if kind == "unfinished":
                problems.append(f"{where}: unfinished")
            if message.get("numerus") == "yes":
                values = [text(form) for form in translation.iter("numerusform")]
                if forms is not None and len(values) != forms:
                    problems.append(f"{where}: {len(values)} plural forms, {language} has {forms}")
            else:
                values = [text(translation)]
            for value in values:
                if not value.strip():
                    problems.append(f"{where}: empty translation")
                    continue
                wanted, found = placeholders(source), placeholders(value)
                if wanted != found:
                    problems.append(f"{where}: placeholders {found} in {value[:60]!r}, the source has {wanted}")
                if edges(value) != edges(source):
                    problems.append(f"{where}: spaces at the ends differ from the source in {value!r}")
    if count == 0:
        problems.append(f"{path}: no texts at all")
    return problems


def refreshed_copies(ts_files, arguments, folder):
    """The .ts files as lupdate makes them from the current sources, in `folder`."""
    project = os.path.join(folder, "project.json")
    subprocess.run([arguments.cmake, f"-DIN_FILE={arguments.project}", f"-DOUT_FILE={project}",
                    "-P", arguments.generator], check=True)
    copies = []
    for ts in ts_files:
        copy = os.path.join(folder, os.path.basename(ts))
        shutil.copyfile(ts, copy)
        copies.append(copy)
    with open(project, encoding="utf-8") as stream:
        description = json.load(stream)
    for entry in description if isinstance(description, list) else [description]:
        entry["translations"] = copies
    with open(project, "w", encoding="utf-8") as stream:
        json.dump(description, stream)
    subprocess.run([arguments.lupdate, "-project", project, "-locations", "none", "-no-obsolete", "-silent"],
                   check=True, stdout=subprocess.DEVNULL)
    return copies


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("ts_files", nargs="+")
    parser.add_argument("--lupdate", help="lupdate, to compare the files with the current sources")
    parser.add_argument("--project", help="the CMake file describing the sources for lupdate")
    parser.add_argument("--generator", help="Qt's GenerateLUpdateProject.cmake")
    parser.add_argument("--cmake", default="cmake")
    arguments = parser.parse_args()

    problems = []
    for path in arguments.ts_files:
        problems += check(path)
    if arguments.lupdate:
        with tempfile.TemporaryDirectory() as folder:
            for path in refreshed_copies(arguments.ts_files, arguments, folder):
                problems += [f"{p} (after lupdate: run the update_translations target)" for p in check(path)]
    for problem in problems:
        print(problem)
    print(f"{len(arguments.ts_files)} translation files, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
