// Every language pack in translations/ against the string table: no id
// missing (each listed with its English), none unknown, none translated
// from an English that has changed since, and no translation whose
// placeholders, menu tabs or accelerators differ from the English. The
// check itself is tried first on small packs that have each fault.
#include <gtest/gtest.h>

#include <QDir>

#include "PackCheck.h"

#ifndef SONARK_TRANSLATIONS_DIR
#error "SONARK_TRANSLATIONS_DIR must name the folder of the .ts files (see tests/CMakeLists.txt)"
#endif

namespace {

using namespace packcheck;
using Strings::detail::Entry;

// A small table the check tests use in place of the built-in one. Each entry is the target of some
// fault: 1021 and 60700 carry printf placeholders, and 60275 carries a tab.
const Entry kTable[] = {
    {20, u"Failed to open file"},
    {1021, u"Page %d of %d"},
    {60275, u"Select all\t(Ctrl+A)"},
    {60700, u"t%d = %0.1fµs"},
};

// Wraps the messages in a TS document with one unnamed context, which is the shape ParseTs reads.
QByteArray Ts(const QByteArray& messages)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\">\n"
           "<context><name></name>\n" +
           messages + "</context></TS>\n";
}

// A null type writes no type attribute, which ParseTs reads as a finished translation.
struct SMessage {
    const char* id;
    const char* source;
    const char* translation;
    const char* type = nullptr;
};

// Covers every id in kTable, plus a VersionInfo entry that CheckPack skips, so the unchanged pack
// reports nothing.
const SMessage kComplete[] = {
    {"VersionInfo.InternalName", "InternalName", "Deutsch"},
    {"20", "Failed to open file", "Datei konnte nicht geöffnet werden"},
    {"1021", "Page %d of %d", "Seite %d von %d"},
    {"60275", "Select all\t(Ctrl+A)", "Alles auswählen\t(Strg+A)"},
    {"60700", "t%d = %0.1fµs", "t%d = %0.1fµs"},
};

// The texts go in unescaped, so a test that needs an ampersand writes "&amp;" itself.
QByteArray Message(const SMessage& m)
{
    const QByteArray type = m.type ? QByteArray(" type=\"") + m.type + "\"" : QByteArray();
    return QByteArray("<message id=\"") + m.id + "\"><source>" + m.source + "</source><translation" + type + ">" +
           m.translation + "</translation></message>\n";
}

/// The complete pack with the message of `change`'s id replaced by it (or
/// left out when `change` has no source), and `extra` added.
QByteArray Pack(const SMessage& change = {"", "", ""}, const SMessage* extra = nullptr)
{
    QByteArray messages;
    for (const SMessage& m : kComplete) {
        // A message whose id equals change.id is swapped for change, or left out when change has
        // no source. The default change has the empty id, which matches no message.
        if (qstrcmp(m.id, change.id) != 0) messages += Message(m);
        else if (change.source) messages += Message(change);
    }
    // Added after the complete set, so an extra "20" is the second one seen and goes into
    // duplicates.
    if (extra) messages += Message(*extra);
    return messages;
}

SPackReport Check(const QByteArray& messages)
{
    const STsFile file = ParseTs(Ts(messages));
    // A parse error fails the test but still returns a report of whatever messages were read.
    EXPECT_TRUE(file.error.isEmpty()) << file.error.toStdString();
    return CheckPack(file.messages, kTable);
}

TEST(PackCheck, ACompletePackIsClean)
{
    const SPackReport report = Check(Pack());
    EXPECT_TRUE(report.Clean()) << Describe(report).toStdString();
}

