/*
 * Checks the state-file codec and its disk wrapper. EncodeState and DecodeState turn an
 * InstrumentState into bytes that end in a CRC-32, and back. DecodeState throws StateFileError on
 * damaged or inconsistent input, even when the checksum is right. SaveState and LoadState store
 * and read that format at a path, and both report failures with the same exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Crc.h"
#include "ObjectFactory.h"
#include "StateFile.h"
#include "support/TempDir.h"

namespace {

using sim::Bytes;
using sim::Model;

// The sample has four demo objects, one with an empty waveform, and a set clock with a negative
// offset, so the round trip covers these edge cases.
sim::InstrumentState Sample(Model model)
{
    sim::InstrumentState s = sim::InstrumentState::Fresh(model, true);
    sim::ObjectFactory(model, 0x21, 3).AddDemoObjects(s, 4, 50, 1709542800);
    s.objects[1].waveform.clear();
    s.clockSet = true;
    s.clockOffset = -7200;
    return s;
}

TEST(SimStateFile, RoundTripKeepsEverything)
{
    for (const Model model : {Model::Lab, Model::LabPlus}) {
        const sim::InstrumentState s = Sample(model);
        EXPECT_EQ(sim::DecodeState(sim::EncodeState(s)), s);
    }
}

TEST(SimStateFile, DamagedFilesAreRefused)
{
    const Bytes good = sim::EncodeState(Sample(Model::LabPlus));
    Bytes flipped = good;
    flipped[200] ^= 1;
    Bytes truncated(good.begin(), good.end() - 10);
    Bytes wrongMagic = good;
    wrongMagic[0] = 'X';
    // A single flipped bit, a cut tail, a wrong first byte, an empty buffer and eleven zero bytes
    // must all throw rather than return a state.
    for (const Bytes& bad : {flipped, truncated, wrongMagic, Bytes{}, Bytes(11, 0)}) {
        EXPECT_THROW(sim::DecodeState(bad), sim::StateFileError);
    }
}

// A file whose checksum is right but whose lengths lie must not be read past its end.
TEST(SimStateFile, LengthsAreCheckedEvenWithAValidChecksum)
{
    // The helper drops the old last 4 bytes and appends the CRC-32 of everything before them. The
    // edited files therefore pass the checksum test and reach the length checks.
    auto reseal = [](Bytes b) {
        b.resize(b.size() - 4);
        sim::Append(b, sim::Crc32(b), 4);
        return b;
    };
    const Bytes good = sim::EncodeState(Sample(Model::Lab));
    Bytes hugeCount = good;
    // This is the count field right after the Lab's 59-byte settings, which start at byte 24, set
    // far beyond the file's size.
    sim::Put32(&hugeCount[24 + 59], 0x7FFFFFFF);
    Bytes wrongSettings = good;
    // The settings length field at byte 22 is set to 322, which does not match the Lab record in
    // the file.
    sim::Put16(&wrongSettings[22], 322);
    Bytes wrongModel = good;
    wrongModel[12] = 1;   // says Lab+, holds a Lab record
    for (const Bytes& bad : {hugeCount, wrongSettings, wrongModel}) {
        EXPECT_THROW(sim::DecodeState(reseal(bad)), sim::StateFileError);
    }
}

TEST(SimStateFile, SaveReplacesAtomicallyAndLoadReadsBack)
{
    testsupport::TempDir dir;
    const auto path = dir.Path() / "lab.state";
    const sim::InstrumentState first = Sample(Model::LabPlus);
    sim::SaveState(path, first);
    sim::InstrumentState second = first;
    second.objects.clear();
    sim::SaveState(path, second);
    EXPECT_EQ(sim::LoadState(path), second);
    // Only the state file is left behind: the temporary was renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(SimStateFile, MissingFolderOrFileReportsAnError)
{
    testsupport::TempDir dir;
    EXPECT_THROW(sim::LoadState(dir.Path() / "none.state"), sim::StateFileError);
    // SaveState does not create missing folders. It reports them as StateFileError.
    EXPECT_THROW(sim::SaveState(dir.Path() / "no" / "such" / "x.state", Sample(Model::Lab)), sim::StateFileError);
}

}  // namespace
