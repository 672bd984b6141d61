// The chip's segment map file (".sc"): its data lines in order, each naming
// for bits 7..0 of one display-RAM byte the COM/SEG pixel the bit drives.
// Row i is the i-th byte the driver samples; at most 52 rows are used.
#pragma once

#include "ide/debugger/lcd/LcdSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

struct SegmentPixel {
    bool bound = false;
    int seg = 0;
    int com = 0;
};

// fields[k] describes state-table value k, that is bit 7 - k of the byte.
using SegmentRow = std::array<SegmentPixel, 8>;

std::vector<SegmentRow> ParseSegmentMap(std::string_view text);

// The display-RAM address of each row, from the data lines' heads ("(F80H)"),
// in the same order as ParseSegmentMap's rows.
std::vector<uint32_t> SegmentMapAddresses(std::string_view text);

// The file of `processor` below the installation folder's "Cfg/Register/";
// in LED mode the chip's "-LED" map when the installation has one.
std::string SegmentMapPath(const std::string& installationFolder, const std::string& processor,
                           bool ledMode);

} // namespace zelt
