// Reports of the simulator: one complete, formatted message ending in "\r\n",
// handed to the Output callback of the last installed TargetOps table in the
// colour of its kind. The table pointer and its Output field are read at every
// report; when either is null the message is dropped.
//
// Called on the thread that executes the reporting operation; the table
// pointer is written only by InstallTarget.
#pragma once

#include "simulator/TargetOps.h"

#include <cstdint>

namespace pemsim {

enum class ReportKind : uint32_t {
    Warning = 0x000096,    // dark red
    Error = 0x0000FA,      // red as the simulator writes it
    StopNotice = 0x009600, // green: breakpoint stops
};

void SetReportTable(TargetOps* table);
void Report(ReportKind kind, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace pemsim
