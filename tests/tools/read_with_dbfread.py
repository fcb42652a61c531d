#!/usr/bin/env python3
"""Prints a table as another program sees it through dbfread: one JSON line per record,
live records first, then deleted ones. Usage: read_with_dbfread.py TABLE.dbf ENCODING [BINARY_FIELD...]

Binary memo fields are printed as hex of their bytes. dbfread reads a dBase IV memo block's length
as the length of the data alone, so it returns up to 8 bytes past the memo (block padding): text
memos are printed without trailing NUL/0x1A padding, and binary ones are compared by prefix."""
import json
import sys

from dbfread import DBF

path, encoding, binary = sys.argv[1], sys.argv[2], set(sys.argv[3:])
table = DBF(path, encoding=encoding, char_decode_errors='surrogateescape', load=True)
print(json.dumps({'version': table.header.dbversion, 'fields': [[f.name, f.type, f.length] for f in table.fields]},
                 ensure_ascii=False))


def shown(name, value):
    if name in binary and value is not None:
        data = value if isinstance(value, bytes) else value.encode(encoding, 'surrogateescape')
        return data.hex()
    if isinstance(value, str):
        return value.rstrip('\x00\x1a')
    return value


for deleted, records in ((False, table.records), (True, table.deleted)):
    for record in records:
        print(json.dumps({'deleted': deleted, 'values': {k: shown(k, v) for k, v in record.items()}},
                         ensure_ascii=False, sort_keys=True))
