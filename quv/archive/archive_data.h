// What the library keeps about an archive, and the steps that reading and writing one are made of.
#pragma once

#include <cstring>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pallum/text.h"
#include "quv/archive/archive.h"
#include "quv/archive/member_header.h"

/// The names of an index being written, each with its NUL, in blocks that stay where they are as
/// more are added: an archive's names run to megabytes, which one growing string would copy
/// again at each doubling. A block is not cleared before names are copied into it.
class index_names {
public:
  void append(std::string_view name_and_nul) {
    if (name_and_nul.size() > room_left_) start_block(name_and_nul.size());
    std::memcpy(next_, name_and_nul.data(), name_and_nul.size());
    next_ += name_and_nul.size();
    room_left_ -= name_and_nul.size();
    size_ += name_and_nul.size();
  }
  size_t size() const { return size_; }
  /// Each block's names, in order.
  std::vector<std::string_view> blocks() const;
  std::string joined() const;

private:
  void start_block(size_t least);

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<size_t> block_sizes_;  ///< Of each block but the last, which ends at `next_`.
  char *next_ = nullptr;
  size_t room_left_ = 0;
  size_t size_ = 0;
};

/// The symbols of an index being written.
struct index_contents {
  std::vector<ufile_ptr> offsets;  ///< Of each symbol's member, from the first member.
  index_names names;
  quv_size_type long_names_space = 0;  ///< What lies between the index and the first member.
};

/// Where a name goes that does not fit in its header.
enum class long_name_form { sysv_table, bsd_table, after_header };

/// The conventions of a target's archives.
struct quv_archive_operations {
  /// Reads the index, if one stands at `first_member_pos`, and moves that past it.
  bool (*slurp_armap)(quv *archive);
  bool (*write_armap)(quv *archive, const index_contents &index);
  /// Answers false when it had to change the index's date, which must then be checked again.
  bool (*update_armap_timestamp)(quv *archive);
  long_name_form long_names;
  bool cut_names_keep_suffix = false;  ///< A name that is cut short still ends in ".o".
};

/// A format with no archives of its own writes System V ones.
const quv_archive_operations &archive_operations_of(const quv *archive);

/// A System V index whose form has been checked but whose names have not been found yet: most
/// readers of an archive list or walk its members and never look a name up.
struct unread_index {
  const quv_byte *positions = nullptr;  ///< `count` big-endian words of `word_size` bytes,
  const char *names = nullptr;          ///< then at least `count` names, each ending in a NUL.
  uint64_t count = 0;
  size_t word_size = 0;
};

struct artdata : quv_format_data {
  ~artdata() override;

  file_ptr first_member_pos = archive_magic.size();
  /// Built from `unread` when first asked for, through `quv_archive_symbol_map`.
  std::vector<armap_entry> symbol_map;
  std::optional<unread_index> unread;
  bool symbol_map_ready = false;
  time_t map_timestamp = 0;  ///< The date written on a BSD index.
  /// In the archive's pool, each name ended by a NUL, and a NUL after the table.
  std::optional<std::string_view> long_names;
  string_map<quv_ptr> nested_archives;  ///< Those that a thin archive refers to, by path.
  /// The cache's entries, which an archive's scan adds by the thousand and lets go only with it.
  std::pmr::monotonic_buffer_resource member_entries;
  /// Owned, by the position of the header.
  std::pmr::unordered_map<file_ptr, quv *> member_cache{&member_entries};
};

inline artdata *archive_data_of(const quv *archive) { return quv_tdata<artdata>(archive); }

/// Checks the magic and reads the index and the long names, without looking at any member.
bool _quv_load_archive(quv *archive);

/// Tells the archive that lists it, if any, that a member is being closed.
void _quv_forget_archive_member(quv *member);

/// Reads an index of any of the usual forms.
bool quv_slurp_armap(quv *archive);

/// Finds the names of an index that was checked but left unread, if any.
void read_index_names(artdata &data);

/// For targets whose "/" member is an old kind of BSD index, with a two-byte count.
bool quv_slurp_bsd_armap_f2(quv *archive);

/// Writes the index of the archive's members, which will follow a long-name table of that size.
bool _quv_compute_and_write_armap(quv *archive, quv_size_type long_names_size);

/// Puts each member's name, or a reference to it, in its header, and answers the table that the
/// references lead into.
std::optional<std::string> _quv_construct_extended_name_table(quv *archive);

/// Members start at even positions.
constexpr ufile_ptr pad_to_member(ufile_ptr position) { return position + position % 2; }

/// The header at `position`, padded with blanks where the file ends; nothing without a whole name.
std::optional<ar_hdr> peek_member_header(quv *archive, file_ptr position);

/// Reads the whole member at `first_member_pos` into the pool, with a NUL after it, and moves that
/// position past it.
std::optional<std::span<quv_byte>> take_special_member(quv *archive);
