#pragma once
// Whole files: reading one into memory, and replacing one's contents at once.
#include <string>
#include <string_view>

// Reads the regular file into `text`. A named pipe is refused without waiting on it, so
// is anything else that is not a regular file, and a file larger than the process can
// hold is refused before any of it is read; the reason of a failure (a read error too)
// goes to `error`.
bool fio_read_file(std::string const& path, std::string& text, std::string* error = nullptr);

// Writes the text to a fresh temporary "<path>.tmp.<pid>.<n>" beside the file (created
// exclusively, after removing those of writers that died), syncs it and renames it over
// the file, which keeps its mode bits: readers see the old file or the new one, and a
// link or named pipe at a temporary's name is never followed. On failure the file is as
// it was and the reason goes to `error`.
bool fio_write_file_atomically(std::string const& path, std::string_view text, std::string* error = nullptr);
