#include "simulator/Report.h"

#include <cstdarg>
#include <cstdio>

namespace pemsim {

namespace {
TargetOps* reportTable = nullptr;
} // namespace

void SetReportTable(TargetOps* table) {
    reportTable = table;
}

void Report(ReportKind kind, const char* format, ...) {
    TargetOps* table = reportTable;
    if (table == nullptr || table->Output == nullptr) {
        return;
    }
    // Every message of the simulator is a short line; 256 bytes hold the
    // longest with room to spare.
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    table->Output(static_cast<uint32_t>(kind), "%s", text);
}

} // namespace pemsim
