// The output file, and the steps from the frags of a finished source to its contents.
//
// The file is created before the first line is read, because its format decides what a local label
// looks like and how large an address is. It is complete only once it has been closed.

#pragma once

/// Opens `stdoutput`.
void output_file_create();

/// Pads and closes every subsection. No more bytes can be added afterwards.
void subsegs_finish();

/// Lays the sections out and gives the output its symbols, relocations and contents.
/// If that reveals errors it stops short, unless output is wanted regardless.
void write_object_file();
/// The text of the object-file library's latest error.
const char *library_error();

void output_file_close();
/// Removes the output file, if this run created one that it has not completed.
void output_file_discard();
