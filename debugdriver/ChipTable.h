// What the driver and the virtual board know of each chip of the family: the
// data address of its 24-bit ADC result and its program memory size, and
// whether stopping it while it sleeps needs the user's consent.
//
// Pure data; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace driver {

struct ChipInfo {
    uint16_t adcAddress;  // 0xFFFF: no ADC
    uint16_t programSize; // bytes
};

constexpr uint16_t kNoAdc = 0xFFFF;
constexpr uint16_t kDefaultProgramSize = 0x4000;

// The chip's row, matched byte for byte (case-sensitive); an unknown name
// gives {kNoAdc, kDefaultProgramSize}.
ChipInfo LookupChip(const std::string& name);

// Chips whose stop while asleep breaks the USB link (case-insensitive).
bool IsSleepWarningChip(const std::string& name);

// The chip with a second ADC channel (result at the ADC address + 3).
bool HasSecondAdcChannel(const std::string& name);

} // namespace driver
