#!/usr/bin/env python3
"""Writes tables with python3-dbf, as another office program would leave them for us to open.
Usage: write_with_dbf.py DIR"""
import os
import sys

import dbf

folder = sys.argv[1]

# dBase III with a memo file, text in the DOS Latin-2 code page (852).
table = dbf.Table(os.path.join(folder, 'dos852.dbf'), 'NEV C(30); DB N(6,0); OK L; MEGJ M; DAT D',
                  dbf_type='db3', codepage='cp852')
table.open(mode=dbf.READ_WRITE)
table.append(('Árvíztűrő tükörfúrógép', 42, True, 'Első sor\nmásodik: ŐŰőű', dbf.Date(2024, 2, 29)))
table.append(('Ödön', -7, False, '', None))
table.append(('Törölt', 1, None, 'x', None))
dbf.delete(table[2])
table.close()

# dBase III without memo in Windows-1250, the program's own code page.
table = dbf.Table(os.path.join(folder, 'win1250.dbf'), 'NEV C(20); DB N(8,0); OK L',
                  dbf_type='db3', codepage='cp1250')
table.open(mode=dbf.READ_WRITE)
table.append(('ÁÉÍÓÖŐÚÜŰ', 12345678, False))
table.append(('áéíóöőúüű', 0, None))
table.close()