TEST(PackCheck, EachFaultIsReportedWithItsIdAndEnglish)
{
    // 99999 is not in kTable, so it is listed with its source under unknown.
    const SMessage unknown{"99999", "Gone", "Weg"};
    // Never reaches the id map, so it is listed by its bare id, without English.
    const SMessage notANumber{"Label", "Gone", "Weg"};
    const SMessage twice{"20", "Failed to open file", "Fehler"};
    struct SCase {
        const char* what;
        QByteArray pack;
        // The report list this case must fill. The loop expects exactly one line there and does
        // not look at the other lists.
        QStringList SPackReport::*section;
        const char* line;
    };
    // For example, "vanished" is dropped by ParseTs, so id 20 counts as absent and is listed
    // without "(unfinished)". In "accelerator added", "&amp;" decodes to "&D", which counts one
    // accelerator against the English's zero.
    const SCase cases[] = {
        {"missing", Pack({"1021", nullptr, nullptr}), &SPackReport::missing, "1021: \"Page %d of %d\""},
        {"empty", Pack({"20", "Failed to open file", ""}), &SPackReport::missing, "20: \"Failed to open file\""},
        {"unfinished", Pack({"20", "Failed to open file", "Datei?", "unfinished"}), &SPackReport::missing,
         "20: \"Failed to open file\" (unfinished)"},
        {"vanished", Pack({"20", "Failed to open file", "Datei?", "vanished"}), &SPackReport::missing,
         "20: \"Failed to open file\""},
        {"unknown", Pack({}, &unknown), &SPackReport::unknown, "99999: \"Gone\""},
        {"not a number", Pack({}, &notANumber), &SPackReport::unknown, "Label"},
        {"English changed", Pack({"20", "Failed to open the file", "Datei konnte nicht geöffnet werden"}),
         &SPackReport::changed, "20: \"Failed to open file\" was \"Failed to open the file\""},
        {"placeholder lost", Pack({"1021", "Page %d of %d", "Seite %d"}), &SPackReport::placeholders,
         "1021: \"Page %d of %d\" -> \"Seite %d\""},
        {"placeholder kind", Pack({"60700", "t%d = %0.1fµs", "t%s = %0.1fµs"}), &SPackReport::placeholders,
         "60700: \"t%d = %0.1fµs\" -> \"t%s = %0.1fµs\""},
        {"placeholder order", Pack({"60700", "t%d = %0.1fµs", "%0.1fµs = t%d"}), &SPackReport::placeholders,
         "60700: \"t%d = %0.1fµs\" -> \"%0.1fµs = t%d\""},
        {"tab lost", Pack({"60275", "Select all\t(Ctrl+A)", "Alles auswählen (Strg+A)"}), &SPackReport::form,
         "60275: \"Select all\\t(Ctrl+A)\" -> \"Alles auswählen (Strg+A)\""},
        {"accelerator added", Pack({"20", "Failed to open file", "&amp;Datei nicht geöffnet"}), &SPackReport::form,
         "20: \"Failed to open file\" -> \"&Datei nicht geöffnet\""},
        {"twice", Pack({}, &twice), &SPackReport::duplicates, "20"},
    };
    for (const SCase& c : cases) {
        const SPackReport report = Check(c.pack);
        // The line must match in full, down to Quoted's escapes; for example, the tab shows as \t
        // in "tab lost".
        EXPECT_EQ(report.*c.section, QStringList{QString::fromUtf8(c.line)})
            << c.what << "\n" << Describe(report).toStdString();
        EXPECT_FALSE(report.Clean()) << c.what;
    }
}

// The lacking messages come ready to paste; pasted and translated, the pack
// is whole again.
TEST(PackCheck, MissingMessagesComeReadyToPaste)
{
    // Leaving out 1021 gives exactly one message in toAdd. Its English has nothing to escape, so
    // the expected XML can be written out plainly.
    const QByteArray lacking = Pack({"1021", nullptr, nullptr});
    const SPackReport report = Check(lacking);
    EXPECT_EQ(report.toAdd, QStringLiteral("    <message id=\"1021\">\n        <source>Page %d of %d</source>\n"
                                           "        <translation type=\"unfinished\"></translation>\n"
                                           "    </message>\n"));
    QByteArray pasted = report.toAdd.toUtf8();
    // Stands for the translator's work: the unfinished element becomes a finished translation with
    // the same placeholders.
    pasted.replace("<translation type=\"unfinished\"></translation>", "<translation>Seite %d von %d</translation>");
    // The pasted message comes after the rest. Order does not matter to CheckPack, so the pack is
    // whole again.
    const SPackReport after = Check(lacking + pasted);
    EXPECT_TRUE(after.Clean()) << Describe(after).toStdString();
}

