/*
 * Out-of-line constructor and destructor for the STATUS wrapper; every other member is defined in
 * the header.
 */
#include "simulator/CStatus.h"

namespace pemsim {

CStatus::CStatus() = default;
CStatus::~CStatus() = default;

} // namespace pemsim
