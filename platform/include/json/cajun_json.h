#pragma once
// JSON documents with the CAJUN JSON programming interface: values, reader and writer.
#include "json/json_elements.h"
#include "json/json_reader.h"
#include "json/json_writer.h"
