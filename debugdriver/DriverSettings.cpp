#include "debugdriver/DriverSettings.h"

#include "common/BoundedFile.h"
#include "common/Paths.h"
#include "common/settings/SettingsSchema.h"
#include "common/settings/SettingsText.h"
#include "common/TextUtil.h"

#include <span>
#include <string_view>

namespace driver {
namespace {

constexpr size_t kMaxSettingsFileBytes = zelt::MaxFileBytes(zelt::FileKind::DriverSettings);

// A path with a line break would split into keys of its own when written.
// The name up to a line break or NUL, which the line could not carry, without
// the blanks before the cut, which reading would drop: it reads back the same.
std::string NameLine(const std::string& text) {
    return std::string(zelt::TrimRight(
        std::string_view(text).substr(0, text.find_first_of(std::string("\r\n\0", 3)))));
}

using Key = zelt::SettingsKey<DriverSettings>;

// The file in the order it is written; the defaults are DriverSettings' own.
constexpr Key kKeys[] = {
    Key::Int("Target", &DriverSettings::target).Before(";ZELTMicro Debug settings\r\n\r\n"),
    Key::Int("nPortType", &DriverSettings::portType),
    Key::Int("nPort", &DriverSettings::port),
    Key::Int("nTCPPort", &DriverSettings::tcpPort),
    Key::Int("nBaudRate", &DriverSettings::baudRate),
    Key::Int("bSelectFile", &DriverSettings::selectFile),
    Key::Text("strSelectFile", &DriverSettings::selectedFile)
        .WriteBy([](const DriverSettings& settings, const zelt::NoSettingsContext&, const Key& key,
                    zelt::SettingsWriter& out) {
            out.RawLine(key.name, NameLine(settings.selectedFile));
        }),
    Key::Int("Verify", &DriverSettings::verify),
    Key::Int("OnlyCheck", &DriverSettings::onlyCheck),
    Key::Int("OnlyBlank", &DriverSettings::onlyBlank),
};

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

// Lines end at LF alone (a CR before it is trimmed as a blank); sections
// are not looked at.
DriverSettings ParseSettings(const std::string& text) {
    DriverSettings settings;
    zelt::NoSettingsContext context;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        line = zelt::Trim(line.substr(0, line.find(';')));
        const size_t equals = line.find('=');
        if (line.empty() || equals == std::string_view::npos || equals == 0)
            continue;
        const std::string_view key = zelt::Trim(line.substr(0, equals));
        if (const Key* entry = zelt::FindSettingsKey(std::span<const Key>(kKeys), key))
            zelt::ReadSettingsValue(*entry, settings, context, key,
                                    zelt::Trim(line.substr(equals + 1)), nullptr);
    }
    return settings;
}

DriverSettings ReadSettingsFile(const std::string& path) {
    std::string content;
    if (!zelt::ReadWholeFile(path, content, nullptr, kMaxSettingsFileBytes))
        return DriverSettings();
    return ParseSettings(content);
}

std::string FormatSettings(const DriverSettings& settings) {
    zelt::SettingsWriter out(" = ", 256);
    zelt::WriteSettingsKeys(std::span<const Key>(kKeys), settings, zelt::NoSettingsContext{}, out);
    return out.Take();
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
