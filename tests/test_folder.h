#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace gunsim::testing {

/// A fresh, empty folder for the running test under the temporary directory:
/// `prefix`, the test's name and the process id, so that tests running at
/// once never share one. The test removes it when done.
inline std::filesystem::path freshTestFolder(const std::string& prefix) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (prefix + test->name() + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace gunsim::testing
