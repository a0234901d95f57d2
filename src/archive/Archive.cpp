/*
 * Implements the archive on top of IArchiveDb. Open builds a connection (SQLite or PostgreSQL),
 * retries while the engine reports busy, and prepares the schema. Add sorts the entries by
 * identity and runs one transaction. Helper threads prepare each entry (PrepareEntry) while this
 * thread stores it through AddOne, which either creates the measurement row or numbers a new
 * revision of it. Find builds its SQL from the filter's set fields, LoadObjects unpacks stored
 * records, and Info counts rows. Every failure, whether CDbError, CNewerSchema or anything else,
 * is turned into an SArchiveError by CodeOf, ReasonOf and ReasonOfOther.
 */
#include "archive/Archive.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <numeric>
#include <new>
#include <system_error>
#include <thread>
#include <tuple>

#include "archive/ArchiveSchema.h"
#include "archive/ArchiveText.h"
#include "archive/ObjectCodec.h"
#include "archive/PackPipeline.h"
#include "archive/PostgresDb.h"
#include "archive/SqliteDb.h"
#include "base/CancelToken.h"
#include "base/DateTime.h"
#include "base/Text.h"
#include "data/ProjectFile.h"
#include "data/SonarkData.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace Archive {

// An entry made ready for storing (PrepareEntry): packed, and its texts in
// UTF-8 and folded, all in one buffer (one allocation, which the storing
// thread frees).
struct SPreparedEntry {
    // Slots of the texts buffer, in the order PrepareEntry fills them; count is the number of
    // slots.
    enum NText : std::uint8_t {
        serial, guid, deviceName, firmware, hardwareRevision, curve, grade, gradeKey, element, elementKey, name,
        comment, searchText, projectFile, count
    };

    SPackedObject packed;
    std::string texts;
    // ends[0] stays 0 and each Add sets only the slot's end, so every slot must be added once and
    // in enum order. Example: serial "A1" and then a 36-character guid give ends 0, 2, 38.
    std::array<std::uint32_t, count + 1> ends{};  // text t is texts[ends[t], ends[t + 1])

    // Appends the text and marks where it ends; the start is the previous slot's end.
    void Add(NText t, std::string_view text)
    {
        texts += text;
        ends[t + 1] = static_cast<std::uint32_t>(texts.size());
    }
    // The view points into texts, so it is valid only while this entry lives and texts is not
    // changed.
    STextView Text(NText t) const
    {
        return {std::string_view(texts).substr(ends[t], ends[t + 1] - ends[t])};
    }
};

