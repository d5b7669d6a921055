/* Character classes and case in the "C" locale: ASCII only, so that bytes above 0x7f and EOF
   belong to no class. */
#include <ctype.h>

/* Decides each class by comparing the character with ranges of ASCII codes, without a table, so
   that a negative or large int reads no memory. The wider classes are put together from the
   narrower ones, and the case conversions use the same tests, returning unchanged what is not a
   letter of the other case. */
static int within(int character, int first, int last) {
  return character >= first && character <= last;
}

int isdigit(int character) { return within(character, '0', '9'); }
int isupper(int character) { return within(character, 'A', 'Z'); }
int islower(int character) { return within(character, 'a', 'z'); }
int isalpha(int character) { return isupper(character) || islower(character); }
int isalnum(int character) { return isalpha(character) || isdigit(character); }
int isxdigit(int character) {
  return isdigit(character) || within(character, 'a', 'f') || within(character, 'A', 'F');
}
int isblank(int character) { return character == ' ' || character == '\t'; }
/* Tab to carriage return, 9 to 13, takes in newline, vertical tab and form feed. */
int isspace(int character) { return character == ' ' || within(character, '\t', '\r'); }
int iscntrl(int character) { return within(character, 0, 0x1f) || character == 0x7f; }
int isprint(int character) { return within(character, ' ', '~'); }
int isgraph(int character) { return within(character, '!', '~'); }
int ispunct(int character) { return isgraph(character) && !isalnum(character); }

int tolower(int character) { return isupper(character) ? character - 'A' + 'a' : character; }
int toupper(int character) { return islower(character) ? character - 'a' + 'A' : character; }
