#!/usr/bin/python3
"""Writes the golden project (.zvl) and curve (.zvc) files of this folder.

This writer is deliberately independent of the program's own C++ writer: it
lays the bytes out from the file format tables alone, so that a mistake in the
program's writer cannot hide the same mistake in its reader.

Run it from anywhere; the files land beside this script. The values written
here are the ones project_file_test.cpp and curve_library_test.cpp expect, so
change both together.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

PROJECT_HEADER = "Zelvar Sonarklink project file"
CURVE_HEADER = "Zelvar Sonarklink curve file"
ZERO_GUID = "{00000000-0000-0000-0000-000000000000}"


def version_number(a, b, c, d):
    return (a << 48) | (b << 32) | (c << 16) | d


class Out:
    """Little-endian typed values, no padding, strings as 0xFE + word length + UTF-16LE."""

    def __init__(self):
        self.parts = []

    def byte(self, v):
        self.parts.append(struct.pack("<B", v & 0xFF))

    def word(self, v):
        self.parts.append(struct.pack("<H", v & 0xFFFF))

    def dword(self, v):
        self.parts.append(struct.pack("<I", v & 0xFFFFFFFF))

    def qword(self, v):
        v &= 0xFFFFFFFFFFFFFFFF
        self.parts.append(struct.pack("<II", v & 0xFFFFFFFF, v >> 32))

    def double(self, v):
        (bits,) = struct.unpack("<Q", struct.pack("<d", v))
        self.qword(bits)

    def words(self, values):
        self.parts.append(struct.pack("<%dH" % len(values), *values))

    def string(self, s):
        units = s.encode("utf-16-le")
        self.byte(0xFE)
        self.word(len(units) // 2)
        self.parts.append(units)

    def ansi_string(self, s):
        raw = s.encode("ascii")
        self.byte(0xFF)
        self.word(len(raw))
        self.parts.append(raw)

    def data(self):
        return b"".join(self.parts)


# ---------------------------------------------------------------- records

def curve(name="", ctype=255, coef=(0.0, 0.0, 0.0, 0.0), vmin=2000, vmax=6000,
          version=version_number(2, 1, 0, 0)):
    return dict(version=version, type=ctype, coef=coef, vMin=vmin, vMax=vmax, name=name)


def write_curve_record(out, c):
    v = c["version"]
    out.string("%d.%d" % (v >> 32, v & 0xFFFFFFFF))
    out.byte(c["type"])
    for x in c["coef"]:
        out.double(x)
    out.dword(c["vMin"])
    out.dword(c["vMax"])
    out.string(c["name"])


def base_object(**changes):
    o = dict(
        version=(2, 1, 0, 0), deviceName="Sonark Lab+", serialNumber="SL-00421",
        softwareVersion="2.3.1", hardwareRevision="C", signature="Prüfstelle µ",
        objectId=17, comment="Pier 3, north face", name="Obj ü 1",
        dateTime=1700000000, correctionFactor=100, crackDepth=12345, gain=3,
        distance=150000, measurementType=4, probeFrequency=2, velocity=401000,
        measuredTime1=37406, time1=37400, time2=41000, pulseAmplitude=2,
        pulseLength=25, unitSystem=0, distanceFromVelocity=0, calibrationTime=2612,
        calibrationOffset=-12, actualAmplitude=500, actualGain=40,
        waveform=[2048, 2100, 4095, 0, 1, 2047, 3000, 2048], samplingRate=2000,
        reserved=-1, expanded=1, guid="{0123ABCD-4567-89AB-CDEF-0123456789AB}",
        zeroLevel=2050, risingFirstArrival=1, temperature=-35,
        compressiveStrength=385, strengthUnit=2,
        curve=curve("Std conc", 0, (0.0, 0.0, 0.01, -5.5), 2500, 5500),
        reboundValue=355, inSummary=1, poissonsRatio=0.21, eModulus=31000.5,
        density=2400.0, velocity2=3850.25, time2Off=0,
        linkedGuid="{FEDCBA98-7654-3210-0123-456789ABCDEF}", eModulusUnit=3,
        densityUnit="lb/ft3", ansiDeviceName=False)
    o.update(changes)
    return o


def write_object(out, o, writer):
    """One object record; `writer` is the writer's version number (the "from" column)."""
    a, b, c, d = o["version"]
    out.string("" if o["version"] == (0, 0, 0, 0) else "%d.%d.%d.%d" % (a, b, c, d))
    if o["ansiDeviceName"]:
        out.ansi_string(o["deviceName"])
    else:
        out.string(o["deviceName"])
    out.string(o["serialNumber"])
    out.string(o["softwareVersion"])
    out.string(o["hardwareRevision"])
    out.string(o["signature"])
    out.dword(o["objectId"])
    out.string(o["comment"])
    out.string(o["name"])
    out.qword(o["dateTime"])
    out.word(o["correctionFactor"])
    out.dword(o["crackDepth"])
    out.byte(o["gain"])
    out.dword(o["distance"])
    out.byte(o["measurementType"])
    out.byte(o["probeFrequency"])
    out.dword(int(o["velocity"] * o["correctionFactor"] / 100 + 0.5))   # item 17: corrected
    out.dword(o["measuredTime1"])
    out.dword(o["time1"])
    out.dword(o["time2"])
    out.byte(o["pulseAmplitude"])
    out.word(o["pulseLength"])
    out.byte(o["unitSystem"])
    out.byte(o["distanceFromVelocity"])
    if writer >= version_number(2, 3, 0, 0):
        out.dword(o["calibrationTime"])
    out.word(o["calibrationOffset"])
    out.word(o["actualAmplitude"])
    out.word(o["actualGain"])
    out.word(len(o["waveform"]))
    out.words(o["waveform"])
    out.word(o["samplingRate"])
    out.word(o["reserved"])
    out.dword(o["expanded"])
    out.string(o["guid"])
    if o["version"] >= (2, 0, 0, 0):
        out.word(o["zeroLevel"])
        out.byte(o["risingFirstArrival"])
        out.word(o["temperature"])
        out.dword(o["compressiveStrength"])
        out.byte(o["strengthUnit"])
        write_curve_record(out, o["curve"])
        out.word(o["reboundValue"])
    if writer >= version_number(2, 1, 0, 0):
        out.dword(o["inSummary"])
    if writer >= version_number(2, 3, 0, 0):
        out.double(o["poissonsRatio"])
        out.double(o["eModulus"])
        out.double(o["density"])
        out.double(o["velocity2"])
        out.dword(o["time2Off"])
        out.string(o["linkedGuid"])
        out.byte(o["eModulusUnit"])
        out.string(o["densityUnit"])


