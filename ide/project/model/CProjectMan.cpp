#include "CProjectMan.h"

#include "common/settings/SettingsValue.h"
#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "common/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <unistd.h>

namespace zelt {
namespace {

constexpr size_t kMaxProjectBytes = 64u << 20;

std::string CurrentDirectory() {
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size()))
        return "/";
    buffer.resize(buffer.find('\0'));
    return buffer + "/";
}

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

bool KnownKey(bool settingsSection, const SettingsLine& line) {
    static constexpr const char* kSettingsKeys[] = {"ProcessorDesc", "OutputName", "MessageLevel",
                                                    "MemDump",       "HighVoltage", "Include",
                                                    "Define"};
    static constexpr const char* kFileKeys[] = {"Opened",         "ScrollLine", "FileSequence",
                                                "IsMainEntrance", "Bookmark",   "Breakpoint"};
    if (settingsSection)
        return std::any_of(std::begin(kSettingsKeys), std::end(kSettingsKeys),
                           [&](const char* key) { return line.KeyIs(key); });
    return std::any_of(std::begin(kFileKeys), std::end(kFileKeys),
                       [&](const char* key) { return line.KeyIs(key); });
}

// A word of the assembler's command line in the form the build runner's
// splitter reads back unchanged: in double quotes, a quote written as \" and
// backslashes doubled where they precede a quote.
std::string QuotedWord(std::string_view word) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(backslashes * 2 + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

std::string WordOrQuoted(std::string_view word) {
    const bool needsQuotes = word.find_first_of(" \t\"") != std::string_view::npos;
    return needsQuotes ? QuotedWord(word) : std::string(word);
}

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    out += SingleLine(value);
    out += "\r\n";
}

void AppendLine(std::string& out, std::string_view key, int value) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", value);
    AppendLine(out, key, std::string_view(digits, static_cast<size_t>(length)));
}

// The section name of a file: ".\" and its path below the project folder,
// its absolute path otherwise. A file is written relative only when reading
// the relative form back gives the same file.
std::string SectionName(const std::string& path, const std::string& directory) {
    const std::string relative = MakeRelativePath(path, directory, true);
    if (relative == path || MakeAbsolutePath(directory, relative) == ToNativeSeparators(path))
        return relative;
    return path;
}

constexpr std::string_view kHeaderLine = "; ZELTM16 Project File";
constexpr int kMostBackups = 1000;

// Lines whose comment the writer would drop: every comment except the
// header line the writer puts first itself. Lines end as the reader ends
// them (LF, CR LF or a bare CR).
size_t CountDroppedComments(std::string_view text) {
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

} // namespace

CProjectMan::CProjectMan() = default;

CProjectMan::~CProjectMan() {
    Clear();
}

void CProjectMan::Clear() {
    m_mainFile = nullptr;
    m_files.clear();
    m_projectDirectory.clear();
    m_projectFileName.clear();
    m_processorDesc.clear();
    m_outputName.clear();
    Include.clear();
    Define.clear();
    MessageLevel = 0;
    MemDump = 0;
    HighVoltage = 0;
    m_storedText.clear();
    m_unreadLines = 0;
}

bool CProjectMan::SaveAndClear(std::string* error) {
    const bool saved = Save(error);
    Clear();
    return saved;
}

void CProjectMan::SetProjectFileName(std::string_view name) {
    m_projectFileName = name;
    if (!EndsWithIgnoreCase(m_projectFileName, ".zpj"))
        m_projectFileName += ".zpj";
}

bool CProjectMan::SetProjectDirectory(std::string_view directory) {
    std::string folder = ToNativeSeparators(directory);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    if (!EnsureDirectory(folder))
        return false;
    m_projectDirectory = std::move(folder);
    return true;
}

ProjectFile* CProjectMan::FindFile(std::string_view path) const {
    const std::string native = ToNativeSeparators(path);
    for (const auto& entry : m_files)
        if (EqualsIgnoreCase(entry->Path, native))
            return entry.get();
    return nullptr;
}

