#!/usr/bin/env python3
"""Lists the user tables of a Jet 4 (.mdb) file and dumps their rows.

A second reader for the writer's tests, written from the published notes on the file format
and sharing nothing with the writer. Output: optionally "PASSWORD <pw>", then for each user table
"TABLE <name>" followed by one line per row, fields joined by TAB, NULL shown as \\N and yes/no
values as 1 or 0. Only the column types the writer produces are decoded.
"""

import argparse
import struct
import sys

PAGE = 4096


class FormatError(Exception):
    pass


def u8(buf, at):
    return buf[at]


def u16(buf, at):
    return struct.unpack_from("<H", buf, at)[0]


def u32(buf, at):
    return struct.unpack_from("<I", buf, at)[0]


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray(data)
    i = j = 0
    for n in range(len(out)):
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out[n] ^= s[(s[i] + s[j]) & 0xFF]
    return bytes(out)


class JetFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        if len(self.data) < PAGE or self.data[4:20] != b"Standard Jet DB\x00" or self.data[0x14] != 1:
            raise FormatError("not a Jet 4 database")
        if len(self.data) % PAGE:
            raise FormatError("truncated file")

    def page(self, number):
        if number * PAGE + PAGE > len(self.data):
            raise FormatError("page %d lies beyond the end of the file" % number)
        return self.data[number * PAGE:(number + 1) * PAGE]

    # -- header ---------------------------------------------------------------------------
    def password(self):
        head = self.data[:0x18] + rc4(struct.pack("<I", 0x6B39DAC7), self.data[0x18:0x98])
        date = struct.unpack_from("<d", head, 0x72)[0]
        days = int(date) if date == date else 0  # NaN gives 0
        days = max(-2**31, min(2**31 - 1, days))
        mask = struct.pack("<i", days)
        area = bytes(b ^ mask[n % 4] for n, b in enumerate(head[0x42:0x42 + 40]))
        text = area.decode("utf-16-le")
        return text.split("\x00", 1)[0]

    # -- rows -----------------------------------------------------------------------------
    def row(self, page_row):
        """Bytes of row (page_row & 0xFF) on page (page_row >> 8)."""
        pg = self.page(page_row >> 8)
        number = page_row & 0xFF
        count = u16(pg, 0x0C)
        if number >= count:
            raise FormatError("row %d missing on page %d" % (number, page_row >> 8))
        start = u16(pg, 0x0E + 2 * number) & 0x1FFF
        end = PAGE if number == 0 else u16(pg, 0x0E + 2 * (number - 1)) & 0x1FFF
        return pg[start:end]

    def usage_map_pages(self, map_row):
        kind = map_row[0]
        pages = []
        if kind == 0:
            first = u32(map_row, 1)
            for byte_index, byte in enumerate(map_row[5:]):
                for bit in range(8):
                    if byte & (1 << bit):
                        pages.append(first + byte_index * 8 + bit)
        elif kind == 1:
            per_page = (PAGE - 4) * 8
            for n in range((len(map_row) - 1) // 4):
                bitmap_page = u32(map_row, 1 + 4 * n)
                if not bitmap_page:
                    continue
                bits = self.page(bitmap_page)[4:]
                for byte_index, byte in enumerate(bits):
                    for bit in range(8):
                        if byte & (1 << bit):
                            pages.append(n * per_page + byte_index * 8 + bit)
        else:
            raise FormatError("unknown usage map type %d" % kind)
        return pages

    # -- long values ----------------------------------------------------------------------
    def memo_bytes(self, field):
        if len(field) < 12:
            return b""
        length = u32(field, 0)
        if length & 0x80000000:
            return field[12:12 + (length & 0x3FFFFFFF)]
        if length & 0x40000000:
            return self.row(u32(field, 4))
        out = bytearray()
        ref = u32(field, 4)
        while ref:
            part = self.row(ref)
            out += part[4:]
            ref = u32(part, 0)
        if len(out) != length:
            raise FormatError("memo of %d bytes, chain holds %d" % (length, len(out)))
        return bytes(out)


def decode_text(raw):
    if raw[:2] == b"\xff\xfe":
        # Compressed: one byte a character, a 0x00 byte toggles to two-byte characters and back.
        chars = []
        compressed = True
        n = 2
        while n < len(raw):
            if raw[n] == 0:
                compressed = not compressed
                n += 1
            elif compressed:
                chars.append(chr(raw[n]))
                n += 1
            else:
                chars.append(raw[n:n + 2].decode("utf-16-le"))
                n += 2
        return "".join(chars)
    return raw.decode("utf-16-le")


class Column:
    def __init__(self, entry, name):
        self.type = entry[0]
        self.number = u16(entry, 5)
        self.var_index = u16(entry, 7)
        self.fixed = bool(entry[15] & 0x01)
        self.fixed_offset = u16(entry, 21)
        self.length = u16(entry, 23)
        self.name = name


BOOL, INT, LONG, TEXT, OLE, MEMO = 0x01, 0x03, 0x04, 0x0A, 0x0B, 0x0C


class TableDef:
    def __init__(self, jet, page_number):
        first = jet.page(page_number)
        if first[0] != 0x02:
            raise FormatError("page %d is not a table definition" % page_number)
        # The definition may continue on further pages, each linked from offset 4.
        stream = bytearray(first)
        nxt = u32(first, 4)
        while nxt:
            more = jet.page(nxt)
            stream += more[8:]
            nxt = u32(more, 4)
        self.page = page_number
        self.rows = u32(stream, 16)
        column_count = u16(stream, 45)
        real_indexes = u32(stream, 51)
        self.used_map = u32(stream, 55)
        at = 63 + 12 * real_indexes
        entries = []
        for _ in range(column_count):
            entries.append(bytes(stream[at:at + 25]))
            at += 25
        self.columns = []
        for entry in entries:
            size = u16(stream, at)
            name = bytes(stream[at + 2:at + 2 + size]).decode("utf-16-le")
            at += 2 + size
            self.columns.append(Column(entry, name))
        self.columns.sort(key=lambda c: c.number)

    def read_rows(self, jet):
        rows = []
        for pg_number in jet.usage_map_pages(jet.row(self.used_map)):
            pg = jet.page(pg_number)
            if pg[0] != 0x01 or u32(pg, 4) != self.page:
                continue
            for n in range(u16(pg, 0x0C)):
                offset = u16(pg, 0x0E + 2 * n)
                if offset & 0xC000:  # deleted or moved elsewhere
                    continue
                start = offset & 0x1FFF
                end = PAGE if n == 0 else u16(pg, 0x0E + 2 * (n - 1)) & 0x1FFF
                rows.append(self.decode_row(jet, pg[start:end]))
        if len(rows) != self.rows:
            raise FormatError("definition counts %d rows, pages hold %d" % (self.rows, len(rows)))
        return rows

    def decode_row(self, jet, row):
        count = u16(row, 0)
        mask_size = (count + 7) // 8
        null_mask = row[len(row) - mask_size:]
        var_offsets = []
        if any(not c.fixed for c in self.columns):
            var_count = u16(row, len(row) - mask_size - 2)
            table_end = len(row) - mask_size - 2
            # Offsets of column 0, 1, ... sit right to left before the count, then the end offset.
            for i in range(var_count + 1):
                var_offsets.append(u16(row, table_end - 2 * (i + 1)))
        values = []
        for c in self.columns:
            present = bool(null_mask[c.number // 8] & (1 << (c.number % 8)))
            if c.type == BOOL:
                values.append(1 if present else 0)
                continue
            if not present:
                values.append(None)
                continue
            if c.fixed:
                start = 2 + c.fixed_offset
                field = row[start:start + c.length]
            else:
                field = row[var_offsets[c.var_index]:var_offsets[c.var_index + 1]]
            if c.type == TEXT:
                values.append(decode_text(field))
            elif c.type == MEMO:
                values.append(decode_text(jet.memo_bytes(field)))
            elif c.type == LONG:
                values.append(struct.unpack("<i", field)[0])
            elif c.type == INT:
                values.append(struct.unpack("<h", field)[0])
            else:
                values.append(field.hex())
        return values


def user_tables(jet):
    catalog = TableDef(jet, 2)
    names = [c.name for c in catalog.columns]
    found = []
    for values in catalog.read_rows(jet):
        entry = dict(zip(names, values))
        if entry.get("Type") == 1 and not (entry.get("Flags") or 0) & 0x80000002:
            found.append((entry["Name"], entry["Id"] & 0x00FFFFFF))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--password", action="store_true", help="print the database password first")
    parser.add_argument("file")
    args = parser.parse_args()
    out = []
    try:
        jet = JetFile(args.file)
        if args.password:
            out.append("PASSWORD " + jet.password())
        for name, page in user_tables(jet):
            out.append("TABLE " + name)
            for values in TableDef(jet, page).read_rows(jet):
                out.append("\t".join("\\N" if v is None else str(v) for v in values))
    except (OSError, FormatError, struct.error, UnicodeDecodeError, IndexError) as e:
        print("jetread: %s: %s" % (args.file, e), file=sys.stderr)
        return 1
    sys.stdout.buffer.write("".join(line + "\n" for line in out).encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