namespace {

// Work that met another writer's is run again this many times in all.
constexpr int kAttempts = 5;

std::u16string U16(const std::string& utf8)
{
    return Text::FromUtf8(utf8);
}

std::string U8(std::u16string_view text)
{
    return Text::ToUtf8(text);
}

// An empty optional becomes a default TDbValue, which is bound as a null column.
TDbValue Optional(const std::optional<double>& v)
{
    return v ? TDbValue{*v} : TDbValue{};
}

std::optional<double> OptionalReal(const CDbRow& row, std::size_t i)
{
    return row.IsNull(i) ? std::nullopt : std::optional<double>(row.Real(i));
}

// retry and other have no code of their own and both become failed. Open maps other to cannotOpen
// itself.
NArchiveError CodeOf(NDbFailure failure)
{
    switch (failure) {
    case NDbFailure::cannotOpen: return NArchiveError::cannotOpen;
    case NDbFailure::connection: return NArchiveError::connection;
    case NDbFailure::busy: return NArchiveError::busy;
    case NDbFailure::readOnly: return NArchiveError::readOnly;
    case NDbFailure::cancelled: return NArchiveError::cancelled;
    case NDbFailure::retry:
    case NDbFailure::other: break;
    }
    return NArchiveError::failed;
}

// The reason of the failure being handled that no database raised: memory
// ran out, a record did not fit the file layout, a thread could not start.
// Called inside a catch block only.
std::u16string ReasonOfOther()
{
    try {
        // The bare throw rethrows the exception being handled so the catch clauses below can sort
        // it; outside a handler it would call std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        return Strings::Load(StringId::archiveOutOfMemory);
    } catch (const StreamIO::CFileException& e) {
        // The record layout counts a text's units in a word.
        if (e.GetError() == StreamIO::errInsufficientBuffer) return Strings::Load(StringId::archiveTextTooLong);
        return U16(StreamIO::ErrorDescription(e.GetError()));
    } catch (const std::exception& e) {
        return Text::Format(Strings::Load(StringId::archiveUnforeseen), {U16(e.what())});
    } catch (...) {
        return Text::Format(Strings::Load(StringId::archiveUnforeseen), {std::u16string()});
    }
}

// The engine's own words as the reason, with the program's where it has some.
std::u16string ReasonOf(const CDbError& e)
{
    const std::u16string detail = U16(e.what());
    // Busy and cancelled drop the engine's text; read-only and lost connection wrap it; every
    // other failure shows the engine's text alone.
    switch (e.Failure()) {
    case NDbFailure::busy: return Strings::Load(StringId::archiveBusy);
    case NDbFailure::readOnly: return Text::Format(Strings::Load(StringId::archiveReadOnly), {detail});
    case NDbFailure::connection: return Text::Format(Strings::Load(StringId::archiveConnectionLost), {detail});
    case NDbFailure::cancelled: return Strings::Load(StringId::archiveStopped);
    default: return detail;
    }
}

// Only for SQLite: a missing parent folder is created. A path that names no folder skips the
// checks. A folder path that exists but is not a directory fails as cannotOpen before the engine
// is tried.
std::unique_ptr<IArchiveDb> Connect(const SArchiveLocation& location, const SArchiveOptions& options)
{
    if (location.engine == NEngine::postgresql)
        return std::make_unique<CPostgresDb>(location, options.busyWait, options.cancel);
    const std::filesystem::path folder = location.file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) throw CDbError(NDbFailure::cannotOpen, folder.string() + ": " + ec.message());
    } else if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        throw CDbError(NDbFailure::cannotOpen,
                       folder.string() + ": " + std::make_error_code(std::errc::not_a_directory).message());
    }
    return std::make_unique<CSqliteDb>(location.file, options.busyWait, options.cancel);
}

// The identity's order: the order in which an add takes its entries.
auto IdentityOf(const TObject& o)
{
    // std::tie compares lexicographically: serial first, then object id, date and guid.
    return std::tie(o.serialNumber, o.objectId, o.dateTime, o.guid);
}

// Everything an entry's rows need that takes work: packed, its texts in
// UTF-8 and folded. Made on the helper threads, so that the storing thread
// only binds and steps.
SPreparedEntry PrepareEntry(const SArchiveEntry& entry)
{
    using T = SPreparedEntry;
    const TObject& o = entry.object;
    SPreparedEntry p;
    p.packed = PackObject(o);
    p.texts.reserve(256);
    p.Add(T::serial, U8(o.serialNumber));
    p.Add(T::guid, U8(o.guid.ToString()));
    p.Add(T::deviceName, U8(o.deviceName));
    p.Add(T::firmware, U8(o.softwareVersion));
    p.Add(T::hardwareRevision, U8(o.hardwareRevision));
    // The curve name is stored only when a curve type is set; otherwise the column gets an empty
    // text.
    p.Add(T::curve, o.curve.type == ctNone ? std::string() : U8(o.curve.name));
    p.Add(T::grade, U8(entry.grade));
    p.Add(T::gradeKey, FoldCase(entry.grade));
    p.Add(T::element, U8(o.element));
    p.Add(T::elementKey, FoldCase(o.element));
    p.Add(T::name, U8(o.name));
    p.Add(T::comment, U8(o.comment));
    // Find's text filter matches against this one column, so a single search covers both the
    // folded name and the folded comment.
    p.Add(T::searchText, FoldCase(o.name) + "\n" + FoldCase(o.comment));
    p.Add(T::projectFile, U8(entry.projectFile));
    return p;
}

// The order of these 27 columns is what RecordOf's indices 0 to 26 rely on; a column added or
// moved here must be mirrored there.
constexpr std::string_view kRecordColumns =
    "r.id, m.serial, m.object_id, m.measured_at, m.guid, r.revision, r.device_name, r.firmware, "
    "r.hardware_revision, r.measurement_type, r.time1, r.time2, r.distance, r.velocity, r.strength, r.curve_name, "
    "r.grade, r.element, r.has_point, r.point_x, r.point_y, r.name, r.comment, r.project_file, r.added_by, "
    "r.added_at, r.sample_count";