ProjectFile* CProjectMan::AddFile(std::unique_ptr<ProjectFile> entry) {
    if (!entry || FindFile(entry->Path))
        return nullptr;
    return AppendFile(std::move(entry));
}

ProjectFile* CProjectMan::AppendFile(std::unique_ptr<ProjectFile> entry) {
    entry->Type = FileTypeOfPath(entry->Path);
    m_files.push_back(std::move(entry));
    return m_files.back().get();
}

ProjectFile* CProjectMan::AddFile(std::string_view path) {
    auto entry = std::make_unique<ProjectFile>();
    entry->Path = ToNativeSeparators(path);
    return AddFile(std::move(entry));
}

ProjectFile* CProjectMan::FindFileByTreeItem(const void* item) const {
    if (!item)
        return nullptr;
    for (const auto& entry : m_files)
        if (entry->TreeItem == item)
            return entry.get();
    return nullptr;
}

bool CProjectMan::RemoveFileByTreeItem(const void* item) {
    return RemoveFile(FindFileByTreeItem(item));
}

bool CProjectMan::RemoveFile(const ProjectFile* entry) {
    const auto found = std::find_if(m_files.begin(), m_files.end(),
                                    [&](const auto& e) { return e.get() == entry; });
    if (!entry || found == m_files.end())
        return false;
    if (m_mainFile == entry)
        m_mainFile = nullptr;
    m_files.erase(found);
    return true;
}

void CProjectMan::ReplaceFileOrder(const std::vector<ProjectFile*>& order) {
    std::vector<std::unique_ptr<ProjectFile>> reordered;
    reordered.reserve(order.size());
    for (ProjectFile* wanted : order) {
        const auto found = std::find_if(m_files.begin(), m_files.end(),
                                        [&](const auto& e) { return e.get() == wanted; });
        if (found != m_files.end() && *found)
            reordered.push_back(std::move(*found));
    }
    const bool mainKept = std::any_of(reordered.begin(), reordered.end(),
                                      [&](const auto& e) { return e.get() == m_mainFile; });
    if (!mainKept)
        m_mainFile = nullptr;
    m_files = std::move(reordered);
}

ProjectLoadStatus CProjectMan::Load(std::string_view path, std::string* error) {
    SaveAndClear();
    const std::string absolute = MakeAbsolutePath(CurrentDirectory(), path);
    if (!FileExists(absolute))
        return ProjectLoadStatus::FileMissing;
    if (!SetProjectDirectory(FolderPart(absolute))) {
        if (error)
            *error = "cannot use the folder " + FolderPart(absolute);
        return ProjectLoadStatus::OpenFailed;
    }
    SetProjectFileName(FileNamePart(absolute));

    // A project that could not be read must not stay open: its next save
    // would replace the file with an empty project.
    std::string text;
    if (!ReadWholeFile(absolute, text, error, kMaxProjectBytes)) {
        Clear();
        return ProjectLoadStatus::OpenFailed;
    }
    ReadProjectText(text);
    m_unreadLines += CountDroppedComments(text);
    m_storedText = ToText();

    if (!m_mainFile && !m_files.empty())
        m_mainFile = m_files.front().get();
    return m_files.empty() ? ProjectLoadStatus::LoadedWithoutMainFile : ProjectLoadStatus::Loaded;
}

