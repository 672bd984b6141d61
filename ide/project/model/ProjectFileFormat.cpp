#include "ide/project/model/ProjectFileFormat.h"

#include "common/Paths.h"
#include "common/TextUtil.h"
#include "common/settings/SettingsSchema.h"
#include "common/settings/SettingsText.h"
#include "common/settings/SettingsValue.h"
#include "ide/project/model/CProjectMan.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <unordered_set>

namespace zelt {
namespace {

constexpr std::string_view kHeaderLine = "; ZELTM16 Project File";

using SettingsSectionKey = SettingsKey<CProjectMan, CProjectMan>;
using FileSectionKey = SettingsKey<ProjectFile, CProjectMan>;

// "Breakpoint=line[,enabled[,hitcount]]": an absent part keeps the default
// of a free row (not enabled, hit count 1).
BreakpointRecord ParseBreakpoint(std::string_view value) {
    BreakpointRecord record;
    const size_t firstComma = value.find(',');
    record.line = SettingsInt(value.substr(0, firstComma));
    if (firstComma == std::string_view::npos || firstComma == 0)
        return record;
    const std::string_view rest = value.substr(firstComma + 1);
    record.enabled = SettingsInt(rest) != 0 ? 1 : 0;
    const size_t secondComma = rest.find(',');
    if (secondComma != std::string_view::npos && secondComma > 0)
        record.hitCount =
            std::clamp(SettingsInt(rest.substr(secondComma + 1)), kMinHitCount, kMaxHitCount);
    return record;
}

// The [Settings] section in the order it is written.
constexpr SettingsSectionKey kSettingsKeys[] = {
    SettingsSectionKey::Custom(
        "ProcessorDesc",
        [](CProjectMan& p, CProjectMan&, std::string_view, std::string_view value, SettingsNotes*) {
            p.SetProcessorDesc(value);
        },
        [](const CProjectMan& p, const CProjectMan&, const SettingsSectionKey& key,
           SettingsWriter& out) { out.Line(key.name, p.ProcessorDesc()); }),
    SettingsSectionKey::Custom(
        "OutputName",
        [](CProjectMan& p, CProjectMan&, std::string_view, std::string_view value, SettingsNotes*) {
            p.SetOutputName(value);
        },
        [](const CProjectMan& p, const CProjectMan&, const SettingsSectionKey& key,
           SettingsWriter& out) { out.Line(key.name, p.OutputName()); }),
    SettingsSectionKey::Int("MessageLevel", &CProjectMan::MessageLevel),
    SettingsSectionKey::Int("MemDump", &CProjectMan::MemDump),
    SettingsSectionKey::Int("HighVoltage", &CProjectMan::HighVoltage),
    SettingsSectionKey::List("Include", &CProjectMan::Include).Before("\r\n"),
    SettingsSectionKey::List("Define", &CProjectMan::Define).Before("\r\n"),
};

// The [Stopwatch] section, written only when a value differs from the
// default. A reader without it takes the section for a file that is gone and
// passes over it without a word, so older versions open the project as before.
constexpr std::string_view kStopwatchSection = "Stopwatch";
constexpr SettingsSectionKey kStopwatchKeys[] = {
    SettingsSectionKey::Int("OscillatorHz", &CProjectMan::OscillatorHz).Limits(0, INT_MAX),
};

// A file's section in the order it is written.
constexpr FileSectionKey kFileKeys[] = {
    FileSectionKey::Text("FileSequence", &ProjectFile::FileSequence),
    FileSectionKey::Int("Opened", &ProjectFile::Opened),
    FileSectionKey::Int("ScrollLine", &ProjectFile::ScrollLine).Limits(0, INT_MAX),
    FileSectionKey::Custom(
        "IsMainEntrance",
        [](ProjectFile& file, CProjectMan& project, std::string_view, std::string_view value,
           SettingsNotes*) {
            if (SettingsInt(value) > 0)
                project.SetMainFile(&file);
        },
        [](const ProjectFile& file, const CProjectMan& project, const FileSectionKey& key,
           SettingsWriter& out) { out.Line(key.name, &file == project.MainFile() ? 1 : 0); }),
    FileSectionKey::Custom(
        "Bookmark",
        [](ProjectFile& file, CProjectMan&, std::string_view, std::string_view value,
           SettingsNotes*) {
            // Lines count from 0; a negative one names no line.
            const int bookmark = SettingsInt(value);
            if (bookmark >= 0)
                file.Bookmarks[bookmark] = bookmark;
        },
        [](const ProjectFile& file, const CProjectMan&, const FileSectionKey& key,
           SettingsWriter& out) {
            for (const auto& [line, bookmark] : file.Bookmarks)
                out.Line(key.name, line);
        }),
    FileSectionKey::Custom(
        "Breakpoint",
        [](ProjectFile& file, CProjectMan& project, std::string_view, std::string_view value,
           SettingsNotes*) { project.Breakpoints().Put(file.Path, ParseBreakpoint(value)); },
        [](const ProjectFile& file, const CProjectMan& project, const FileSectionKey& key,
           SettingsWriter& out) {
            for (const auto& [line, record] : project.Breakpoints().Of(file.Path))
                out.Line(key.name, Format("%d,%d,%d", record.line, record.enabled != 0 ? 1 : 0,
                                          record.hitCount));
        }),
};

// The section name of a file: ".\" and its path below the project folder,
// its absolute path otherwise. A file is written relative only when reading
// the relative form back gives the same file.
std::string SectionName(const std::string& path, const std::string& directory) {
    const std::string relative = MakeRelativePath(path, directory, true);
    if (relative == path || MakeAbsolutePath(directory, relative) == ToNativeSeparators(path))
        return relative;
    return path;
}

} // namespace

void ProjectFileFormat::Read(std::string_view text, CProjectMan& project) {
    ReadLines(text, project);
    project.unreadLines_ += CountDroppedComments(text);
}

void ProjectFileFormat::ReadLines(std::string_view text, CProjectMan& project) {
    enum class Section { None, Settings, Stopwatch, File, Missing, Skipped };
    Section section = Section::None;
    ProjectFile* current = nullptr;
    // Paths listed so far, in lower case: a project of hundreds of files
    // would otherwise compare every section with every file before it.
    std::unordered_set<std::string> listed;
    for (const auto& entry : project.Files())
        listed.insert(ToLowerAscii(entry->Path));

    for (const SettingsLine& line : ParseSettingsText(text)) {
        if (line.kind == SettingsLine::Kind::Section) {
            current = nullptr;
            if (EqualsIgnoreCase(line.section, "Settings")) {
                section = Section::Settings;
                continue;
            }
            if (EqualsIgnoreCase(line.section, kStopwatchSection)) {
                section = Section::Stopwatch;
                continue;
            }
            // A name with a NUL byte would name a shorter path to the system.
            const std::string path = MakeAbsolutePath(project.ProjectDirectory(), line.section);
            const bool usable =
                !line.section.empty() && !path.empty() && path.find('\0') == std::string::npos;
            // A file that is gone leaves the project, as it always has; a
            // section that cannot name a file, or names one a second time,
            // is something this reader did not understand.
            const bool missing = usable && !FileExists(path);
            if (usable && !missing && listed.insert(ToLowerAscii(path)).second) {
                auto entry = std::make_unique<ProjectFile>();
                entry->Path = path;
                current = project.AppendFile(std::move(entry));
            }
            section = current ? Section::File : missing ? Section::Missing : Section::Skipped;
            if (section == Section::Skipped)
                ++project.unreadLines_;
            continue;
        }
        if (section == Section::Missing)
            continue;
        if (line.kind != SettingsLine::Kind::KeyValue || line.key.empty() ||
            section == Section::None || section == Section::Skipped) {
            ++project.unreadLines_;
            continue;
        }
        if (section == Section::Settings || section == Section::Stopwatch) {
            const std::span<const SettingsSectionKey> keys =
                section == Section::Settings ? std::span<const SettingsSectionKey>(kSettingsKeys)
                                             : std::span<const SettingsSectionKey>(kStopwatchKeys);
            if (const auto* key = FindSettingsKey(keys, line.key))
                ReadSettingsValue(*key, project, project, line.key, line.value, nullptr);
            else
                ++project.unreadLines_;
        } else if (const auto* key =
                       FindSettingsKey(std::span<const FileSectionKey>(kFileKeys), line.key)) {
            ReadSettingsValue(*key, *current, project, line.key, line.value, nullptr);
        } else {
            ++project.unreadLines_;
        }
    }
}

// Lines whose comment the writer would drop: every comment except the
// header line the writer puts first itself. Lines end as the reader ends
// them (LF, CR LF or a bare CR).
size_t ProjectFileFormat::CountDroppedComments(std::string_view text) {
    size_t dropped = 0;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = Trim(text.substr(0, end));
        size_t next = end;
        if (next != std::string_view::npos)
            next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        text = next == std::string_view::npos ? std::string_view() : text.substr(next);
        const size_t comment = line.find(';');
        if (comment != std::string_view::npos && line != kHeaderLine)
            ++dropped;
    }
    return dropped;
}

std::string ProjectFileFormat::Write(const CProjectMan& project) {
    SettingsWriter out("=", 512 + project.Files().size() * 160);
    out.Text(kHeaderLine);
    out.Text("\r\n\r\n[Settings]\r\n");
    WriteSettingsKeys(std::span<const SettingsSectionKey>(kSettingsKeys), project, project, out);
    out.Text("\r\n\r\n");
    if (project.OscillatorHz != 0) {
        out.Text("[");
        out.Text(kStopwatchSection);
        out.Text("]\r\n");
        WriteSettingsKeys(std::span<const SettingsSectionKey>(kStopwatchKeys), project, project,
                          out);
        out.Text("\r\n\r\n");
    }

    for (const auto& entry : project.Files()) {
        if (entry->Path.empty() || HasLineBreak(entry->Path))
            continue;
        out.Text("[");
        out.Text(SectionName(entry->Path, project.ProjectDirectory()));
        out.Text("]\r\n");
        WriteSettingsKeys(std::span<const FileSectionKey>(kFileKeys), *entry, project, out);
        out.Text("\r\n");
    }
    return out.Take();
}

} // namespace zelt
