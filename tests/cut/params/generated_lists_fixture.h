#pragma once
// Test helper: the generated lists' data files, read as the tests' own account of what
// each member must do, and a fixture that runs a member inside a listing on a recording store.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_astr.h"
#include "cut_parameter_generated_lists.h"
#include "cut_parameter_util.h"
#include "cut_util_sys.h"
#include "fio/fio_file.h"
#include "hdb/big_time.h"
#include "internal_error_catcher.h"
#include "ktl_bool_vector_sys.h"
#include "recording_store.h"
#include "wys/wys_info.h"

namespace generated_lists {

using PARAM = CUT_ATOM_PARAMETER;

struct DATA_ROW {
  std::string kind;
  int id;
  std::string name;
};

struct DATA_MEMBER {
  std::string member;
  int atom_type;
  std::string group;
  std::vector<DATA_ROW> rows;
};

// The fields of each row after the header.
inline std::vector<std::vector<std::string>> tsv_rows(std::string const& path) {
  std::string text, error;
  EXPECT_TRUE(fio_read_file(path, text, &error)) << path << ": " << error;
  std::vector<std::vector<std::string>> rows;
  std::size_t start = text.find('\n') + 1;
  for (std::size_t end; start != 0 && start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    std::vector<std::string>& fields = rows.emplace_back();
    std::string const line = text.substr(start, end - start);
    for (std::size_t from = 0, tab;; from = tab + 1) {
      tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) break;
    }
  }
  return rows;
}

inline std::vector<DATA_MEMBER> read_data_members() {
  std::string const dir = std::string(KORVANE_SOURCE_DIR) + "/db/cut/param_lists/";
  std::vector<DATA_MEMBER> members;
  for (std::vector<std::string> const& index : tsv_rows(dir + "INDEX.tsv")) {
    DATA_MEMBER& member = members.emplace_back();
    member.member = index.at(0);
    member.atom_type = index.at(1).empty() ? 0 : std::stoi(index.at(1));
    member.group = index.at(4);
    for (std::vector<std::string> const& row : tsv_rows(dir + member.member + ".tsv"))
      member.rows.push_back({row.at(1), std::stoi(row.at(2)), row.at(3)});
  }
  return members;
}

inline std::vector<DATA_MEMBER> const& data_members() {
  static std::vector<DATA_MEMBER> const members = read_data_members();
  return members;
}

inline DATA_MEMBER const& data_member(std::string const& member) {
  auto const& members = data_members();
  auto const found = std::find_if(members.begin(), members.end(), [&](auto const& m) { return m.member == member; });
  EXPECT_NE(found, members.end()) << member;
  return *found;
}

inline std::string read_text(std::string const& kind, int id) { return RECORDING_STORE::read_text(kind, id); }

inline std::vector<std::string> data_reads(DATA_MEMBER const& member) {
  std::vector<std::string> reads;
  for (DATA_ROW const& row : member.rows) reads.push_back(read_text(row.kind, row.id));
  return reads;
}

inline std::vector<std::string> data_names(DATA_MEMBER const& member) {
  std::vector<std::string> names;
  for (DATA_ROW const& row : member.rows) names.push_back(row.name);
  return names;
}

// The record type each kind's read appends.
inline PARAM::VALUE_TYPE record_type(std::string const& kind) {
  if (kind == "bitvec") return PARAM::BIT_VECTOR;
  if (kind == "int" || kind == "uint" || kind == "hdbid") return PARAM::INTEGER;
  return PARAM::STRING;
}

inline std::vector<PARAM::VALUE_TYPE> data_types(DATA_MEMBER const& member) {
  std::vector<PARAM::VALUE_TYPE> types;
  for (DATA_ROW const& row : member.rows) types.push_back(record_type(row.kind));
  return types;
}

// The store's value of a row in its kind's text form, or as the listed integer.
inline std::string expected_text(DATA_ROW const& row) {
  if (row.kind == "bitvec") {
    KTL_BOOL_VECTOR const bits = RECORDING_STORE::bitvec_of(row.id);
    std::string text;
    for (unsigned i = bits.size(); i-- > 0;) text += bits.get(i) ? '1' : '0';
    return text;
  }
  if (row.kind == "bool") return RECORDING_STORE::bool_of(row.id) ? WYS_TRUE : WYS_FALSE;
  if (row.kind == "string") return RECORDING_STORE::string_of(row.id);
  if (row.kind == "time") return cut_parameter_time_text(BIG_TIME(RECORDING_STORE::time_of(row.id)));
  std::string text;
  astr_get_enum_data_user_string(static_cast<CGA_ENUM_DATA_ENUM>(row.id), RECORDING_STORE::enum_of(row.id), &text);
  return text;
}

inline int expected_integer(DATA_ROW const& row) {
  if (row.kind == "int") return RECORDING_STORE::int_of(row.id);
  return static_cast<int>(row.kind == "uint" ? RECORDING_STORE::uint_of(row.id) : RECORDING_STORE::hdbid_of(row.id));
}

inline std::vector<std::string> names(std::vector<PARAM> const& records) {
  std::vector<std::string> names;
  for (PARAM const& record : records) names.push_back(record.get_name());
  return names;
}

