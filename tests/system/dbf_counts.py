#!/usr/bin/env python3
"""Prints the live and deleted record counts of a dBase table, read by an independent reader."""
import sys

from dbfread import DBF

table = DBF(sys.argv[1], encoding="cp1250", load=True)
print(len(table.records), len(table.deleted))
