#!/usr/bin/python3
"""Independent reader of project (.zvl) and curve (.zvc) files.

Prints one "key=value" line per stored value, in file order, so that a test
can check what the program's own writer produced without trusting the
program's own reader. Strings are printed as UTF-8 with "\\" and newlines
escaped; doubles with repr() and, under the key plus ".bits", their 64 bits
in hexadecimal; GUIDs as the stored text.

Usage: read_project.py [--plain] FILE
                                   exit status 0 = read to the end exactly,
                                   1 = damaged or trailing bytes, 2 = usage.
A project may end in the block of project extras (named sections after the
curves: the report's title block, the survey's test points). --plain reads
as a reader of the older layout does: it stops after the curves and prints
only how many bytes it left ("trailing=N").
"""

import struct
import sys

PROJECT_HEADER = "Zelvar Sonarklink project file"
CURVE_HEADER = "Zelvar Sonarklink curve file"
EXTRAS_HEADER = "Sonarklink project extras"


class Damaged(Exception):
    pass


class In:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise Damaged("end of data at offset %d (need %d bytes)" % (self.pos, n))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def byte(self):
        return self.take(1)[0]

    def word(self):
        return struct.unpack("<H", self.take(2))[0]

    def sword(self):
        return struct.unpack("<h", self.take(2))[0]

    def dword(self):
        return struct.unpack("<I", self.take(4))[0]

    def qword(self):
        low, high = struct.unpack("<II", self.take(8))
        return (high << 32) | low

    def sqword(self):
        v = self.qword()
        return v - (1 << 64) if v >= (1 << 63) else v

    def double(self):
        return struct.unpack("<d", struct.pack("<Q", self.qword()))[0]

    def string(self):
        marker = self.byte()
        length = self.word()
        if marker == 0xFF:
            return self.take(length).decode("latin-1")
        # A lone surrogate becomes U+FFFD, as the program's own UTF-8 conversion does.
        return self.take(2 * length).decode("utf-16-le", errors="replace")


def version_parts(v):
    return ((v >> 48) & 0xFFFF, (v >> 32) & 0xFFFF, (v >> 16) & 0xFFFF, v & 0xFFFF)


def parse_version_text(text):
    """Just the forms the files use: "A.B.C.D" for objects, "H.L" for curves."""
    text = text.replace(" ", "").replace(",", ".")
    if not text:
        return 0
    parts = [int(p) for p in text.split(".")]
    if len(parts) == 2:
        return (parts[0] << 32) | parts[1]
    parts = (parts + [0, 0, 0, 0])[:4]
    return (parts[0] << 48) | (parts[1] << 32) | (parts[2] << 16) | parts[3]


def version_text(v):
    return ".".join(str(p) for p in version_parts(v))


class Printer:
    def __init__(self):
        self.lines = []

    def put(self, key, value):
        if isinstance(value, str):
            value = value.replace("\\", "\\\\").replace("\n", "\\n")
        self.lines.append("%s=%s" % (key, value))

    def put_double(self, key, value):
        """The value for people, and its exact bits for comparisons."""
        self.put(key, repr(value))
        (bits,) = struct.unpack("<Q", struct.pack("<d", value))
        self.put(key + ".bits", "%016x" % bits)


def read_curve_record(inp, out, prefix):
    version = parse_version_text(inp.string())
    out.put(prefix + "version", version_text(version))
    out.put(prefix + "type", inp.byte())
    for name in "abcd":
        out.put_double(prefix + name, inp.double())
    out.put(prefix + "vMin", inp.dword())
    out.put(prefix + "vMax", inp.dword())
    out.put(prefix + "name", inp.string())


def ge(writer, a, b, c, d):
    return writer >= ((a << 48) | (b << 32) | (c << 16) | d)


def read_object(inp, out, p, writer):
    version = parse_version_text(inp.string())
    out.put(p + "version", version_text(version))
    for key in ("deviceName", "serialNumber", "softwareVersion", "hardwareRevision", "signature"):
        out.put(p + key, inp.string())
    out.put(p + "objectId", inp.dword())
    out.put(p + "comment", inp.string())
    out.put(p + "name", inp.string())
    out.put(p + "dateTime", inp.sqword())
    factor = inp.word()
    out.put(p + "correctionFactor", factor)
    out.put(p + "crackDepth", inp.dword())
    out.put(p + "gain", inp.byte())
    out.put(p + "distance", inp.dword())
    out.put(p + "measurementType", inp.byte())
    out.put(p + "probeFrequency", inp.byte())
    out.put(p + "correctedVelocity", inp.dword())
    for key in ("measuredTime1", "time1", "time2"):
        out.put(p + key, inp.dword())
    out.put(p + "pulseAmplitude", inp.byte())
    out.put(p + "pulseLength", inp.word())
    out.put(p + "unitSystem", inp.byte())
    out.put(p + "distanceFromVelocity", inp.byte())
    if ge(writer, 2, 3, 0, 0):
        out.put(p + "calibrationTime", inp.dword())
    out.put(p + "calibrationOffset", inp.sword())
    out.put(p + "actualAmplitude", inp.word())
    out.put(p + "actualGain", inp.word())
    count = inp.word()
    out.put(p + "sampleCount", count)
    samples = struct.unpack("<%dH" % count, inp.take(2 * count))
    out.put(p + "waveform", ",".join(str(s) for s in samples))
    out.put(p + "samplingRate", inp.word())
    out.put(p + "reserved", inp.sword())
    out.put(p + "expanded", inp.dword())
    out.put(p + "guid", inp.string())
    if version >= (2 << 48):
        out.put(p + "zeroLevel", inp.word())
        out.put(p + "risingFirstArrival", inp.byte())
        out.put(p + "temperature", inp.sword())
        out.put(p + "compressiveStrength", inp.dword())
        out.put(p + "strengthUnit", inp.byte())
        read_curve_record(inp, out, p + "curve.")
        out.put(p + "reboundValue", inp.word())
    if ge(writer, 2, 1, 0, 0):
        out.put(p + "inSummary", inp.dword())
    if ge(writer, 2, 3, 0, 0):
        for key in ("poissonsRatio", "eModulus", "density", "velocity2"):
            out.put_double(p + key, inp.double())
        out.put(p + "time2Off", inp.dword())
        out.put(p + "linkedGuid", inp.string())
        out.put(p + "eModulusUnit", inp.byte())
        out.put(p + "densityUnit", inp.string())


