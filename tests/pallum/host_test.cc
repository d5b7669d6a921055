/*
 * Exercises the services a command-line tool needs from its host: splitting arguments, locating
 * files, running child programs, cleaning up at exit or on a signal, and buffered output. Each
 * test works in a temporary folder that its fixture creates and removes. Checks that end the
 * process run as death tests in a child, so the parent sees their exit status, their stderr and
 * what they did on disk, but none of their changes in memory.
 */
#include "pallum/checkers.h"
#include "pallum/files.h"
#include "pallum/output_buffer.h"
#include "pallum/pipeline.h"
#include "pallum/process.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <latch>
#include <sys/wait.h>

namespace {

using testing::ElementsAre;

// Gives each test a folder of its own, so fixed names such as "out" can't clash between tests.
class host : public testing::Test {
protected:
  // The folder member is initialized before this body runs, although it is declared last. Its name
  // may be held by a plain file, which must go before a directory can take the name.
  host() {
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
  }
  // Symbolic links inside the folder are removed as links and are not followed, which matters for
  // the one that leads to standard output.
  ~host() override { std::filesystem::remove_all(folder); }

  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned. Writing a name again replaces its old contents.
  std::string write(const std::string &name, const std::string &text) {
    std::ofstream(folder + "/" + name) << text;
    return folder + "/" + name;
  }

  // The flags given here are added to the search along PATH by which sh is found.
  static pex_stage shell(const char *command, unsigned flags = 0) {
    return {PEX_SEARCH | flags, "sh", {"sh", "-c", command}};
  }

