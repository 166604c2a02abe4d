#!/usr/bin/python3
"""Makes the sample data sets in data/ from the Holzinger-Swineford reference data.

  data/HOLZ9.DEF, data/HOLZ9.RAW  an SPSS/PC+ WRITE CASES pair: the definition listing (with a
                                  "* DEF" description line) and fixed-column raw data, two
                                  records per case (x1-x5 on the first, x6-x9 on the second)
  data/holz9.dbf                  a dBase III table written by python3-dbf, one numeric field
                                  per test

  tests/input/fixtures/*.dbf       small dBase tables for the reader tests, by the same writer

The raw numbers are written exactly as they stand in the reference CSV, so a reader gets the
same doubles the reference results were computed from. Run with Debian's python3 (python3-dbf):
    /usr/bin/python3 scripts/make_samples.py [SHARED_DATA_DIR]
"""
import csv
import datetime
import os
import sys

import dbf

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "shared", "data")
OUT = os.path.join(ROOT, "data")

FIELD_WIDTH = 11
RECORDS = [["x1", "x2", "x3", "x4", "x5"], ["x6", "x7", "x8", "x9"]]
DESCRIPTION = "Holzinger & Swineford (1939): neun Fähigkeitstests, 301 Schüler"


def read_reference():
    with open(os.path.join(SHARED, "holzinger9.csv"), newline="") as f:
        rows = list(csv.reader(f))
    names, cases = rows[0], rows[1:]
    labels = {}
    with open(os.path.join(SHARED, "holzinger9.labels.txt")) as f:
        for line in f:
            if "\t" in line:
                name, label = line.rstrip("\n").split("\t", 1)
                labels[name] = label
    return names, cases, labels


def variable_line(name, record, start, end, label):
    # Columns: name 3-10, record 18-19, start 21-23, end 26-28, then the format and the label.
    return "  %-8s       %2d %3d -%3d  F%d.8  Numeric  %s" % (name, record, start, end, FIELD_WIDTH, label)


def write_pair(names, cases, labels):
    lines = [
        "SPSS/PC+ Release 4.0",
        "",
        "This procedure was completed at 10:14:32",
        "WRITE has generated the following layout for HOLZ9.RAW:",
        "-" * 60,
        "%d records per case, record length %d." % (len(RECORDS), FIELD_WIDTH * len(RECORDS[0])),
        "* DEF " + DESCRIPTION,
        "",
        "  Variable       Rec Start   End  Format",
        "",
    ]
    for record, record_names in enumerate(RECORDS, start=1):
        for k, name in enumerate(record_names):
            start = k * FIELD_WIDTH + 1
            lines.append(variable_line(name, record, start, start + FIELD_WIDTH - 1, labels[name]))
    lines += ["", "Number of cases written: %d" % len(cases), ""]
    with open(os.path.join(OUT, "HOLZ9.DEF"), "wb") as f:
        f.write("\r\n".join(lines).encode("cp437"))

    column = {name: j for j, name in enumerate(names)}
    out = []
    for case in cases:
        for record_names in RECORDS:
            out.append("".join(case[column[n]].rjust(FIELD_WIDTH) for n in record_names))
    with open(os.path.join(OUT, "HOLZ9.RAW"), "wb") as f:
        f.write(("\r\n".join(out) + "\r\n").encode("ascii"))


def write_dbf(names, cases):
    path = os.path.join(OUT, "holz9.dbf")
    if os.path.exists(path):
        os.remove(path)
    field_list = "; ".join("%s N(%d,8)" % (n.upper(), FIELD_WIDTH) for n in names)
    table = dbf.Table(path, field_list, dbf_type="db3")
    table.open(mode=dbf.READ_WRITE)
    for case in cases:
        table.append(tuple(float(v) for v in case))
    table.close()


def new_table(path, field_list):
    if os.path.exists(path):
        os.remove(path)
    table = dbf.Table(path, field_list, dbf_type="db3")
    table.open(mode=dbf.READ_WRITE)
    return table


def write_fixtures():
    fixtures = os.path.join(ROOT, "tests", "input", "fixtures")
    os.makedirs(fixtures, exist_ok=True)
    # Character, date and numeric fields; a 10-character field name; an empty numeric field,
    # a field of -99999 and a deleted record, each of which keeps its record out of the sums.
    table = new_table(os.path.join(fixtures, "mixed.dbf"),
                      "NAME C(12); GEBOREN D; GEWICHT_KG N(9,2); ALTER N(3,0); BEMERKUNG C(5); GROESSE N(6,1)")
    rows = [
        ("Anna", datetime.date(1990, 1, 2), 61.5, 34, "a", 170.0),
        ("Bert", datetime.date(1985, 5, 6), None, 39, "b", 180.5),
        ("Cora", datetime.date(1970, 7, 8), -99999, 54, "c", 165.0),
        ("Dora", datetime.date(1995, 3, 4), 70.25, 28, "d", 172.5),
        ("Emil", datetime.date(1960, 9, 10), 80.0, 45, "e", 185.0),
        ("Fritz", datetime.date(1950, 11, 12), 90.0, 50, "f", 190.0),
    ]
    for row in rows:
        table.append(row)
    dbf.delete(table[5])
    table.close()
    # A numeric field that is -99999 in every record: no complete case.
    table = new_table(os.path.join(fixtures, "allmissing.dbf"), "A N(8,1); B N(8,1)")
    for row in [(1.0, -99999), (2.0, -99999), (3.0, -99999)]:
        table.append(row)
    table.close()
    # Character fields only: no variable.
    table = new_table(os.path.join(fixtures, "textonly.dbf"), "NAME C(8)")
    table.append(("Anna",))
    table.close()


def main():
    names, cases, labels = read_reference()
    os.makedirs(OUT, exist_ok=True)
    write_pair(names, cases, labels)
    write_dbf(names, cases)
    write_fixtures()


if __name__ == "__main__":
    main()
