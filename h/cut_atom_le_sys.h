#pragma once
// The logic-element utility: a family's view of the two LUT functions of an LE and
// their combination into one LUT mask. No family supplies one in this system: the
// factory answers null for every family.
#include <cstdint>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;
class MEM_SEGMENT;

class CUT_EXPORT CUT_ATOM_LE {
 public:
  // The number of LUT inputs of every mask the utility builds; set at load time to
  // the atom database's mask width.
  static std::uint32_t s_assembler_lut_inputs;

  CUT_ATOM_LE(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family) : m_segment(segment), m_family(family) {}

  // Per-family questions about an LE atom.
  virtual bool is_le_atom(CDB_ATOM_NODE const* atom) const = 0;
  virtual unsigned get_num_lut_inputs(CDB_ATOM_NODE const* atom) const = 0;
  virtual CDB_ATOM_ITERM* get_lut_input_iterm(CDB_ATOM_NODE const* atom, unsigned input) const = 0;
  virtual bool is_arithmetic(CDB_ATOM_NODE const* atom) const = 0;
  virtual bool uses_shared_arithmetic(CDB_ATOM_NODE const* atom) const = 0;

  virtual ~CUT_ATOM_LE();

  // The mask value of the first LUT function of the LE.
  virtual std::uint64_t get_primary_lutmask_value(CDB_ATOM_NODE* atom) const = 0;
  // The mask value of the second LUT function; sets merge (cleared by the caller)
  // when the two functions are combined by the last LUT input.
  virtual std::uint64_t get_secondary_lutmask_value(CDB_ATOM_NODE* atom, bool* merge) const = 0;

  static bool is_available(DEV_FAMILY_ENUM family);
  static CUT_ATOM_LE* create_util(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family);

  // The LE's function as one mask of s_assembler_lut_inputs inputs. Each function is
  // complemented, then has its input 2 inverted, as its flags ask; when the LE merges
  // them, the first function holds where the last input is 1 and the second where it
  // is 0. Without merging the second function and its flags play no part.
  std::uint64_t get_consolidated_lutmask(CDB_ATOM_NODE* atom, bool invert_first, bool invert_second,
                                         bool complement_second, bool complement_first) const;
  std::uint64_t get_positive_logic_lutmask(CDB_ATOM_NODE* atom) const {
    return get_consolidated_lutmask(atom, false, false, false, false);
  }

  MEM_SEGMENT* get_segment() const { return m_segment; }
  DEV_FAMILY_ENUM get_family() const { return m_family; }

 private:
  MEM_SEGMENT* m_segment;
  DEV_FAMILY_ENUM m_family;
};
