// The identification text: field order, the ";;" rule, the checks.
#include <gtest/gtest.h>

#include "base/Text.h"
#include "device/lab/Identification.h"

namespace {

using Device::ParseIdentification;

TEST(Identification, FieldsInWireOrderGoToTheirPlaces)
{
    // Wire order is name, hardware revision, serial number, signature and software version.
    // Everything after the fifth separator becomes the extra text.
    const auto id = ParseIdentification(u"Sonark Lab+;HW2;SN-77;09000012;2.2.9;extra text");
    ASSERT_TRUE(id);
    EXPECT_EQ((*id)[itDeviceName], u"Sonark Lab+");
    EXPECT_EQ((*id)[itHardwareRevision], u"HW2");
    EXPECT_EQ((*id)[itSerialNumber], u"SN-77");
    EXPECT_EQ((*id)[itSignature], u"09000012");
    EXPECT_EQ((*id)[itSoftwareVersion], u"2.2.9");
    EXPECT_EQ((*id)[itExtra], u"extra text");
    // Signature 09000012 belongs to family 9, the family passed here.
    EXPECT_TRUE(Device::IsValidIdentity(*id, 9));
}

TEST(Identification, FiveFieldsLeaveTheExtraTextEmpty)
{
    const auto id = ParseIdentification(u"Sonark Lab;HW1;S1;09000001;1.1.0");
    ASSERT_TRUE(id);
    EXPECT_EQ((*id)[itExtra], u"");
    EXPECT_TRUE(Device::IsValidIdentity(*id, 9));
}

TEST(Identification, EmptyFieldKeepsItsPlaceAsADash)
{
    // The empty hardware field between ";;" becomes "-", so later fields keep their slots.
    const auto id = ParseIdentification(u"Sonark Lab;;S1;09000001;1.1.0");
    ASSERT_TRUE(id);
    EXPECT_EQ((*id)[itHardwareRevision], u"-");
    EXPECT_EQ((*id)[itSerialNumber], u"S1");
    EXPECT_EQ((*id)[itSoftwareVersion], u"1.1.0");
}

TEST(Identification, LeadingAndRemainingRepeatedSeparatorsAreSkipped)
{
    // ";;;" becomes ";-;;": the second empty field merges away.
    const auto id = ParseIdentification(u";Sonark Lab;HW;;;S1;09000001;1.1.0");
    ASSERT_TRUE(id);
    EXPECT_EQ((*id)[itDeviceName], u"Sonark Lab");
    EXPECT_EQ((*id)[itSerialNumber], u"-");
    EXPECT_EQ((*id)[itSignature], u"S1");
}

TEST(Identification, FewerThanFiveFieldsIsNoIdentity)
{
    // Four fields, empty text and text made only of separators all give no identity.
    EXPECT_FALSE(ParseIdentification(u"Sonark Lab;HW1;S1;09000001"));
    EXPECT_FALSE(ParseIdentification(u""));
    EXPECT_FALSE(ParseIdentification(u";;;;"));
}

TEST(Identification, SignatureFamilyAndFormat)
{
    const struct {
        const char16_t* signature;
        bool valid;
    } cases[] = {
        {u"09000001", true},  {u"0x09ABCDEF", true}, {u"9abcdef", true},    // 7 digits: 0x09ABCDEF
        {u"9ABCDE", false},   {u"08000001", false}, {u"0900000G", false}, {u"109000001", false},
        {u"-", false},        {u"", false},
    };
    // Valid signatures are hex, optionally prefixed 0x, with 7 or 8 digits and 9 in the top byte.
    // Six digits, nine digits, family 8, a non-hex digit, "-" and empty text all fail.
    for (const auto& c : cases) {
        // This slot order differs from wire order: the signature sits in the fifth slot and the
        // extra text last.
        Device::TIdentity id{u"Sonark Lab", u"1.0.0", u"S1", u"HW", c.signature, u""};
        EXPECT_EQ(Device::IsValidIdentity(id, 9), c.valid) << Text::ToUtf8(c.signature);
    }
}

TEST(Identification, EveryRequiredTextMustBePresent)
{
    const Device::TIdentity full{u"Sonark Lab", u"1.0.0", u"S1", u"HW", u"09000001", u""};
    ASSERT_TRUE(Device::IsValidIdentity(full, 9));
    // Clearing any single field from the name through the signature fails validation. The extra
    // text is empty in `full` and is not required.
    for (int field = itDeviceName; field <= itSignature; ++field) {
        auto id = full;
        id[static_cast<std::size_t>(field)].clear();
        EXPECT_FALSE(Device::IsValidIdentity(id, 9)) << field;
    }
}

}  // namespace
