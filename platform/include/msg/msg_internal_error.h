#pragma once
// Internal errors are reported by the base layer; the message system's name for them.
#include "kerr/kerr_internal_error.h"
