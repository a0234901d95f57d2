// The text side of the simulated instrument: acknowledgement, identification,
// link speed and the boot loader's probe lines.

#include <gtest/gtest.h>

#include "EngineHarness.h"

namespace {

using simtest::Bytes;
using simtest::EngineHarness;
using simtest::ToBytes;

// This is the expected reply to a whole text exchange: the 0x06 acknowledgement, then the line,
// then CR.
Bytes Answer(const std::string& line) { return ToBytes("\x06" + line + "\r"); }

TEST(SimText, AcknowledgementComesBeforeTheTextIsSent)
{
    EngineHarness h({});
    // Segments splits the output into separate bursts, each with its rate. A lone 0x10 yields
    // exactly one burst holding only 0x06, before any text arrives.
    const auto segments = h.Segments(Bytes{0x10});
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].bytes, Bytes{0x06});
    EXPECT_EQ(h.Send(ToBytes("@ID@\r")), ToBytes("Sonark Lab+;B;20417;09020001;2.3.0\r"));
}

TEST(SimText, AnswersOfTheApplication)
{
    struct Case {
        const char* text;
        const char* answer;
    };
    // Matching is case-sensitive, so "id" gets "?" like any unknown text. An empty line gets an
    // empty answer, which is just the acknowledgement and CR.
    for (const Case& c : {Case{"@ID@", "Sonark Lab+;B;20417;09020001;2.3.0"}, Case{"ID", "Sonark Lab+;2.3.0;20417"},
                          Case{"BR ?", "BR 115200"}, Case{"XYZ", "?"}, Case{"id", "?"}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        EngineHarness h({});
        EXPECT_EQ(h.Text(c.text), Answer(c.answer));
    }
}

TEST(SimText, IdentityOptionsShapeTheLine)
{
    sim::SimConfig c;
    // The "@ID@" line joins the identity fields with ";" and keeps an empty field as an empty
    // slot. The last field, idText, is empty here.
    c.identity = {"sonark lab+", "", "77", "08000001", "2.2.8", "extra", ""};
    EngineHarness h(c);
    EXPECT_EQ(h.Text("@ID@"), Answer("sonark lab+;;77;08000001;2.2.8;extra"));

    // Once idText is set, it is sent as the whole line without change.
    c.identity.idText = "Sonark Lab;;;";
    EngineHarness raw(c);
    EXPECT_EQ(raw.Text("@ID@"), Answer("Sonark Lab;;;"));
}

TEST(SimText, LineFeedInTheLineIsIgnored)
{
    EngineHarness h({});
    // A line feed before the CR is dropped and does not become part of the text.
    EXPECT_EQ(h.Text("@ID@", "\n\r"), Answer("Sonark Lab+;B;20417;09020001;2.3.0"));
}

TEST(SimText, NoIdFaultAcknowledgesButSendsNoLine)
{
    sim::SimConfig c;
    c.faults.noId = true;
    EngineHarness h(c);
    // The noId fault removes only the "@ID@" line and keeps its acknowledgement. "ID" is still
    // answered.
    EXPECT_EQ(h.Text("@ID@"), Bytes{0x06});
    EXPECT_EQ(h.Text("ID"), Answer("Sonark Lab+;2.3.0;20417"));
}

// The program sends the rate line with a CR of its own plus the exchange's CR.
TEST(SimText, RateChangeNeedsTheSecondCrAndTakesEffectAfterTheAnswer)
{
    EngineHarness h({});
    EXPECT_EQ(h.Send(Bytes{0x10}), Bytes{0x06});
    EXPECT_TRUE(h.Send(ToBytes("BR 200000\r")).empty());
    const auto segments = h.Segments(ToBytes("\r"));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].bytes, ToBytes("BR 200000\r"));
    // The confirmation still goes out at the old rate, 115200. LinkRate changes only after it, so
    // the next burst goes out at 200000.
    EXPECT_EQ(segments[0].rate, 115200u);
    EXPECT_EQ(h.Engine().LinkRate(), 200000u);
    const auto next = h.Segments(Bytes{0x10});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].rate, 200000u);
    EXPECT_EQ(h.Send(ToBytes("BR ?\r")), ToBytes("BR 200000\r"));
}

