#pragma once
// The back-annotation library: writes the placement of a fitted design back into
// its revision's settings as assignments, so that a later compilation keeps it.
//
// The design is the one the design database holds loaded under the design name
// (KHD_ROOT::get_design, "" for the facade's revision), whose top partition's
// current state is the revision's (its namespace bears the revision's name). The
// settings are those of the settings manager's open project, which must be the
// revision; when no project is open, the library opens it as a tool does
// (project directory, project name, revision). The library changes the settings
// in memory under the manager's write lock (taken and released around its
// writes when the caller does not hold it); saving them is the caller's.
//
// A setting that already has the value back-annotation would write is left
// alone, so running it again changes nothing.
#include <string>
#include <vector>

#include "dev/dev_enums.h"
#include "dloc/dloc_translator.h"

// What a back-annotation writes: a mask of these bits.
enum ASL_MASK_BITS : unsigned {
  ASL_PIN_LOCATIONS = 0x1,        // LOCATION of every placed pin: its package ball ("PIN_A3")
  ASL_REPLACE_LOCATIONS = 0x2,    // a target's differing LOCATION is replaced (else it stays)
  ASL_DEVICE = 0x4,               // DEVICE: the part the design was compiled for
  ASL_LOGIC_LOCATIONS = 0x8,      // LOCATION of logic cells and their registers
  ASL_FAMILY = 0x1000,            // FAMILY: the family the design was compiled for
  ASL_DELAY_CHAINS = 0x4000,      // INPUT_DELAY_CHAIN of each atom with an input on a signal
                                  // delay chain: the chain of its first such input
  ASL_BLOCK_LOCATIONS = 0x80000,  // LOCATION of memory and other core blocks
  ASL_IO_SETTINGS = 0x100000,     // IO_STANDARD of every pin, as the design was compiled with
};
inline constexpr unsigned ASL_KNOWN_MASK_BITS = ASL_PIN_LOCATIONS | ASL_REPLACE_LOCATIONS | ASL_DEVICE |
                                                ASL_LOGIC_LOCATIONS | ASL_FAMILY | ASL_DELAY_CHAINS |
                                                ASL_BLOCK_LOCATIONS | ASL_IO_SETTINGS;
// Node locations: those of atoms other than pins.
inline constexpr unsigned ASL_NODE_LOCATION_BITS = ASL_LOGIC_LOCATIONS | ASL_BLOCK_LOCATIONS;

// The masks of the demotion types.
inline constexpr unsigned ASL_MASK_PIN_DEVICE = 0x1007;
inline constexpr unsigned ASL_MASK_LC = 0x8100f;
inline constexpr unsigned ASL_MASK_ROUTING_WITH_DELAY_CHAINS = 0x8500f;
inline constexpr unsigned ASL_MASK_IO = 0x101007;

enum ASL_RESULT : int {
  ASL_FAILED = 0,                        // a setting could not be changed
  ASL_SUCCESS = 1,
  ASL_NO_FITTED_DESIGN = 2,              // no placed design of the revision is loaded
  ASL_SETTINGS_UNAVAILABLE = 3,          // the revision's settings are not open and cannot be
                                         // opened, another revision's are, or they are read-only
  ASL_NODE_LOCATIONS_NOT_SUPPORTED = 4,  // the mask asks for node locations the family lacks
  ASL_WRITE_LOCK_UNAVAILABLE = 5,        // another thread holds the settings
  ASL_DEMOTION_NOT_ACCEPTED = 6,         // unknown mask bits, no pin locations, or delay
                                         // chains for a family without them
  ASL_LOCATION_NOT_ON_DEVICE = 7,        // no longer answered: such atoms are left out
};

// Whether the loaded design's family supports back-annotating delay chains; false
// when no design of the revision is loaded.
bool asl_supports_delay_chain_back_annotation(std::string const& project_directory,
                                              std::string const& revision,
                                              std::string const& project_name,
                                              std::string const& design_name);
// ASL_SUCCESS when a placed design of the revision is loaded and its settings are
// open (or not open yet) and writable; else the ASL_RESULT that says why not.
// Changes nothing.
int asl_can_back_annotate(std::string const& project_directory, std::string const& revision,
                          std::string const& project_name, std::string const& design_name);
// Writes what the mask asks for into the settings; answers an ASL_RESULT. On any
// answer but ASL_SUCCESS the settings are as they were. An atom the mask covers whose
// location has no name on the part (a site the die lacks, a pad beyond the package) is
// left out, the others written; `left_out`, when given, receives the hierarchy path of
// each atom left out, in netlist order.
int asl_back_annotate(std::string const& project_directory, std::string const& revision,
                      std::string const& project_name, std::string const& design_name,
                      unsigned mask, std::vector<std::string>* left_out = nullptr);

// Placement elements (asl_location_elements.def): ASL_ELEMENT_LCELL ...
enum ASL_ELEMENT_CLASS : int { ASL_CLASS_PIN, ASL_CLASS_LOGIC, ASL_CLASS_BLOCK };
#define ASL_LOCATION_ELEMENT(number, ENUM, CLASS) inline constexpr int ASL_ELEMENT_##ENUM = number;
#include "asl_location_elements.def"

// The class of a placement element; elements outside the table are core blocks.
ASL_ELEMENT_CLASS asl_element_class(int element);
// The location's name on the part: for I/O cells, whose index is a pad of the die,
// the name of the package pin bonded to that pad ("PIN_A3"); for any other element the
// name the die gives the site ("FF_X3_Y5_N23", as the fit equation file writes it and
// the location parser reads it). Empty when the location is unplaced, the pad is not
// bonded in the part's package, or the die has no such site.
std::string asl_location_text(int element, int index, DEV_PART_ENUM part);

// The same names for many locations of one part, its device made once.
class ASL_LOCATION_NAMES {
 public:
  explicit ASL_LOCATION_NAMES(DEV_PART_ENUM part) : m_part(part), m_translator(dloc_get_translator(part)) {}
  std::string text(int element, int index) const;

 private:
  DEV_PART_ENUM m_part;
  DLOC_TRANSLATOR m_translator;
};

bool asl_family_supports_node_locations(DEV_FAMILY_ENUM family);
bool asl_family_supports_delay_chains(DEV_FAMILY_ENUM family);
