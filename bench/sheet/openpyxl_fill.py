#!/usr/bin/python3
"""The reference of the sheet benchmark: openpyxl fills the same cells into
the same template, read once, one saved workbook per expert.

Usage: openpyxl_fill.py TEMPLATE CELLS_JSON OUTPUT_FOLDER
CELLS_JSON is a list of {"K6": text or number or null, ...}, one per sheet.
Prints the milliseconds taken (reading the template included).
"""
import json
import os
import sys
import time

import openpyxl

template, cells_json, folder = sys.argv[1:4]
with open(cells_json, encoding="utf-8") as f:
    sheets = json.load(f)
start = time.perf_counter()
workbook = openpyxl.load_workbook(template)
worksheet = workbook.worksheets[0]
for n, cells in enumerate(sheets):
    for address, value in cells.items():
        worksheet[address].value = value
    workbook.save(os.path.join(folder, "专家信息表%d.xlsx" % n))
print("%.1f" % ((time.perf_counter() - start) * 1000))
