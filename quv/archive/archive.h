// Archives: libraries of object files with an index of the symbols that they define.
//
// Members are handles. The archive owns them and hands out the same one each time it is asked for
// the same member; one may be closed early with `quv_close`. A thin archive holds only headers, and
// its members are files of their own, or members of other archives, named by path.
//
// To write an archive, chain read handles through `archive_next`, give the first to
// `quv_set_archive_head`, set `has_armap` if an index is wanted, and close the archive.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <span>

#include "pallum/function_ref.h"
#include "quv/core/handle.h"

/// One symbol of an archive's index.
struct armap_entry {
  const char *name;
  file_ptr member_pos;  ///< Where the header of the defining member is.
};

/// Opens a file that a thin archive names: one of its members, or an archive that holds one.
using quv_thin_file_opener = quv *(*)(std::string_view path, const char *target);
/// Makes every file that a thin archive names open through `opener` rather than `quv_openr`, for a
/// program that must see each file it reads, as a linker that may be writing over one of them
/// does. Answers the previous opener.
quv_thin_file_opener quv_set_thin_file_opener(quv_thin_file_opener opener);

/// The index, in file order; empty when the archive has none.
std::span<const armap_entry> quv_archive_symbol_map(const quv *archive);

/// The member after `previous`, or the first for null. After the last, null with
/// `quv_error_no_more_archived_files`.
quv *quv_openr_next_archived_file(quv *archive, quv *previous);

struct listed_member;
struct ar_hdr;

/// Reads the headers of an ordinary archive's members in order, without opening any, and shows
/// `visit` what each says, as a member's `arelt_data` would. True once all are seen; false, with
/// the error that `quv_openr_next_archived_file` would leave, when a header cannot be read. A thin
/// archive's members are files of their own, to be opened.
bool quv_walk_member_headers(quv *archive, function_ref<void(const listed_member &)> visit);

/// Whether the member's header promises more bytes than its archive holds. Such a member still
/// opens, so that the archive's contents can be listed, but is recognised as nothing.
bool quv_archive_member_truncated(const quv *member);

/// The member whose header is at `position`.
quv *_quv_get_elt_at_filepos(quv *archive, file_ptr position);

/// Reads a small member of an ordinary archive whole, for one that will read most of its bytes, as
/// a linker does a member it takes: its tables are then used where they lie, not copied out of the
/// archive's buffer a piece at a time. Reports nothing; a member that cannot be read so is read
/// from the archive as before.
void quv_hold_member_bytes(quv *member);

/// The member that defines entry `index` of the index.
quv *quv_get_elt_at_index(quv *archive, symindex index);

/// The date, owner, group, mode and size in a member's header.
std::optional<struct stat> quv_stat_arch_elt(quv *member);

/// The same, from a header that `quv_walk_member_headers` showed, whose member has `size` bytes;
/// nothing when a field is not a number.
std::optional<struct stat> quv_stat_member_header(const ar_hdr &header, quv_size_type size);

inline void quv_set_archive_head(quv *archive, quv *first) { archive->archive_head = first; }

// For target vectors: the archive entries of the three format slots, and `archive_operations`.

const quv_target *quv_generic_archive_p(quv *archive);
bool _quv_generic_mkarchive(quv *archive);
bool _quv_write_archive_contents(quv *archive);

struct quv_archive_operations;

/// The System V index and long-name table; the same with the 64-bit index.
extern const quv_archive_operations quv_sysv_archive_operations;
extern const quv_archive_operations quv_elf64_archive_operations;

/// The BSD index, with a long-name table or with each long name after its header.
extern const quv_archive_operations quv_bsd_archive_operations;
extern const quv_archive_operations quv_bsd44_archive_operations;
