// The processor families the assembler front end knows, and the engine
// processor that assembles each. Both families share the 16-bit core; the
// engine processor is one with the whole instruction set and enough program
// memory for every chip, and the front end itself refuses the extended-only
// instructions on the family that lacks them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::asmfe {

struct ProcessorFamily {
    const char* name;             // as the processor list names it
    bool extendedInstructions;    // the rows marked extended only are allowed
    uint32_t largestProgramBytes; // program memory of the family's largest chip
};

// The engine processor used for every family.
inline constexpr const char* kEngineProcessor = "18f26k22";

// The family used when the command line names none: the full instruction set.
const ProcessorFamily& DefaultFamily();

// The family called `name` (letter case ignored), or nullptr.
const ProcessorFamily* FindFamily(std::string_view name);

// "ZELTMicro16C, ZELTMicro16" for messages.
std::string FamilyNames();

} // namespace zelt::asmfe