SArchiveRecord RecordOf(const CDbRow& row)
{
    SArchiveRecord r;
    r.id = row.Int(0);
    r.serialNumber = U16(row.Text(1));
    r.objectId = static_cast<std::uint32_t>(row.Int(2));
    r.dateTime = row.Int(3);
    r.guid = TGuid::Parse(U16(row.Text(4)));
    r.revision = static_cast<int>(row.Int(5));
    r.deviceName = U16(row.Text(6));
    r.softwareVersion = U16(row.Text(7));
    r.hardwareRevision = U16(row.Text(8));
    r.measurementType = static_cast<std::uint8_t>(row.Int(9));
    r.time1 = static_cast<std::uint32_t>(row.Int(10));
    r.time2 = static_cast<std::uint32_t>(row.Int(11));
    r.distance = static_cast<std::uint32_t>(row.Int(12));
    // A null velocity or strength comes back as an empty optional, not as zero.
    r.velocity = OptionalReal(row, 13);
    r.strength = OptionalReal(row, 14);
    r.curveName = U16(row.Text(15));
    r.grade = U16(row.Text(16));
    r.element = U16(row.Text(17));
    r.hasPoint = row.Int(18) != 0;
    r.pointX = static_cast<std::int32_t>(row.Int(19));
    r.pointY = static_cast<std::int32_t>(row.Int(20));
    r.name = U16(row.Text(21));
    r.comment = U16(row.Text(22));
    r.projectFile = U16(row.Text(23));
    r.addedBy = U16(row.Text(24));
    r.addedAt = row.Int(25);
    r.sampleCount = static_cast<int>(row.Int(26));
    return r;
}

}  // namespace

std::unique_ptr<CArchive> CArchive::Open(const SArchiveLocation& location, const SArchiveOptions& options,
                                         SArchiveError& error)
{
    // The error is cleared first so that the returned archive always comes with code none.
    error = {};
    const std::u16string shown = U16(location.Shown());
    try {
        // Programs that open a new archive at the same time meet while one
        // of them sets the file up; SQLite answers some of those meetings
        // with "busy" at once instead of waiting: they try again within the
        // wait allowed.
        const auto until = std::chrono::steady_clock::now() + options.busyWait;
        // Each attempt builds a new connection and archive. The sleep grows 5, 10, 15 ms and so on
        // and is capped at 100 ms from attempt 19. Anything but busy, a cancel, or the end of
        // busyWait is rethrown to the handlers below.
        for (int attempt = 0;; ++attempt) {
            try {
                auto archive = std::make_unique<CArchive>(Connect(location, options), location.Shown(), options);
                PrepareSchema(archive->Database(), DateTime::Now());
                return archive;
            } catch (const CDbError& e) {
                const bool cancelled = options.cancel && options.cancel->IsCancelled();
                if (e.Failure() != NDbFailure::busy || cancelled || std::chrono::steady_clock::now() >= until) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(std::min(5 + 5 * attempt, 100)));
            }
        }
    } catch (const CDbError& e) {
        // Here an unclassified engine failure counts as cannotOpen, where CodeOf would give
        // failed.
        const NArchiveError code = e.Failure() == NDbFailure::other ? NArchiveError::cannotOpen : CodeOf(e.Failure());
        error = {code, Text::Format(Strings::Load(StringId::archiveOpenFailed), {shown, ReasonOf(e)})};
    } catch (const CNewerSchema& e) {
        // The message names the schema version found and the newest one this program knows.
        error = {NArchiveError::newerSchema,
                 Text::Format(Strings::Load(StringId::archiveOpenFailed),
                              {shown, Text::Format(Strings::Load(StringId::archiveNewerSchema), {e.Found(), e.Known()})})};
    } catch (...) {
        error = {NArchiveError::failed, Text::Format(Strings::Load(StringId::archiveOpenFailed), {shown, ReasonOfOther()})};
    }
    return nullptr;
}

// The options are copied, but the cancel token is a pointer and stays shared with the caller.
CArchive::CArchive(std::unique_ptr<IArchiveDb> db, std::string shown, const SArchiveOptions& options)
    : db_(std::move(db)), shown_(std::move(shown)), options_(options)
{
}

CArchive::~CArchive() = default;

SArchiveError CArchive::ErrorOf(int what, const CDbError& e) const
{
    return ErrorOf(what, CodeOf(e.Failure()), ReasonOf(e));
}

