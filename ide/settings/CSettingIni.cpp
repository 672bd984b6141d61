/*
 * Holds an INI file in memory as ordered sections of ordered key/value text. Load reads it up to a
 * size cap, ReadInt answers from it, WriteSection replaces one section's keys and Save writes
 * every section back; names compare without regard to case and keep their first spelling.
 * UpdateSettingSection runs load, replace and save for one section, so the file's other sections
 * survive.
 */
#include "ide/settings/CSettingIni.h"

#include "common/BoundedFile.h"
#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "common/StringTable.h"
#include "common/TextUtil.h"

#include <charconv>
#include <cstdio>
#include <unordered_map>

namespace zelt {

namespace {

// Setting.ini is a few hundred bytes; a larger file is not ours.
constexpr size_t kMaxSettingFileBytes = MaxFileBytes(FileKind::AdcSettings);

} // namespace

std::string CSettingIni::DefaultPath() {
    return ProgramDirectory() + "Setting.ini";
}

CSettingIni::CSettingIni(std::string path) : path_(std::move(path)) {}

bool CSettingIni::Load(std::string* error) {
    // Emptied first, so a failed Load leaves no sections and a later Save writes only what is
    // added after it.
    sections_.clear();
    loadProblem_.clear();
    std::string content;
    std::string reason;
    const FileRefusal refusal = ReadFileUpTo(path_, kMaxSettingFileBytes, content, &reason);
    if (error)
        *error = reason;
    if (refusal == FileRefusal::None) {
        LoadFromText(content);
        return true;
    }
    // A missing file only gives a false result; a file that is there but refused is moved aside.
    if (FileExists(path_))
        KeepUnreadableFile(reason);
    return false;
}

// A file that is there but cannot be read moves aside before a pane's save
// would replace it with the pane's own section alone.
void CSettingIni::KeepUnreadableFile(const std::string& reason) {
    std::string backup = path_ + ".bak";
    for (int number = 2; FileExists(backup) && number < 1000; ++number)
        backup = Format("%s.%d.bak", path_.c_str(), number);
    const bool moved = std::rename(path_.c_str(), backup.c_str()) == 0;
    loadProblem_ = Format(LoadText(text::SettingIniUnusable), reason.c_str(),
                          moved ? backup.c_str() : path_.c_str());
}

void CSettingIni::LoadFromText(std::string_view text) {
    sections_.clear();
    // Sections and keys compare without regard to case; the indexes keep the
    // reading linear however many keys the file holds.
    std::unordered_map<std::string, size_t> sectionAt;
    std::vector<std::unordered_map<std::string, size_t>> keyAt;
    const auto sectionIndex = [&](const std::string& name) {
        // Keyed by the lower-cased name; the value is the section's position in sections_, and
        // keyAt grows in step with it.
        const auto [found, added] = sectionAt.try_emplace(ToLowerAscii(name), sections_.size());
        if (added) {
            sections_.push_back({name, {}});
            keyAt.emplace_back();
        }
        return found->second;
    };
    for (const SettingsLine& line : ParseSettingsText(text)) {
        if (line.kind == SettingsLine::Kind::Section) {
            // A section header with no keys still creates an empty section, which ToText writes
            // back.
            sectionIndex(line.section);
            continue;
        }
        // Key lines before any section header are dropped.
        if (line.kind != SettingsLine::Kind::KeyValue || line.section.empty())
            continue;
        const size_t index = sectionIndex(line.section);
        Section& section = sections_[index];
        const auto [found, added] =
            keyAt[index].try_emplace(ToLowerAscii(line.key), section.keys.size());
        // A repeated key replaces the value but keeps its first place and spelling: Rate=1 then
        // rate=2 gives one key Rate=2.
        if (added)
            section.keys.emplace_back(line.key, line.value);
        else
            section.keys[found->second].second = line.value;
    }
}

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
        // std::from_chars rejects a leading '+', so it is stepped over here.
        if (!digits.empty() && digits.front() == '+')
            ++begin;
        const auto [end, code] = std::from_chars(begin, digits.data() + digits.size(), number);
        // Only the first matching key is read. Examples: " +12 " gives 12, "12abc" gives 12 since
        // parsing stops at the letter, and "abc", "+" or a number beyond int give the fallback.
        return code == std::errc() && end != begin ? number : fallback;
    }
    return fallback;
}

void CSettingIni::WriteSection(std::string_view name, const KeyValues& values) {
    Section* section = FindSection(name);
    if (!section) {
        sections_.push_back({std::string(name), {}});
        section = &sections_.back();
    }
    // All of the section's old keys are discarded, including any not in values; a new section goes
    // at the end.
    section->keys.clear();
    for (const auto& [key, value] : values)
        section->keys.emplace_back(key, std::to_string(value));
}

std::string CSettingIni::ToText() const {
    std::string text;
    for (const Section& section : sections_) {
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
    return const_cast<CSettingIni*>(this)->FindSection(name);
}

bool UpdateSettingSection(const std::string& path, std::string_view section,
                          const CSettingIni::KeyValues& values, std::string* error) {
    CSettingIni file(path);
    // The result is ignored: a missing or refused file leaves no sections, and a refused one has
    // been moved aside first, so the save writes this section alone.
    file.Load(); // a missing file is simply created
    file.WriteSection(section, values);
    return file.Save(error);
}

} // namespace zelt