inline std::vector<PARAM::VALUE_TYPE> types(std::vector<PARAM> const& records) {
  std::vector<PARAM::VALUE_TYPE> types;
  for (PARAM const& record : records) types.push_back(record.get_type());
  return types;
}

// A read a member must make at a place (counted from 1), and the record it appends there.
struct PLACED_READ {
  char const* member;
  std::size_t place;
  DATA_ROW row;
};

struct LISTS_FIXTURE : testing::Test {
  CUT_UTIL context{DEV_FAMILY_WYVREL, nullptr};
  CUT_PARAMETER_UTIL_IMPL lister{&context};
  CUT_PARAMETER_UTIL facade{&context};
  CDB_ATOM_NETLIST netlist;
  RECORDING_STORE store;
  std::vector<PARAM> records;

  // Lists a fresh atom of the type through the facade, as a caller does.
  std::vector<PARAM> const& listed(CDB_ATOM_TYPE type) {
    records.clear();
    store.reads.clear();
    facade.get_parameter_list(netlist.create_node(type), &records, false, false);
    return records;
  }
  // Runs one generated member through the tests' table into the list as it stands.
  CUT_PARAMETER_GENERATED_LIST const& seam_entry(std::string const& member) {
    auto const lists = cut_parameter_util_generated_lists();
    auto const found = std::find_if(lists.begin(), lists.end(), [&](auto const& l) { return l.member == member; });
    EXPECT_NE(found, lists.end()) << member;
    return *found;
  }
  CDB_ATOM_NODE* atom_for(CUT_PARAMETER_GENERATED_LIST const& list) {
    return netlist.create_node(list.atom_type ? static_cast<CDB_ATOM_TYPE>(list.atom_type) : CDB_ATOM_WYVREL_CPA_ENUM);
  }
  std::vector<PARAM> const& run(CUT_PARAMETER_GENERATED_LIST const& list) {
    records.clear();
    store.reads.clear();
    CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom_for(list));
    return records;
  }
  std::vector<PARAM> const& run(std::string const& member) { return run(seam_entry(member)); }
  void expect_lists_its_file(DATA_MEMBER const& member);
  void expect_placed_reads(std::span<PLACED_READ const> placed);
};

// The records a run appended from `first` on: each named as its row, of its kind's value
// type, holding the store's value; answers the zero-width bit vectors among them.
inline int expect_records_of_rows(std::vector<PARAM> const& records, std::size_t first, DATA_MEMBER const& member) {
  int empty_vectors = 0;
  for (std::size_t i = 0; i < member.rows.size(); ++i) {
    DATA_ROW const& row = member.rows[i];
    PARAM const& record = records.at(first + i);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(record.get_name(), row.name);
    EXPECT_EQ(record.get_type(), record_type(row.kind));
    if (record.get_type() != record_type(row.kind)) continue;
    if (record.get_type() == PARAM::INTEGER) {
      EXPECT_EQ(record.get_int_value(), expected_integer(row));
    } else {
      EXPECT_EQ(record.get_string_value(), expected_text(row));
    }
    empty_vectors += row.kind == "bitvec" && RECORDING_STORE::bitvec_of(row.id).size() == 0;
  }
  return empty_vectors;
}

inline void LISTS_FIXTURE::expect_lists_its_file(DATA_MEMBER const& member) {
  EXPECT_EQ(store.reads, data_reads(member));
  EXPECT_EQ(names(records), data_names(member));
  EXPECT_EQ(types(records), data_types(member));
  if (records.size() == member.rows.size()) expect_records_of_rows(records, 0, member);
}

// Runs each member named once; at each place the store saw the row's read, and the
// record is named as the row, of its kind's type, holding the store's value.
inline void LISTS_FIXTURE::expect_placed_reads(std::span<PLACED_READ const> placed) {
  std::map<std::string, std::pair<std::vector<PARAM>, std::vector<std::string>>> runs;
  for (PLACED_READ const& read : placed) {
    SCOPED_TRACE(testing::Message() << read.member << " #" << read.place << " " << read.row.name);
    auto found = runs.find(read.member);
    if (found == runs.end()) found = runs.emplace(read.member, std::pair(run(read.member), store.reads)).first;
    auto const& [listed, reads] = found->second;
    ASSERT_EQ(reads.size(), listed.size());
    ASSERT_GE(read.place, 1u);
    ASSERT_LE(read.place, listed.size());
    PARAM const& record = listed[read.place - 1];
    EXPECT_EQ(reads[read.place - 1], read_text(read.row.kind, read.row.id));
    EXPECT_EQ(record.get_name(), read.row.name);
    EXPECT_EQ(record.get_type(), record_type(read.row.kind));
    if (record.get_type() == PARAM::INTEGER) {
      EXPECT_EQ(record.get_int_value(), expected_integer(read.row));
    } else {
      EXPECT_EQ(record.get_string_value(), expected_text(read.row));
    }
  }
}

// The record at a name's place, or records.size() without it.
inline std::size_t place(std::vector<std::string> const& names, char const* name) {
  return std::find(names.begin(), names.end(), name) - names.begin();
}

}  // namespace generated_lists