// `what` is a string id whose text takes the shown location and the reason as its two arguments.
SArchiveError CArchive::ErrorOf(int what, NArchiveError code, const std::u16string& reason) const
{
    return {code, Text::Format(Strings::Load(what), {U16(shown_), reason})};
}

void CArchive::CheckCancel() const
{
    // Cancellation is thrown as a CDbError so it leaves through the same handlers as engine
    // failures. Add and Find thus report it with the cancelled code.
    if (options_.cancel && options_.cancel->IsCancelled()) throw CDbError(NDbFailure::cancelled, "stopped");
}

SArchiveError CArchive::Add(std::span<const SArchiveEntry> entries, const SArchiveSource& source, SAddResult& result,
                            const FAddProgress& progress)
{
    // Sorts indices rather than entries; stable_sort keeps the given order among entries with
    // equal identity.
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return IdentityOf(entries[a].object) < IdentityOf(entries[b].object);
    });
    const std::size_t total = entries.size();
    // What every record of this add shares.
    const SAddTexts shared{U8(source.addedBy), U8(ProgramVersion().ToString(4))};
    // The result is reset at the start of every attempt, so counts from an abandoned attempt never
    // add up.
    for (int attempt = 1;; ++attempt) {
        result = {};
        try {
            CDbTransaction transaction(*db_);
            // Helpers prepare the entries a few blocks ahead of this thread, which stores them.
            CPackPipeline<SPreparedEntry> pipeline(total, [&](std::size_t i) { return PrepareEntry(entries[order[i]]); });
            std::size_t done = 0;
            for (auto block = pipeline.Next(); !block.empty(); block = pipeline.Next()) {
                for (const SPreparedEntry& prepared : block) {
                    CheckCancel();
                    AddOne(entries[order[done]], prepared, source, shared, result);
                    ++done;
                    // On a rerun, progress starts again from 1.
                    if (progress) progress(static_cast<int>(done), static_cast<int>(total));
                }
            }
            // Checked once more so that a cancel arriving after the last entry still prevents the
            // commit.
            CheckCancel();
            transaction.Commit();
            return {};
        } catch (const CDbError& e) {
            result = {};
            // Only retry failures are run again, and only while attempts remain; the fifth retry
            // failure is reported like any other.
            if (e.Failure() == NDbFailure::retry && attempt < kAttempts) continue;
            return ErrorOf(StringId::archiveAddFailed, e);
        } catch (...) {
            result = {};
            return ErrorOf(StringId::archiveAddFailed, NArchiveError::failed, ReasonOfOther());
        }
    }
}