void CProjectMan::ReadProjectText(std::string_view text) {
    enum class Section { None, Settings, File, Missing, Skipped };
    Section section = Section::None;
    ProjectFile* current = nullptr;
    // Paths listed so far, in lower case: a project of hundreds of files
    // would otherwise compare every section with every file before it.
    std::unordered_set<std::string> listed;
    for (const auto& entry : m_files)
        listed.insert(ToLowerAscii(entry->Path));

    for (const SettingsLine& line : ParseSettingsText(text)) {
        if (line.kind == SettingsLine::Kind::Section) {
            current = nullptr;
            if (EqualsIgnoreCase(line.section, "Settings")) {
                section = Section::Settings;
                continue;
            }
            // A name with a NUL byte would name a shorter path to the system.
            const std::string path = MakeAbsolutePath(m_projectDirectory, line.section);
            const bool usable =
                !line.section.empty() && !path.empty() && path.find('\0') == std::string::npos;
            // A file that is gone leaves the project, as it always has; a
            // section that cannot name a file, or names one a second time,
            // is something this reader did not understand.
            const bool missing = usable && !FileExists(path);
            if (usable && !missing && listed.insert(ToLowerAscii(path)).second) {
                auto entry = std::make_unique<ProjectFile>();
                entry->Path = path;
                current = AppendFile(std::move(entry));
            }
            section = current ? Section::File : missing ? Section::Missing : Section::Skipped;
            if (section == Section::Skipped)
                ++m_unreadLines;
            continue;
        }
        if (section == Section::Missing)
            continue;
        if (line.kind != SettingsLine::Kind::KeyValue || line.key.empty() || section == Section::None ||
            section == Section::Skipped) {
            ++m_unreadLines;
            continue;
        }
        const std::string_view value = line.value;
        if (!KnownKey(section == Section::Settings, line))
            ++m_unreadLines;
        if (section == Section::Settings) {
            if (line.KeyIs("ProcessorDesc"))
                m_processorDesc = value;
            else if (line.KeyIs("OutputName"))
                m_outputName = value;
            else if (line.KeyIs("MessageLevel"))
                MessageLevel = SettingsInt(value);
            else if (line.KeyIs("MemDump"))
                MemDump = SettingsInt(value);
            else if (line.KeyIs("HighVoltage"))
                HighVoltage = SettingsInt(value);
            else if (line.KeyIs("Include"))
                Include.emplace_back(value);
            else if (line.KeyIs("Define"))
                Define.emplace_back(value);
        } else if (section == Section::File) {
            if (line.KeyIs("Opened")) {
                current->Opened = SettingsInt(value);
            } else if (line.KeyIs("ScrollLine")) {
                current->ScrollLine = std::max(0, SettingsInt(value));
            } else if (line.KeyIs("FileSequence")) {
                current->FileSequence = value;
            } else if (line.KeyIs("IsMainEntrance")) {
                if (SettingsInt(value) > 0)
                    m_mainFile = current;
            } else if (line.KeyIs("Bookmark")) {
                // Lines count from 0; a negative one names no line.
                const int bookmark = SettingsInt(value);
                if (bookmark >= 0)
                    current->Bookmarks[bookmark] = bookmark;
            } else if (line.KeyIs("Breakpoint")) {
                const BreakpointRecord record = ParseBreakpoint(value);
                if (record.line >= 0)
                    current->Breakpoints[record.line] = record;
            }
        }
    }
}

std::string CProjectMan::ToText() const {
    std::string out;
    out.reserve(512 + m_files.size() * 160);
    out += "; ZELTM16 Project File\r\n\r\n";
    out += "[Settings]\r\n";
    AppendLine(out, "ProcessorDesc", m_processorDesc);
    AppendLine(out, "OutputName", m_outputName);
    AppendLine(out, "MessageLevel", MessageLevel);
    AppendLine(out, "MemDump", MemDump);
    AppendLine(out, "HighVoltage", HighVoltage);
    out += "\r\n";
    for (const std::string& folder : Include)
        AppendLine(out, "Include", folder);
    out += "\r\n";
    for (const std::string& definition : Define)
        AppendLine(out, "Define", definition);
    out += "\r\n\r\n";

    for (const auto& entry : m_files) {
        if (entry->Path.empty() || HasLineBreak(entry->Path))
            continue;
        out += '[';
        out += SectionName(entry->Path, m_projectDirectory);
        out += "]\r\n";
        AppendLine(out, "FileSequence", entry->FileSequence);
        AppendLine(out, "Opened", entry->Opened);
        AppendLine(out, "ScrollLine", entry->ScrollLine);
        AppendLine(out, "IsMainEntrance", entry.get() == m_mainFile ? 1 : 0);
        for (const auto& [line, bookmark] : entry->Bookmarks)
            AppendLine(out, "Bookmark", line);
        for (const auto& [line, record] : entry->Breakpoints) {
            char text[48];
            std::snprintf(text, sizeof text, "%d,%d,%d", record.line, record.enabled != 0 ? 1 : 0,
                          record.hitCount);
            AppendLine(out, "Breakpoint", text);
        }
        out += "\r\n";
    }
    return out;
}

