/*
 * Out-of-line constructor and destructor of the program counter only.
 */
#include "simulator/CPC.h"

namespace pemsim {

CPC::CPC() = default;
CPC::~CPC() = default;

} // namespace pemsim
