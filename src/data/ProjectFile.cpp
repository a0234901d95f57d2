#include "data/ProjectFile.h"

#include <algorithm>
#include <bit>
#include <tuple>
#include <vector>

#include "curves/CurveArchive.h"
#include "data/ObjectFields.h"
#include "data/SampleArena.h"
#include "data/SampleTwins.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/ZVArchive.h"

using StreamIO::CZVArchive;

namespace {

constexpr int kVersionParts = 4;  // A.B.C.D, one word each
const CVersion kCalibrationFrom(2, 3, 0, 0);
const CVersion kSummaryFrom(2, 1, 0, 0);
const CVersion kMaterialFrom(2, 3, 0, 0);
constexpr std::uint32_t kDefaultCalibrationTime = 2540;

void WriteDouble(CZVArchive& ar, double v) { ar.WriteQWord(std::bit_cast<std::uint64_t>(v)); }
double ReadDouble(CZVArchive& ar) { return std::bit_cast<double>(ar.ReadQWord()); }

std::u16string VersionText(const CVersion& v)
{
    return v.ToString(4);
}

// The record's fields in the order of NObjectField, velocity stored with its
// correction factor; the extended group only for extended objects. Without
// `withSamples` the record holds no samples (a count of 0).
void WriteRecord(CZVArchive& ar, const TObject& o, bool withSamples = true)
{
    ar.WriteString(VersionText(o.version));
    ar.WriteString(o.deviceName);
    ar.WriteString(o.serialNumber);
    ar.WriteString(o.softwareVersion);
    ar.WriteString(o.hardwareRevision);
    ar.WriteString(o.signature);
    ar.WriteDWord(o.objectId);
    ar.WriteString(o.comment);
    ar.WriteString(o.name);
    ar.WriteQWord(static_cast<std::uint64_t>(o.dateTime));
    ar.WriteWord(o.correctionFactor);
    ar.WriteDWord(o.crackDepth);
    ar.WriteByte(o.gain);
    ar.WriteDWord(o.distance);
    ar.WriteByte(o.measurementType);
    ar.WriteByte(o.probeFrequency);
    ar.WriteDWord(CorrectedVelocity(o));
    ar.WriteDWord(o.measuredTime1);
    ar.WriteDWord(o.time1);
    ar.WriteDWord(o.time2);
    ar.WriteByte(o.pulseAmplitude);
    ar.WriteWord(o.pulseLength);
    ar.WriteByte(o.unitSystem);
    ar.WriteByte(o.distanceFromVelocity);
    ar.WriteDWord(o.calibrationTime);
    ar.WriteWord(static_cast<std::uint16_t>(o.calibrationOffset));
    ar.WriteWord(o.actualAmplitude);
    ar.WriteWord(o.actualGain);
    // The count and the samples must agree: an instrument may report more
    // samples than it sent, so only the samples actually held are written.
    const auto n = withSamples ? static_cast<std::uint16_t>(std::min<std::size_t>(o.sampleCount, o.waveform.size()))
                               : std::uint16_t{0};
    ar.WriteWord(n);
    if (n > 0) ar.WriteWords(o.waveform.data(), n);
    ar.WriteWord(o.samplingRate);
    ar.WriteWord(static_cast<std::uint16_t>(o.reserved));
    ar.WriteDWord(o.expanded ? 1 : 0);
    ar.WriteString(o.guid.ToString());
    if (o.version >= ExtendedDataVersion()) {
        ar.WriteWord(o.zeroLevel);
        ar.WriteByte(o.risingFirstArrival);
        ar.WriteWord(static_cast<std::uint16_t>(o.temperature));
        ar.WriteDWord(o.compressiveStrength);
        ar.WriteByte(o.strengthUnit);
        WriteCurveRecord(ar, o.curve);
        ar.WriteWord(o.reboundValue);
    }
    ar.WriteDWord(o.inSummary ? 1 : 0);
    WriteDouble(ar, o.poissonsRatio);
    WriteDouble(ar, o.eModulus);
    WriteDouble(ar, o.density);
    WriteDouble(ar, o.velocity2);
    ar.WriteDWord(o.time2Off ? 1 : 0);
    ar.WriteString(o.linkedGuid.ToString());
    ar.WriteByte(o.eModulusUnit);
    ar.WriteString(o.densityUnit);
}

// What one record leaves for the next while a list is read: the storage of
// the texts that are parsed rather than kept (version, GUIDs), and the last
// version text and linked GUID text with their values, since the objects of
// a list nearly always share a version and are mostly linked to nothing.
struct SRecordScratch {
    std::u16string text;
    std::u16string versionText;
    CVersion version;
    bool versionRead = false;
    std::u16string linkedText;
    TGuid linked;
    bool linkedRead = false;
    std::vector<std::uint16_t> samples;  // read here first when a twin may share them
};

// Where ReadRecord puts a record's samples.
struct SSampleDest {
    const CSampleAllocator* allocator = nullptr;  // null: the samples are passed over
    CSampleTwins* twins = nullptr;                // a twin's equal samples are shared instead
    int index = 0;                                // the record's place in its list
};

CVersion ReadVersionText(CZVArchive& ar, SRecordScratch& scratch)
{
    ar.ReadString(scratch.text);
    if (!scratch.versionRead || scratch.text != scratch.versionText) {
        scratch.version = scratch.text.empty() ? CVersion() : CVersion(scratch.text);
        scratch.versionText = scratch.text;
        scratch.versionRead = true;
    }
    return scratch.version;
}

TGuid ReadGuidText(CZVArchive& ar, SRecordScratch& scratch)
{
    ar.ReadString(scratch.text);
    return TGuid::Parse(scratch.text);
}

TGuid ReadLinkedGuidText(CZVArchive& ar, SRecordScratch& scratch)
{
    ar.ReadString(scratch.text);
    if (!scratch.linkedRead || scratch.text != scratch.linkedText) {
        scratch.linked = TGuid::Parse(scratch.text);
        scratch.linkedText = scratch.text;
        scratch.linkedRead = true;
    }
    return scratch.linked;
}

void ReadSamples(CZVArchive& ar, TObject& o, SRecordScratch& scratch, const SSampleDest& dest)
{
    const std::size_t n = o.sampleCount;
    if (dest.allocator == nullptr) {
        o.waveform = TSamples();
        ar.Skip(n * 2);
        return;
    }
    const TSamples* twin = dest.twins != nullptr ? dest.twins->Find(o, n, dest.index) : nullptr;
    if (twin == nullptr) {
        o.waveform = TSamples(n, *dest.allocator, TSamples::kUnfilled);  // read straight into it
        ar.ReadWords(o.waveform.Writable().data(), n);
        return;
    }
    scratch.samples.resize(n);
    ar.ReadWords(scratch.samples.data(), n);
    if (std::equal(scratch.samples.begin(), scratch.samples.end(), twin->begin(), twin->end())) {
        o.waveform = *twin;
        return;
    }
    o.waveform = TSamples(n, *dest.allocator, TSamples::kUnfilled);
    std::copy(scratch.samples.begin(), scratch.samples.end(), o.waveform.Writable().begin());
}

// Reads the fields in file order into a fresh object; its samples go where
// `dest` says (sampleCount says how many, also when they are passed over).
void ReadRecord(CZVArchive& ar, const CVersion& fileVersion, TObject& o, SRecordScratch& scratch,
                const SSampleDest& dest)
{
    o.version = ReadVersionText(ar, scratch);
    o.deviceName = ar.ReadString();
    o.serialNumber = ar.ReadString();
    o.softwareVersion = ar.ReadString();
    o.hardwareRevision = ar.ReadString();
    o.signature = ar.ReadString();
    o.objectId = ar.ReadDWord();
    o.comment = ar.ReadString();
    o.name = ar.ReadString();
    o.dateTime = static_cast<std::int64_t>(ar.ReadQWord());
    o.correctionFactor = ar.ReadWord();
    o.crackDepth = ar.ReadDWord();
    o.gain = ar.ReadByte();
    o.distance = ar.ReadDWord();
    o.measurementType = ar.ReadByte();
    o.probeFrequency = ar.ReadByte();
    o.velocity = UncorrectedVelocity(ar.ReadDWord(), o.correctionFactor);
    o.measuredTime1 = ar.ReadDWord();
    o.time1 = ar.ReadDWord();
    o.time2 = ar.ReadDWord();
    o.pulseAmplitude = ar.ReadByte();
    o.pulseLength = ar.ReadWord();
    o.unitSystem = ar.ReadByte();
    o.distanceFromVelocity = ar.ReadByte();
    o.calibrationTime = fileVersion >= kCalibrationFrom ? ar.ReadDWord() : kDefaultCalibrationTime;
    o.calibrationOffset = static_cast<std::int16_t>(ar.ReadWord());
    o.actualAmplitude = ar.ReadWord();
    o.actualGain = ar.ReadWord();
    o.sampleCount = ar.ReadWord();
    if (o.sampleCount > 0) ReadSamples(ar, o, scratch, dest);
    o.samplingRate = ar.ReadWord();
    o.reserved = static_cast<std::int16_t>(ar.ReadWord());
    o.expanded = ar.ReadDWord() != 0 ? 1 : 0;
    o.guid = ReadGuidText(ar, scratch);
    if (o.version >= ExtendedDataVersion()) {
        o.zeroLevel = ar.ReadWord();
        o.risingFirstArrival = ar.ReadByte() == 1 ? 1 : 0;
        o.temperature = static_cast<std::int16_t>(ar.ReadWord());
        o.compressiveStrength = ar.ReadDWord();
        o.strengthUnit = ar.ReadByte();
        o.curve = ReadCurveRecord(ar);
        o.reboundValue = ar.ReadWord();
    }
    o.inSummary = fileVersion >= kSummaryFrom && ar.ReadDWord() == 1 ? 1 : 0;
    if (fileVersion >= kMaterialFrom) {
        o.poissonsRatio = ReadDouble(ar);
        o.eModulus = ReadDouble(ar);
        o.density = ReadDouble(ar);
        o.velocity2 = ReadDouble(ar);
        o.time2Off = ar.ReadDWord() != 0 ? 1 : 0;
        o.linkedGuid = ReadLinkedGuidText(ar, scratch);
        o.eModulusUnit = ar.ReadByte();
        o.densityUnit = ar.ReadString();
    }
}

// Gives a fresh GUID to every record read whose GUID an existing object, or
// an earlier record, already carries. A 64-bit key of each GUID is gathered
// as the records are read (walking the objects again afterwards costs a cache
// miss each) and the keys are sorted once: distinct keys mean distinct GUIDs,
// which is nearly always the answer. Equal keys send the check to the GUIDs
// themselves.
class CGuidCheck {
public:
    /// The first `m` objects of `existing` are the ones already there.
    CGuidCheck(const CSonarkData& existing, int m) : existing_(existing), m_(m)
    {
        keys_.reserve(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) keys_.push_back(Key(existing.At(i).guid));
    }