  const std::string folder = make_temp_file();
};

TEST_F(host, arguments_split_and_read_back) {
  // Blank text gives one empty argument, not an empty list.
  EXPECT_THAT(buildargv(" \t"), ElementsAre(""));
  // A backslash keeps a space or a quote, each kind of quote protects the other, and a quote left
  // open runs to the end of the text.
  EXPECT_THAT(buildargv(R"(a\ b 'c "d' "e\"" 'open end)"),
              ElementsAre("a b", "c \"d", "e\"", "open end"));

  const argument_list awkward = {"a b", "", "'\"\\", "\t\n"};
  unique_stream file = open_stream(folder + "/arguments", "w");
  // The && fixes the order: the arguments are written through the raw pointer before the stream is
  // moved away, and the close puts them on disk before they are read back.
  ASSERT_TRUE(writeargv(awkward, file.get()) && close_stream(std::move(file)));
  EXPECT_EQ(buildargv(*read_whole_file(folder + "/arguments")), awkward);
}

TEST_F(host, response_files_nest_but_not_in_themselves) {
  std::string inner = "@" + write("inner", "b c"), blank = "@" + write("blank", " \n");
  std::string outer = "@" + write("outer", "a " + inner + " " + blank + " " + inner);
  // The first argument is the program's name and is never expanded, so inner stays as it is there.
  // Using one file twice in a row is no cycle. The blank file adds nothing, not even an empty
  // argument, and an @ that names a missing file or a folder is left alone.
  EXPECT_THAT(expandargv({inner, outer, "@missing", "@" + folder}),
              ElementsAre(inner, "a", "b", "c", "b", "c", "@missing", "@" + folder));

  // Now inner leads to outer and outer back to inner, so the expansion would never end.
  write("inner", outer);
  EXPECT_EXIT(expandargv({"tool", outer}), testing::ExitedWithCode(1), "includes itself");
}

TEST_F(host, prefixes_move_with_the_program) {
  // The way from the standard program folder to the prefix, ../lib/, is applied to the folder the
  // program is really in.
  EXPECT_EQ(make_relative_prefix("/opt/x/bin/prog", "/inst/bin", "/inst/lib/"),
            "/opt/x/bin/../lib/");
  // A program already in its standard place needs no new prefix, whether or not the folder is
  // written with a final slash.
  EXPECT_EQ(make_relative_prefix("/inst/bin/prog", "/inst/bin/", "/inst/lib/"), std::nullopt);
  std::filesystem::create_symlink(write("real", ""), folder + "/link");
  EXPECT_TRUE(same_file(folder + "/link", folder + "/real"));
  EXPECT_EQ(unlink_if_ordinary(folder + "/link"), 0);
  EXPECT_EQ(unlink_if_ordinary(folder), 1);
  // A link to an open descriptor is treated like a device: 1 says that it was left alone, where
  // the ordinary link above was removed with 0.
  std::filesystem::create_symlink("/proc/self/fd/1", folder + "/stream");
  EXPECT_EQ(unlink_if_ordinary(folder + "/stream"), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/stream"));
}

TEST_F(host, stages_are_joined_by_pipes_or_files) {
  for (unsigned joint : {0u, unsigned{PEX_USE_PIPES}}) {
    {
      // The inner block ends the pipeline before the folder is checked, so its intermediate files
      // must be gone by then.
      pex_pipeline pipeline(joint | PEX_RECORD_TIMES, "test", folder + "/t");
      std::fputs("abc", joint ? pipeline.input_pipe().get() : pipeline.input_file(0));
      ASSERT_FALSE(pipeline.run(shell("tr a-z A-Z; exit 1")));
      // A failing stage doesn't stop the ones after it. This stage's stderr joins its output, so
      // the last one copies on "ABC" and then "!".
      ASSERT_FALSE(pipeline.run(shell("cat; echo ! >&2; exit 2", PEX_STDERR_TO_STDOUT)));
      ASSERT_FALSE(pipeline.run(shell("cat; echo oh >&2; kill $$", PEX_STDERR_TO_PIPE)));
      EXPECT_EQ(read_whole_stream(pipeline.read_output().get()), "ABC!\n");
      EXPECT_EQ(read_whole_stream(pipeline.read_err().get()), "oh\n");
      // These are raw wait statuses: exit code 1 is stored as 256, while death by a signal is the
      // bare signal number.
      EXPECT_THAT(*pipeline.get_status(), ElementsAre(W_EXITCODE(1, 0), W_EXITCODE(2, 0), SIGTERM));
      EXPECT_EQ(pipeline.get_times()->size(), 3u);
      EXPECT_STREQ(pipeline.run(shell("true"))->message, "pipeline already complete");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
}

TEST_F(host, programs_started_after_a_wait_are_waited_for_too) {
  pex_pipeline pipeline(PEX_RECORD_TIMES, "test", folder + "/t");
  ASSERT_FALSE(pipeline.run(shell("exit 3")));
  // Asking for the statuses waits for what has been started but doesn't close the pipeline; later
  // calls report the earlier programs again, in starting order.
  EXPECT_THAT(*pipeline.get_status(), ElementsAre(W_EXITCODE(3, 0)));
  ASSERT_FALSE(pipeline.run(shell("exit 4")));
  ASSERT_FALSE(pipeline.run(shell("kill -KILL $$", PEX_LAST)));
  EXPECT_THAT(*pipeline.get_status(), ElementsAre(W_EXITCODE(3, 0), W_EXITCODE(4, 0), SIGKILL));
  EXPECT_EQ(pipeline.get_times()->size(), 3u);
}

TEST_F(host, a_missing_program_is_reported_by_the_child) {
  // The exec fails in the child, after its stderr has been redirected. The message therefore lands
  // in the error file, and the caller sees an ordinary exit with code 255.
  pex_result result =
      pex_one("test", {.executable = "/none", .argv = {"none"}, .errname = folder + "/e"});
  EXPECT_EQ(WEXITSTATUS(result.status), 255);
  EXPECT_EQ(read_whole_file(folder + "/e"),
            "test: error trying to exec '/none': execv: No such file or directory\n");
}

TEST_F(host, running_out_of_memory_runs_the_exit_actions_newest_first) {
  auto exhaust = [] {
    xmalloc_set_program_name("tool");
    for (const char *text : {"older", "newer "}) xatexit([=] { std::fputs(text, stderr); });
    // The allocation functions are called directly because a compiler may leave out a
    // new-expression whose result is unused. 2^62 is the 4611686018427387904 in the message.
    operator delete(operator new (size_t{1} << 62));
  };
  EXPECT_EXIT(exhaust(), testing::ExitedWithCode(1),
              "tool: out of memory allocating 4611686018427387904 bytes .*\nnewer older");
}

TEST_F(host, a_signal_that_comes_as_an_unfinished_file_is_made_removes_it) {
  const std::string path = folder + "/made";
  auto make = [&] {
    remove_unfinished_files_on_signals();
    // The signal arrives inside the callback, before make has returned an object, so the path must
    // already be registered for removal by then.
    const auto file = unfinished_file::make(path, [](std::string &name) {
      std::fclose(std::fopen(name.c_str(), "w"));
      std::raise(SIGTERM);
      return true;
    });
  };
  EXPECT_EXIT(make(), testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(std::filesystem::exists(path));
  // One that could not be made takes nothing away.
  write("made", "old");
  EXPECT_EQ(unfinished_file::make(path, [](std::string &) { return false; }), nullptr);
  EXPECT_EQ(read_whole_file(path), "old");
}

TEST_F(host, a_temporary_file_is_removed_by_a_signal_or_when_it_goes) {
  std::string path;
  {
    const auto file = make_unfinished_temp_file(".s");
    ASSERT_NE(file, nullptr);
    path = file->path();
    EXPECT_TRUE(path.starts_with(choose_tmpdir() + "cc") && path.ends_with(".s")) << path;
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // A program with signal handlers of its own removes them from there.
  auto handle = [] {
    // std::exit doesn't destroy local objects, so exit code 3 shows that the handler's call
    // removed the file and not the owner's destructor.
    const auto file = make_unfinished_temp_file();
    remove_unfinished_files_in_handler();
    std::exit(std::filesystem::exists(file->path()) ? 2 : 3);
  };
  EXPECT_EXIT(handle(), testing::ExitedWithCode(3), "");
}

TEST_F(host, a_file_kept_with_a_replacement_stays_exactly_when_the_replacement_takes_its_name) {
  const std::string output = folder + "/out", map = folder + "/out.map";
  // Child 2 is ended before the output is in place, child 3 after: neither file or both stay.
  for (const int child : {2, 3}) {
    auto link = [&] {
      std::unique_ptr<unfinished_file> replacement = make_replacement(output);
      const auto companion = unfinished_file::make(map, [](std::string &name) {
        std::fclose(std::fopen(name.c_str(), "w"));
        return true;
      });
      // Ties the map file to the output: once the replacement has taken its name, the clean-up
      // below must spare both, and before that it must remove both.
      keep_with_next_replacement(*companion);
      if (child == 3 && !put_replacement(std::move(replacement), output)) std::exit(1);
      remove_unfinished_files_in_handler();
      // _Exit runs no exit actions and no destructors, so the clean-up just above is the only one
      // that can have removed anything.
      std::_Exit(child);
    };
    EXPECT_EXIT(link(), testing::ExitedWithCode(child), "");
    EXPECT_EQ(std::filesystem::exists(output), child == 3) << child;
    EXPECT_EQ(std::filesystem::exists(map), child == 3) << child;
  }
}

TEST_F(host, memory_that_runs_out_again_in_an_exit_action_is_said_once) {
  // A clean-up that itself finds no memory is given up, and the older ones still run.
  auto exhaust = [] {
    xmalloc_set_program_name("tool");
    xatexit([] { std::fputs("older", stderr); });
    // Registered last, so it runs first. Its own allocation fails, "lost " is never printed, and
    // the older action still follows without a second message.
    xatexit([] {
      operator delete(operator new (size_t{1} << 61));
      std::fputs("lost ", stderr);
    });
    operator delete(operator new (size_t{1} << 62));
  };
  EXPECT_EXIT(exhaust(), testing::ExitedWithCode(1),
              "^(==[0-9]+==WARNING[^\n]*\n)*\n"
              "tool: out of memory allocating 4611686018427387904 bytes after a total of [0-9]+ "
              "bytes\n(==[0-9]+==WARNING[^\n]*\n)*older$");
}

TEST_F(host, memory_that_runs_out_on_a_started_thread_is_handed_back_by_the_thread) {
  // Only the main thread ends the program; a thread that met an exit would race it. Every kind
  // of request fails the same way: plain, aligned, and a block of the library's own.
  auto exhaust = [] {
    xmalloc_set_program_name("tool");
    // The elements are int because vector<bool> packs its flags into shared words, and threads
    // setting neighbouring flags would race.
    std::vector<int> failed(3);
    const auto attempt = [&](size_t kind) {
      try {
        if (kind == 0) operator delete(operator new (size_t{1} << 62));
        if (kind == 1)
          operator delete (operator new (size_t{1} << 62, std::align_val_t{64}),
                           std::align_val_t{64});
        if (kind == 2) xmalloc_failed(100);
      } catch (const std::bad_alloc &) {
        failed[kind] = 1;
      }
    };
    // The joins must come before the results are read below. The returned vector lives until the
    // loop ends.
    for (std::thread &thread : start_threads_holding_signals(3, attempt)) thread.join();
    std::fprintf(stderr, "handed back %d %d %d\n", failed[0], failed[1], failed[2]);
    // The main thread ends the program, with the one message, for an aligned request too.
    operator delete (operator new (size_t{1} << 62, std::align_val_t{64}), std::align_val_t{64});
  };
  // A sanitizer's allocator warns of each request it refuses, on lines of its own.
  EXPECT_EXIT(exhaust(), testing::ExitedWithCode(1),
              "^(==[0-9]+==WARNING[^\n]*\n)*handed back 1 1 1\n(==[0-9]+==WARNING[^\n]*\n)*\n"
              "tool: out of memory allocating 4611686018427387904 bytes after a total of [0-9]+ "
              "bytes\n$");
}

/// The address space the process has mapped, reserved parts included, in kilobytes.
size_t mapped_kilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmSize:"))
      return std::stoul(line.substr(line.find_first_of("0123456789")));
  }
  return 0;
}

TEST_F(host, started_threads_allocate_without_reserving_address_space_of_their_own) {
  // A program under a limit on its address space must not run out of it for having started
  // threads to go faster: eight threads holding a block each cost about their stacks.
#if PALLUM_ADDRESS_CHECKER
  GTEST_SKIP() << "the address checker's allocator keeps its own reserves for each thread";
#endif
  constexpr size_t count = 8;
  // The first latch opens once all eight threads hold their block. The second keeps them alive
  // during the measurement, since a thread that ended could give its stack back.
  std::latch allocated(count);
  std::latch measured(1);
  const size_t before = mapped_kilobytes();
  std::vector<std::thread> threads = start_threads_holding_signals(count, [&](size_t) {
    const std::unique_ptr<char[]> block(new char[100'000]);
    allocated.count_down();
    measured.wait();
  });
  ASSERT_EQ(threads.size(), count);
  allocated.wait();
  const size_t growth = mapped_kilobytes() - before;
  measured.count_down();
  for (std::thread &thread : threads) thread.join();
  // The limit is 16 MiB for each thread. A usual 8 MiB stack fits, but an allocator arena that
  // reserves 64 MiB for each thread would not.
  EXPECT_LT(growth / count, 16'384u);
}

TEST_F(host, buffered_fields_match_printf) {
  const std::string large(20000, 'x');
  {
    unique_stream file = open_stream(folder + "/out", "w");
    // Declared after the file, so it is destroyed first and its remaining text is written while
    // the stream is still open.
    output_buffer out(file.get());
    // The pieces are "00ab", "10", "  0", "  -12" and "a  ": hex pads with zeros, the others with
    // spaces.
    out.hex(0xab, 4).octal(8).decimal(0, 3).signed_decimal(-12, 5).left_justified("a", 3);
    out.printf("%s", large.c_str());
    // INT64_MIN has no positive counterpart in 64 bits, so its digits can't come from simply
    // negating it. A width smaller than the text doesn't cut it.
    out.signed_decimal(INT64_MIN).right_justified("long", 2);
  }
  EXPECT_EQ(read_whole_file(folder + "/out"),
            "00ab10  0  -12a  " + large + "-9223372036854775808long");
}

}  // namespace
