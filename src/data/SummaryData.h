#pragma once
// CSummaryData: the summary of the project — which objects it holds (by
// GUID), the chosen quantity and bar order, the comment, and statistics of
// all six quantities over the objects whose `inSummary` flag is set. The
// document shows messages; this class only reports outcomes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Guid.h"

class CSonarkData;

enum NSummaryQuantity { sqTime1 = 0, sqTime2 = 1, sqVelocity = 2, sqDistance = 3, sqCrackDepth = 4, sqStrength = 5 };
enum NSummaryOrder { soById = 0, soByValue = 1, soByName = 2 };

class CSummaryData {
public:
    struct SStatistics {
        double mean = 0.0;
        double minimum = 0.0;
        double maximum = 0.0;
        double deviation = 0.0;  // sample standard deviation; 0 below two values
        int quantity = 0;
        int count = 0;
    };
    enum class NAddResult { Added, AlreadyMember, Incompatible };

    /// Empties the members and statistics; the comment stays unless `all`.
    void Clear(bool all = true);

    // --- membership (each sets the object's `inSummary`) -------------------
    NAddResult Add(CSonarkData& list, int index);
    void Remove(CSonarkData& list, int index);
    /// Adds every object (or every selected one) in list order; true when
    /// at least one was refused as incompatible (the caller tells the user once).
    bool AddAll(CSonarkData& list, bool selectedOnly);
    void RemoveAll(CSonarkData& list, bool selectedOnly);

    int GetMemberCount() const { return static_cast<int>(members_.size()); }
    const std::vector<TGuid>& GetMembers() const { return members_; }
    bool IsMember(const TGuid& guid) const;
    /// The type that decides compatibility: the reference type with members,
    /// else `objectType`.
    std::uint8_t ReferenceTypeFor(std::uint8_t objectType) const;

    // --- statistics ----------------------------------------------------------
    /// Recomputes all six quantities over the objects with `inSummary` set.
    /// The strength is computed only for an extended data set.
    void Recalculate(const CSonarkData& list, bool extended);
    const SStatistics& GetStatistics(int quantity) const;

    /// Value of object `index` for `quantity` in the reference units.
    double Value(const CSonarkData& list, int index, int quantity) const;
    /// Unit text ("µs", "m/s", "ft", "MPa"...) and number format ("%0.1f"...) of a quantity.
    std::u16string UnitText(int quantity) const;
    static const char16_t* NumberFormat(int quantity);

    // --- choices -------------------------------------------------------------
    int GetQuantity() const { return quantity_; }
    void SetQuantity(int quantity) { quantity_ = quantity; }
    /// Order as stored: -1 at start, read as 0.
    int GetOrder() const { return order_; }
    void SetOrder(int order) { order_ = order; }
    void CycleOrder();
    void CycleQuantity(bool extended);
    const std::u16string& GetComment() const { return comment_; }
    void SetComment(std::u16string comment) { comment_ = std::move(comment); }

    // --- reference (the first member) ----------------------------------------
    const TGuid& GetReferenceGuid() const { return referenceGuid_; }
    std::uint8_t GetReferenceType() const { return referenceType_; }
    std::uint8_t GetReferenceUnitSystem() const { return referenceUnitSystem_; }
    std::uint8_t GetReferenceStrengthUnit() const { return referenceStrengthUnit_; }
    /// Restores the stored state (project file).
    void SetReference(const TGuid& guid, std::uint8_t type, std::uint8_t unitSystem, std::uint8_t strengthUnit);
    void SetMembers(std::vector<TGuid> members) { members_ = std::move(members); }

private:
    std::u16string comment_;
    std::array<SStatistics, 6> statistics_{};
    int order_ = -1;
    std::vector<TGuid> members_;
    int quantity_ = sqTime1;
    TGuid referenceGuid_;
    std::uint8_t referenceType_ = 0;
    std::uint8_t referenceUnitSystem_ = 0;
    std::uint8_t referenceStrengthUnit_ = 0;
};

/// Types 1, 4, 5, 6 go together; every other type only with itself.
bool SummaryTypesCompatible(std::uint8_t a, std::uint8_t b);