    /// The GUID of the next record, in file order.
    void Add(const TGuid& guid) { keys_.push_back(Key(guid)); }

    /// Replaces the clashing GUIDs of the records, which are the objects of
    /// `read` from index `first` on.
    void ReplaceClashes(CSonarkData& read, int first)
    {
        std::sort(keys_.begin(), keys_.end());
        if (std::adjacent_find(keys_.begin(), keys_.end()) == keys_.end()) return;
        std::vector<SEntry> entries;
        entries.reserve(keys_.size());
        for (int i = 0; i < m_; ++i) entries.push_back(Entry(existing_.At(i).guid, i));
        for (int k = first; k < read.GetCount(); ++k) entries.push_back(Entry(read.At(k).guid, m_ + k - first));
        std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) {
            return std::tie(a.high, a.low, a.order) < std::tie(b.high, b.low, b.order);
        });
        // Two existing objects that share a GUID are not this reader's to change.
        for (std::size_t k = 1; k < entries.size(); ++k)
            if (entries[k].high == entries[k - 1].high && entries[k].low == entries[k - 1].low && entries[k].order >= m_)
                read.GetObject(first + entries[k].order - m_)->guid = TGuid::NewRandom();
    }

private:
    struct SEntry {
        std::uint64_t high;
        std::uint64_t low;
        int order;  // existing objects first, then the records in file order
    };

    static SEntry Entry(const TGuid& guid, int order)
    {
        const std::uint64_t high = std::uint64_t{guid.data1} << 32 | std::uint64_t{guid.data2} << 16 | guid.data3;
        std::uint64_t low = 0;
        for (const std::uint8_t b : guid.data4) low = low << 8 | b;
        return {high, low, order};
    }
    static std::uint64_t Key(const TGuid& guid)
    {
        const SEntry e = Entry(guid, 0);
        return e.high ^ (e.low * 0x9E3779B97F4A7C15ull);
    }

    const CSonarkData& existing_;
    int m_;
    std::vector<std::uint64_t> keys_;
};

