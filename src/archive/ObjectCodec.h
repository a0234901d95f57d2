#pragma once
// An object as the archive stores it: its record in the project file's
// layout without the samples (a few hundred bytes, kept as they are); its
// waveform packed apart
// (WaveformCodec.h); and a SHA-256 of what makes it this revision (the
// record, the survey's test point, and the samples through their CRC-32
// and count), by which adding it again is recognised. Pure
// functions over values, any thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "archive/ArchiveDb.h"
#include "base/Sha256.h"
#include "base/Version.h"

struct TObject;

namespace Archive {

struct SPackedObject {
    TBytes record;    // layout byte, then the record
    TBytes waveform;  // PackWaveform of the samples held
    CSha256::Digest content{};
    int sampleCount = 0;
};

/// The object packed; the record is written by this program's version
/// (ProgramVersion), which UnpackObject is then given.
SPackedObject PackObject(const TObject& object);

/// The object of a packed record and waveform written by `recordVersion`;
/// null when either is damaged. The test point is not in the record: the
/// caller sets it.
std::unique_ptr<TObject> UnpackObject(const CVersion& recordVersion, std::span<const std::uint8_t> record,
                                      std::span<const std::uint8_t> waveform);

}  // namespace Archive
