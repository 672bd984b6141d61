/*
 * Reads a tab-separated chip table into ChipRow entries. The first line that is neither empty nor
 * a # comment names the columns. Each later row is read by column name, so columns may come in any
 * order and unknown ones are ignored. Find then searches the parsed rows in file order.
 */
#include "tools/vboard/CChipList.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Empty fields between tabs are kept, but a trailing tab adds no empty last field; a missing field
// reads as empty in ParseRow anyway.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    return fields;
}

bool ParseNumber(const std::string& text, uint32_t& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hex and leading-zero octal ("0x8000" gives 32768, "010" gives 8);
    // the whole text must be consumed.
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 0);
    if (!end || *end != '\0' || parsed > 0xFFFFFF)
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

} // namespace

std::string CChipList::InstalledPath(const std::string& programPath) {
    const std::filesystem::path program(programPath);
    // Two levels up from the program: "inst/IDE/vboard" gives "inst/Cfg/chips.tsv".
    return (program.parent_path().parent_path() / "Cfg" / "chips.tsv").string();
}

bool CChipList::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the chip list " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // Strips the carriage return of CRLF files before the empty and comment checks.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = SplitTabs(line);
        if (columns_.empty()) {
            columns_ = fields;
            continue;
        }
        if (!ParseRow(fields, error)) {
            // The number counts every line read, including comments and blanks, so it matches the
            // line in the file.
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    if (rows_.empty()) {
        error = "no chips in " + path;
        return false;
    }
    return true;
}

bool CChipList::ParseRow(const std::vector<std::string>& fields, std::string& error) {
    // An absent column or a short row yields empty text, which fails the name and family checks or
    // ParseNumber.
    const auto field = [&](const char* column) -> std::string {
        const auto at = std::find(columns_.begin(), columns_.end(), column);
        const size_t index = static_cast<size_t>(at - columns_.begin());
        return at == columns_.end() || index >= fields.size() ? std::string() : fields[index];
    };
    ChipRow row;
    row.name = field("chip");
    row.family = field("family");
    uint32_t program = 0, adc = 0, channels = 0;
    if (row.name.empty() || row.family.empty() || !ParseNumber(field("program"), program) ||
        !ParseNumber(field("adc"), adc) || !ParseNumber(field("adc_channels"), channels) ||
        adc > 0xFFFF) {
        error = "malformed chip row";
        return false;
    }
    row.programBytes = program;
    row.adcAddress = static_cast<uint16_t>(adc);
    row.adcChannels = static_cast<int>(channels);
    rows_.push_back(row);
    return true;
}

std::optional<ChipRow> CChipList::Find(const std::string& name) const {
    // With duplicate names, the first row in the file wins.
    for (const ChipRow& row : rows_)
        if (row.name == name)
            return row;
    return std::nullopt;
}