// The arena that takes a list's samples while it is read, sealed when the
// reading ends (also by an error): what the list does not use goes back.
class CListSamples {
public:
    CListSamples(const CZVArchive& ar, std::uint32_t records)
        : allocator_(CSampleArena::Create(records > 0 ? Capacity(ar.BytesLeft()) : 0))
    {
    }
    ~CListSamples()
    {
        if (allocator_.Arena() != nullptr) allocator_.Arena()->Seal();
    }
    CListSamples(const CListSamples&) = delete;
    CListSamples& operator=(const CListSamples&) = delete;

    const CSampleAllocator& Allocator() const { return allocator_; }

private:
    // The samples cannot take more than the bytes left; each array may start
    // up to 15 bytes later for its alignment, and a record holds far more
    // than 120 bytes beside its samples.
    static std::size_t Capacity(std::size_t left) { return left + left / 8; }

    CSampleAllocator allocator_;
};

bool Flagged(const std::vector<bool>* selection, int i)
{
    return !selection || (static_cast<std::size_t>(i) < selection->size() && (*selection)[static_cast<std::size_t>(i)]);
}

// Reads the count, the records and the sort mode; the caller replaces the
// clashing GUIDs once it no longer needs the ones in the file.
// Without `samples` the records' samples are passed over; with `twins` a
// record shares the samples of its twin where they are equal.
void ReadRecords(CZVArchive& ar, const CVersion& fileVersion, bool markSelected, CGuidCheck& guids, CSonarkData& into,
                 bool samples, CSampleTwins* twins = nullptr)
{
    const std::uint32_t n = ar.ReadDWord();
    // The count comes from outside: records are read one by one, so a huge
    // count in a short file ends with an end-of-data error, not an allocation.
    SRecordScratch scratch;
    const CListSamples arena(ar, samples ? n : 0);
    for (std::uint32_t k = 0; k < n; ++k) {
        // Every member has its initialiser: value-initialising would zero the record first.
        auto o = std::make_unique_for_overwrite<TObject>();
        ReadRecord(ar, fileVersion, *o, scratch, {samples ? &arena.Allocator() : nullptr, twins, static_cast<int>(k)});
        o->selected = markSelected ? 1 : 0;
        o->changed = 1;
        guids.Add(o->guid);
        into.Append(std::move(o));
    }
    into.SetSortMode(ar.ReadByte());
}