def write_list(out, objects, sort_mode, writer):
    out.dword(len(objects))
    for o in objects:
        write_object(out, o, writer)
    out.byte(sort_mode)


def project(writer_parts, kind, original, objects, curves, header=PROJECT_HEADER):
    """original/objects: (list of objects, sortMode) or None for an absent list."""
    writer = version_number(*writer_parts)
    out = Out()
    out.string(header)
    for part in writer_parts:
        out.word(part)
    out.word(kind)
    for lst in (original, objects):
        if lst is None:
            out.dword(0)
        else:
            out.dword(1)
            write_list(out, lst[0], lst[1], writer)
    out.dword(len(curves))
    for c in curves:
        write_curve_record(out, c)
    return out.data()


def curve_file(c, header=CURVE_HEADER):
    out = Out()
    out.string(header)
    write_curve_record(out, c)
    return out.data()


# ---------------------------------------------------------------- the files

CURRENT = (2, 4, 4, 0)

STD_CURVE = curve("Std conc", 0, (0.0, 0.0, 0.01, -5.5), 2500, 5500)
EXP_CURVE = curve("Exp-1", 1, (1.25, 0.0008, 0.0, 0.0), 3000, 5000)


def extended_objects():
    """Rich object A (correction 1.05, velocity 4.01 m/s), plain B, and C (odd flags)."""
    a = base_object(correctionFactor=105, velocity=401)
    b = base_object(
        objectId=18, name="B", comment="", dateTime=1700000600, correctionFactor=100,
        velocity=400950, waveform=[], expanded=0, reserved=0x1234,
        guid="{11111111-2222-3333-4444-555555555555}", risingFirstArrival=0, temperature=215,
        strengthUnit=0, curve=curve(), reboundValue=0, inSummary=0, time2Off=1,
        linkedGuid=ZERO_GUID, poissonsRatio=0.0, eModulus=0.0, density=0.0, velocity2=0.0,
        eModulusUnit=0, densityUnit="kg/m3")
    # C also carries flag values other than 0 and 1: expanded and time2Off
    # read as "non-zero", risingFirstArrival and inSummary as "equals 1".
    c = base_object(
        objectId=19, name="C edited", curve=EXP_CURVE, measurementType=2,
        guid="{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}", calibrationOffset=300,
        waveform=list(range(0, 4096, 16)), expanded=2, risingFirstArrival=2, inSummary=2,
        time2Off=7)
    return a, b, c


