#pragma once
// A memory-initialisation file as words of text: set up and written, or read back.
// Files are written in the text format (WIDTH, DEPTH, radixes, a CONTENT block of
// one word a line) through a temporary file renamed over the target; reading takes
// the text format or, for MIO_FILE_TYPE_HEX, the hexadecimal record format.
#include <string>
#include <vector>

enum MIO_FILE_TYPES : int {
  MIO_FILE_TYPE_HEX = 0,  // hexadecimal records: read only
  MIO_FILE_TYPE_MIF = 1,  // the text format
  MIO_FILE_TYPE_UNKNOWN = 4,
};

// Radixes by their base.
enum MIO_RADIXES : int {
  MIO_RADIX_BIN = 2,
  MIO_RADIX_OCT = 8,
  MIO_RADIX_UNS = 10,
  MIO_RADIX_HEX = 16,
};

class MIO_FILE {
 public:
  // `check_words`: writing refuses a data word that is not a number of the memory
  // radix (an empty word, a stray character).
  explicit MIO_FILE(bool check_words);

  void set_file_type(MIO_FILE_TYPES type) { m_type = type; }
  MIO_FILE_TYPES get_file_type() const { return m_type; }
  void set_file_name(std::string name) { m_name = std::move(name); }
  std::string const& get_file_name() const { return m_name; }
  void set_word_size(int bits) { m_word_size = bits; }
  int get_word_size() const { return m_word_size; }
  void set_memory_radix(MIO_RADIXES radix) { m_memory_radix = radix; }
  MIO_RADIXES get_memory_radix() const { return m_memory_radix; }
  void set_address_radix(MIO_RADIXES radix) { m_address_radix = radix; }
  MIO_RADIXES get_address_radix() const { return m_address_radix; }
  // The word of every address the data words leave out.
  void set_memory_initialize_value(std::string value) { m_initialize_value = std::move(value); }
  std::string const& get_memory_initialize_value() const { return m_initialize_value; }
  void set_number_of_words(int count) { m_number_of_words = count; }
  int get_number_of_words() const { return m_number_of_words; }
  // Header comment lines, put in at the position (clamped to the lines there); a
  // line is written as it is when it starts with "--", else after "-- ".
  void set_comments(std::vector<std::string> const& lines, int position);
  std::vector<std::string> const& get_comments() const { return m_comments; }
  void set_data_words(std::vector<std::string> words) { m_data_words = std::move(words); }
  std::vector<std::string> const& get_data_words() const { return m_data_words; }
  // A comment per data word, written after it; an empty one writes none.
  void set_data_comments(std::vector<std::string> comments) { m_data_comments = std::move(comments); }
  std::vector<std::string> const& get_data_comments() const { return m_data_comments; }

  // Reading needs a file name and a readable type, and no non-file at the path (a
  // missing file may be asked for: read_file then answers false).
  bool can_proceed_with_read() const;
  // Writing needs a file name, the text format, a word size and a number of words of
  // at least 1, no more data words than words, and nothing but a plain file (or
  // nothing) at the path. Line breaks in comments are written as blanks.
  bool can_proceed_with_write() const;
  // Reads the file: word size, number of words and the words from `first_word` on
  // (`word_count` of them, 0 for all), each as text of the memory radix (most
  // significant digit first, as many digits as the word size needs). Nothing is
  // changed when it fails.
  bool read_file(int first_word, int word_count);
  bool write_file() const;

  // The reason of the last failed read or write.
  std::string const& get_last_error() const { return m_last_error; }

 private:
  std::string file_text() const;

  bool m_check_words;
  MIO_FILE_TYPES m_type = MIO_FILE_TYPE_MIF;
  std::string m_name;
  int m_word_size = 0;
  MIO_RADIXES m_memory_radix = MIO_RADIX_HEX;
  MIO_RADIXES m_address_radix = MIO_RADIX_HEX;
  std::string m_initialize_value = "0";
  int m_number_of_words = 0;
  std::vector<std::string> m_comments;
  std::vector<std::string> m_data_words;
  std::vector<std::string> m_data_comments;
  mutable std::string m_last_error;
};