def read_list(inp, out, prefix, writer):
    count = inp.dword()
    out.put(prefix + ".count", count)
    for i in range(count):
        read_object(inp, out, "%s[%d]." % (prefix, i), writer)
    out.put(prefix + ".sortMode", inp.byte())


def read_project(inp, out):
    parts = [inp.word() for _ in range(4)]
    writer = (parts[0] << 48) | (parts[1] << 32) | (parts[2] << 16) | parts[3]
    out.put("writer", ".".join(str(p) for p in parts))
    out.put("kind", inp.word())
    for flag_key, prefix in (("hasOriginal", "original"), ("hasObjects", "objects")):
        flag = inp.dword()
        out.put(flag_key, flag)
        if flag:
            read_list(inp, out, prefix, writer)
    curves = inp.dword()
    out.put("curves.count", curves)
    for i in range(curves):
        read_curve_record(inp, out, "curves[%d]." % i)


def read_utf16_text(inp):
    length = inp.dword()
    return inp.take(2 * length).decode("utf-16-le", errors="replace")


def guid_text(raw):
    """The 16 stored bytes (double word, two words, eight bytes) as braced text."""
    d1, d2, d3 = struct.unpack("<IHH", raw[:8])
    tail = raw[8:].hex().upper()
    return "{%08X-%04X-%04X-%s-%s}" % (d1, d2, d3, tail[:4], tail[4:])


def read_test_points(body, out):
    """Per entry: its length, the object's GUID, x and y in 0.00001 m, the element."""
    count = body.dword()
    out.put("extras.testPoints.count", count)
    for i in range(count):
        entry = In(body.take(body.dword()))
        p = "extras.testPoints[%d]." % i
        out.put(p + "guid", guid_text(entry.take(16)))
        out.put(p + "x", struct.unpack("<i", entry.take(4))[0])
        out.put(p + "y", struct.unpack("<i", entry.take(4))[0])
        out.put(p + "element", read_utf16_text(entry))
        if entry.pos != len(entry.data):
            out.put(p + "more", "%d bytes" % (len(entry.data) - entry.pos))


def read_extras(inp, out):
    """The block after the curves: header, format word, named sections."""
    if inp.string() != EXTRAS_HEADER:
        raise Damaged("bytes after the curves that are no extras block")
    out.put("extras.format", inp.word())
    sections = inp.dword()
    for i in range(sections):
        name = inp.string()
        length = inp.dword()
        body = In(inp.take(length))
        if name == "ReportDetails":
            for _ in range(body.dword()):
                key = read_utf16_text(body)
                out.put("extras.report.%s" % key, read_utf16_text(body))
            if body.pos != length:
                raise Damaged("report section longer than its pairs")
        elif name == "TestPoints":
            read_test_points(body, out)
            if body.pos != length:
                raise Damaged("test point section longer than its entries")
        else:
            out.put("extras.section[%d]" % i, "%s (%d bytes)" % (name, length))


def read_file(data, plain=False):
    inp = In(data)
    out = Printer()
    header = inp.string()
    if header == PROJECT_HEADER:
        out.put("file", "project")
        read_project(inp, out)
        if plain:
            out.put("trailing", len(data) - inp.pos)
            return out.lines
        if inp.pos != len(data):
            read_extras(inp, out)
    elif header == CURVE_HEADER:
        out.put("file", "curve")
        read_curve_record(inp, out, "curve.")
    else:
        raise Damaged("unknown header %r" % header)
    if inp.pos != len(data):
        raise Damaged("%d trailing bytes" % (len(data) - inp.pos))
    return out.lines


def main(argv):
    plain = len(argv) == 3 and argv[1] == "--plain"
    if len(argv) != 2 and not plain:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[-1], "rb") as f:
        data = f.read()
    try:
        lines = read_file(data, plain)
    except (Damaged, UnicodeDecodeError, ValueError) as e:
        print("error=%s" % e)
        return 1
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
