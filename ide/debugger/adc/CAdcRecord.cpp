/*
 * Allocates both sample arrays at full capacity. Clear only resets the count and elapsed time, and
 * Append overwrites old entries in arrival order.
 */
#include "ide/debugger/adc/CAdcRecord.h"

#include "ide/debugger/adc/AdcConversion.h"

namespace zelt {

CAdcRecord::CAdcRecord()
    : intervals_(std::make_unique<uint16_t[]>(kCapacity)),
      codes_(std::make_unique<uint32_t[]>(kCapacity)) {}

void CAdcRecord::Clear() {
    count_ = 0;
    elapsedMs_ = 0;
}

bool CAdcRecord::Append(uint16_t intervalMs, uint32_t code) {
    if (IsFull())
        return false;
    intervals_[count_] = intervalMs;
    codes_[count_] = code & kAdcCodeMask;
    ++count_;
    return true;
}

} // namespace zelt
