// One address range of a processor's memory, both ends inclusive as written
// in ZELTMicro.cfg (bytes for data memory, byte addresses for program memory).
#pragma once

#include <cstdint>

namespace zelt {

struct MRange {
    int32_t Start = 0;
    int32_t End = 0;
};

} // namespace zelt
