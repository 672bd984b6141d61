// What the driver and the virtual board know of each chip of the family: the
// data address of its 24-bit ADC result, its program memory size, how many
// ADC results it has and whether stopping it while it sleeps needs the
// user's consent. The rows are generated from the installation's chip table
// (dist/chips.tsv) at build time; no code asks for a chip by its name.
//
// Pure data; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace driver {

struct ChipInfo {
    uint16_t adcAddress;         // 0xFFFF: no ADC
    uint16_t programSize;        // bytes
    uint8_t adcChannels = 1;     // the second result, if any, lies at the ADC address + 3
    bool sleepStopWarns = false; // stopping it asleep breaks the USB link
};

constexpr uint16_t kNoAdc = 0xFFFF;
constexpr uint16_t kDefaultProgramSize = 0x4000;

// The chip's row, matched byte for byte (case-sensitive); an unknown name
// gives {kNoAdc, kDefaultProgramSize, 1, false}.
ChipInfo LookupChip(const std::string& name);

// Chips whose stop while asleep breaks the USB link (case-insensitive).
bool IsSleepWarningChip(const std::string& name);

// Whether the chip has a second ADC channel.
bool HasSecondAdcChannel(const std::string& name);

} // namespace driver
