/*
 * Exercises how file handles open, read, write, report status and identify formats on real files
 * in a scratch folder. Much of it concerns handles that outnumber their descriptors: a test opens
 * enough files to push earlier ones out, changes or removes those files, and checks what the
 * earlier handles still answer. Other tests compare gathered writes with a plain model of the
 * file, or count system calls through /proc. The last ones cover debug links, format searches and
 * compressed sections. Error state, the error handler and the default target are shared by the
 * process, so tests that change them reset or restore them.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <zlib.h>

#include <ranges>
#include <tuple>

#include "pallum/byte_writer.h"
#include "quv/archive/archive.h"
#include "quv/core/debug_link.h"
#include "quv/core/read_ahead.h"
#include "tests/quv/core/scratch.h"

namespace {

using files = in_scratch_folder;

// Reads from the handle's current place and moves it on. The text is cut to the count that was
// read, so callers ask for more than a file holds to check where reading stops.
std::string read_text(quv *file, size_t size) {
  std::string text(size, '\0');
  text.resize(quv_bread(text.data(), size, file));
  return text;
}

// The directory iterator has a descriptor of its own that is counted too, so only the difference
// between two counts means anything.
size_t open_descriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

TEST_F(files, many_handles_share_ten_descriptors_and_keep_their_places) {
  // Taken before any handle is opened, so the output counts among the ten as well.
  const size_t before = open_descriptors();
  quv *output = quv_openw("out", "binary");
  ASSERT_TRUE(quv_write(output, "begun "));
  std::vector<quv_ptr> inputs;
  for (int i = 10; i < 40; ++i) {
    put_file(std::to_string(i), "ab" + std::to_string(i));
    inputs.emplace_back(quv_openr(std::to_string(i), nullptr));
    EXPECT_EQ(read_text(inputs.back().get(), 2), "ab");
  }
  // The first pass left each handle after "ab". What remains of file 10 is "10", its own name, so
  // a handle that lost its place along with its descriptor would read something else.
  for (const quv_ptr &input : inputs) EXPECT_EQ(read_text(input.get(), 9), input->filename);
  // Thirty inputs and one output are open at this point.
  EXPECT_EQ(open_descriptors(), before + 10);
  // The output has been idle while thirty inputs were opened and read. Its writing must go on
  // after "begun " and not start the file afresh.
  ASSERT_TRUE(quv_write(output, "ended"));
  ASSERT_TRUE(quv_close_all_done(output));
  EXPECT_EQ(read_whole_file("out"), "begun ended");
}

TEST_F(files, a_handle_keeps_its_name_however_its_file_was_opened) {
  // A long name is the stream's, shared with the handle; a short one is the handle's own.
  for (const std::string &name : {std::string("short.o"), std::string(200, 'n') + ".o"}) {
    SCOPED_TRACE(name.size());
    put_file(name, "contents");
    quv *first = quv_openr(name, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->filename, name.c_str());
    EXPECT_EQ(read_text(first, 8), "contents");
    ASSERT_TRUE(quv_close(first));
    // From what the first handle's file left behind when it closed.
    quv_ptr again(quv_openr(name, nullptr));
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->filename, name.c_str());
    EXPECT_EQ(read_text(again.get(), 8), "contents");
    // Here the caller opens the descriptor and hands it over with the name.
    quv_ptr adopted(quv_fdopenr(name, nullptr, open(name.c_str(), O_RDONLY)));
    ASSERT_NE(adopted, nullptr);
    EXPECT_STREQ(adopted->filename, name.c_str());
    // The two handles were opened under the same name, and renaming one must not reach the other.
    quv_set_filename(adopted.get(), "renamed");
    EXPECT_STREQ(adopted->filename, "renamed");
    EXPECT_STREQ(again->filename, name.c_str());
  }
}

TEST_F(files, small_inputs_that_give_up_their_descriptors_are_not_opened_again) {
  // Removed from the folder, a small file can be read again only from what its handle kept; one
  // that is larger than a read window keeps nothing and must be opened again.
  put_file("large", std::string(40'000, 'x') + "end");
  quv_ptr large(quv_openr("large", nullptr));
  EXPECT_EQ(read_text(large.get(), 2), "xx");
  std::vector<quv_ptr> inputs;
  for (int i = 10; i < 40; ++i) {
    put_file(std::to_string(i), "ab" + std::to_string(i));
    inputs.emplace_back(quv_openr(std::to_string(i), nullptr));
  }
  // Thirty inputs are more than the ten descriptors that handles share, so most have given theirs
  // up by the end of this line.
  for (const quv_ptr &input : inputs) EXPECT_EQ(read_text(input.get(), 1), "a");
  // With the names gone, a handle that tried to open its file again would fail.
  for (int i = 10; i < 40; ++i) std::filesystem::remove(std::to_string(i));
  std::filesystem::remove("large");

  for (const quv_ptr &input : inputs) {
    // One byte was already read, so the handle goes back to the start to show that the whole file
    // was kept.
    ASSERT_EQ(quv_seek(input.get(), 0, SEEK_SET), 0);
    EXPECT_EQ(read_text(input.get(), 9), std::string("ab") + input->filename);
    EXPECT_EQ(quv_get_size(input.get()), 4u);
    EXPECT_EQ(quv_stat(input.get())->st_size, 4);
  }
  // The text "end" begins at 40,000, beyond what the first read brought in. An empty answer shows
  // that the file had to be opened again and could not be.
  ASSERT_EQ(quv_seek(large.get(), 40'000, SEEK_SET), 0);
  EXPECT_EQ(read_text(large.get(), 3), "");
}

TEST_F(files, a_large_file_opened_again_by_name_must_be_the_file_first_opened) {
  // Each large file gives up its descriptor to the thirty small ones opened after it; then one is
  // left alone, one is replaced by another file under its name, one rewritten in place to another
  // size, and one touched to another time.
  struct change {
    const char *name;
    // Applied to the file after its handle has given up the descriptor.
    void (*make)(const std::string &path);
    // Whether the handle may still read once the change is made.
    bool readable;
  };
  const std::string large(40'000, 'x');
  const change changes[] = {
      {"kept", [](const std::string &) {}, true},
      {"renamed",
       [](const std::string &path) {
         // The replacement has the same size as the first file, so size alone cannot tell them
         // apart.
         put_file("other", std::string(40'000, 'y'));
         std::filesystem::rename("other", path);
       },
       false},
      {"rewritten", [](const std::string &path) { put_file(path, std::string(39'000, 'z')); },
       false},
      {"touched",
       [](const std::string &path) {
         // Contents, size and identity stay as they were. Only the times differ, and that is
         // enough for the handle to refuse the file.
         const timespec times[2] = {{.tv_sec = 1'000'000}, {.tv_sec = 1'000'000}};
         utimensat(AT_FDCWD, path.c_str(), times, 0);
       },
       false},
  };
  std::vector<quv_ptr> handles;
  for (const change &each : changes) {
    put_file(each.name, large);
    handles.emplace_back(quv_openr(each.name, nullptr));
    EXPECT_EQ(read_text(handles.back().get(), 2), "xx");
  }
  std::vector<quv_ptr> inputs;
  for (int i = 10; i < 40; ++i) {
    put_file(std::to_string(i), "ab" + std::to_string(i));
    inputs.emplace_back(quv_openr(std::to_string(i), nullptr));
    EXPECT_EQ(read_text(inputs.back().get(), 1), "a");
  }
  // Static because the handler is a plain function pointer, so its lambda can capture nothing. It
  // is set to zero separately so that a repeated run of the test starts its count again.
  static int messages;
  messages = 0;
  const auto old_handler = quv_set_error_handler([](const char *, va_list) { ++messages; });
  for (size_t i = 0; i < std::size(changes); ++i) {
    changes[i].make(changes[i].name);
    // These are the last two of the 40,000 bytes, far from the two read at first, so they have to
    // come from the file itself.
    ASSERT_EQ(quv_seek(handles[i].get(), 39'998, SEEK_SET), 0);
    char read[2] = {};
    const quv_size_type count = quv_bread(read, 2, handles[i].get());
    if (changes[i].readable) {
      EXPECT_EQ(std::string(read, count), "xx");
      continue;
    }
    EXPECT_EQ(count, 0u) << changes[i].name;
    EXPECT_EQ(quv_get_error(), quv_error_system_call);
    // Every later use fails the same way, said once, even asked only whether the bytes are
    // there: what the name leads to now is never read.
    EXPECT_FALSE(quv_stat(handles[i].get())) << changes[i].name;
    ASSERT_EQ(quv_seek(handles[i].get(), 0, SEEK_SET), 0);
    EXPECT_EQ(quv_bread(read, 2, handles[i].get()), 0u) << changes[i].name;
    // Cleared so that the next check sees an error set by quv_file_holds and not one left over
    // from the read.
    quv_set_error(quv_error_no_error);
    EXPECT_FALSE(quv_file_holds(handles[i].get(), 39'998, 2)) << changes[i].name;
    EXPECT_EQ(quv_get_error(), quv_error_system_call) << changes[i].name;
    EXPECT_EQ(errno, ESTALE) << changes[i].name;
  }
  quv_set_error_handler(old_handler);
  // Three of the four files were changed. Each is reported once, although its handle was used
  // several times after that.
  EXPECT_EQ(messages, 3);
}

TEST_F(files, a_small_file_kept_without_its_descriptor_reports_the_status_it_was_read_with) {
  // Kept after it was read, and read ahead by a thread: its place, size, mode, owners and times
  // are those of the file as it was read.
  put_file("kept", "abc");
  put_file("ahead", "abcd");
  // The two files get different modes, sizes and contents, so mixing up their kept statuses would
  // show.
  ASSERT_EQ(chmod("kept", 0640), 0);
  ASSERT_EQ(chmod("ahead", 0604), 0);
  // The nanoseconds are not zero, so a status kept only to the second would fail the comparison.
  const timespec times[2] = {{.tv_sec = 1'000'000, .tv_nsec = 5},
                             {.tv_sec = 2'000'000, .tv_nsec = 7}};
  ASSERT_EQ(utimensat(AT_FDCWD, "kept", times, 0), 0);
  quv_read_ahead ahead({"ahead"}, 1);
  // Waits for the reading to end, so that "ahead" has been read before its handle is opened below.
  ahead.finish();
  for (const char *name : {"kept", "ahead"}) {
    struct stat then;
    ASSERT_EQ(stat(name, &then), 0);
    const quv_ptr input(quv_openr(name, nullptr));
    EXPECT_EQ(read_text(input.get(), 9).size(), static_cast<size_t>(then.st_size));
    // Gives up the descriptor. With the name removed next, the status can come only from what the
    // handle kept.
    ASSERT_TRUE(quv_cache_close(input.get()));
    std::filesystem::remove(name);
    const std::optional<struct stat> kept = quv_stat(input.get());
    ASSERT_TRUE(kept) << name;
    // The access time is not compared, as reading the file may itself change it.
    EXPECT_EQ(std::tie(kept->st_dev, kept->st_ino, kept->st_size, kept->st_mode, kept->st_uid,
                       kept->st_gid, kept->st_mtim.tv_sec, kept->st_mtim.tv_nsec,
                       kept->st_ctim.tv_sec, kept->st_ctim.tv_nsec),
              std::tie(then.st_dev, then.st_ino, then.st_size, then.st_mode, then.st_uid,
                       then.st_gid, then.st_mtim.tv_sec, then.st_mtim.tv_nsec, then.st_ctim.tv_sec,
                       then.st_ctim.tv_nsec))
        << name;
    EXPECT_EQ(quv_get_mtime(input.get()), then.st_mtime) << name;
  }
}

TEST_F(files, a_small_file_opened_again_after_closing_is_read_as_it_now_is) {
  put_file("input", "first");
  // The handle closes when the lambda returns, so each call can find what the one before it left
  // behind.
  const auto read_anew = [] {
    const quv_ptr input(quv_openr("input", nullptr));
    return read_text(input.get(), 16);
  };
  EXPECT_EQ(read_anew(), "first");
  EXPECT_EQ(read_anew(), "first");
  // All the contents in this test are five bytes long, so a stale answer cannot be noticed by its
  // size.
  put_file("replacement", "other");
  std::filesystem::rename("replacement", "input");
  EXPECT_EQ(read_anew(), "other");

  // This time the file is replaced through the library's own output, not behind its back.
  quv *output = quv_openw("input", "binary");
  ASSERT_TRUE(quv_write(output, "third"));
  ASSERT_TRUE(quv_close_all_done(output));
  EXPECT_EQ(read_anew(), "third");
}

TEST_F(files, a_small_file_that_this_process_rewrites_is_read_anew) {
  // In place through a link, and by a replacement renamed over the file.
  put_file("input", "first");
  std::filesystem::create_symlink("input", "link");
  // Returns a function that writes a given text under the chosen name, which read_after_rewrite is
  // handed as its way of rewriting. The name is captured by value, so the function does not depend
  // on the argument it was made from.
  const auto write_object = [](const std::string &name) {
    return [name](const std::string &text) {
      quv *output = quv_openw(name, "binary");
      ASSERT_TRUE(output && quv_write(output, text));
      ASSERT_TRUE(quv_close_all_done(output));
    };
  };
  const auto write_whole = [](const std::string &name) {
    return [name](const std::string &text) { ASSERT_TRUE(write_whole_file(name, text)); };
  };
  EXPECT_EQ(read_after_rewrite("input", "first", "other", write_object("input")), "other");
  EXPECT_EQ(read_after_rewrite("input", "first", "other", write_whole("input")), "other");
  EXPECT_EQ(read_after_rewrite("link", "first", "other", write_whole("link")), "other");
  // Written through the link and read by the file's own name: what was kept must not be used
  // merely because the two names differ.
  EXPECT_EQ(read_after_rewrite("input", "first", "other", write_whole("link")), "other");
  // Writing through the link must change the file it leads to and leave the link in place, not put
  // a regular file where the link was.
  EXPECT_TRUE(std::filesystem::is_symlink("link"));
}

TEST_F(files, what_a_small_file_keeps_is_dated_by_the_contents_it_holds) {
  // Rewritten in place after it was read, the file is read anew by the next to open it, whether
  // its handle gave up its descriptor or was asked for its status after the change.
  for (const bool asked : {false, true}) {
    put_file("input", "first");
    {
      const quv_ptr input(quv_openr("input", nullptr));
      EXPECT_EQ(read_text(input.get(), 16), "first");
      // The new text is as long as the old one, so only the file's times can give the change away.
      put_file("input", "other");
      if (asked) {
        // Asking now shows the handle the changed file's status. That status must not become the
        // date of the older contents it holds.
        EXPECT_EQ(quv_stat(input.get())->st_size, 5);
      }
      ASSERT_TRUE(quv_cache_close(input.get()));
      EXPECT_EQ(quv_stat(input.get())->st_size, 5);
    }
    // If "first" had been kept under the date of the later status, it would pass for current here
    // and be read again.
    const quv_ptr again(quv_openr("input", nullptr));
    EXPECT_EQ(read_text(again.get(), 16), "other") << (asked ? "asked" : "not asked");
  }
}

TEST_F(files, a_buffered_write_that_fails_is_reported_on_closing) {
  // On Linux /dev/full refuses written data with ENOSPC. The four bytes wait in a buffer, so the
  // write succeeds and the failure appears only on closing.
  quv *output = quv_openw("/dev/full", "binary");
  ASSERT_TRUE(quv_write(output, "lost"));
  EXPECT_FALSE(quv_close_all_done(output));
  EXPECT_STREQ(quv_errmsg(quv_get_error()), std::strerror(ENOSPC));
}

TEST_F(files, pieces_written_into_many_places_at_once_land_as_they_were_written) {
  // Sections of an image fill from many inputs in turn; between them come rewrites over what was
  // written, pieces large enough to go straight to the file, and more places than are gathered.
  std::string expected;
  quv *output = quv_openw("out", "binary");
  quv_gather_scattered_writes(output);
  // Makes each write twice, in the expected text and in the output. Growing the text fills gaps
  // with zero bytes, which is how unwritten stretches of a file read back.
  const auto put = [&](size_t offset, std::string piece) {
    if (expected.size() < offset + piece.size()) expected.resize(offset + piece.size(), '\0');
    expected.replace(offset, piece.size(), piece);
    ASSERT_TRUE(quv_write_at(output, offset, bytes_of(piece)));
  };
  std::vector<size_t> ends;
  // Places start 100,000 bytes apart. The pieces that follow never fill one up, so appending at
  // one place does not run into the next.
  for (size_t place = 0; place < 40; ++place) ends.push_back(place * 100'000);
  for (int round = 0; round < 300; ++round) {
    // As 7 and 40 share no factor, the rounds visit all forty places and jump to a different one
    // each time: 0, 7, 14, 21, 28, 35, 2 and so on.
    const size_t place = (round * 7) % ends.size();
    // Pieces have 1 to 13 bytes, except that every fiftieth round writes 20,000.
    const size_t size = round % 50 == 49 ? 20'000 : 1 + round % 13;
    put(ends[place], std::string(size, static_cast<char>('a' + round % 26)));
    ends[place] += size;
    // Rewrites bytes near the end of the piece just written. In round 36 the piece has 11 bytes,
    // so "over" starts 5 + 1 = 6 bytes before its end and covers four of them.
    if (round % 37 == 36) put(ends[place] - size / 2 - 1, "over");
    // Goes back to the beginning of the place, over bytes that may have been written many rounds
    // earlier.
    if (round % 61 == 60) put(place * 100'000 + 1, std::string(30, '#'));
    // Sends what has been gathered in the middle of the work, after which gathering must carry on
    // correctly.
    if (round % 89 == 88) {
      ASSERT_TRUE(quv_send_scattered_writes(output));
    }
  }
  ASSERT_TRUE(quv_close_all_done(output));
  // Compared inside EXPECT_TRUE, so a failure does not print two texts of about 3.9 million bytes.
  EXPECT_TRUE(read_whole_file("out") == expected);
}

/// A count from /proc: `syscw:` is the writes asked of the system, `syscr:` the reads.
long io_count(const char *counts, std::string_view which) {
  // Reads the file as pairs of a key and a number, and gives -1 if the key is not found.
  std::ifstream io(counts);
  for (std::string key; io >> key;) {
    long count;
    if (io >> count && key == which) return count;
  }
  return -1;
}

// Covers the calling thread alone, so writes made by other threads do not disturb the count.
long writes_so_far() { return io_count("/proc/thread-self/io", "syscw:"); }

TEST_F(files, an_image_filled_a_piece_at_a_time_in_three_places_takes_few_writes) {
  quv *output = quv_openw("out", "binary");
  quv_gather_scattered_writes(output);
  const long before = writes_so_far();
  for (size_t piece = 0; piece < 3000; ++piece) {
    const size_t place = piece % 3;
    // Integer division gives the piece's number within its place. Piece 7 goes to place 1 as
    // number 2, at 200,000 + 200 = 200,200.
    ASSERT_TRUE(
        quv_write_at(output, place * 200'000 + piece / 3 * 100, bytes_of(std::string(100, 'x'))));
  }
  // Closing comes before the second count, so writes still waiting until then are included.
  ASSERT_TRUE(quv_close_all_done(output));
  EXPECT_LT(writes_so_far() - before, 30);  // not one for each of the 3,000 pieces
  // Each place receives 1,000 pieces of 100 bytes, and the last place starts at 400,000.
  EXPECT_EQ(std::filesystem::file_size("out"), 2 * 200'000 + 100'000u);
}

/// What the unfinished replacement of the output, the only other file there, holds so far.
std::string unfinished_output() {
  for (const auto &entry : std::filesystem::directory_iterator(".")) {
    // The replacement is known only by how its name begins, so nothing else in the folder may have
    // a name that starts with "st".
    if (entry.path().filename().string().starts_with("st"))
      return read_whole_file(entry.path()).value_or("unreadable");
  }
  return "none";
}

TEST_F(files, writes_gathered_in_many_places_are_sent_as_one_place_at_a_time_would_send_them) {
  // Without gathering, a write elsewhere sends the bytes before it. Sending what was gathered
  // leaves waiting just what would be waiting then: the bytes written since the last write
  // elsewhere, here those that continue the first place.
  std::string sent(202, '\0');
  // What the file should hold before closing: three pairs at 0, 100 and 200, with zero bytes
  // between them.
  sent.replace(0, 2, "aa").replace(100, 2, "bb").replace(200, 2, "cc");
  for (const bool gathered : {false, true}) {
    quv *output = quv_openw("out", "binary");
    if (gathered) quv_gather_scattered_writes(output);
    for (const char *piece : {"aa", "bb", "cc"}) {
      // The first letter sets the offset, so "bb" goes to 100.
      ASSERT_TRUE(quv_write_at(output, 100 * (piece[0] - 'a'), bytes_of(piece)));
    }
    // Moving back from 202 to 2 is a write elsewhere, which sends "cc" when nothing is gathered.
    // The next write continues at 4 without a move, so all five A's are still waiting when the
    // file is looked at.
    ASSERT_TRUE(quv_write_at(output, 2, bytes_of("AA")));
    ASSERT_TRUE(quv_write_at(output, 4, bytes_of("AAA")));
    ASSERT_TRUE(quv_send_scattered_writes(output));
    EXPECT_EQ(unfinished_output(), sent) << gathered;
    ASSERT_TRUE(quv_close_all_done(output));
    EXPECT_EQ(read_whole_file("out"), std::string(sent).replace(2, 5, "AAAAA")) << gathered;
  }
}

TEST_F(files, files_read_ahead_are_opened_as_they_were_read_in_any_order_and_thread_count) {
  // Among them a large file, a missing one, a pipe (never opened by the threads), a name given
  // twice, and one that this process rewrites after it was read ahead.
  put_file("large", std::string(40'000, 'x') + "end");
  // Opening a pipe for reading can block until a writer appears, so a thread that opened this one
  // could keep the reading from finishing.
  mkfifo("pipe", 0600);
  for (const size_t threads : {1, 8}) {
    std::vector<std::string> names{"large", "missing", "pipe", "twice", "twice", "rewritten"};
    for (int i = 0; i < 100; ++i) {
      put_file(std::to_string(i), "ab" + std::to_string(i));
      names.push_back(std::to_string(i));
    }
    put_file("twice", "once");
    // Written again in each round, because the round before left "other" in it.
    put_file("rewritten", "first");
    quv_read_ahead ahead(names, threads);
    ahead.finish();
    // By now "first" has been read ahead. The rewrite makes that out of date, and the opening
    // further down must not be given it.
    quv *output = quv_openw("rewritten", "binary");
    ASSERT_TRUE(quv_write(output, "other") && quv_close_all_done(output));

    // The upper half is opened in reverse and the lower half later in order, so openings follow
    // neither the list nor the order in which threads finished.
    for (int i = 99; i >= 50; --i) {
      const quv_ptr input(quv_openr(std::to_string(i), nullptr));
      EXPECT_EQ(read_text(input.get(), 9), "ab" + std::to_string(i));
    }
    const quv_ptr large(quv_openr("large", nullptr));
    ASSERT_EQ(quv_seek(large.get(), 40'000, SEEK_SET), 0);
    EXPECT_EQ(read_text(large.get(), 9), "end");
    // A file that could not be read ahead still fails on opening with the ordinary system error.
    EXPECT_EQ(quv_openr("missing", nullptr), nullptr);
    EXPECT_EQ(quv_get_error(), quv_error_system_call);
    // The name was listed twice, and both openings must get the whole contents.
    for (int twice = 0; twice < 2; ++twice) {
      const quv_ptr input(quv_openr("twice", nullptr));
      EXPECT_EQ(read_text(input.get(), 9), "once");
    }
    const quv_ptr rewritten(quv_openr("rewritten", nullptr));
    EXPECT_EQ(read_text(rewritten.get(), 9), "other") << threads;
    for (int i = 0; i < 50; ++i) {
      const quv_ptr input(quv_openr(std::to_string(i), nullptr));
      EXPECT_EQ(read_text(input.get(), 9), "ab" + std::to_string(i));
      EXPECT_EQ(quv_get_size(input.get()), 2 + std::to_string(i).size());
    }
  }
}

TEST_F(files, reading_ahead_stopped_for_want_of_descriptors_leaves_the_rest_to_be_opened) {
  std::vector<std::string> names;
  for (int i = 0; i < 600; ++i) {
    names.push_back(std::to_string(i));
    put_file(names.back(), "ab" + names.back());
  }
  // With no reading under way there is nothing to stop, so the answer is false.
  EXPECT_FALSE(quv_read_ahead_give_up_descriptors());
  quv_read_ahead ahead(names, 2);
  // True because this call stops the reading. The next one finds it already stopped and answers
  // false.
  EXPECT_TRUE(quv_read_ahead_give_up_descriptors());
  EXPECT_FALSE(quv_read_ahead_give_up_descriptors());
  ahead.finish();
  // However far the threads got, every file must open and read correctly, whether from what they
  // read or from the file itself.
  for (const std::string &name : names) {
    const quv_ptr input(quv_openr(name, nullptr));
    EXPECT_EQ(read_text(input.get(), 9), "ab" + name);
  }
}

TEST_F(files, a_file_read_ahead_is_opened_and_read_without_the_system) {
  std::vector<std::string> names;
  for (int i = 0; i < 50; ++i) {
    names.push_back(std::to_string(i));
    // Each file's size is 1,000 plus the number in its name, which lets the loop below check the
    // size from the name alone.
    put_file(names.back(), std::string(1000 + i, 'a'));
  }
  quv_read_ahead ahead(names, 2);
  ahead.finish();
  { const quv_read_ahead nested(names, 2); }  // reads nothing, and leaves the other reading
  // Taken after the threads have finished, and only for this thread, so the reads made ahead are
  // not counted.
  const long before = io_count("/proc/thread-self/io", "syscr:");
  for (const std::string &name : names) {
    const quv_ptr input(quv_openr(name, nullptr));
    EXPECT_EQ(read_text(input.get(), 2000).size(), 1000 + std::stoul(name));
  }
  EXPECT_LE(io_count("/proc/thread-self/io", "syscr:") - before, 1);  // the counts' own reading
}

TEST_F(files, a_member_ends_where_the_next_begins) {
  const quv_ptr archive = open_two_member_archive();
  ASSERT_TRUE(quv_check_format(archive.get(), quv_archive));
  quv *member = quv_openr_next_archived_file(archive.get(), nullptr);
  // Asking for the first member again gives the same handle, not a second one for the same bytes.
  EXPECT_EQ(quv_openr_next_archived_file(archive.get(), nullptr), member);
  // The member has four bytes. From 3 only one is left, although the archive itself goes on after
  // it.
  ASSERT_EQ(quv_seek(member, 3, SEEK_SET), 0);
  EXPECT_EQ(read_text(member, 4), "A");
  EXPECT_EQ(quv_get_error(), quv_error_file_truncated);
  EXPECT_FALSE(quv_file_holds(member, 0, 5));
  // A read that would run into the next member fails whole.
  const auto bytes = quv_read_transient_bytes(member, 1, 3);
  // Bytes 1 to 3 end exactly where the member does, while four bytes from 1 would need a fifth.
  ASSERT_TRUE(bytes);
  EXPECT_EQ(text_of(bytes->bytes()), "AAA");
  EXPECT_FALSE(quv_read_transient_bytes(member, 1, 4));
}

TEST_F(files, a_callers_stream_may_give_a_byte_at_a_time_and_hide_its_size) {
  struct trickle : quv_iovec {
    explicit trickle(int &closings) : closings(closings) {}
    file_ptr read(mutable_byte_span buffer, ufile_ptr offset) override {
      buffer[0] = 'a' + offset;
      // The comparison becomes the count: one byte while the offset is below five, then zero for
      // the end.
      return offset < 5;
    }
    // The count is raised before it is returned, so it is never zero and closing reports success.
    bool close() override { return ++closings; }
    int &closings;
  };
  int closings = 0;
  quv *file = quv_openr_iovec("remote", nullptr, std::make_unique<trickle>(closings));
  // Nine bytes are asked for and each call gives at most one, so reading has to go on until the
  // stream returns zero.
  EXPECT_EQ(read_text(file, 9), "abcde");
  EXPECT_TRUE(quv_file_holds(file, 1, 4));
  // With no size to check against, the request for 2 to the 40th bytes must still fail, since the
  // stream ends after five.
  EXPECT_FALSE(quv_read_bytes(file, 1, quv_size_type{1} << 40));
  EXPECT_TRUE(quv_close(file));
  EXPECT_EQ(closings, 1);
}

TEST_F(files, an_object_written_to_memory_reads_back_with_its_debug_link) {
  std::filesystem::create_directory(".debug");
  // The CRC-32 of these nine digits is the well-known check value 0xcbf43926, expected below.
  put_file(".debug/a.debug", "123456789");
  // Has the right name but not the right checksum, so following the link must pass over it.
  put_file("a.debug", "a stale file with another checksum");
  const quv_ptr file = new_object("elf64-tradlittlemips");
  quv_section *link = quv_create_debuglink_section(file.get(), ".debug/a.debug");
  ASSERT_NE(link, nullptr);
  // The name "a.debug" and its ending zero take 8 bytes, already a multiple of four, and the
  // checksum takes 4 more.
  EXPECT_EQ(link->size, 12u);
  // An object has room for one such section, so a second request gives null.
  EXPECT_EQ(quv_create_debuglink_section(file.get(), "again"), nullptr);
  ASSERT_TRUE(quv_fill_in_debuglink_section(file.get(), link, ".debug/a.debug"));
  // Once contents have been written, the size of a section can no longer change.
  EXPECT_FALSE(quv_set_section_size(file.get(), link, 16));

  ASSERT_TRUE(quv_make_readable(file.get()));
  EXPECT_STREQ(quv_get_target(file.get()), "elf64-tradlittlemips");
  EXPECT_EQ(quv_read_debuglink(file.get())->crc, 0xcbf43926);
  EXPECT_EQ(quv_follow_debuglink(file.get(), nullptr), ".debug/a.debug");
}

TEST_F(files, a_failed_identification_leaves_no_trace) {
  // The damage is in the second record, so identification has already taken in the first when it
  // fails. The checks below want all that was set up by then undone.
  const quv_ptr file = open_text("S1050000AABB95\nS1 this record is damaged\n");
  // Keeps complaints about the damaged record out of the test's output.
  const auto old_handler = quv_set_error_handler([](const char *, va_list) {});
  EXPECT_FALSE(quv_check_format(file.get(), quv_object));
  quv_set_error_handler(old_handler);
  EXPECT_EQ(file->format, quv_unknown);
  EXPECT_EQ(file->xvec, quv_default_vector());
  EXPECT_EQ(file->section_count, 0u);
  EXPECT_EQ(quv_get_section_by_name(file.get(), ".sec1"), nullptr);
  EXPECT_EQ(file->tdata, nullptr);
}

TEST_F(files, raw_binary_is_taken_only_by_name_and_is_never_an_archive) {
  EXPECT_FALSE(quv_check_format(open_text("just some text").get(), quv_object));
  EXPECT_EQ(quv_get_error(), quv_error_file_not_recognized);
  // The same text that no target recognised a moment ago is accepted once "binary" is named.
  EXPECT_TRUE(quv_check_format(open_text("just some text", "binary").get(), quv_object));
  // Even the magic text of an archive does not make one when the file is opened as raw binary.
  EXPECT_FALSE(quv_check_format(open_text("!<arch>\n", "binary").get(), quv_archive));
}

// What a search learns of the vectors serves the searches that follow: each search must still
// answer as it would alone, whatever format and named vector came before it.
TEST_F(files, a_search_answers_the_same_whatever_searches_came_before) {
  struct search {
    const char *text;
    const char *target;
    quv_format format;
  };
  const search searches[] = {
      {"just some text", nullptr, quv_archive},
      {"just some text", "srec", quv_archive},
      {"!<arch>\n", nullptr, quv_archive},
      {"just some text", "binary", quv_archive},
      {"S00600004844521B\n", nullptr, quv_object},
      {"!<arch>\n", "elf32-tradbigmips", quv_archive},
      {"just some text", "elf64-tradlittlemips", quv_archive},
      {"!<ar", nullptr, quv_archive},
  };
  using answer = std::tuple<bool, quv_error_type, file_ptr, std::string>;
  const auto ask = [](const search &one) {
    const quv_ptr file = open_text(one.text, one.target);
    // Cleared so that the answer holds this search's error and not one from an earlier search.
    quv_set_error(quv_error_no_error);
    const bool found = quv_check_format(file.get(), one.format);
    // The file position belongs to the answer too, so a search that leaves the handle at a
    // different place counts as a difference.
    return answer{found, quv_get_error(), quv_tell(file.get()), quv_get_target(file.get())};
  };
  std::vector<answer> forwards, backwards;
  for (const search &one : searches) forwards.push_back(ask(one));
  // Running the list in reverse gives the searches different predecessors from the first pass.
  for (const search &one : std::views::reverse(searches)) backwards.push_back(ask(one));
  std::ranges::reverse(backwards);
  EXPECT_EQ(forwards, backwards);
  // Equal lists could still be equally wrong, so a few answers are also checked by themselves.
  EXPECT_EQ(std::get<1>(forwards[0]), quv_error_file_not_recognized);
  EXPECT_TRUE(std::get<0>(forwards[2]));
  EXPECT_EQ(std::get<3>(forwards[4]), "srec");
}

TEST_F(files, an_archive_that_no_default_target_settles_is_ambiguous) {
  // An S-record target cannot settle which kind of archive this is, so several targets match
  // equally well.
  ASSERT_TRUE(quv_set_default_target("srec"));
  std::vector<const char *> names;
  EXPECT_FALSE(quv_check_format_matches(open_text("!<arch>\n").get(), quv_archive, &names));
  // The default is shared by the whole process, so it is put back before a later ASSERT can end
  // the test. The error read next is still the one from the search.
  ASSERT_TRUE(quv_set_default_target("mips64-unknown-kaldrunex"));
  EXPECT_EQ(quv_get_error(), quv_error_file_ambiguously_recognized);
  ASSERT_EQ(names.size(), 10u);
  EXPECT_STREQ(names[1], "elf32-ntradlittlemips");
}

TEST(compressed_sections, inflate_only_to_exactly_the_declared_size) {
  // Builds a compressed section: the mark, the declared size as eight big-endian bytes, then two
  // zlib streams one after the other.
  const auto section = [](uint64_t declared) {
    byte_vector bytes;
    byte_writer out(bytes, byte_order::big);
    out.text("ZLIB");
    out.u64(declared);
    for (const std::string_view piece : {"two ", "streams"}) {
      Bytef stream[64];
      // The size goes in as the room available and comes out as the length of the stream, so it
      // has to be set afresh for each piece.
      uLongf size = sizeof stream;
      compress(stream, &size, bytes_of(piece).data(), piece.size());
      out.bytes({stream, size});
    }
    return bytes;
  };
  // The pieces have 4 and 7 bytes, so 11 is the true size and both streams must be inflated to
  // reach it.
  byte_vector contents = section(11);
  ASSERT_TRUE(quv_uncompress_section_contents(contents));
  EXPECT_EQ(text_of(contents), "two streams");
  // One byte too few, one too many, and a size far beyond what the streams hold.
  for (const uint64_t declared : {10u, 12u, 0xffffffffu}) {
    contents = section(declared);
    EXPECT_FALSE(quv_uncompress_section_contents(contents));
    // A failure must leave the compressed bytes exactly as they were.
    EXPECT_EQ(contents, section(declared));
  }
}

}  // namespace
