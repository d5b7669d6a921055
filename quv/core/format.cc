// Finding out what a file is, by offering it to each target vector's probe.

#include <algorithm>
#include <optional>

#include "pallum/scope.h"
#include "quv/archive/archive_data.h"
#include "quv/core/arch.h"
#include "quv/core/io.h"
#include "quv/core/section_index.h"
#include "quv/core/target.h"

namespace {

/// Everything that a probe may change in a handle.
struct quv_preserve {
  /// Copies the handle's settings; it starts out with no sections or private data of its own.
  explicit quv_preserve(const quv *file)
      : xvec(file->xvec), arch_info(file->arch_info), flags(file->flags) {}

  void exchange_with(quv *file) {
    std::swap(xvec, file->xvec);
    std::swap(arch_info, file->arch_info);
    std::swap(flags, file->flags);
    std::swap(tdata, file->tdata);
    std::swap(section_htab, file->section_htab);
    std::swap(sections, file->sections);
    std::swap(section_last, file->section_last);
    std::swap(section_count, file->section_count);
    std::swap(start_address, file->start_address);
    std::swap(symcount, file->symcount);
    std::swap(dynsymcount, file->dynsymcount);
    std::swap(has_armap, file->has_armap);
    std::swap(is_thin_archive, file->is_thin_archive);
  }

  const quv_target *xvec;
  const quv_arch_info *arch_info;
  flagword flags;
  std::unique_ptr<quv_format_data> tdata;
  std::unique_ptr<quv_section_index> section_htab;
  quv_section *sections = nullptr;
  quv_section *section_last = nullptr;
  unsigned section_count = 0;
  quv_vma start_address = 0;
  unsigned symcount = 0;
  unsigned dynsymcount = 0;
  bool has_armap = false;
  bool is_thin_archive = false;
};

/// One try at reading a file under one vector. It works on a blank handle, and leaves no trace
/// unless it is kept.
class attempt {
public:
  attempt(quv *file, const quv_target *vector)
      : file_(file), mark_(file->memory.position()), before_(std::in_place, file) {
    before_->exchange_with(file);
    file->xvec = vector;
    file->where = 0;
  }

  ~attempt() {
    if (!before_) return;
    set_aside();
    file_->memory.release_to(mark_);
  }

  void keep() { before_.reset(); }

  /// Puts the handle back as it was, and answers what the attempt made of it.
  quv_preserve set_aside() {
    before_->exchange_with(file_);
    return *std::exchange(before_, std::nullopt);
  }

private:
  quv *file_;
  objalloc::mark mark_;
  std::optional<quv_preserve> before_;
};

class format_search {
public:
  format_search(quv *file, quv_format format) : file_(file), format_(format) {}

  bool run() {
    const objalloc::mark start = file_->memory.position();
    if (search()) return true;
    first_match_.reset();
    file_->memory.release_to(start);
    return false;
  }

  /// The names of the best matches.
  std::vector<const char *> candidates() const {
    std::vector<const char *> names;
    for (const quv_target *vector : best_matches()) names.push_back(vector->name);
    return names;
  }

private:
  enum class outcome { go_on, accepted, failed };

  bool search() {
    const quv_target *named = file_->target_defaulted ? nullptr : file_->xvec;
    if (named != nullptr) {
      if (accept(named)) return true;
      if (format_ == quv_archive && named == &binary_vec) {
        return quv_fail(quv_error_file_not_recognized);
      }
    }
    if (const quv_target *last = last_of_plain_refusals(named)) {
      turned_away_plainly(last);
      return quv_fail(quv_error_file_not_recognized);
    }
    // Raw binary matches anything, so it must be asked for by name.
    for (const quv_target *vector : quv_target_vector) {
      if (vector == &binary_vec || vector == named) continue;
      const outcome result = consider(vector);
      if (result != outcome::go_on) return result == outcome::accepted;
    }
    return choose();
  }

  /// When every vector left to ask would turn the file away plainly, as a search for an archive
  /// among objects finds, the last of them: asking it alone leaves the file as asking them all.
  const quv_target *last_of_plain_refusals(const quv_target *named) {
    const quv_target *last = last_vector_if_all_plain(format_, named);
    return last != nullptr && (magic_ == magic::unfit || lacks_archive_magic()) ? last : nullptr;
  }

  /// The last vector that a search asks, when every vector that it asks has no probe for the
  /// format or only the generic archive probe; null otherwise. The vectors are fixed, so this is
  /// the same for every search of a format with the same named vector, and a linker makes
  /// thousands of those in a row.
  static const quv_target *last_vector_if_all_plain(quv_format format, const quv_target *named) {
    struct answer {
      quv_format format;
      const quv_target *named;
      const quv_target *last;
    };
    static std::optional<answer> latest;
    if (latest && latest->format == format && latest->named == named) return latest->last;
    const quv_target *last = nullptr;
    for (const quv_target *vector : quv_target_vector) {
      if (vector == &binary_vec || vector == named) continue;
      const auto probe = vector->_quv_check_format[format];
      if (probe != _quv_dummy_target && probe != quv_generic_archive_p) {
        last = nullptr;
        break;
      }
      last = vector;
    }
    latest = answer{format, named, last};
    return last;
  }

  bool probe() {
    quv_set_error(quv_error_wrong_format);
    const quv_target *answer = file_->xvec->_quv_check_format[format_](file_);
    if (answer != nullptr) file_->xvec = answer;
    return answer != nullptr;
  }

