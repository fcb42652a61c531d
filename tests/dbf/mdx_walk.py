#!/usr/bin/env python3
"""Walks a dBase IV production index (.mdx) from its documented layout, independently of the
engine's C++ reader, and checks its structure.

Output (one item per line):
  TAG <name> <expression> <key type> <key length> <record count>
  ORDER <recno> <recno> ...          records in key order, leaves left to right
  KEYS <key> <key> ...               numeric tags only: the keys decoded from dBase BCD
  ERROR <text>                       a broken rule; the file is not a sound index
Exit status 0 when no ERROR was printed.
"""

import struct
import sys

PAGE = 512


def decode_bcd(key):
    """dBase numeric key: 52 + decimal point position, digit count << 2 | 1 with sign bit 7,
    then packed digits, high nibble first. Returns the number as plain decimal text."""
    point = key[0] - 52
    count = (key[1] >> 2) & 0x1F
    negative = bool(key[1] & 0x80)
    digits = ""
    for i in range(count):
        byte = key[2 + i // 2]
        digits += str(byte >> 4 if i % 2 == 0 else byte & 0x0F)
    if not digits.strip("0"):
        return "0"
    if point <= 0:
        text = "0." + "0" * (-point) + digits
    elif point >= len(digits):
        text = digits + "0" * (point - len(digits))
    else:
        text = digits[:point] + "." + digits[point:]
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return ("-" if negative else "") + text


def main(path):
    data = open(path, "rb").read()
    errors = []
    out = []

    def error(text):
        errors.append(text)

    if len(data) < 2048:
        print("ERROR file shorter than the 2048-byte header")
        return 1
    version = data[0]
    factor, block = struct.unpack_from("<HH", data, 20)
    production, entries, entry_len = data[24], data[25], data[26]
    tags_in_use = struct.unpack_from("<H", data, 28)[0]
    pages, first_free = struct.unpack_from("<II", data, 32)
    if version != 2:
        error("version %d, expected 2" % version)
    if block != factor * PAGE or block < 1024:
        error("block size %d does not match %d pages" % (block, factor))
    if production != 1 or entries != 48 or entry_len != 32:
        error("production flag / tag table shape wrong: %d %d %d" % (production, entries, entry_len))
    if not 1 <= tags_in_use <= 47:
        error("%d tags in use" % tags_in_use)
    if pages * PAGE != len(data):
        error("header says %d pages, file has %d bytes" % (pages, len(data)))
    if first_free != 0:
        error("free page list not empty")

    names = []
    threads = []
    for t in range(tags_in_use):
        entry = data[544 + 32 * t: 576 + 32 * t]
        header_page = struct.unpack_from("<I", entry, 0)[0]
        name = entry[4:15].split(b"\0")[0].decode("ascii")
        names.append(name)
        threads.append((entry[16], entry[17], entry[18]))
        entry_type = chr(entry[20])
        if entry[15] != 0x10:
            error("tag %s: key format byte %#x" % (name, entry[15]))
        if header_page < 4 or header_page * PAGE + block > len(data):
            error("tag %s: header page %d outside the file" % (name, header_page))
            continue
        h = data[header_page * PAGE: header_page * PAGE + block]
        root, tag_pages = struct.unpack_from("<II", h, 0)
        key_type = chr(h[9])
        key_len, per_block, _, item_len = struct.unpack_from("<HHHH", h, 12)
        expression = h[24:244].split(b"\0")[0].decode("ascii")
        first_leaf, last_leaf = struct.unpack_from("<II", h, 248)
        if key_type != entry_type or key_type not in "CN":
            error("tag %s: key type %r / %r" % (name, key_type, entry_type))
        if key_type == "N" and key_len != 12:
            error("tag %s: numeric key length %d" % (name, key_len))
        if item_len != (key_len + 4 + 3) // 4 * 4 or per_block != (block - 12) // item_len:
            error("tag %s: item length %d / keys per block %d wrong" % (name, item_len, per_block))
        if h[8] & 0x48:
            error("tag %s: unique or descending flag set" % name)

        order, keys, leaves = [], [], []
        nodes = [0]
        leaf_depths = set()

        def walk(page, depth):
            """Returns the last key under page; collects leaves left to right."""
            if depth > 40 or page < 4 or page * PAGE + block > len(data):
                raise ValueError("node page %d out of range" % page)
            nodes[0] += 1
            node = data[page * PAGE: page * PAGE + block]
            count = struct.unpack_from("<I", node, 0)[0]
            if count > per_block:
                raise ValueError("node page %d holds %d keys" % (page, count))
            after = struct.unpack_from("<I", node, 8 + count * item_len)[0]
            items = [(struct.unpack_from("<I", node, 8 + i * item_len)[0],
                      node[12 + i * item_len: 12 + i * item_len + key_len]) for i in range(count)]
            if after == 0:  # leaf
                leaf_depths.add(depth)
                leaves.append((page, struct.unpack_from("<I", node, 4)[0]))
                for recno, key in items:
                    order.append(recno)
                    keys.append(key)
                return items[-1][1] if items else None
            last = None
            for child, key in items:
                last = walk(child, depth + 1)
                if last != key:
                    raise ValueError("interior key on page %d is not its child's last key" % page)
            return walk(after, depth + 1)

        try:
            walk(root, 0)
        except ValueError as e:
            error("tag %s: %s" % (name, e))
            continue
        if len(leaf_depths) != 1:
            error("tag %s: leaves at different depths %s" % (name, sorted(leaf_depths)))
        if tag_pages != nodes[0] * factor:
            error("tag %s: header counts %d pages, tree has %d nodes" % (name, tag_pages, nodes[0]))
        for i, (page, previous) in enumerate(leaves):
            expected = leaves[i - 1][0] if i else 0
            if previous != expected:
                error("tag %s: leaf %d links back to %d, not %d" % (name, page, previous, expected))
        if leaves and (first_leaf, last_leaf) != (leaves[0][0], leaves[-1][0]):
            error("tag %s: first/last leaf %d/%d, tree has %d/%d"
                  % (name, first_leaf, last_leaf, leaves[0][0], leaves[-1][0]))
        if h[246] != (1 if order else 0):
            error("tag %s: has-keys flag %d" % (name, h[246]))

        out.append("TAG %s %s %s %d %d" % (name, expression, key_type, key_len, len(order)))
        out.append("ORDER " + " ".join(str(r) for r in order))
        if key_type == "N":
            values = [decode_bcd(k) for k in keys]
            out.append("KEYS " + " ".join(values))
            numbers = [float(v) for v in values]
            if numbers != sorted(numbers):
                error("tag %s: numeric keys out of order" % name)

    # The tag table threads the tags into a binary search tree by name.
    def inorder(n, seen):
        if n == 0:
            return []
        if n in seen or n > len(names):
            raise ValueError("tag thread loops or points past the table")
        seen.add(n)
        left, right, _ = threads[n - 1]
        return inorder(left, seen) + [names[n - 1]] + inorder(right, seen)

    try:
        if names and inorder(1, set()) != sorted(names):
            error("tag threads do not order the names")
    except ValueError as e:
        error(str(e))

    print("\n".join(out))
    for e in errors:
        print("ERROR " + e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
