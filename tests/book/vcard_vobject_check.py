#!/usr/bin/python3
"""Reads every vCard file Folkroll exported into a folder with an independent parser (Debian's
python3-vobject) and checks that each property comes back with the values Folkroll wrote, as the
JSON file beside it lists them.

    vcard_vobject_check.py <folder>
"""
import json
import pathlib
import sys

import vobject

# Structured values: vobject gives them as objects with these attributes, in this order.
STRUCTURED = {
    "N": ["family", "given", "additional", "prefix", "suffix"],
    "ADR": ["box", "extended", "street", "city", "region", "code", "country"],
}


def as_list(value):
    return value if isinstance(value, list) else [value]


def parsed_value(prop):
    """What vobject read, in the shape of Folkroll's expectation."""
    name = prop.name.upper()
    if name in STRUCTURED:
        return [as_list(getattr(prop.value, field)) for field in STRUCTURED[name]]
    if name == "ORG":
        return [[part] for part in as_list(prop.value)]
    if name == "CATEGORIES":
        return [as_list(prop.value)]
    return prop.value


def expected_value(expected):
    name = expected["name"]
    components = expected["components"]
    if name in STRUCTURED:
        width = len(STRUCTURED[name])
        return (components + [[""]] * width)[:width]
    if name == "ORG":
        return [[",".join(values)] for values in components]
    if name == "CATEGORIES":
        return [[value for values in components for value in values]]
    return expected["text"]


def check_file(vcf, failures):
    expected_cards = json.loads(vcf.with_suffix(".json").read_text(encoding="utf-8"))
    cards = list(vobject.readComponents(vcf.read_text(encoding="utf-8")))
    if len(cards) != len(expected_cards):
        failures.append(f"{vcf.name}: {len(cards)} cards read, {len(expected_cards)} written")
        return 0
    checked = 0
    for number, (card, expected_props) in enumerate(zip(cards, expected_cards), start=1):
        # vobject keeps the properties of one name together, in the file's order.
        read = {}
        for prop in card.getChildren():
            if prop.name.upper() != "VERSION":
                read.setdefault(prop.name.upper(), []).append(prop)
        written = {}
        for expected in expected_props:
            written.setdefault(expected["name"], []).append(expected)
        if sorted(read) != sorted(written) or any(
                len(read[name]) != len(written[name]) for name in written):
            failures.append(f"{vcf.name} card {number}: read "
                            f"{sorted((n, len(p)) for n, p in read.items())}, written "
                            f"{sorted((n, len(p)) for n, p in written.items())}")
            continue
        for name, expected_list in written.items():
            for prop, expected in zip(read[name], expected_list):
                where = f"{vcf.name} card {number} {name}"
                if (prop.group or "") != expected["group"]:
                    failures.append(f"{where}: group read as {prop.group!r}")
                got, want = parsed_value(prop), expected_value(expected)
                if got != want:
                    failures.append(f"{where}: read {got!r}, written {want!r}")
                for key, values in expected["params"].items():
                    # vobject does not resolve the ^ escapes of parameter values.
                    if any("^" in v or "\n" in v or '"' in v for v in values):
                        continue
                    if [v.lower() for v in prop.params.get(key, [])] != [v.lower() for v in values]:
                        failures.append(f"{where}: parameter {key} read as "
                                        f"{prop.params.get(key)!r}")
                checked += 1
    return checked


def main():
    folder = pathlib.Path(sys.argv[1])
    files = sorted(folder.glob("*.vcf"))
    if not files:
        print(f"no vCard files in {folder}", file=sys.stderr)
        return 1
    failures = []
    checked = sum(check_file(vcf, failures) for vcf in files)
    for failure in failures[:50]:
        print(failure, file=sys.stderr)
    print(f"{len(files)} files, {checked} properties read back, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
