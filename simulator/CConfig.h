// The configuration byte: 0x81 after TargetOpen and never changed by any
// operation. Bit 0 enables the core reset after a stack fault, so with the
// fixed value every overflow and underflow resets the core.
//
// Owned by CCore.
#pragma once

#include <cstdint>

namespace pemsim {

class CConfig {
public:
    static constexpr uint8_t kOpenValue = 0x81;
    static constexpr uint8_t kStackFaultReset = 0x01;

    CConfig();
    virtual ~CConfig();

    void Reset() { value_ = kOpenValue; }
    bool StackFaultResetEnabled() const { return (value_ & kStackFaultReset) != 0; }

private:
    uint8_t value_ = kOpenValue;
};

} // namespace pemsim
