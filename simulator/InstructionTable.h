// The decode table of the core: 71 rows in the order that decides which row a
// word belongs to (the first match wins). Everything faster (CDecodeIndex) is
// derived from this data.
#pragma once

#include "simulator/InstructionInfo.h"

#include <cstddef>
#include <span>

namespace pemsim {

std::span<const InstructionInfo> InstructionTable();

} // namespace pemsim
