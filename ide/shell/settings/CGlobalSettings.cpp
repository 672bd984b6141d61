#include "CGlobalSettings.h"

#include "SettingsValue.h"
#include "common/Paths.h"
#include "common/SettingsText.h"
#include "common/TextUtil.h"

#include <climits>
#include <ctime>
#include <unistd.h>

namespace zelt {
namespace {

constexpr const char* kFileName = "Global.ini";
constexpr const char* kHeaderKey = "ZELTMicroIDE";
constexpr size_t kMaxFileBytes = 8u << 20;

std::string ReadRunningProgramVersion() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return "x.x.x";
    return FileVersionText(std::string_view(buffer, static_cast<size_t>(length)));
}

// The program file does not change while it runs; read its stamp once.
const std::string& RunningProgramVersion() {
    static const std::string version = ReadRunningProgramVersion();
    return version;
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[256];
    const size_t length = std::strftime(buffer, sizeof buffer, "%c %A", &local);
    return std::string(buffer, length);
}

std::string_view TrimRightChars(std::string_view text, char c) {
    while (!text.empty() && text.back() == c)
        text.remove_suffix(1);
    return text;
}

std::string_view TrimLeftChars(std::string_view text, char c) {
    while (!text.empty() && text.front() == c)
        text.remove_prefix(1);
    return text;
}

// Where the title part of a Books value starts: the " (\"" that Save writes,
// so that a path with parentheses of its own survives; otherwise the first
// "(" after the first character. npos when there is none.
size_t BookTitleStart(std::string_view value) {
    const size_t written = value.rfind(" (\"");
    if (written != std::string_view::npos && written > 0)
        return written + 1;
    const size_t open = value.find('(');
    return open != std::string_view::npos && open > 0 ? open : std::string_view::npos;
}

void AppendKey(std::string& out, const char* key, int value) {
    out += Format("%s = %d\r\n", key, value);
}

void AppendKey(std::string& out, const char* key, std::string_view value) {
    out += key;
    out += " = ";
    out += SingleLine(value);
    out += "\r\n";
}

} // namespace

CGlobalSettings::CGlobalSettings() : CGlobalSettings(ProgramDirectory()) {}

CGlobalSettings::CGlobalSettings(std::string directory)
    : VersionText(RunningProgramVersion()), m_directory(std::move(directory)) {
    if (!m_directory.empty() && m_directory.back() != '/' && m_directory.back() != '\\')
        m_directory += '/';
}

CGlobalSettings::~CGlobalSettings() {
    Reset();
}

std::string CGlobalSettings::FilePath() const {
    return m_directory + kFileName;
}

void CGlobalSettings::Reset() {
    LastProjects.clear();
    Books.clear();
    Language = 1;
    LastProjectFile.clear();
    LastProjectNum = 12;
    LoadLastPrj = 0;
    AutoReloadFile = 0;
    ShowFullPathname = 0;
    MemAutoUpdate = 0;
    RegAutoUpdate = 1;
    StackAutoUpdate = 0;
    MemBarSize = 32;
    MemBarAddr = 256;
    Spawn.clear();
    ZELTM16Asm.clear();
    ServerName.clear();
    ViewLineNumber = 1;
    EditorTabSize = 4;
    EditorCharaCterSet = 0;
    ClearRegistryVariables = 0;
}

bool CGlobalSettings::Load() {
    std::string text;
    if (!ReadWholeFile(FilePath(), text, nullptr, kMaxFileBytes))
        return false;
    return LoadFromText(text);
}

bool CGlobalSettings::LoadFromText(std::string_view text) {
    bool sawHeader = false;
    for (const SettingsLine& line : ParseSettingsText(text)) {
        if (line.kind == SettingsLine::Kind::KeyValue)
            ApplyKey(line.key, line.value, sawHeader);
    }
    if (!sawHeader) {
        Reset();
        return false;
    }
    return true;
}