TEST(PackCheck, PlaceholdersAreFoundAsPrintfAndQtReadThem)
{
    struct SCase {
        const char* text;
        QStringList found;
    };
    // A blank counts as a printf flag, so "% o" is taken as a conversion. "%%" is passed over, so
    // "_#%%-." yields nothing, while "%.0s" keeps its precision.
    const SCase cases[] = {
        {"Page %d of %d", {"%d", "%d"}},
        {"%07ld,  Speed: %.1fkbps, %dbit", {"%07ld", "%.1f", "%d"}},
        {"%.0sSerial number: %s    %s", {"%.0s", "%s", "%s"}},
        {"(A..Z, a..z, 0..9, _#%%-.) %d", {"%d"}},
        {"Amplitude/[%]", {}},
        {"50 %, %I64d", {"%I64d"}},
        {"50 % of", {"% o"}},  // a blank is a printf flag: "% o" prints a number in octal
        {"%2 of %L1", {"%2", "%L1"}},
        {"100%", {}},
    };
    for (const SCase& c : cases) EXPECT_EQ(Placeholders(QString::fromUtf8(c.text)), c.found) << c.text;

    // Numbered placeholders may change places; printf's may not.
    EXPECT_TRUE(SamePlaceholders(QStringLiteral("%1 of %2"), QStringLiteral("%2 von %1")));
    // Sorted, the numbered placeholders give %1,%1 against %1,%2, so the lists differ even though
    // numbered placeholders may be reordered.
    EXPECT_FALSE(SamePlaceholders(QStringLiteral("%1 of %2"), QStringLiteral("%1 von %1")));
    // printf placeholders keep their order, so %s,%d against %d,%s differs.
    EXPECT_FALSE(SamePlaceholders(QStringLiteral("%s: %d"), QStringLiteral("%d: %s")));
    // "%%" is a plain percent sign, so the left side has no placeholder and the right side has
    // one.
    EXPECT_FALSE(SamePlaceholders(QStringLiteral("%%d"), QStringLiteral("%d")));
}

TEST(PackCheck, AnUnreadableFileSaysWhere)
{
    // The source element is never closed, so the reader stops with an error that carries the line
    // number.
    EXPECT_FALSE(ParseTs("<TS><context><message id=\"1\"><source>x</context></TS>").error.isEmpty());
    // An unopenable path gives the "cannot be read" error instead of an empty, clean pack.
    EXPECT_FALSE(ReadTs(QStringLiteral("/nonexistent/Sonarklink_xx.ts")).error.isEmpty());
}

// The packs that ship. A failure lists every id to add with its English.
TEST(Translations, EveryPackCoversTheStringTable)
{
    const QDir dir(QStringLiteral(SONARK_TRANSLATIONS_DIR));
    // Listed by name, so the failures of several packs always come in the same order.
    const QStringList packs = dir.entryList({QStringLiteral("Sonarklink_*.ts")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(packs.isEmpty()) << "no packs in " << SONARK_TRANSLATIONS_DIR;
    for (const QString& name : packs) {
        const STsFile file = ReadTs(dir.filePath(name));
        // A pack that cannot be read stops the test, since checking its partial messages would
        // list false faults.
        ASSERT_TRUE(file.error.isEmpty()) << name.toStdString() << ": " << file.error.toStdString();
        // Checked against the built-in table the program ships, not the small test table.
        const SPackReport report = CheckPack(file.messages, Strings::detail::BuiltInTable());
        EXPECT_TRUE(report.Clean()) << name.toStdString() << ":\n" << Describe(report).toStdString();
    }
}

}  // namespace
