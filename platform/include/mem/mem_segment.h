#pragma once
// A memory arena that utility objects carry and pass on; allocation itself uses
// the ordinary allocator.
class MEM_SEGMENT {
 public:
  explicit MEM_SEGMENT(char const* name) : m_name(name) {}
  char const* get_name() const { return m_name; }
  static MEM_SEGMENT* get_default_segment();

 private:
  char const* m_name;
};
