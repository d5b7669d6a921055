// The BSD conventions, which no built-in target writes.

#include <gmock/gmock.h>

#include "quv/archive/archive_data.h"
#include "tests/quv/core/scratch.h"

namespace {

using bsd_archives = in_scratch_folder;

/// An object that defines one symbol, which has the file's name.
quv_ptr object_defining(const char *name) {
  quv_ptr file = new_object("elf32-ntradbigmips");
  quv_set_filename(file.get(), name);
  quv_symbol *symbol = quv_make_empty_symbol(file.get());
  symbol->name = name;
  symbol->flags = QSF_GLOBAL;
  symbol->section = &quv_abs_section;
  EXPECT_TRUE(quv_set_symtab(file.get(), {&symbol, 1}) && quv_make_readable(file.get()));
  return file;
}

TEST_F(bsd_archives, lead_from_each_symbol_to_its_member) {
  // The long name has 28 characters, more than the 16 of a header's name field. One form keeps
  // such names in a member called ARFILENAMES/. The other writes #1/28 in the header and puts the
  // 28 characters right after it.
  const std::pair<const quv_archive_operations *, const char *> forms[] = {
      {&quv_bsd_archive_operations, "ARFILENAMES/"}, {&quv_bsd44_archive_operations, "#1/28"}};
  for (const auto &[operations, long_name_mark] : forms) {
    // A copy, so the shared default vector keeps its own archive operations. The output points at
    // it, so it must live until the output is closed.
    quv_target target = *quv_default_vector();
    target.archive_operations = operations;
    const quv_ptr first = object_defining("a_name_too_long_for_a_header");
    const quv_ptr second = object_defining("short");
    // The chain from the head through archive_next sets which members are written and in what
    // order.
    first->archive_next = second.get();
    quv *output = quv_openw("lib.a", nullptr);
    output->xvec = &target;
    output->has_armap = true;
    quv_set_archive_head(output, first.get());
    ASSERT_TRUE(quv_set_format(output, quv_archive) && quv_close(output));
    EXPECT_THAT(*read_whole_file("lib.a"), testing::StartsWith("!<arch>\n__.SYMDEF "));
    EXPECT_THAT(*read_whole_file("lib.a"), testing::HasSubstr(long_name_mark));

    const quv_ptr archive(quv_openr("lib.a", nullptr));
    ASSERT_TRUE(quv_check_format(archive.get(), quv_archive));
    // Two members with one symbol each make two entries.
    ASSERT_EQ(quv_archive_symbol_map(archive.get()).size(), 2u);
    for (const armap_entry &entry : quv_archive_symbol_map(archive.get())) {
      quv *member = _quv_get_elt_at_filepos(archive.get(), entry.member_pos);
      ASSERT_NE(member, nullptr);
      // Each symbol is named after its file, so an entry that led to the wrong member would show a
      // different name here.
      EXPECT_STREQ(member->filename, entry.name);
      EXPECT_TRUE(quv_check_format(member, quv_object));
    }

    // Reading the headers alone finds what opening the members does, a name after its header
    // included.
    std::vector<std::tuple<std::string, quv_size_type, file_ptr>> walked, opened;
    ASSERT_TRUE(quv_walk_member_headers(archive.get(), [&](const listed_member &member) {
      walked.emplace_back(member.name, member.content_size, member.position);
    }));
    // Null asks for the first member, and each member passed back asks for the one after it.
    for (quv *member = nullptr;
         (member = quv_openr_next_archived_file(archive.get(), member)) != nullptr;) {
      opened.emplace_back(member->filename, member->arelt_data->content_size,
                          member->arelt_data->position);
    }
    EXPECT_EQ(walked, opened);
    EXPECT_EQ(walked.size(), 2u);
  }
}

TEST_F(bsd_archives, of_the_old_kind_have_their_names_before_their_entries) {
  using namespace std::string_view_literals;
  // Copied so that only the reading of the symbol map is replaced, leaving the built-in operations
  // alone.
  quv_archive_operations operations = quv_bsd_archive_operations;
  operations.slurp_armap = quv_slurp_bsd_armap_f2;
  quv_target target = *quv_default_vector();
  target.archive_operations = &operations;
  // Passed as a string view because the text holds zero bytes, at which a plain C string would
  // end.
  const quv_ptr archive =
      open_text("!<arch>\n/               0           0     0     0       18        `\n"
                "\0\1\0\0\0\4x\0y\0\0\0\0\2\0\0\0\x56"sv,
                target.name);
  // Opening goes by the target's name and so cannot find this changed copy. It has to be put in
  // place before the format check reads the map.
  archive->xvec = &target;
  ASSERT_TRUE(quv_check_format(archive.get(), quv_archive));
  ASSERT_EQ(quv_archive_symbol_map(archive.get()).size(), 1u);
  // The names hold x before y, so y is found only if the entry's offset into them is followed.
  EXPECT_STREQ(quv_archive_symbol_map(archive.get())[0].name, "y");
  EXPECT_EQ(quv_archive_symbol_map(archive.get())[0].member_pos, 0x56);
}

}  // namespace
