#pragma once
// Graphs as JSON objects: KGL::json_object_export and KGL::json_object_import.
//
// The object holds "node-info", an array of {"id", "data"} in increasing id order, then
// "edge-info", an array of {"id", "source-id", "target-id", "data"} in increasing id
// order; data are texts made by the converter (DATA_TO_JSON_DEFAULT streams them).
//
// The import adds the document's nodes at their own ids, whatever the array order:
// ids the document skips are made as placeholders and freed again, so the graph hands
// them out next, the highest first. Edges get the ids the graph hands out, in array
// order; their "id" is not read. Document faults throw json::Exception: a missing
// member or a value of the wrong type (the JSON layer's own texts), and, mended here,
// a node id or edge end that is not a finite number from 0 to 2^31 - 2 (a fraction
// truncates), a node id given twice (also as two fractions of one whole number), more
// skipped ids than KGL_JSON_IMPORT_PLACEHOLDER_LIMIT, an edge end that names no node, or
// a data text that does not read. What was added before a fault stays in the graph.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "json/json_elements.h"
#include "msg/msg_internal_error.h"

namespace KGL {

// The most ids an import may skip: placeholders cost storage for every skipped id.
inline constexpr int KGL_JSON_IMPORT_PLACEHOLDER_LIMIT = 1 << 24;

// Data as JSON strings: written with operator<<, read with operator>>.
struct DATA_TO_JSON_DEFAULT {
  template <class T>
  json::UnknownElement to_json(T const& data) const {
    std::ostringstream text;
    text << data;
    return json::String(text.str());
  }
  // A text that holds more than blanks and does not read is a fault of the document.
  template <class T>
  void from_json(json::UnknownElement const& element, T& data) const {
    std::string const& value = static_cast<json::String const&>(element).Value();
    std::istringstream text(value);
    if (!(text >> data) && value.find_first_not_of(" \t\n\r\f\v") != std::string::npos)
      throw json::Exception("data \"" + value + "\" does not read");
  }
};

template <class GRAPH, class CONVERTER = DATA_TO_JSON_DEFAULT>
json::Object json_object_export(GRAPH const& graph, CONVERTER const& converter = CONVERTER()) {
  json::Array nodes;
  for (typename GRAPH::id_type id = 0; id < graph.node_count(); ++id) {
    if (!graph.is_node(id)) continue;
    json::Object node;
    node["id"] = json::Number(static_cast<double>(id));
    node["data"] = converter.to_json(graph.get_node_data(id));
    nodes.Insert(std::move(node));
  }
  json::Array edges;
  for (typename GRAPH::id_type id = 0; id < graph.edge_count(); ++id) {
    if (!graph.is_edge(id)) continue;
    auto const edge = graph.get_edge(id);
    json::Object object;
    object["id"] = json::Number(static_cast<double>(id));
    object["source-id"] = json::Number(static_cast<double>(edge.source));
    object["target-id"] = json::Number(static_cast<double>(edge.target));
    object["data"] = converter.to_json(edge.data);
    edges.Insert(std::move(object));
  }
  json::Object root;
  root["node-info"] = std::move(nodes);
  root["edge-info"] = std::move(edges);
  return root;
}

namespace IO_DETAIL {
inline std::string member_text(char const* what, std::size_t index, char const* key) {
  return std::string(what) + " " + std::to_string(index) + ": \"" + key + "\"";
}

// A node id of the document: a finite number from 0 to 2^31 - 2, truncated.
inline int read_node_id(json::Object const& object, char const* key, char const* what, std::size_t index) {
  double const value = static_cast<json::Number const&>(object[key]).Value();
  if (!std::isfinite(value) || value < 0 || value >= 2147483647.0)
    throw json::Exception(member_text(what, index, key) + " is no node id from 0 to 2147483646");
  return static_cast<int>(value);
}

inline json::Array const& root_array(json::Object const& root, char const* key, char const* null_text) {
  json::UnknownElement const& element = root[key];
  if (element == json::Null()) KINTERNAL_ERROR(null_text);
  return element;
}

template <class GRAPH, class CONVERTER>
void import_nodes(json::Array const& array, GRAPH& graph, CONVERTER const& converter) {
  static json::Object const no_object;
  struct ENTRY {
    int id;
    json::Object const* object;
  };
  std::vector<ENTRY> entries;
  entries.reserve(array.Size());
  for (std::size_t i = 0; i < array.Size(); ++i) {
    json::UnknownElement const& element = array[i];
    json::Object const* object = element.Is<json::Object>() ? &static_cast<json::Object const&>(element) : &no_object;
    entries.push_back({read_node_id(*object, "id", "node-info entry", i), object});
  }
  std::sort(entries.begin(), entries.end(), [](ENTRY const& a, ENTRY const& b) { return a.id < b.id; });
  auto const twice = std::adjacent_find(entries.begin(), entries.end(),
                                        [](ENTRY const& a, ENTRY const& b) { return a.id == b.id; });
  if (twice != entries.end())
    throw json::Exception("node-info: node id " + std::to_string(twice->id) + " is given twice");

  std::vector<int> placeholders;
  for (ENTRY const& entry : entries) {
    json::UnknownElement const& data = (*entry.object)["data"];
    if (entry.id > graph.node_count()) {
      int const skipped = entry.id - graph.node_count();
      if (skipped > KGL_JSON_IMPORT_PLACEHOLDER_LIMIT - static_cast<int>(placeholders.size()))
        throw json::Exception("node-info: the node ids skip more than " +
                              std::to_string(KGL_JSON_IMPORT_PLACEHOLDER_LIMIT) + " ids");
      for (int k = 0; k < skipped; ++k) placeholders.push_back(graph.add_node(typename GRAPH::node_data_type{}));
    }
    typename GRAPH::node_data_type value{};
    converter.from_json(data, value);
    if (graph.add_node(value) != entry.id) KINTERNAL_ERROR("created_node_id == node_id");
  }
  for (int id : placeholders) graph.remove_node(id);
}

template <class GRAPH, class CONVERTER>
void import_edges(json::Array const& array, GRAPH& graph, CONVERTER const& converter) {
  for (std::size_t i = 0; i < array.Size(); ++i) {
    json::Object const& object = array[i];
    int const source = read_node_id(object, "source-id", "edge-info entry", i);
    int const target = read_node_id(object, "target-id", "edge-info entry", i);
    json::UnknownElement const& data = object["data"];
    for (auto const& [key, node] : {std::pair{"source-id", source}, std::pair{"target-id", target}})
      if (!graph.is_node(node)) throw json::Exception(member_text("edge-info entry", i, key) + " names no node");
    typename GRAPH::edge_data_type value{};
    converter.from_json(data, value);
    graph.add_edge(source, target, value);
  }
}
}  // namespace IO_DETAIL

template <class GRAPH, class CONVERTER = DATA_TO_JSON_DEFAULT>
void json_object_import(json::Object const& root, GRAPH& graph, CONVERTER const& converter = CONVERTER()) {
  json::Array const& nodes = IO_DETAIL::root_array(root, "node-info", "root[\"node-info\"] != json_null");
  json::Array const& edges = IO_DETAIL::root_array(root, "edge-info", "root[\"edge-info\"] != json_null");
  IO_DETAIL::import_nodes(nodes, graph, converter);
  IO_DETAIL::import_edges(edges, graph, converter);
}

}  // namespace KGL
