#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace hopsa::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out, err;
};

// Runs a program in `workDir` with SDL's dummy drivers and the XDG config and
// state folders inside `workDir`, waits for it and
// returns its exit status and output.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir);

// The built game executable.
std::string HopsaBinary();

std::vector<std::string> ReadLines(const std::filesystem::path& file);

}  // namespace hopsa::test