  /// Whether the vector's probe is sure to turn the file away having made nothing: it has none
  /// for the format, or it is the generic archive probe and the file's first bytes are no
  /// archive's. The file is then left as the attempt would leave it, and so is the error.
  bool turned_away_plainly(const quv_target *vector) {
    const auto probe = vector->_quv_check_format[format_];
    if (probe == _quv_dummy_target) {
      file_->where = 0;
    } else if (probe != quv_generic_archive_p || !lacks_archive_magic()) {
      return false;
    }
    quv_set_error(quv_error_wrong_format);
    return true;
  }

  /// The first bytes are read once for the whole search; each probe that would read them again
  /// leaves the file where its own read would leave it.
  bool lacks_archive_magic() {
    if (magic_ == magic::unread) {
      quv_byte bytes[archive_magic.size()];
      // Seen where the stream holds them, as it does a small input read whole.
      std::optional<byte_span> held = quv_held_bytes(file_, 0, sizeof bytes);
      if (!held) {
        if (!quv_read_at(file_, 0, bytes)) return false;
        held = byte_span(bytes);
      }
      const std::string_view text = text_of(*held);
      const bool fits =
          text == archive_magic || text == bout_archive_magic || text == thin_archive_magic;
      magic_ = fits ? magic::fit : magic::unfit;
      magic_end_ = quv_tell(file_);
    }
    file_->where = magic_end_;
    return magic_ == magic::unfit;
  }

  bool accept(const quv_target *vector) {
    if (turned_away_plainly(vector)) return false;
    attempt trial(file_, vector);
    if (!probe()) return false;
    trial.keep();
    return true;
  }

  outcome consider(const quv_target *vector) {
    if (turned_away_plainly(vector)) return outcome::go_on;
    attempt trial(file_, vector);
    const bool recognised = probe();
    if (recognised && (format_ != quv_archive || file_->has_armap)) {
      if (file_->xvec == quv_default_vector()) {
        trial.keep();
        return outcome::accepted;
      }
      full_matches_.push_back(file_->xvec);
      if (!first_match_) first_match_ = trial.set_aside();
      return outcome::go_on;
    }
    const quv_error_type error = quv_get_error();
    if (recognised || error == quv_error_wrong_object_format ||
        error == quv_error_file_ambiguously_recognized) {
      partial_matches_.push_back(vector);
      return outcome::go_on;
    }
    return error == quv_error_wrong_format ? outcome::go_on : outcome::failed;
  }

  const std::vector<const quv_target *> &best_matches() const {
    return full_matches_.empty() ? partial_matches_ : full_matches_;
  }

  bool choose() {
    const std::vector<const quv_target *> &matches = best_matches();
    if (matches.empty()) return quv_fail(quv_error_file_not_recognized);
    if (std::ranges::count(matches, quv_default_vector()) != 0) {
      return accept_partial(quv_default_vector());
    }
    if (matches.size() > 1) return quv_fail(quv_error_file_ambiguously_recognized);
    if (!first_match_) return accept_partial(matches.front());
    first_match_->exchange_with(file_);
    return true;
  }

  /// An archive is then taken whatever its members are.
  bool accept_partial(const quv_target *vector) {
    if (format_ != quv_archive) return accept(vector);
    attempt trial(file_, vector);
    if (!_quv_load_archive(file_)) return false;
    trial.keep();
    return true;
  }

  quv *file_;
  quv_format format_;
  std::vector<const quv_target *> full_matches_;
  std::vector<const quv_target *> partial_matches_;
  std::optional<quv_preserve> first_match_;
  /// Whether the file's first bytes are an archive's, once they have been read.
  enum class magic { unread, fit, unfit } magic_ = magic::unread;
  file_ptr magic_end_ = 0;  ///< Where reading them left the file.
};

}  // namespace

bool quv_check_format_matches(quv *file, quv_format format, std::vector<const char *> *matching) {
  if (matching != nullptr) matching->clear();
  if (!quv_read_p(file)) return quv_fail(quv_error_invalid_operation);
  if (file->format != quv_unknown) return file->format == format;
  if (quv_archive_member_truncated(file)) {
    quv_set_input_error(file, quv_error_file_truncated);
    return false;
  }

  file->format = format;
  scope_exit forget_format([file] { file->format = quv_unknown; });
  format_search search(file, format);
  if (!search.run()) {
    if (matching != nullptr && quv_get_error() == quv_error_file_ambiguously_recognized) {
      *matching = search.candidates();
    }
    return false;
  }
  forget_format.dismiss();
  // A file opened for update already has its layout.
  if (file->direction == both_direction) file->output_has_begun = true;
  return true;
}

bool quv_check_format(quv *file, quv_format format) {
  return quv_check_format_matches(file, format, nullptr);
}

bool quv_set_format(quv *file, quv_format format) {
  if (quv_read_p(file)) return quv_fail(quv_error_invalid_operation);
  if (file->format != quv_unknown) return file->format == format;
  file->format = format;
  if (file->xvec->_quv_set_format[format](file)) return true;
  file->format = quv_unknown;
  return false;
}

const char *quv_format_string(quv_format format) {
  constexpr const char *names[] = {"unknown", "object", "archive", "core"};
  return static_cast<size_t>(format) < std::size(names) ? names[format] : "invalid";
}
