// Block access to a target's program and data memory: what downloads,
// verification and the OTP operations need of a target, and nothing more.
//
// Implemented by every target back end; used on the thread that runs the
// operation. Each call returns false when the target refused or the link
// failed (the back end keeps the reason, see CTargetBackend::LastError).
#pragma once

#include <cstddef>
#include <cstdint>

class CMemoryPort {
public:
    virtual ~CMemoryPort() = default;
    virtual bool ReadProgram(uint32_t address, uint8_t* buffer, size_t length) = 0;
    virtual bool WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) = 0;
    virtual bool ReadData(uint32_t address, uint8_t* buffer, size_t length) = 0;
    virtual bool WriteData(uint32_t address, const uint8_t* bytes, size_t length) = 0;
};