// The test points of the (selected) objects that have one, in list order.
std::vector<STestPointEntry> TestPointsOf(const CSonarkData& list, const std::vector<bool>* selection)
{
    std::vector<STestPointEntry> points;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TObject& o = list.At(i);
        if (o.hasPoint && Flagged(selection, i)) points.push_back({o.guid, *TestPointOf(o)});
    }
    return points;
}

// Gives each point to the object that carried its GUID in the file. Should
// a GUID name several objects, its points go to them in file order; a point
// whose object is gone (deleted by a program that kept the section without
// knowing it) is dropped.
void PlaceTestPoints(CSonarkData& list, const std::vector<STestPointEntry>& points)
{
    if (points.empty()) return;
    std::vector<std::pair<TGuid, int>> byGuid;
    byGuid.reserve(static_cast<std::size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i) byGuid.emplace_back(list.At(i).guid, i);
    std::sort(byGuid.begin(), byGuid.end());
    std::vector<bool> taken(byGuid.size(), false);
    for (const STestPointEntry& e : points) {
        auto it = std::lower_bound(byGuid.begin(), byGuid.end(), std::pair<TGuid, int>(e.guid, -1));
        for (; it != byGuid.end() && it->first == e.guid; ++it) {
            const auto at = static_cast<std::size_t>(it - byGuid.begin());
            if (taken[at]) continue;
            taken[at] = true;
            StoreTestPoint(*list.GetObject(it->second), e.point);
            break;
        }
    }
}

}  // namespace

