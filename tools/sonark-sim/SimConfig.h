#pragma once
// How the simulated instrument behaves on the line: identity, reply
// checksums, structure versions and the faults to inject. Filled from the
// command line; the protocol engine only reads it.

#include <cstdint>
#include <map>
#include <string>

#include "Model.h"

namespace sim {

struct Identity {
    std::string typeName;     // "Sonark Lab" / "Sonark Lab+"
    std::string hardware;
    std::string serial;
    std::string signature;    // hexadecimal text, top byte 9 for this family
    std::string firmware;
    std::string extra;
    std::string idText;       // when not empty, sent verbatim for "@ID@"
};

struct Faults {
    bool crc = false;                    // corrupt the checksum of extended replies
    int silenceAfter = -1;               // cut binary replies after this many bytes; -1 = off
    int onlyCommand = -1;                // crc and silence only for this command; -1 = all
    bool noId = false;                   // no answer line to "@ID@"
    std::map<int, std::uint8_t> refuse;  // command -> error status 0xF0-0xFF
    std::map<int, int> oversized;        // command -> extra data bytes
    int deafAfterSwitch = 0;             // bursts ignored after each change of the link rate

    bool AppliesTo(int command) const { return onlyCommand < 0 || onlyCommand == command; }
};

struct SimConfig {
    Model model = Model::LabPlus;
    Identity identity;
    int checksum = 2;                    // kind of download and reading replies
    int settingsChecksum = 2;            // kind of the Lab+ settings reply
    std::uint8_t structure23[2] = {0x21, 0x21};
    std::uint8_t structure24[2] = {0x21, 0x21};
    bool speedChange = true;
    bool bootLoader = false;             // only the boot loader runs
    std::uint32_t initialRate = 115200;
    std::uint64_t seed = 1;
    int maxReadingSamples = 30000;
    Faults faults;
};

}  // namespace sim