def files():
    a, b, c = extended_objects()
    result = {}

    result["current_extended.zvl"] = project(
        CURRENT, 2, ([a, b], 0), ([a, b, c], 3), [STD_CURVE, EXP_CURVE])

    # What the program must write, byte for byte, for objects A and B.
    result["exact_current.zvl"] = project(
        CURRENT, 2, ([a, b], 0), ([b, a], 4), [STD_CURVE, EXP_CURVE])

    # The same content as read by a 2.3.0.0 reader: the layout is already complete.
    result["v2300.zvl"] = project((2, 3, 0, 0), 2, None, ([a, b], 1), [STD_CURVE])

    # 2.2.9.0 lacks item 25 and group 37; 2.0.0.0 also lacks item 36.
    result["v2290.zvl"] = project((2, 2, 9, 0), 2, ([a], 0), ([a, b], 2), [STD_CURVE])
    result["v2000.zvl"] = project((2, 0, 0, 0), 2, None, ([a, b], 0), [STD_CURVE])

    basic1 = base_object(version=(1, 2, 0, 0), objectId=5, name="basic one",
                         ansiDeviceName=True, deviceName="Sonark Lab",
                         guid="{00000005-0000-0000-0000-0000000000A5}",
                         compressiveStrength=0, curve=curve(), inSummary=0, time2Off=1,
                         linkedGuid=ZERO_GUID, poissonsRatio=0.0, eModulus=0.0,
                         density=0.0, velocity2=0.0, eModulusUnit=0, densityUnit="kg/m3")
    basic2 = dict(basic1, version=(1, 0, 0, 0), objectId=6, name="basic two", waveform=[1, 2, 3],
                  ansiDeviceName=False, guid="{00000006-0000-0000-0000-0000000000A6}")
    basic3 = dict(basic1, version=(0, 0, 0, 0), objectId=7, name="no version", waveform=[],
                  ansiDeviceName=False, guid="{00000007-0000-0000-0000-0000000000A7}")
    result["basic.zvl"] = project(CURRENT, 0, ([basic1, basic2, basic3], 0),
                                  ([basic1, basic2, basic3], 5), [])

    result["header_case.zvl"] = project(CURRENT, 2, None, ([a], 0), [STD_CURVE],
                                        header="Zelvar Sonarklink Project file")
    whole = result["current_extended.zvl"]
    result["truncated.zvl"] = whole[: len(whole) * 2 // 3]

    for file_name, name in (("hostile_dotdot.zvl", "../../x"), ("hostile_slash.zvl", "a/b")):
        bad = dict(STD_CURVE, name=name, coef=(0.0, 0.0, 0.02, -1.0))
        obj = base_object(curve=bad)
        result[file_name] = project(CURRENT, 2, None, ([obj], 0), [bad])

    z1 = base_object(objectId=31, name="zero 1", guid=ZERO_GUID)
    z2 = base_object(objectId=32, name="zero 2", guid=ZERO_GUID)
    result["zero_guid_twice.zvl"] = project(CURRENT, 2, None, ([z1, z2], 0), [])

    result["curve_current.zvc"] = curve_file(EXP_CURVE)
    result["curve_v2000.zvc"] = curve_file(
        curve("Old", 0, (0.0, 1e-6, 0.002, 3.0), 2000, 6000, version=version_number(2, 0, 0, 0)))
    result["curve_bad_header.zvc"] = curve_file(STD_CURVE, header="Zelvar Sonarklink curve filE")
    return result


def main():
    for name, data in sorted(files().items()):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        print("%-24s %6d bytes" % (name, len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