CVersion ProgramVersion()
{
    return CVersion(SONARK_VERSION_MAJOR, SONARK_VERSION_MINOR, SONARK_VERSION_PATCH, SONARK_VERSION_TWEAK);
}

CVersion ExtendedDataVersion()
{
    return CVersion(2, 0, 0, 0);
}

void WriteObjectRecord(CZVArchive& ar, const TObject& o, bool withSamples)
{
    WriteRecord(ar, o, withSamples);
}

void ReadObjectRecord(CZVArchive& ar, const CVersion& fileVersion, TObject& o)
{
    SRecordScratch scratch;
    const CSampleAllocator heap;
    ReadRecord(ar, fileVersion, o, scratch, {&heap});
}

void WriteObjectList(CZVArchive& ar, const CSonarkData& list, const std::vector<bool>* selection)
{
    std::uint32_t n = 0;
    for (int i = 0; i < list.GetCount(); ++i) n += Flagged(selection, i) ? 1 : 0;
    ar.WriteDWord(n);
    for (int i = 0; i < list.GetCount(); ++i)
        if (Flagged(selection, i)) WriteRecord(ar, list.At(i));
    ar.WriteByte(list.GetSortMode());
}

void ReadObjectList(CZVArchive& ar, const CVersion& fileVersion, const CSonarkData& existing, CSonarkData& into,
                    bool samples)
{
    const int m = existing.GetCount();
    const int first = into.GetCount();
    CGuidCheck guids(existing, m);
    ReadRecords(ar, fileVersion, m >= 1, guids, into, samples);
    guids.ReplaceClashes(into, first);
}

void ReplaceGuidClashes(CSonarkData& list)
{
    const CSonarkData none;
    CGuidCheck guids(none, 0);
    for (int i = 0; i < list.GetCount(); ++i) guids.Add(list.At(i).guid);
    guids.ReplaceClashes(list, 0);
}

void MergeObjectList(CSonarkData& target, CSonarkData& read)
{
    if (target.GetCount() + read.GetCount() >= 1) target.ClearSelection();
    target.TakeObjectsFrom(read);
    target.SetSortMode(read.GetSortMode());
}

void WriteProject(CZVArchive& ar, const SProjectSource& source)
{
    const CVersion v = ProgramVersion();
    ar.WriteString(kProjectHeader);
    for (int i = 0; i < kVersionParts; ++i) ar.WriteWord(v.GetPart(i));
    ar.WriteWord(source.extended ? pkExtended : pkBasic);
    const bool withOriginal = source.selection == nullptr && source.originalData != nullptr;
    ar.WriteDWord(withOriginal ? 1 : 0);
    if (withOriginal) WriteObjectList(ar, *source.originalData, nullptr);
    ar.WriteDWord(1);
    static const CSonarkData empty;
    WriteObjectList(ar, source.objects ? *source.objects : empty, source.selection);
    const bool withCurves = source.extended && source.curves != nullptr;
    ar.WriteDWord(withCurves ? static_cast<std::uint32_t>(source.curves->size()) : 0);
    if (withCurves)
        for (const auto& c : *source.curves) WriteCurveRecord(ar, c);
    // The clipboard block (a selection) carries the selected objects' test
    // points but nothing of the project's own (its title block).
    static const SProjectExtras none;
    const SProjectExtras& extras = source.extras != nullptr && source.selection == nullptr ? *source.extras : none;
    WriteProjectExtras(ar, extras, source.objects ? TestPointsOf(*source.objects, source.selection)
                                                  : std::vector<STestPointEntry>());
}

