#!/usr/bin/env python3
"""Decodes a file of UUencoded lines ended by CR LF, printing each decoded line as cp1250 text."""
import binascii
import sys

data = open(sys.argv[1], "rb").read()
if not data.endswith(b"\r\n"):
    sys.exit("the last line is not ended by CR LF")
for line in data[:-2].split(b"\r\n"):
    print(binascii.a2b_uu(line).decode("cp1250"))
