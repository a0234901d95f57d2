#pragma once
// CSonarkData: an ordered list of measurement objects that owns them. All
// edits of objects go through it so that the document's modified flag and
// the derived values (DerivedValues.h) stay right.
//
// Indexes are zero-based. A read at or beyond the end gives a neutral result;
// a negative index throws std::invalid_argument (a programming error).
// Not thread-safe: the user-interface thread owns every list.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/Object.h"
#include "data/ObjectValues.h"
#include "data/SonarkDataOwner.h"
#include "data/SortMode.h"
#include "data/TestPoint.h"
#include "device/lab/SonarkObject.h"

/// How AddFromDevice merges: replace all, append, or update the live object.
enum NAddMode { amReplace = 0, amAppend = 1, amUpdateLive = 2 };

class CSonarkData {
public:
    CSonarkData() = default;
    CSonarkData(const CSonarkData&) = delete;
    CSonarkData& operator=(const CSonarkData&) = delete;

    void SetOwner(ISonarkDataOwner* owner) { owner_ = owner; }
    ISonarkDataOwner* GetOwner() const { return owner_; }

    // --- list ---------------------------------------------------------------
    int GetCount() const { return static_cast<int>(objects_.size()); }
    /// Null at or beyond the end.
    TObject* GetObject(int index);
    const TObject* GetObject(int index) const;
    /// The object, or a neutral all-zero object (sampling rate 2000) beyond the end.
    const TObject& At(int index) const;
    /// Deletes every object; the sort mode becomes 0. Does not mark modified.
    void RemoveAll();
    /// Deletes one object and closes the gap; marks modified.
    void RemoveAt(int index);
    /// Takes ownership of `object` and appends it (project reading, paste).
    void Append(std::unique_ptr<TObject> object);
    /// Moves every object of `other` onto the end of this list; `other` is left empty.
    void TakeObjectsFrom(CSonarkData& other);

    /// Replaces the contents by a deep copy of `other`, made by storing it in
    /// the project layout into memory and reading it back: exactly the stored
    /// fields survive (copies read back unselected and changed). Throws
    /// StreamIO::CFileException when memory streams fail.
    void CopyFrom(const CSonarkData& other);

    /// Creates objects from instrument records; see NAddMode. Returns false
    /// when the live object of mode 2 is not found or memory runs out.
    bool AddFromDevice(std::span<const TSonarkObject> records, int mode, bool rememberGuid);

    /// Sorts by one of the orders of NSortMode (smKeep keeps the order);
    /// always stores the mode, renumbers `position` and marks modified.
    void Sort(int mode);
    /// The objects in the order Sort(mode) would give, the list unchanged.
    std::vector<const TObject*> InOrder(int mode) const;
    std::uint8_t GetSortMode() const { return sortMode_; }
    void SetSortMode(std::uint8_t mode) { sortMode_ = mode; }

    /// Index of the first (or, searching from the end, last) object with `guid`; -1 when none.
    int FindByGuid(const TGuid& guid, bool fromEnd) const;

    struct SOverlap {
        int start = -1;  // first list index of the overlap, -1 = none
        int count = 0;   // number of overlapping objects
    };
    /// Where the start of `downloaded` (instrument order) repeats the tail of
    /// this list in date order; `start` counts in that order. Only the
    /// identities are compared (object id and the instrument's names), so
    /// nothing is copied.
    SOverlap FindOverlap(std::span<const TSonarkObject> downloaded) const;

    /// Highest `time1` of all objects (scale of the Time 1 bar column).
    std::uint32_t GetMaxTime1() const;
    void ClearSelection();

    const TGuid& GetLiveGuid() const { return liveGuid_; }
    void SetLiveGuid(const TGuid& guid) { liveGuid_ = guid; }

    // --- setters ------------------------------------------------------------
    // Each stores its value and recomputes, through the table of
    // DerivedValues.h, every stored value that depends on it; it returns the
    // values that changed (its own when different, and the recomputed ones).
    // Those marked * mark the document modified.
    SObjectValues SetName(int index, std::u16string_view name);          // *
    SObjectValues SetComment(int index, std::u16string_view comment);    // *
    SObjectValues SetMeasurementType(int index, std::uint8_t type);      // *
    SObjectValues SetCorrectionFactor(int index, std::uint16_t factor);  // *
    SObjectValues SetDensity(int index, double density);                 // *
    SObjectValues SetEModulusUnit(int index, std::uint8_t unit);         // *
    SObjectValues SetVelocity2(int index, double velocity2);             // *
    SObjectValues SetExpanded(int index, bool expanded);                 // *
    SObjectValues SetUnitSystem(int index, std::uint8_t unitSystem);
    SObjectValues SetStrengthUnit(int index, std::uint8_t unit);
    SObjectValues SetTime1(int index, std::uint32_t time1);
    SObjectValues ResetTime1(int index);  // back to the measured Time 1
    SObjectValues SetTime2(int index, std::uint32_t time2);
    SObjectValues SetTime2Off(int index, bool off);
    SObjectValues SetLinkedGuid(int index, const TGuid& guid);
    SObjectValues SetCurve(int index, const TConvCurve& curve);
    SObjectValues SetReboundValue(int index, double value);  // value in units of 1
    SObjectValues SetSelected(int index, bool selected);
    SObjectValues SetChanged(int index, bool changed);
    SObjectValues SetInSummary(int index, bool inSummary);
    SObjectValues SetDateTime(int index, std::int64_t dateTime);
    /// The object's test point, or none (nullopt); the values are those shown
    /// (a point set or cleared changes all three).
    SObjectValues SetTestPoint(int index, const std::optional<STestPoint>& point);

    /// The owner's library changed: the object takes the library's curve of
    /// its curve's name and what depends on the curve is recomputed.
    SObjectValues RecalcStrength(int index);

    // --- values in physical units ----------------------------------------------
    double GetTime1Us(int index) const;
    double GetTime2Us(int index) const;
    /// Metres; feet when `metric` is false and the object is imperial.
    double GetDistance(int index, bool metric) const;
    double GetCrackDepth(int index, bool metric) const;
    /// Velocity with the correction factor, m/s (ft/s as for distance).
    double GetVelocity(int index, bool metric) const;
    /// Rebound value in units of 1; 0 for Surface and Crack.
    double GetReboundValue(int index) const;
    /// Compressive strength: 0 for Surface, Crack or without curve; in MPa,
    /// or the object's own unit when `metric` is false; then converted to
    /// `targetUnit` when it is 0-3 (4 = no target).
    double GetStrength(int index, bool metric, int targetUnit) const;

private:
    /// Throws for a negative index; null at or beyond the end.
    TObject* Find(int index) const;
    void MarkModified();
    /// The one edit path: `write` stores `input` (one field or mark) into the
    /// object (true when that changed it), then the values depending on it
    /// are recomputed.
    template <typename FWrite>
    SObjectValues Edit(int index, SObjectValues input, bool marksModified, FWrite write);

    std::vector<std::unique_ptr<TObject>> objects_;
    ISonarkDataOwner* owner_ = nullptr;
    std::uint8_t sortMode_ = 0;
    TGuid liveGuid_;
};

/// Velocity with the correction factor applied, m/s.
double EffectiveVelocity(const TObject& o);
/// The length factor of an object: 3.2808399 for imperial objects when not
/// forced metric, else 1.
double LengthFactor(const TObject& o, bool metric);
