#!/usr/bin/env python3
"""The baseline an import is measured against: Python's csv module reading
every row of an export and float() of its weight column (the second), and
nothing else. Usage: csv_float_baseline.py FILE"""
import csv
import sys

total = 0.0
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = csv.reader(f)
    next(rows)
    for row in rows:
        total += float(row[1])
print(total)
