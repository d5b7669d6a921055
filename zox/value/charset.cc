// Character sets: the settings that choose them, and conversion through iconv.
//
// The C library here cannot list iconv's names, so the list offered is a fixed one.

#include "zox/value/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>

#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"

namespace {

// Keeps the host, target and wide target character sets that the user can choose, and converts
// text between sets with iconv. The settings store plain names; when one changes, the new
// combination is checked by opening converters, and the byte-order variants of the wide set are
// looked up again. Text is converted either as a whole, appended to a string, or step by step
// through wchar_iterator, which also reports the bytes that could not be converted. The
// initialiser takes the defaults from the locale and must run before the settings can be used.
constexpr const char *all_charset_names[] = {
    "auto",
#define CHARSET(name) name,
#include "zox/value/charset_names.def"
#undef CHARSET
};

/// The names without "auto", for the settings that do not take it.
const std::span<const char *const> named_charsets(all_charset_names + 1,
                                                  std::size(all_charset_names) - 1);

// Only the host name may be "auto", which host_charset() resolves to the name below it; the other
// names are used exactly as stored. The last two are null when the wide set has no listed variant
// for that byte order.
const char *host_charset_name = "auto";
const char *auto_host_charset_name = "UTF-8";
const char *target_charset_name = "UTF-8";
const char *target_wide_charset_name = "UTF-32";
const char *target_wide_charset_be_name = nullptr;
const char *target_wide_charset_le_name = nullptr;

// Searches the fixed list for the wide set's name followed by BE or LE: for "UTF-32", an entry
// "UTF-32BE" leaves the suffix "BE" and is recorded. Both results are cleared first, so nothing
// remains from an earlier choice.
void set_be_le_names() {
  target_wide_charset_be_name = target_wide_charset_le_name = nullptr;
  const size_t length = std::strlen(target_wide_charset_name);
  for (const char *name : named_charsets) {
    if (std::strncmp(name, target_wide_charset_name, length) != 0) continue;
    const char *suffix = name + length;
    if (std::strcmp(suffix, "BE") == 0) target_wide_charset_be_name = name;
    if (std::strcmp(suffix, "LE") == 0) target_wide_charset_le_name = name;
  }
}

// Opening a converter is the test itself, and the descriptor is closed at once so that none leaks.
bool can_convert(const char *to, const char *from) {
  iconv_t descriptor = iconv_open(to, from);
  if (descriptor == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(descriptor);
  return true;
}

// Runs after a setting has changed. The host name is taken through host_charset(), because iconv
// must be given the real name and not "auto". The byte-order names are renewed only once both
// checks have passed.
void validate(bool) {
  const char *host = host_charset();
  if (!can_convert(target_wide_charset_name, host))
    error(_("Cannot convert between character sets `%s' and `%s'"), target_wide_charset_name, host);
  if (!can_convert(target_charset_name, host))
    error(_("Cannot convert between character sets `%s' and `%s'"), target_charset_name, host);
  set_be_le_names();
}

void show_host(ui_file *stream) {
  if (std::strcmp(host_charset_name, "auto") == 0)
    fprintf_filtered(stream, _("The host character set is \"auto; currently %s\".\n"),
                     auto_host_charset_name);
  else
    fprintf_filtered(stream, _("The host character set is \"%s\".\n"), host_charset_name);
}

void show_target(ui_file *stream) {
  fprintf_filtered(stream, _("The target character set is \"%s\".\n"), target_charset_name);
}

void show_wide(ui_file *stream) {
  fprintf_filtered(stream, _("The target wide character set is \"%s\".\n"),
                   target_wide_charset_name);
}

}  // namespace

const char *host_charset() {
  return std::strcmp(host_charset_name, "auto") == 0 ? auto_host_charset_name : host_charset_name;
}

const char *target_charset() { return target_charset_name; }

// Prefers the variant that fixes the byte order, since a bare name such as "UTF-32" leaves it
// open. A set chosen as "UTF-32LE" has no further variants and is returned whatever the order
// asked for.
const char *target_wide_charset(byte_order order) {
  if (order == byte_order::big && target_wide_charset_be_name) return target_wide_charset_be_name;
  if (order == byte_order::little && target_wide_charset_le_name)
    return target_wide_charset_le_name;
  return target_wide_charset_name;
}

// Takes a digit or a letter of either case: 'b' gives 11 and 'F' gives 15. The caller must have
// checked that the character is a hex digit, as anything else fails the assertion.
int host_hex_value(int digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  zox_assert(digit >= 'A' && digit <= 'F');
  return digit - 'A' + 10;
}

// Appends the converted bytes to `out` and leaves what it already holds. `width` is the size of
// one source character and matters only when bytes have to be escaped.
void convert_between_encodings(const char *from, const char *to, byte_span bytes, int width,
                               std::string &out, transliterations translit) {
  // With equal names the bytes are copied unchanged, without any check that they are valid in that
  // set.
  if (std::strcmp(from, to) == 0) {
    out.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    return;
  }
  iconv_t descriptor = iconv_open(to, from);
  if (descriptor == reinterpret_cast<iconv_t>(-1))
    error(_("Cannot convert between character sets `%s' and `%s'"), from, to);
  char *in = const_cast<char *>(reinterpret_cast<const char *>(bytes.data()));
  size_t in_left = bytes.size();
  char buffer[256];
  while (in_left > 0) {
    char *at = buffer;
    size_t room = sizeof buffer;
    const size_t result = iconv(descriptor, &in, &in_left, &at, &room);
    // What was produced is saved before the result is examined, because iconv may convert many
    // characters and then stop at a bad one.
    out.append(buffer, at - buffer);
    if (result != static_cast<size_t>(-1)) continue;
    // The buffer was full; iconv has moved `in` forward, so the next round goes on from there with
    // an empty buffer.
    if (errno == E2BIG) continue;
    if (errno == EINVAL) break;  // a character cut short by the end of the bytes is dropped
    if (errno == EILSEQ && translit != transliterations::escape) {
      iconv_close(descriptor);
      error(_("Could not convert character to `%s' character set"), to);
    }
    if (errno == EILSEQ) {
      // An unconvertible or unfinished character appears as octal escapes of its bytes.
      const size_t skip = std::min<size_t>(std::max(width, 1), in_left);
      for (size_t i = 0; i < skip; ++i) {
        char octal[8];
        // Three octal digits are always written, so the byte 0xE9 becomes \351 and a digit
        // following it cannot be taken as part of the escape.
        std::snprintf(octal, sizeof octal, "\\%.3o", static_cast<unsigned char>(in[i]));
        out += octal;
      }
      in += skip;
      in_left -= skip;
      continue;
    }
    // Closing the descriptor may change errno, so the reason is kept for the message.
    const int failure = errno;
    iconv_close(descriptor);
    errno = failure;
    perror_with_name(_("Internal error while converting character sets"));
  }
  iconv_close(descriptor);
}

// Converts to the host's wchar_t. The buffer starts with room for one, which makes next() hand out
// characters singly. If opening fails the constructor is left by an error, so the destructor never
// meets an invalid descriptor.
wchar_iterator::wchar_iterator(byte_span bytes, const char *charset, int width)
    : input_(bytes), width_(width), buffer_(1) {
  iconv_t opened = iconv_open("wchar_t", charset);
  if (opened == reinterpret_cast<iconv_t>(-1)) perror_with_name(_("Converting character sets"));
  descriptor_ = opened;
}
wchar_iterator::~wchar_iterator() { iconv_close(static_cast<iconv_t>(descriptor_)); }
// Each call converts from the front of the remaining input and removes what it reports. An empty
// input gives a default step, which marks the end.
wchar_step wchar_iterator::next() {
  if (input_.empty()) return {};
  for (;;) {
    char *in = const_cast<char *>(reinterpret_cast<const char *>(input_.data()));
    size_t in_left = input_.size();
    char *out = reinterpret_cast<char *>(buffer_.data());
    size_t out_left = buffer_.size() * sizeof(wchar_t);
    size_t result = iconv(static_cast<iconv_t>(descriptor_), &in, &in_left, &out, &out_left);
    size_t produced = buffer_.size() - out_left / sizeof(wchar_t);
    size_t consumed = input_.size() - in_left;
    // A full buffer is the normal case here: for "ab" in UTF-8, iconv writes 'a', stops with
    // E2BIG, and the step holds one character and the one byte it came from.
    if (result != static_cast<size_t>(-1) || (errno == E2BIG && produced > 0)) {
      wchar_step step{wchar_iterate_result::ok, {buffer_.data(), produced}, input_.first(consumed)};
      input_ = input_.subspan(consumed);
      return step;
    }
    // The input ends within a character: the rest is reported as one incomplete step, and the next
    // call finds the end.
    if (errno == EINVAL) {
      wchar_step step{wchar_iterate_result::incomplete, {}, input_};
      input_ = {};
      return step;
    }
    if (errno == EILSEQ) {
      // The bytes of one character are passed over, or fewer if the input ends sooner.
      size_t skipped = std::min<size_t>(width_, input_.size());
      wchar_step step{wchar_iterate_result::invalid, {}, input_.first(skipped)};
      input_ = input_.subspan(skipped);
      return step;
    }
    if (errno != E2BIG) perror_with_name(_("Internal error while converting character sets"));
    // Nothing fitted, so one character needs more than the buffer holds. It grows by one place and
    // the same input is tried again; the larger size is kept for later calls.
    buffer_.resize(buffer_.size() + 1);
  }
}

void _initialize_charset() {
  const char *codeset = nl_langinfo(CODESET);
  // ASCII stands in when the locale names no codeset or gives it as "646".
  auto_host_charset_name =
      !codeset || !*codeset || std::strcmp(codeset, "646") == 0 ? "ASCII" : codeset;
  // The target starts out with the host's set, until the user chooses another.
  target_charset_name = auto_host_charset_name;
  set_be_le_names();

  // This setting writes the host name and then copies it to the target. It therefore does not
  // offer "auto", which the target name could not resolve.
  add_setshow_enum_cmd(
      "charset", class_support, named_charsets, host_charset_name, setlist, showlist,
      {.set_doc = _("Set the host and target character sets."),
       .show_doc = _("Show the host and target character sets."),
       .help_doc = _("The `host character set' is the one used by the system ZOX is running on.\n"
                     "The `target character set' is the one used by the program being debugged.\n"
                     "You may only use supersets of ASCII for your host character set; ZOX does\n"
                     "not support any others.\n"
                     "To see a list of the character sets ZOX supports, type `set charset <TAB>'."),
       .on_set =
           [](bool from_tty) {
             // The copy comes before the check, so that validate() sees the new name for both
             // sets.
             target_charset_name = host_charset_name;
             validate(from_tty);
           },
       .on_show =
           [](ui_file *stream, bool, cmd_element &, const char *) {
             show_host(stream);
             show_target(stream);
             show_wide(stream);
           }});
  // The one setting that offers the full list, "auto" included.
  add_setshow_enum_cmd(
      "host-charset", class_support, all_charset_names, host_charset_name, setlist, showlist,
      {.set_doc = _("Set the host character set."),
       .show_doc = _("Show the host character set."),
       .help_doc =
           _("The `host character set' is the one used by the system ZOX is running on.\n"
             "You may only use supersets of ASCII for your host character set; ZOX does\n"
             "not support any others.\n"
             "To see a list of the character sets ZOX supports, type `set host-charset <TAB>'."),
       .on_set = validate,
       .on_show = [](ui_file *stream, bool, cmd_element &, const char *) { show_host(stream); }});
  add_setshow_enum_cmd(
      "target-charset", class_support, named_charsets, target_charset_name, setlist, showlist,
      {.set_doc = _("Set the target character set."),
       .show_doc = _("Show the target character set."),
       .help_doc = _("The `target character set' is the one used by the program being debugged.\n"
                     "ZOX translates characters and strings between the host and target\n"
                     "character sets as needed.\n"
                     "To see a list of the character sets ZOX supports, type `set "
                     "target-charset'<TAB>"),
       .on_set = validate,
       .on_show = [](ui_file *stream, bool, cmd_element &, const char *) { show_target(stream); }});
  add_setshow_enum_cmd(
      "target-wide-charset", class_support, named_charsets, target_wide_charset_name, setlist,
      showlist,
      {.set_doc = _("Set the target wide character set."),
       .show_doc = _("Show the target wide character set."),
       .help_doc =
           _("The `target wide character set' is the one used by the program being debugged.\n"
             "In particular it is the encoding used by `wchar_t'.\n"
             "ZOX translates characters and strings between the host and target\n"
             "character sets as needed.\n"
             "To see a list of the character sets ZOX supports, type\n"
             "`set target-wide-charset'<TAB>"),
       .on_set = validate,
       .on_show = [](ui_file *stream, bool, cmd_element &, const char *) { show_wide(stream); }});
}
