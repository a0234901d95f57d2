#pragma once
// The link rates a virtual instrument took, in order, as its --rate-log
// file lists them (one rate per line).

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<int> ReadRateLog(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<int> rates;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) rates.push_back(std::stoi(line));
    return rates;
}

/// The rate the instrument runs at now, by its log: 115200 until it changed.
inline int RateNow(const std::filesystem::path& file)
{
    const std::vector<int> rates = ReadRateLog(file);
    return rates.empty() ? 115200 : rates.back();
}

}  // namespace testsupport
