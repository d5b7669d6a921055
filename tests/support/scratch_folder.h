// A folder of a test's own under the temporary directory, removed with all it holds when the
// value goes: a test that writes files leaves none behind, and two runs at once share none.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

class scratch_folder {
public:
  explicit scratch_folder(const std::string &stem = "kro") {
    std::string pattern = testing::TempDir() + stem + "XXXXXX";
    if (mkdtemp(pattern.data())) path_ = std::move(pattern);
  }
  ~scratch_folder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  scratch_folder(const scratch_folder &) = delete;
  scratch_folder &operator=(const scratch_folder &) = delete;

  /// Empty when the folder could not be made.
  const std::string &path() const { return path_; }
  /// The path of a file in the folder.
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
  std::string path_;
};
