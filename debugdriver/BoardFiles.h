// Readers of the two board files the emulator control needs: the chip's
// segment map file (Cfg/Register/<chip>.sc), from which the watch list of
// registers sampled while running comes, and the board configuration index
// "ZELTExploit.cfg" (Cfg/Fpga), which names the configuration file and mode
// of each chip.
//
// Pure functions over text; any thread. Bad lines are skipped, never fatal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace driver {

struct RegisterBlock {
    uint16_t address;
    uint8_t size; // bytes
};

struct WatchList {
    // One per data row, "(F80H)" heads, in file order; a row whose head is no
    // address keeps its place (and its byte) but is never read.
    std::vector<std::optional<uint16_t>> addresses;
    std::vector<RegisterBlock> blocks; // register blocks, "[F80H]" heads
    uint32_t blockBytes = 0;           // the blocks' sizes added up
};

WatchList ParseWatchList(const std::string& text);

struct BoardConfigEntry {
    bool found = false;  // the chip's section holds a CFGFile entry
    std::string cfgFile; // as written in the file, relative to Cfg/Fpga
    uint8_t mode = 0;    // the Mode entry, hexadecimal
};

// The section named like `chip` (case-insensitive) of a "ZELTExploit.cfg" text.
BoardConfigEntry ParseBoardConfig(const std::string& text, const std::string& chip);

// CRC-16/MODBUS of the configuration frames.
uint16_t Crc16Modbus(const uint8_t* bytes, size_t length);

} // namespace driver
