// The installation's chip list (Cfg/chips.tsv), read at run time: for each
// chip its family, program size and ADC result address. The board takes its
// chip data from here rather than from any table compiled into a program.
//
// Read once at start-up; const afterwards, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ChipRow {
    std::string name;
    std::string family;
    uint32_t programBytes = 0;
    uint16_t adcAddress = 0xFFFF; // 0xFFFF: no ADC
    int adcChannels = 0;
    // The family with the extended instructions (MOVFF, LFSR, ...).
    bool Extended() const { return family == "ZELTMicro16C"; }
};

class CChipList {
public:
    // False with `error` when the file cannot be read or a row is malformed.
    bool Load(const std::string& path, std::string& error);
    // Exact, case-sensitive match of the part number.
    std::optional<ChipRow> Find(const std::string& name) const;

    // <installation>/Cfg/chips.tsv for a program in <installation>/IDE/.
    static std::string InstalledPath(const std::string& programPath);

private:
    bool ParseRow(const std::vector<std::string>& fields, std::string& error);

    std::vector<std::string> columns_;
    std::vector<ChipRow> rows_;
};