TEST(SimText, RateLineWithOneCrKeepsTheRate)
{
    EngineHarness h({});
    // Text ends the line with a single CR, so the rate line is only acknowledged. The next
    // exchange's 0x10 is not taken as the second CR, and the rate stays.
    EXPECT_EQ(h.Text("BR 200000"), Bytes{0x06});
    EXPECT_EQ(h.Text("BR ?"), Answer("BR 115200"));   // the next exchange starts without the second CR

    EngineHarness quiet({});
    EXPECT_EQ(quiet.Text("BR 9600"), Bytes{0x06});
    // AbortPartial drops the waiting rate line, so the rate stays at 115200 and nothing is left
    // pending.
    quiet.Engine().AbortPartial();
    EXPECT_EQ(quiet.Engine().LinkRate(), 115200u);
    EXPECT_FALSE(quiet.Engine().HasPartial());
}

TEST(SimText, RefusedRateChanges)
{
    // Even with both CRs, non-numeric, empty, too low, too high and negative rates are answered
    // "?" and leave the rate at 115200.
    for (const char* rate : {"BR 12x", "BR ", "BR 100", "BR 99999999", "BR -5"}) {
        SCOPED_TRACE(rate);
        EngineHarness h({});
        EXPECT_EQ(h.Text(rate, "\r\r"), Answer("?"));
        EXPECT_EQ(h.Engine().LinkRate(), 115200u);
    }
    sim::SimConfig fixed;
    // With speedChange off, both the rate query and the rate change are answered "?".
    fixed.speedChange = false;
    EngineHarness h(fixed);
    EXPECT_EQ(h.Text("BR ?"), Answer("?"));
    EXPECT_EQ(h.Text("BR 200000", "\r\r"), Answer("?"));
    EXPECT_EQ(h.Engine().LinkRate(), 115200u);
}

TEST(SimText, NewExchangeInsideAnUnfinishedLineStartsOver)
{
    EngineHarness h({});
    // The 0x10 that Text sends next throws away the unfinished "@I", so "ID" is read on its own.
    EXPECT_EQ(h.Send(ToBytes("\x10@I")), Bytes{0x06});
    EXPECT_EQ(h.Text("ID"), Answer("Sonark Lab+;2.3.0;20417"));
}

TEST(SimBootLoader, ApplicationIgnoresProbeLines)
{
    EngineHarness h({});
    // The application gives no answer to the CRLF-ended boot-loader lines, and they do not disturb
    // the next exchange.
    EXPECT_TRUE(h.Send(ToBytes("SC030202F8\r\nSI030000FC\r\n")).empty());
    EXPECT_EQ(h.Text("ID"), Answer("Sonark Lab+;2.3.0;20417"));
}

TEST(SimBootLoader, AnswersOnlyTheProbe)
{
    sim::SimConfig c;
    c.bootLoader = true;
    EngineHarness h(c);
    // In boot-loader mode, application text and binary commands get no reply.
    EXPECT_TRUE(h.Text("@ID@").empty());
    EXPECT_TRUE(h.Command(12).empty());
    EXPECT_EQ(h.Send(ToBytes("SC030202F8\r\n")), ToBytes("G"));
    const Bytes info = h.Send(ToBytes("SI030000FC\r\n"));
    // The info reply is 66 bytes: the identity line followed by zero bytes.
    ASSERT_EQ(info.size(), 66u);
    const std::string text = "Sonark Lab+;B;20417;09020001;2.3.0";
    EXPECT_EQ(Bytes(info.begin(), info.begin() + static_cast<long>(text.size())), ToBytes(text));
    for (std::size_t i = text.size(); i < info.size(); ++i) EXPECT_EQ(info[i], 0) << i;
    EXPECT_EQ(h.Send(ToBytes("SC030200FA\r\n")), ToBytes("G"));
    // A line whose check byte does not bring the sum to 0xFF gets no answer.
    EXPECT_TRUE(h.Send(ToBytes("SC030202F9\r\n")).empty());
    // A line with non-hex characters also gets no answer.
    EXPECT_TRUE(h.Send(ToBytes("SCxx0202F8\r\n")).empty());
}

}  // namespace
