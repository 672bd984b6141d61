/*
 * Out-of-line constructor and destructor only; the INTCON accessors are inline.
 */
#include "simulator/CINTCon.h"

namespace pemsim {

CINTCon::CINTCon() = default;
CINTCon::~CINTCon() = default;

} // namespace pemsim