void CGlobalSettings::ApplyKey(std::string_view key, std::string_view value, bool& sawHeader) {
    struct IntKey {
        const char* name;
        int CGlobalSettings::*member;
    };
    static constexpr IntKey kIntKeys[] = {
        {"Language", &CGlobalSettings::Language},
        {"LastProjectNum", &CGlobalSettings::LastProjectNum},
        {"LoadLastPrj", &CGlobalSettings::LoadLastPrj},
        {"AutoReloadFile", &CGlobalSettings::AutoReloadFile},
        {"ShowFullPathname", &CGlobalSettings::ShowFullPathname},
        {"MemAutoUpdate", &CGlobalSettings::MemAutoUpdate},
        {"RegAutoUpdate", &CGlobalSettings::RegAutoUpdate},
        {"StackAutoUpdate", &CGlobalSettings::StackAutoUpdate},
        {"MemBarAddr", &CGlobalSettings::MemBarAddr},
        {"ViewLineNumber", &CGlobalSettings::ViewLineNumber},
        {"EditorTabSize", &CGlobalSettings::EditorTabSize},
        {"EditorFontSize", &CGlobalSettings::EditorFontSize},
        {"EditorCharaCterSet", &CGlobalSettings::EditorCharaCterSet},
        {"ClearRegistryVariables", &CGlobalSettings::ClearRegistryVariables},
    };
    for (const IntKey& entry : kIntKeys) {
        if (EqualsIgnoreCase(key, entry.name)) {
            this->*entry.member = SettingsInt(value);
            return;
        }
    }
    if (EqualsIgnoreCase(key, kHeaderKey)) {
        sawHeader = true;
    } else if (EqualsIgnoreCase(key, "MemBarSize")) {
        // The memory view needs whole rows of 16 bytes; zero or a negative
        // size would leave it nothing to show.
        const int size = SettingsInt(value);
        MemBarSize = (size > 0 && size % 16 == 0) ? size : 64;
    } else if (EqualsIgnoreCase(key, "LastProjectFile")) {
        LastProjectFile = value;
    } else if (EqualsIgnoreCase(key, "LastProjects")) {
        AddRecentFromFile(value);
    } else if (EqualsIgnoreCase(key, "Books")) {
        AddBookFromFile(value);
    } else if (EqualsIgnoreCase(key, "Spawn")) {
        Spawn = ToolPathFromFile(value, kDefaultSpawnName);
    } else if (EqualsIgnoreCase(key, "ZELTM16Asm")) {
        ZELTM16Asm = ToolPathFromFile(value, kDefaultAssemblerName);
    } else if (EqualsIgnoreCase(key, "ServerName")) {
        ServerName = value.empty() ? std::string(kDefaultServerName) : std::string(value);
    } else if (EqualsIgnoreCase(key, "EditorENFontStyle")) {
        EditorENFontStyle = value;
    } else if (EqualsIgnoreCase(key, "EditorCHFontStyle")) {
        EditorCHFontStyle = value;
    }
}

void CGlobalSettings::AddRecentFromFile(std::string_view value) {
    if (LastProjectNum < 0 || LastProjects.size() >= static_cast<size_t>(LastProjectNum))
        return;
    RecentProjectEntry entry;
    const size_t bar = value.find('|');
    if (bar != std::string_view::npos && bar > 0) {
        entry.Path = TrimRight(value.substr(0, bar));
        entry.LastOpened = TrimLeft(value.substr(bar + 1));
    } else {
        entry.Path = value;
    }
    if (entry.Path.find('\0') == std::string::npos && FileExists(entry.Path))
        LastProjects.push_back(std::move(entry));
}

void CGlobalSettings::AddBookFromFile(std::string_view value) {
    ReferenceBookEntry entry;
    const size_t open = BookTitleStart(value);
    if (open != std::string_view::npos) {
        std::string_view title = value.substr(open + 1);
        title = TrimLeftChars(TrimLeft(title), '"');
        title = TrimRightChars(TrimRight(TrimRightChars(title, ')')), '"');
        entry.Title = title;
        entry.Path = TrimRight(value.substr(0, open));
    } else {
        entry.Path = value;
        entry.Title = FileBaseName(value); // a book without a title shows its name
    }
    entry.FullPath = MakeAbsolutePath(m_directory, entry.Path);
    Books.push_back(std::move(entry));
}

