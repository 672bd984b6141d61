// The bodies that the abstract interface gives its operations.
#include "debugdriver/interface/CDebugInterface.h"

#include "common/OutputColour.h"
#include "common/StringTable.h"
#include "debugdriver/CodeFileReaders.h"
#include "debugdriver/DriverText.h"

#include <cstring>

using zelt::OutputColour::kError;
using zelt::OutputColour::kNote;

// output_ starts as driver::SilentOutput, so LoadDebugInfo's messages go there until another
// output is assigned.
CDebugInterface::CDebugInterface() : output_(driver::SilentOutput) {
    std::memset(banner_, 0, sizeof banner_);
    // banner_ is zeroed first and strncpy is given one byte less than its size, so the last byte
    // stays NUL even when the text is longer than the buffer.
    std::strncpy(banner_, zelt::LoadText(zelt::text::NoTargetInformation), sizeof banner_ - 1);
    ClearBreakpoints();
}

CDebugInterface::~CDebugInterface() = default;

// Returns 1 when the file loaded and 0 when it did not; cod_ is cleared before loading and again
// after a failure, so a failed load leaves it as empty as before.
int32_t CDebugInterface::LoadDebugInfo() {
    driver::WriteMessage(output_, kNote,
                         driver::TextOf(zelt::text::LoadingDebugFile, debugFilePath_.c_str()));
    cod_.Clear();
    if (!cod_.Load(debugFilePath_)) {
        // The reason is copied before the second Clear so the message still reports it.
        const std::string error = cod_.ErrorText();
        cod_.Clear();
        driver::WriteMessage(output_, kError,
                             driver::TextOf(zelt::text::DebugFileLoadFailed, error.c_str()));
        return 0;
    }
    driver::WriteMessage(output_, kNote, driver::TextOf(zelt::text::DebugFileLoaded));
    return 1;
}

// The session argument is ignored; breakpoints, code segments and debug information are all
// dropped.
void CDebugInterface::Close(int32_t) {
    ClearBreakpoints();
    driver::FreeSegments(codeSegments_);
    cod_.Clear();
}

int32_t CDebugInterface::LineHasCode(const char*, int32_t) {
    return -1;
}
int32_t CDebugInterface::ReservedQuery(int32_t) {
    return -1;
}
int8_t CDebugInterface::GetMemoryAccess(int32_t) {
    return 0;
}
bool CDebugInterface::IsSleeping() {
    return false;
}
int32_t CDebugInterface::ReservedCommandA() {
    return -1;
}
int32_t CDebugInterface::CanReservedCommandA() {
    return 0;
}
int32_t CDebugInterface::ReservedCommandB() {
    return -1;
}
int32_t CDebugInterface::CanReservedCommandB() {
    return 0;
}

// Keeps previousValue equal to value so a later comparison sees no change; value itself is
// untouched and a null item is ignored.
int32_t CDebugInterface::ReadMemoryItem(MEM_CELL* item) {
    if (item)
        item->previousValue = item->value;
    return 0;
}

int32_t CDebugInterface::ReadRegister(DATA_CELL* item) {
    if (item)
        item->previousValue = item->value;
    return 0;
}

int32_t CDebugInterface::MaxBreakpoints() {
    return 0x0FFFFFFF;
}
