#include "debugdriver/DriverSettings.h"

#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "common/TextUtil.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace driver {
namespace {

constexpr size_t kMaxSettingsFileBytes = 1u << 20;

// The leading decimal integer, 0 when there is none (as atoi reads it).
int LeadingInteger(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void ApplyKey(DriverSettings& settings, std::string_view key, std::string_view value) {
    if (zelt::EqualsIgnoreCase(key, "strSelectFile")) {
        settings.selectedFile = std::string(value);
        return;
    }
    struct IntKey {
        const char* name;
        int DriverSettings::*field;
    };
    static const IntKey kKeys[] = {
        {"Target", &DriverSettings::target},       {"nPortType", &DriverSettings::portType},
        {"nPort", &DriverSettings::port},          {"nTCPPort", &DriverSettings::tcpPort},
        {"nBaudRate", &DriverSettings::baudRate},  {"bSelectFile", &DriverSettings::selectFile},
        {"Verify", &DriverSettings::verify},       {"OnlyCheck", &DriverSettings::onlyCheck},
        {"OnlyBlank", &DriverSettings::onlyBlank},
    };
    for (const IntKey& entry : kKeys)
        if (zelt::EqualsIgnoreCase(key, entry.name)) {
            settings.*entry.field = LeadingInteger(value);
            return;
        }
}

// A path with a line break would split into keys of its own when written.
// The name up to a line break or NUL, which the line could not carry, without
// the blanks before the cut, which reading would drop: it reads back the same.
std::string SingleLine(const std::string& text) {
    return std::string(
        zelt::TrimRight(std::string_view(text).substr(0, text.find_first_of(std::string("\r\n\0", 3)))));
}

} // namespace

DriverSettings& CurrentSettings() {
    static DriverSettings settings;
    return settings;
}

std::string& SettingsFilePath() {
    static std::string path = kSettingsFileName;
    return path;
}

std::string SettingsFileFor(const std::string& libraryPath) {
    if (libraryPath.empty())
        return kSettingsFileName;
    return zelt::FolderPart(zelt::ToNativeSeparators(libraryPath)) + kSettingsFileName;
}

DriverSettings ParseSettings(const std::string& text) {
    DriverSettings settings;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        line = zelt::Trim(line.substr(0, line.find(';')));
        const size_t equals = line.find('=');
        if (line.empty() || equals == std::string_view::npos || equals == 0)
            continue;
        ApplyKey(settings, zelt::Trim(line.substr(0, equals)), zelt::Trim(line.substr(equals + 1)));
    }
    return settings;
}

DriverSettings ReadSettingsFile(const std::string& path) {
    std::string content;
    if (!zelt::ReadWholeFile(path, content, nullptr, kMaxSettingsFileBytes))
        return DriverSettings();
    return ParseSettings(content);
}

std::string FormatSettings(const DriverSettings& s) {
    return zelt::Format(
        ";ZELTMicro Debug settings\r\n\r\n"
        "Target = %d\r\nnPortType = %d\r\nnPort = %d\r\nnTCPPort = %d\r\nnBaudRate = %d\r\n"
        "bSelectFile = %d\r\nstrSelectFile = %s\r\nVerify = %d\r\nOnlyCheck = %d\r\n"
        "OnlyBlank = %d\r\n",
        s.target, s.portType, s.port, s.tcpPort, s.baudRate, s.selectFile,
        SingleLine(s.selectedFile).c_str(), s.verify, s.onlyCheck, s.onlyBlank);
}

bool WriteSettingsFile(const std::string& path, const DriverSettings& settings,
                       std::string* error) {
    return zelt::WriteFileAtomically(path, FormatSettings(settings), error);
}

void ReadSettings() {
    CurrentSettings() = ReadSettingsFile(SettingsFilePath());
}

bool WriteSettings(std::string* error) {
    return WriteSettingsFile(SettingsFilePath(), CurrentSettings(), error);
}

} // namespace driver