std::string CGlobalSettings::ToolPathFromFile(std::string_view value,
                                              const char* defaultName) const {
    const std::string_view name = value.empty() ? std::string_view(defaultName) : value;
    // A NUL byte would let the system see a shorter path than the one kept.
    std::string path = MakeAbsolutePath(m_directory, name);
    return path.find('\0') == std::string::npos && FileExists(path) ? path : std::string();
}

void CGlobalSettings::AddRecentProject(const std::string& path) {
    std::erase_if(LastProjects,
                  [&](const RecentProjectEntry& entry) { return entry.Path == path; });
    LastProjects.insert(LastProjects.begin(), RecentProjectEntry{path, LocalTimeText()});
}

void CGlobalSettings::RemoveRecentProject(std::string_view path) {
    std::erase_if(LastProjects, [&](const RecentProjectEntry& entry) {
        return EqualsIgnoreCase(entry.Path, path);
    });
}

std::string CGlobalSettings::ToText() const {
    std::string out;
    out.reserve(2048);
    out += "; ZELTMicro IDE Global Settings\r\n\r\n";
    out += Format("%s = %s\r\n\r\n", kHeaderKey, std::string(SingleLine(VersionText)).c_str());
    out += "; 0=English,1=Chinese\r\n";
    AppendKey(out, "Language", Language != 0 ? 1 : 0);
    AppendKey(out, "LoadLastPrj", LoadLastPrj);
    AppendKey(out, "LastProjectFile", LastProjectFile);
    AppendKey(out, "LastProjectNum", LastProjectNum);
    AppendKey(out, "MemAutoUpdate", MemAutoUpdate);
    AppendKey(out, "RegAutoUpdate", RegAutoUpdate);
    AppendKey(out, "StackAutoUpdate", StackAutoUpdate);
    AppendKey(out, "MemBarSize", MemBarSize);
    AppendKey(out, "MemBarAddr", MemBarAddr);

    out += "\r\n; Last projects\r\n";
    for (const RecentProjectEntry& entry : LastProjects) {
        if (HasLineBreak(entry.Path))
            continue;
        out += "LastProjects = ";
        out += entry.Path;
        out += " | ";
        out += SingleLine(entry.LastOpened);
        out += "\r\n";
    }
    out += "\r\n";
    AppendKey(out, "ShowFullPathname", ShowFullPathname);
    AppendKey(out, "AutoReloadFile", AutoReloadFile);

    out += "\r\n; Reference Books\r\n";
    for (const ReferenceBookEntry& book : Books) {
        if (HasLineBreak(book.Path))
            continue;
        out += "Books = ";
        out += book.Path;
        out += " (\"";
        out += SingleLine(book.Title);
        out += "\")\r\n";
    }

    out += "\r\n;Editor settings\r\n";
    AppendKey(out, "ViewLineNumber", ViewLineNumber);
    AppendKey(out, "EditorTabSize", EditorTabSize);
    AppendKey(out, "EditorCHFontStyle", EditorCHFontStyle);
    AppendKey(out, "EditorENFontStyle", EditorENFontStyle);
    AppendKey(out, "EditorFontSize", EditorFontSize);
    AppendKey(out, "EditorCharaCterSet", EditorCharaCterSet);

    out += "\r\n;Clear Registry\r\n";
    AppendKey(out, "ClearRegistryVariables", ClearRegistryVariables);

    out += "\r\n; Tools\r\n";
    AppendKey(out, "Spawn", MakeRelativePath(Spawn, m_directory, true));
    AppendKey(out, "ZELTM16Asm", MakeRelativePath(ZELTM16Asm, m_directory, true));
    AppendKey(out, "ServerName", ServerName);
    return out;
}

bool CGlobalSettings::Save(std::string* error) const {
    return WriteFileAtomically(FilePath(), ToText(), error);
}

} // namespace zelt