// The insert returns an id only when the measurement is new; that entry is counted added and
// stored as revision 1. Otherwise the existing row is looked up. An identical content already
// stored counts as unchanged; any other content becomes the next revision. Example: a measurement
// with revisions 2 and new content gets record revision 3, and revisions is set to 3.
void CArchive::AddOne(const SArchiveEntry& entry, const SPreparedEntry& prepared, const SArchiveSource& source,
                      const SAddTexts& shared, SAddResult& result)
{
    const TObject& o = entry.object;
    const SPackedObject& packed = prepared.packed;
    const TBytesView content(packed.content);
    const TDbValue serial = prepared.Text(SPreparedEntry::serial);
    const TDbValue objectId = std::int64_t{o.objectId};
    const TDbValue measured = o.dateTime;
    const TDbValue guid = prepared.Text(SPreparedEntry::guid);

    std::optional<std::int64_t> measurement;
    db_->Query("INSERT INTO measurement (serial, object_id, measured_at, guid, revisions) VALUES (?, ?, ?, ?, 1) "
               "ON CONFLICT (serial, measured_at, object_id, guid) DO NOTHING RETURNING id",
               {serial, objectId, measured, guid}, [&](const CDbRow& row) { measurement = row.Int(0); });
    std::int64_t revision = 1;
    if (measurement) {
        ++result.added;
    } else {
        db_->Query("SELECT id FROM measurement WHERE serial = ? AND measured_at = ? AND object_id = ? AND guid = ?",
                   {serial, measured, objectId, guid}, [&](const CDbRow& row) { measurement = row.Int(0); });
        // The conflict said the row exists, yet it is gone. Raising retry makes Add run the whole
        // transaction again instead of failing.
        if (!measurement) throw CDbError(NDbFailure::retry, "an archived measurement went missing");
        const auto held = [&] {
            bool found = false;
            db_->Query("SELECT 1 FROM record WHERE measurement_id = ? AND content = ?", {*measurement, content},
                       [&](const CDbRow&) { found = true; });
            return found;
        };
        // A stored revision stays: seen once, it needs no lock.
        if (held()) {
            ++result.unchanged;
            return;
        }
        // The measurement's row stays locked to the end of the transaction,
        // so that two programs number their revisions one after the other;
        // the look is repeated under the lock.
        db_->Query("UPDATE measurement SET revisions = revisions WHERE id = ? RETURNING revisions", {*measurement},
                   [&](const CDbRow& row) { revision = row.Int(0) + 1; });
        if (held()) {
            ++result.unchanged;
            return;
        }
        // The count is raised before the record is inserted, both inside the same locked
        // transaction.
        db_->Execute("UPDATE measurement SET revisions = ? WHERE id = ?", {revision, *measurement});
        ++result.revised;
    }
    // Thirty columns and thirty placeholders; the values below must keep exactly this column
    // order.
    db_->Execute(
        "INSERT INTO record (measurement_id, revision, content, device_name, firmware, hardware_revision, "
        "measurement_type, time1, time2, distance, velocity, strength, curve_name, grade, grade_key, element, "
        "element_key, has_point, point_x, point_y, name, comment, search_text, project_file, added_by, added_at, "
        "record_version, record, sample_count, waveform) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {*measurement,
         revision,
         content,
         prepared.Text(SPreparedEntry::deviceName),
         prepared.Text(SPreparedEntry::firmware),
         prepared.Text(SPreparedEntry::hardwareRevision),
         std::int64_t{o.measurementType},
         std::int64_t{o.time1},
         std::int64_t{o.time2},
         std::int64_t{o.distance},
         Optional(entry.velocity),
         Optional(entry.strength),
         prepared.Text(SPreparedEntry::curve),
         prepared.Text(SPreparedEntry::grade),
         prepared.Text(SPreparedEntry::gradeKey),
         prepared.Text(SPreparedEntry::element),
         prepared.Text(SPreparedEntry::elementKey),
         std::int64_t{o.hasPoint ? 1 : 0},
         std::int64_t{o.pointX},
         std::int64_t{o.pointY},
         prepared.Text(SPreparedEntry::name),
         prepared.Text(SPreparedEntry::comment),
         prepared.Text(SPreparedEntry::searchText),
         prepared.Text(SPreparedEntry::projectFile),
         STextView{shared.addedBy},
         source.addedAt,
         STextView{shared.recordVersion},
         TBytesView(packed.record),
         std::int64_t{packed.sampleCount},
         TBytesView(packed.waveform)});
}

SArchiveError CArchive::Find(const SArchiveFilter& filter, std::vector<SArchiveRecord>& records)
{
    records.clear();
    std::string sql = "SELECT " + std::string(kRecordColumns) +
                      " FROM measurement m JOIN record r ON r.measurement_id = m.id WHERE 1 = 1";
    std::vector<TDbValue> params;
    const auto where = [&](const char* condition, TDbValue value) {
        sql += " AND ";
        sql += condition;
        // Parameters are pushed in the same order as their placeholders are appended; that order
        // is how they get bound.
        params.push_back(std::move(value));
    };
    if (filter.serial) where("m.serial = ?", U8(*filter.serial));
    if (filter.from) where("m.measured_at >= ?", *filter.from);
    if (filter.to) where("m.measured_at <= ?", *filter.to);
    // The element and grade are matched through their folded keys, folded the same way
    // PrepareEntry stored them.
    if (filter.element) where("r.element_key = ?", FoldCase(*filter.element));
    // ContainsPattern builds the LIKE pattern, and the ESCAPE clause makes backslash its escape
    // character.
    if (filter.text) where("r.search_text LIKE ? ESCAPE '\\'", ContainsPattern(*filter.text));
    if (filter.velocityMin) where("r.velocity >= ?", *filter.velocityMin);
    if (filter.velocityMax) where("r.velocity <= ?", *filter.velocityMax);
    if (filter.strengthMin) where("r.strength >= ?", *filter.strengthMin);
    if (filter.strengthMax) where("r.strength <= ?", *filter.strengthMax);
    if (filter.grade) where("r.grade_key = ?", FoldCase(*filter.grade));
    // The latest revision is the one whose number equals the measurement's revision count.
    if (filter.latestOnly) sql += " AND r.revision = m.revisions";
    sql += " ORDER BY m.measured_at, m.serial, m.object_id, r.revision";
    // A limit of zero or less means no limit. Its parameter goes last because LIMIT is the last
    // placeholder.
    if (filter.limit > 0) {
        sql += " LIMIT ?";
        params.emplace_back(static_cast<std::int64_t>(filter.limit));
    }
    try {
        db_->Query(sql, params, [&](const CDbRow& row) {
            // Checked for each row, so a cancel stops a long result part-way by throwing out of
            // the row callback.
            CheckCancel();
            records.push_back(RecordOf(row));
        });
        return {};
    } catch (const CDbError& e) {
        // The list is emptied so that a failed find never returns a partial result.
        records.clear();
        return ErrorOf(StringId::archiveFindFailed, e);
    } catch (...) {
        records.clear();
        return ErrorOf(StringId::archiveFindFailed, NArchiveError::failed, ReasonOfOther());
    }
}