void ReadProject(CZVArchive& ar, const CSonarkData& existingOriginal, const CSonarkData& existingObjects,
                 SProjectImage& image, NProjectRead what)
{
    const bool whole = what == NProjectRead::whole;
    if (ar.ReadString() != kProjectHeader) throw StreamIO::CFileException(kProjectHeaderError, u"");
    std::uint16_t parts[kVersionParts];
    for (auto& p : parts) p = ar.ReadWord();
    image.writerVersion = CVersion(parts[0], parts[1], parts[2], parts[3]);
    image.kind = ar.ReadWord();
    image.hasOriginal = ar.ReadDWord() != 0;
    if (image.hasOriginal) ReadObjectList(ar, image.writerVersion, existingOriginal, image.original, whole);
    if (!whole) {
        image.hasOriginal = false;
        image.original.RemoveAll();
    }
    image.hasObjects = ar.ReadDWord() != 0;
    // The working objects keep the GUIDs of the file until the test points,
    // which name them so, have found them.
    // A working object shares its samples with the downloaded copy read just before.
    CGuidCheck objectGuids(existingObjects, existingObjects.GetCount());
    CSampleTwins twins(image.original);
    if (image.hasObjects)
        ReadRecords(ar, image.writerVersion, existingObjects.GetCount() >= 1, objectGuids, image.objects, whole,
                    &twins);
    const std::uint32_t curves = ar.ReadDWord();
    for (std::uint32_t k = 0; k < curves; ++k) image.curves.push_back(ReadCurveRecord(ar));
    std::vector<STestPointEntry> points;
    image.extrasUnread = !ReadProjectExtras(ar, image.extras, points);
    PlaceTestPoints(image.objects, points);
    objectGuids.ReplaceClashes(image.objects, 0);
}

// --- the samples object by object -----------------------------------------------------

struct CProjectSamples::SState {
    explicit SState(const std::u16string& path) : ar(path, CZVArchive::modeLoad) {}

    CZVArchive ar;
    CVersion version;
    std::uint32_t count = 0;
    std::uint32_t next = 0;  // the record the archive stands at
    int lastIndex = -1;
    TSamples last;
    SRecordScratch scratch;
    TObject record;  // the record read; only its samples are kept
};

namespace {

// Reads a list's records and keeps nothing of them.
void PassOverList(CZVArchive& ar, const CVersion& version, SRecordScratch& scratch, TObject& record)
{
    const std::uint32_t n = ar.ReadDWord();
    for (std::uint32_t k = 0; k < n; ++k) ReadRecord(ar, version, record, scratch, {});
    ar.ReadByte();  // sort mode
}

}  // namespace

CProjectSamples::CProjectSamples(const std::u16string& path) : state_(std::make_unique<SState>(path))
{
    CZVArchive& ar = state_->ar;
    if (ar.ReadString() != kProjectHeader) throw StreamIO::CFileException(kProjectHeaderError, u"");
    std::uint16_t parts[kVersionParts];
    for (auto& p : parts) p = ar.ReadWord();
    state_->version = CVersion(parts[0], parts[1], parts[2], parts[3]);
    ar.ReadWord();  // kind
    if (ar.ReadDWord() != 0) PassOverList(ar, state_->version, state_->scratch, state_->record);
    state_->count = ar.ReadDWord() != 0 ? ar.ReadDWord() : 0;
}

CProjectSamples::~CProjectSamples() = default;

TSamples CProjectSamples::Load(int index)
{
    SState& s = *state_;
    if (index == s.lastIndex) return s.last;
    if (index < s.lastIndex || index < 0 || static_cast<std::uint32_t>(index) >= s.count)
        throw StreamIO::CFileException(StreamIO::errInvalidData, u"");
    static const CSampleAllocator heap;
    for (; s.next < static_cast<std::uint32_t>(index); ++s.next)
        ReadRecord(s.ar, s.version, s.record, s.scratch, {});
    ReadRecord(s.ar, s.version, s.record, s.scratch, {&heap});
    ++s.next;
    s.lastIndex = index;
    s.last = std::move(s.record.waveform);
    s.record.waveform = TSamples();
    return s.last;
}