bool CProjectMan::HasUnsavedChanges() const {
    if (!IsOpen())
        return false;
    return ToText() != m_storedText || !FileExists(ProjectFilePath());
}

bool CProjectMan::Save(std::string* error) {
    if (m_projectDirectory.empty() || m_projectFileName.empty() || !HasUnsavedChanges())
        return true;
    if (HoldsUnreadLines()) {
        if (error)
            *error = Format("%s holds %zu lines that could not be read; it is not replaced without "
                            "keeping the original",
                            ProjectFilePath().c_str(), m_unreadLines);
        return false;
    }
    return WriteProjectFile(error);
}

bool CProjectMan::SaveKeepingOriginal(std::string* error) {
    if (m_projectDirectory.empty() || m_projectFileName.empty())
        return true;
    const std::string path = ProjectFilePath();
    if (FileExists(path)) {
        std::string original;
        if (!ReadWholeFile(path, original, error) ||
            !WriteFileAtomically(BackupPath(), original, error))
            return false;
    }
    return WriteProjectFile(error);
}

bool CProjectMan::WriteProjectFile(std::string* error) {
    std::string text = ToText();
    if (!WriteFileAtomically(ProjectFilePath(), text, error))
        return false;
    m_storedText = std::move(text);
    m_unreadLines = 0;
    return true;
}

std::string CProjectMan::BackupPath() const {
    const std::string path = ProjectFilePath();
    if (!FileExists(path + ".bak"))
        return path + ".bak";
    for (int number = 2; number < kMostBackups; ++number) {
        const std::string candidate = Format("%s.%d.bak", path.c_str(), number);
        if (!FileExists(candidate))
            return candidate;
    }
    return path + ".bak";
}

std::string CProjectMan::OutputBasePath() const {
    if (!m_outputName.empty())
        return m_projectDirectory + m_outputName;
    if (m_mainFile)
        return m_projectDirectory + FileBaseName(m_mainFile->Path);
    return m_projectDirectory;
}

std::string CProjectMan::HexFilePath() const {
    std::string path = OutputBasePath();
    if (!EndsWithIgnoreCase(path, ".hex"))
        path += ".hex";
    return path;
}

std::string CProjectMan::CodFilePath() const {
    std::string path = OutputBasePath();
    if (!EndsWithIgnoreCase(path, ".cod"))
        path += ".cod";
    return path;
}

std::string CProjectMan::AssemblerArguments() const {
    if (!m_mainFile)
        return std::string();
    std::string out = " " + WordOrQuoted(m_mainFile->Path);
    out += " -a inhx32 -i ";
    if (MemDump != 0)
        out += "-m ";
    out += Format(" -w%d ", MessageLevel);
    for (const std::string& folder : Include)
        out += "-I" + QuotedWord(folder) + " ";
    for (const std::string& definition : Define)
        out += "-D " + WordOrQuoted(definition) + " ";
    out += "-o ";
    out +=
        WordOrQuoted(m_outputName.empty() ? FileBaseName(m_mainFile->Path) : m_outputName);
    return out;
}

} // namespace zelt