SArchiveError CArchive::LoadObjects(std::span<const std::int64_t> ids, CSonarkData& into)
{
    // Objects go into a local collection and reach `into` only after every id was read, so a
    // failure appends nothing.
    CSonarkData read;
    try {
        for (const std::int64_t id : ids) {
            CheckCancel();
            std::unique_ptr<TObject> object;
            bool found = false;
            db_->Query("SELECT record_version, record, waveform, element, has_point, point_x, point_y FROM record "
                       "WHERE id = ?",
                       {id}, [&](const CDbRow& row) {
                           found = true;
                           // Unpacking is told which version wrote the record; a null result means
                           // the stored bytes could not be read.
                           object = UnpackObject(CVersion(U16(row.Text(0))), row.Bytes(1), row.Bytes(2));
                           if (!object) return;
                           // Element and test point are taken from the record's columns,
                           // overriding whatever the packed object carries.
                           object->element = U16(row.Text(3));
                           object->hasPoint = row.Int(4) != 0 ? 1 : 0;
                           object->pointX = static_cast<std::int32_t>(row.Int(5));
                           object->pointY = static_cast<std::int32_t>(row.Int(6));
                       });
            const std::u16string number = U16(std::to_string(id));
            // An id with no row fails with code failed; a row that cannot be unpacked fails with
            // code damaged.
            if (!found)
                return ErrorOf(StringId::archiveReadFailed, NArchiveError::failed,
                               Text::Format(Strings::Load(StringId::archiveNoRecord), {number}));
            if (!object)
                return ErrorOf(StringId::archiveReadFailed, NArchiveError::damaged,
                               Text::Format(Strings::Load(StringId::archiveDamaged), {number}));
            object->changed = 1;
            read.Append(std::move(object));
        }
    } catch (const CDbError& e) {
        return ErrorOf(StringId::archiveReadFailed, e);
    } catch (...) {
        return ErrorOf(StringId::archiveReadFailed, NArchiveError::failed, ReasonOfOther());
    }
    into.TakeObjectsFrom(read);
    return {};
}

SArchiveError CArchive::Info(SArchiveInfo& info)
{
    info = {};
    // Engine and location are filled before the queries, so they are set even when Info returns an
    // error.
    info.engine = db_->Engine();
    info.location = shown_;
    try {
        info.schemaVersion = SchemaVersion(*db_);
        db_->Query("SELECT COUNT(*), COUNT(DISTINCT serial), MIN(measured_at), MAX(measured_at) FROM measurement", {},
                   [&](const CDbRow& row) {
                       info.measurements = row.Int(0);
                       info.instruments = row.Int(1);
                       // MIN and MAX are null on an empty table; the first and last dates are then
                       // left as they were reset.
                       if (!row.IsNull(2)) info.firstMeasured = row.Int(2);
                       if (!row.IsNull(3)) info.lastMeasured = row.Int(3);
                   });
        db_->Query("SELECT COUNT(*) FROM record", {}, [&](const CDbRow& row) { info.records = row.Int(0); });
        return {};
    } catch (const CDbError& e) {
        // Failures are reported with the find-failed text.
        return ErrorOf(StringId::archiveFindFailed, e);
    } catch (...) {
        return ErrorOf(StringId::archiveFindFailed, NArchiveError::failed, ReasonOfOther());
    }
}

}  // namespace Archive
