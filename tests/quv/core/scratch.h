// Handles and files for tests of the library.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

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

/// What the library reads from `name` once it has read `before` there, closed it, and `rewrite`
/// has put `after` (of the same size) in its place. The rewrite is tried again until it leaves
/// the file's size and times as they were, as one within the clock's resolution does, so that
/// nothing but the process's knowledge of its own writes tells the contents apart. A file system
/// that gives a changed file a finer time once its time was asked for never does; the last
/// attempt's reading is then the answer.
inline std::string read_after_rewrite(const std::string &name, const std::string &before,
                                      const std::string &after,
                                      const std::function<void(const std::string &)> &rewrite) {
  const auto read_whole = [&] {
    const quv_ptr input(quv_openr(name.c_str(), nullptr));
    std::string text(64, '\0');
    text.resize(input ? quv_bread(text.data(), text.size(), input.get()) : 0);
    return text;
  };
  const auto same_times = [](const struct stat &a, const struct stat &b) {
    return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
  };
  constexpr int attempts = 100;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    rewrite(before);
    if (read_whole() != before) return "did not read " + before;
    struct stat read_as, written_as;
    stat(name.c_str(), &read_as);
    rewrite(after);
    stat(name.c_str(), &written_as);
    if (same_times(read_as, written_as) || attempt == attempts - 1) return read_whole();
  }
  return {};
}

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

/// An archive of two members, "a" of 4 bytes at offset 8 and "b" of 2 bytes after it.
inline quv_ptr open_two_member_archive() {
  return open_text("!<arch>\n"
                   "a/              0           0     0     644     4         `\nAAAA"
                   "b/              0           0     0     644     2         `\nBB");
}
