/*
 * Holds an INI file as an ordered list of sections, each with ordered key and value strings;
 * section and key names match ignoring case. Load reads the file, capped in size, and LoadFromText
 * turns the parsed lines into sections. ReadInt reads a number, and WriteSection replaces a
 * section's keys with numeric values. ToText and Save write everything back with CRLF line ends.
 * UpdateSettingSection runs load, replace and save for one section.
 */
#include "ide/debugger/adc/CSettingIni.h"

#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "common/TextUtil.h"

#include <charconv>

namespace zelt {

namespace {

// Setting.ini is a few hundred bytes; a larger file is not ours.
constexpr size_t kMaxSettingFileBytes = 1u << 20;

} // namespace

std::string CSettingIni::DefaultPath() {
    return ProgramDirectory() + "Setting.ini";
}

CSettingIni::CSettingIni(std::string path) : path_(std::move(path)) {}

bool CSettingIni::Load(std::string* error) {
    // Cleared first, so after a failed read the object is empty; the error text comes from
    // ReadWholeFile.
    sections_.clear();
    std::string content;
    if (!ReadWholeFile(path_, content, error, kMaxSettingFileBytes))
        return false;
    LoadFromText(content);
    return true;
}

// Sections repeated under any case merge into the first one. Key lines outside any section are
// dropped, and a repeated key takes the later value at its first position: "[A] x=1 [a] X=2" gives
// one section "A" holding x=2.
void CSettingIni::LoadFromText(std::string_view text) {
    sections_.clear();
    for (const SettingsLine& line : ParseSettingsText(text)) {
        if (line.kind == SettingsLine::Kind::Section) {
            // A section with no keys is still kept, so ToText writes its header back.
            if (!FindSection(line.section))
                sections_.push_back({line.section, {}});
            continue;
        }
        // Only sections and key lines are stored, so any other line is gone after Save.
        if (line.kind != SettingsLine::Kind::KeyValue || line.section.empty())
            continue;
        Section* section = FindSection(line.section);
        if (!section) {
            sections_.push_back({line.section, {}});
            section = &sections_.back();
        }
        bool replaced = false;
        for (auto& [key, value] : section->keys) {
            if (EqualsIgnoreCase(key, line.key)) {
                value = line.value;
                replaced = true;
            }
        }
        if (!replaced)
            section->keys.emplace_back(line.key, line.value);
    }
}

// The first key that matches decides. The value is trimmed and a leading '+' is skipped, since
// from_chars does not accept it. Text after the digits is ignored ("12ms" gives 12). An empty
// value, a non-numeric start or a value out of int range gives the fallback: " +42 " gives 42,
// "3000000000" gives the fallback.
int CSettingIni::ReadInt(std::string_view sectionName, std::string_view keyName,
                         int fallback) const {
    const Section* section = FindSection(sectionName);
    if (!section)
        return fallback;
    for (const auto& [key, value] : section->keys) {
        if (!EqualsIgnoreCase(key, keyName))
            continue;
        const std::string_view digits = Trim(value);
        int number = 0;
        const char* begin = digits.data();
        if (!digits.empty() && digits.front() == '+')
            ++begin;
        const auto [end, code] = std::from_chars(begin, digits.data() + digits.size(), number);
        return code == std::errc() && end != begin ? number : fallback;
    }
    return fallback;
}

// A missing section is appended at the end. An existing one loses every key not in values, and
// each number is stored as decimal text by std::to_string.
void CSettingIni::WriteSection(std::string_view name, const KeyValues& values) {
    Section* section = FindSection(name);
    if (!section) {
        sections_.push_back({std::string(name), {}});
        section = &sections_.back();
    }
    section->keys.clear();
    for (const auto& [key, value] : values)
        section->keys.emplace_back(key, std::to_string(value));
}

std::string CSettingIni::ToText() const {
    std::string text;
    for (const Section& section : sections_) {
        // A blank line separates sections; no sections give empty text.
        if (!text.empty())
            text += "\r\n";
        text += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.keys)
            text += key + "=" + value + "\r\n";
    }
    return text;
}

bool CSettingIni::Save(std::string* error) const {
    return WriteFileAtomically(path_, ToText(), error);
}

CSettingIni::Section* CSettingIni::FindSection(std::string_view name) {
    for (Section& section : sections_)
        if (EqualsIgnoreCase(section.name, name))
            return &section;
    return nullptr;
}

const CSettingIni::Section* CSettingIni::FindSection(std::string_view name) const {
    // The search changes nothing, so the const version reuses the non-const one.
    return const_cast<CSettingIni*>(this)->FindSection(name);
}

bool UpdateSettingSection(const std::string& path, std::string_view section,
                          const CSettingIni::KeyValues& values, std::string* error) {
    CSettingIni file(path);
    // Load's result is ignored: when the read fails the object starts empty, and the saved file
    // holds only this section.
    file.Load(); // a missing file is simply created
    file.WriteSection(section, values);
    return file.Save(error);
}

} // namespace zelt
