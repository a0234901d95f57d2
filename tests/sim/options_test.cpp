/*
 * Checks the simulator's command-line parsing. ParseOptions turns an argument list into a
 * ParseResult whose error text is empty on success. ApplyModelDefaults then fills identity,
 * checksum, rate and structure bytes from the chosen model, and keeps any value that was given
 * explicitly. The tests also check that malformed arguments are rejected and that the help text
 * names the fault and mode options.
 */
#include <gtest/gtest.h>

#include "Options.h"

namespace {

// The vector is taken by value, so tests can pass brace lists of strings directly.
sim::ParseResult Parse(std::vector<std::string> args) { return sim::ParseOptions(args); }

TEST(SimOptions, DefaultsFollowTheModel)
{
    // With no arguments the model is Lab+. Identity, checksum kind 2, rate 115200 and the
    // structure bytes all come from ApplyModelDefaults.
    auto r = Parse({});
    ASSERT_EQ(r.error, "");
    sim::ApplyModelDefaults(r.options);
    const sim::SimConfig& c = r.options.config;
    EXPECT_EQ(c.model, sim::Model::LabPlus);
    EXPECT_EQ(c.identity.typeName, "Sonark Lab+");
    EXPECT_EQ(c.identity.signature.substr(0, 2), "09");
    EXPECT_EQ(c.identity.firmware, "2.3.0");
    EXPECT_EQ(c.checksum, 2);
    EXPECT_EQ(c.initialRate, 115200u);
    EXPECT_EQ(c.structure23[0], 0x21);

    // Choosing the Lab model changes the type name and the second structure-24 byte.
    auto lab = Parse({"--model", "lab"});
    sim::ApplyModelDefaults(lab.options);
    EXPECT_EQ(lab.options.config.identity.typeName, "Sonark Lab");
    EXPECT_EQ(lab.options.config.structure24[1], 0x10);
}

TEST(SimOptions, ValuesAndFaults)
{
    // This mixes both "--model=lab" and "--model lab" forms, hex and decimal numbers, bare flags,
    // and an empty --hardware value that must stay an empty string.
    auto r = Parse({"--model=lab", "--type-name", "sonark lab+", "--checksum", "4", "--structure", "0x21,0x20",
                    "--fault-refuse", "16=0xF5", "--fault-refuse", "13=245", "--fault-oversized", "12=40",
                    "--fault-silence-after", "100", "--fault-command", "17", "--fault-crc", "--fault-no-id",
                    "--objects", "20", "--seed", "9", "--state", "/tmp/x", "--pace", "-v", "--hardware", "",
                    "--fault-deaf-after-switch", "3", "--rate-log", "/tmp/rates"});
    ASSERT_EQ(r.error, "");
    sim::ApplyModelDefaults(r.options);
    const sim::SimOptions& o = r.options;
    EXPECT_EQ(o.config.model, sim::Model::Lab);
    EXPECT_EQ(o.config.identity.typeName, "sonark lab+");
    EXPECT_EQ(o.config.identity.hardware, "");
    EXPECT_EQ(o.config.checksum, 4);
    EXPECT_EQ(o.config.structure23[1], 0x20);
    EXPECT_EQ(o.config.structure24[0], 0x10);   // not given: the model's default
    EXPECT_EQ(o.config.faults.refuse.at(16), 0xF5);
    // The value 245 is decimal for 0xF5, so both refusal entries hold the same status.
    EXPECT_EQ(o.config.faults.refuse.at(13), 0xF5);
    EXPECT_EQ(o.config.faults.oversized.at(12), 40);
    EXPECT_EQ(o.config.faults.silenceAfter, 100);
    EXPECT_EQ(o.config.faults.onlyCommand, 17);
    EXPECT_TRUE(o.config.faults.crc);
    EXPECT_TRUE(o.config.faults.noId);
    EXPECT_EQ(o.config.faults.deafAfterSwitch, 3);
    EXPECT_EQ(o.rateLogPath, "/tmp/rates");
    EXPECT_EQ(o.objects, 20);
    EXPECT_EQ(o.config.seed, 9u);
    EXPECT_EQ(o.statePath, "/tmp/x");
    EXPECT_TRUE(o.pace);
    EXPECT_TRUE(o.verbose);
}

TEST(SimOptions, Errors)
{
    // The cases are an unknown option, an unknown model, a missing value, a negative number,
    // trailing characters, a refusal status of 0x20 (while 0xF5 is accepted), a refusal without
    // "=", a command number above a byte, one structure value, a value given to a bare flag, and a
    // zero rate.
    const std::vector<std::vector<std::string>> bad = {
        {"--nope"},
        {"--model", "lab3"},
        {"--model"},
        {"--objects", "-1"},
        {"--objects", "12x"},
        {"--fault-refuse", "16=0x20"},
        {"--fault-refuse", "16"},
        {"--fault-oversized", "300=4"},
        {"--structure", "1"},
        {"--pace=yes"},
        {"--rate", "0"},
    };
    for (const auto& args : bad) {
        // The first argument names the failing case in the test output.
        SCOPED_TRACE(args[0]);
        EXPECT_NE(Parse(args).error, "");
    }
}

TEST(SimOptions, HelpNamesEveryFaultOption)
{
    const std::string help = sim::HelpText();
    for (const char* name : {"--fault-crc", "--fault-silence-after", "--fault-command", "--fault-refuse",
                             "--fault-oversized", "--fault-no-id", "--pace", "--state", "--link", "--boot-loader"}) {
        // Every listed option must appear somewhere in the help text, and "-h" alone sets the help
        // flag.
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
    EXPECT_TRUE(Parse({"-h"}).options.help);
}

}  // namespace
