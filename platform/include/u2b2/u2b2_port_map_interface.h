#pragma once
// The device port-map interface: how a tool maps atom ports onto the device's block
// ports. Callers hand it on to the routing code (cdb_re_create_stitched_network),
// which needs nothing of it yet.
class U2B2_PORT_MAP_INTERFACE {
 public:
  virtual ~U2B2_PORT_MAP_INTERFACE() = default;
};
