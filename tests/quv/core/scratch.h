// Handles and files for tests of the library.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pallum/files.h"
#include "quv/core/quv.h"

/// Runs each test in an empty folder of its own.
class in_scratch_folder : public testing::Test {
protected:
  void SetUp() override {
    folder_ = choose_tmpdir() + "quvXXXXXX";
    ASSERT_NE(mkdtemp(folder_.data()), nullptr);
    std::filesystem::current_path(folder_);
  }

  void TearDown() override {
    std::filesystem::current_path(choose_tmpdir());
    std::filesystem::remove_all(folder_);
  }

  static void put_file(const std::string &name, std::string_view text) {
    std::ofstream(name) << text;
  }

private:
  std::string folder_;
};

/// An object of the named target that is written to memory.
inline quv_ptr new_object(const char *target) {
  quv model;
  model.xvec = quv_find_target(target, nullptr);
  quv_ptr file(quv_create("memory.o", &model));
  quv_make_writable(file.get());
  quv_set_arch_mach(file.get(), quv_arch_mips, 0);
  return file;
}

inline quv_ptr open_text(std::string_view text, const char *target = nullptr) {
  return quv_ptr(quv_openr_memory("text", target, {text.begin(), text.end()}));
}
