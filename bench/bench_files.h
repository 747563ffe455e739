#pragma once

// Input files of the benchmarks. A missing file reads as empty, so the
// benchmark that needs it can skip itself with a message instead of aborting
// the whole run.

#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadBenchFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
