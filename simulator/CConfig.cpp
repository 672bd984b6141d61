/*
 * Defaulted construction; the byte starts at the open value from its initializer.
 */
#include "simulator/CConfig.h"

namespace pemsim {

CConfig::CConfig() = default;
CConfig::~CConfig() = default;

} // namespace pemsim
