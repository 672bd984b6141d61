/*
 * Reads and writes the IDE's Global.ini. Load parses the file through ParseSettingsText and
 * ApplyKey into the public fields, enforcing limits on sizes, ranges and counts and reporting each
 * one as a note on stderr. Save writes ToText's output with WriteFileAtomically. A file without
 * the header key is unusable: the fields go back to Reset's defaults and KeepUnreadableFile moves
 * the file aside. If that move fails, it sets m_keepFile so that Save declines to overwrite the
 * file. Recent projects and books are parsed into entry structs and written back in the same form.
 */
#include "CGlobalSettings.h"

#include "SettingsValue.h"
#include "common/Paths.h"
#include "common/SettingsText.h"
#include "common/StringTable.h"
#include "common/TextUtil.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace zelt {
namespace {

constexpr const char* kFileName = "Global.ini";
constexpr const char* kHeaderKey = "ZELTMicroIDE";
// The byte limit Load passes to ReadWholeFile: 8 << 20 bytes, which is 8 MiB.
constexpr size_t kMaxFileBytes = 8u << 20;
// Limits no real Global.ini reaches; beyond them a value is cut or left
// out, so that a damaged or hostile file cannot hold up the first paint.
constexpr size_t kMaxPathBytes = 4096;  // a path or address longer than this names nothing
constexpr size_t kMaxNameBytes = 256;   // font names and book titles are cut here
// Books entries past this count are not added. They are only counted in m_booksLeftOut and
// reported in one note.
constexpr size_t kMaxBooks = 1000;

struct IntRange {
    int low;
    int high;
};

std::string ReadRunningProgramVersion() {
    char buffer[PATH_MAX];
    // readlink does not terminate the buffer, so only the returned length is used. A failed or
    // empty read gives the placeholder version text.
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
    // %c is the locale's date and time and %A the weekday name. strftime returns 0 when the text
    // does not fit, which yields an empty string.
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
    // Example: for a path containing "(x)" followed by (\"Guide\"), rfind finds the last
    // space-paren-quote marker and the title starts at its '(' one byte later. Requiring written >
    // 0 keeps a value that begins with the marker from producing an empty path.
    const size_t written = value.rfind(" (\"");
    if (written != std::string_view::npos && written > 0)
        return written + 1;
    const size_t open = value.find('(');
    // Fallback for hand-written values such as book.pdf(Guide). A '(' at position 0 would leave no
    // path, so it counts as none.
    return open != std::string_view::npos && open > 0 ? open : std::string_view::npos;
}

// `text` cut to at most `limit` bytes without splitting a UTF-8 sequence.
std::string_view CutText(std::string_view text, size_t limit) {
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // The cut starts at the byte just past the limit and steps back over continuation bytes
    // (10xxxxxx). Example: with limit 4 and a 3-byte character at bytes 3..5, text[4] is a
    // continuation byte, so end becomes 3 and the character is dropped whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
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
    // A trailing separator is added once so that FilePath and MakeAbsolutePath can append names
    // directly. An empty directory stays empty, which makes FilePath a relative name.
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
    m_loadProblem.clear();
    // Both are cleared so that a second Load starts fresh. A missing file returns false without
    // moving anything, and the fields keep what they held.
    m_keepFile = false;
    const std::string path = FilePath();
    if (!FileExists(path))
        return false;
    std::string text;
    std::string error;
    // A read error or an over-limit file leaves error as ReadWholeFile set it. A file that reads
    // but lacks the header gets the "no ... line" reason instead.
    bool loaded = ReadWholeFile(path, text, &error, kMaxFileBytes);
    if (loaded) {
        loaded = LoadFromText(text);
        if (!loaded)
            error = Format("no \"%s\" line", kHeaderKey);
    }
    // Notes are printed even when loading failed, because LoadFromText collects them before it
    // checks for the header.
    for (const std::string& note : m_loadNotes)
        std::fprintf(stderr, "ZELTM16: %s: %s\n", path.c_str(), note.c_str());
    if (!loaded)
        KeepUnreadableFile(error);
    return loaded;
}

// The defaults are used, but the file is not lost: it moves aside before
// the exit's save writes a new one. Should that fail, Save leaves the file
// alone.
void CGlobalSettings::KeepUnreadableFile(const std::string& reason) {
    const std::string path = FilePath();
    std::string backup = path + ".bak";
    // Takes the first free name among Global.ini.bak, Global.ini.2.bak and so on. If all of them
    // exist, the loop stops at Global.ini.999.bak as it is.
    for (int number = 2; FileExists(backup) && number < 1000; ++number)
        backup = Format("%s.%d.bak", path.c_str(), number);
    if (std::rename(path.c_str(), backup.c_str()) == 0) {
        m_loadProblem = Format(LoadText(text::GlobalSettingsUnusable), reason.c_str(), backup.c_str());
    } else {
        // When the move fails, the file stays in place and m_keepFile makes Save refuse to write,
        // so the unreadable file is not overwritten.
        m_keepFile = true;
        m_loadProblem = Format(LoadText(text::GlobalSettingsUnusable), reason.c_str(), path.c_str());
    }
    std::fprintf(stderr, "ZELTM16: %s cannot be used (%s); it is kept as %s\n", path.c_str(),
                 reason.c_str(), m_keepFile ? path.c_str() : backup.c_str());
}

bool CGlobalSettings::LoadFromText(std::string_view text) {
    bool sawHeader = false;
    m_loadNotes.clear();
    m_booksLeftOut = 0;
    // Only key-value lines count, and they are applied in file order. A repeated scalar key
    // therefore keeps its last value, while each LastProjects or Books line adds an entry.
    for (const SettingsLine& line : ParseSettingsText(text)) {
        if (line.kind == SettingsLine::Kind::KeyValue)
            ApplyKey(line.key, line.value, sawHeader);
    }
    if (m_booksLeftOut > 0)
        m_loadNotes.push_back(Format("%zu Books entries beyond the first %zu are left out", m_booksLeftOut,
                                     kMaxBooks));
    // The header may appear anywhere in the file. Without it, fields set by earlier keys go back
    // to Reset's defaults.
    if (!sawHeader) {
        Reset();
        return false;
    }
    return true;
}

// A number outside the range any real file holds is clamped and noted.
int CGlobalSettings::Clamped(std::string_view key, int value, int low, int high) {
    // Example: EditorTabSize = 100 becomes 64 and adds a note. An in-range value adds no note.
    const int clamped = std::clamp(value, low, high);
    if (clamped != value)
        m_loadNotes.push_back(Format("%.*s = %d is out of range; %d is used", static_cast<int>(key.size()),
                                     key.data(), value, clamped));
    return clamped;
}

// A path, address or name longer than `limit`: paths name nothing and are
// left out (nullopt), names are cut. Both are noted.
std::optional<std::string> CGlobalSettings::Bounded(std::string_view key, std::string_view value, size_t limit,
                                                    bool cut) {
    if (value.size() <= limit)
        return std::string(value);
    m_loadNotes.push_back(Format("%.*s: a value of %zu bytes is %s", static_cast<int>(key.size()), key.data(),
                                 value.size(), cut ? "cut" : "left out"));
    // With cut false the value is dropped and nullopt is returned. With cut true a string is
    // always returned, so callers that pass true dereference the result directly.
    if (!cut)
        return std::nullopt;
    return std::string(CutText(value, limit));
}

void CGlobalSettings::ApplyKey(std::string_view key, std::string_view value, bool& sawHeader) {
    struct IntKey {
        const char* name;
        // Pointer to the int field that this key writes.
        int CGlobalSettings::*member;
        IntRange range;
    };
    // Switches keep any value (a non-zero one is on); sizes, counts and
    // addresses stay within what the IDE can use.
    constexpr IntRange kAny{INT_MIN, INT_MAX};
    static constexpr IntKey kIntKeys[] = {
        {"Language", &CGlobalSettings::Language, kAny},
        {"LastProjectNum", &CGlobalSettings::LastProjectNum, {0, 100}},
        {"LoadLastPrj", &CGlobalSettings::LoadLastPrj, kAny},
        {"AutoReloadFile", &CGlobalSettings::AutoReloadFile, kAny},
        {"ShowFullPathname", &CGlobalSettings::ShowFullPathname, {0, 2}},
        {"MemAutoUpdate", &CGlobalSettings::MemAutoUpdate, kAny},
        {"RegAutoUpdate", &CGlobalSettings::RegAutoUpdate, kAny},
        {"StackAutoUpdate", &CGlobalSettings::StackAutoUpdate, kAny},
        {"MemBarAddr", &CGlobalSettings::MemBarAddr, {0, 0xFFFFFF}},
        {"ViewLineNumber", &CGlobalSettings::ViewLineNumber, kAny},
        {"EditorTabSize", &CGlobalSettings::EditorTabSize, {0, 64}},
        {"EditorFontSize", &CGlobalSettings::EditorFontSize, {0, 400}},
        {"EditorCharaCterSet", &CGlobalSettings::EditorCharaCterSet, kAny},
        {"ClearRegistryVariables", &CGlobalSettings::ClearRegistryVariables, kAny},
    };
    // Integer keys are matched first, ignoring case, and take SettingsInt of the value clamped to
    // their range. kAny clamps to the whole int range, so it never adds a note.
    for (const IntKey& entry : kIntKeys) {
        if (EqualsIgnoreCase(key, entry.name)) {
            this->*entry.member = Clamped(entry.name, SettingsInt(value), entry.range.low, entry.range.high);
            return;
        }
    }
    // Any other key with a value over kMaxPathBytes is noted and skipped. The two font names and
    // Books apply their own limits below. A header line this long is skipped too, so such a file
    // counts as having no header.
    if (value.size() > kMaxPathBytes && !EqualsIgnoreCase(key, "EditorENFontStyle") &&
        !EqualsIgnoreCase(key, "EditorCHFontStyle") && !EqualsIgnoreCase(key, "Books")) {
        Bounded(key, value, kMaxPathBytes, false);
        return;
    }
    if (EqualsIgnoreCase(key, kHeaderKey)) {
        sawHeader = true;
    } else if (EqualsIgnoreCase(key, "MemBarSize")) {
        // The memory view needs whole rows of 16 bytes; zero or a negative
        // size would leave it nothing to show.
        const int size = SettingsInt(value);
        // Example: 48 is kept, and 8192 is clamped to 4096 with a note. 40, 0 and -16 are not
        // positive multiples of 16, so they become 64 without a note.
        MemBarSize = (size > 0 && size % 16 == 0) ? Clamped(key, size, 16, 4096) : 64;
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
        // An empty value takes kDefaultServerName. Unlike the tool paths, this value is not
        // checked against the file system.
        ServerName = value.empty() ? std::string(kDefaultServerName) : std::string(value);
    } else if (EqualsIgnoreCase(key, "EditorENFontStyle")) {
        EditorENFontStyle = *Bounded(key, value, kMaxNameBytes, true);
    } else if (EqualsIgnoreCase(key, "EditorCHFontStyle")) {
        EditorCHFontStyle = *Bounded(key, value, kMaxNameBytes, true);
    }
}

void CGlobalSettings::AddRecentFromFile(std::string_view value) {
    // Lines beyond LastProjectNum are ignored, so only a LastProjectNum line that comes earlier
    // limits them; ToText writes it first. A path that does not exist or contains a NUL byte is
    // dropped.
    if (LastProjectNum < 0 || LastProjects.size() >= static_cast<size_t>(LastProjectNum))
        return;
    RecentProjectEntry entry;
    const size_t bar = value.find('|');
    // Example: "a.zpj | Mon" gives Path "a.zpj" and LastOpened "Mon". A value that starts with '|'
    // keeps its whole text as the path.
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
    if (Books.size() >= kMaxBooks) {
        ++m_booksLeftOut;
        return;
    }
    ReferenceBookEntry entry;
    const size_t open = BookTitleStart(value);
    if (open != std::string_view::npos) {
        // Example: for b.pdf (\"Guide\"), the title starts after the '('. The trims remove spaces
        // and the leading quote, then the closing parenthesis, spaces and trailing quote, leaving
        // Guide. The path before '(' is b.pdf with trailing spaces trimmed.
        std::string_view title = value.substr(open + 1);
        title = TrimLeftChars(TrimLeft(title), '"');
        title = TrimRightChars(TrimRight(TrimRightChars(title, ')')), '"');
        entry.Title = title;
        entry.Path = TrimRight(value.substr(0, open));
    } else {
        entry.Path = value;
        entry.Title = FileBaseName(value); // a book without a title shows its name
    }
    // The path limit is checked only after splitting, since ApplyKey's size check skips Books. An
    // over-long path drops the entry with a note, while an over-long title is cut.
    if (entry.Path.size() > kMaxPathBytes) {
        Bounded("Books", entry.Path, kMaxPathBytes, false);
        return;
    }
    if (entry.Title.size() > kMaxNameBytes)
        entry.Title = *Bounded("Books", entry.Title, kMaxNameBytes, true);
    // FullPath resolves a relative path against the settings directory. Path keeps the text as
    // written, so ToText saves it unchanged.
    entry.FullPath = MakeAbsolutePath(m_directory, entry.Path);
    Books.push_back(std::move(entry));
}

std::string CGlobalSettings::ToolPathFromFile(std::string_view value,
                                              const char* defaultName) const {
    const std::string_view name = value.empty() ? std::string_view(defaultName) : value;
    // A NUL byte would let the system see a shorter path than the one kept.
    std::string path = MakeAbsolutePath(m_directory, name);
    // A tool that does not exist gives an empty string, so the field is left empty instead of
    // naming a missing file.
    return path.find('\0') == std::string::npos && FileExists(path) ? path : std::string();
}

void CGlobalSettings::AddRecentProject(const std::string& path) {
    // The path is removed first so that it appears only once, then inserted at the front with the
    // current local time. This match is exact, whereas RemoveRecentProject ignores case.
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
    // Language is written as 0 or 1, even though Load keeps any value.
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
        // Paths are written raw, so a path with a line break would split the line and is left out.
        // Only the date and title go through SingleLine.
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
        // Written in the quoted form that BookTitleStart looks for first, so a path with its own
        // parentheses reads back intact.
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
    // Tool paths are written through MakeRelativePath against the settings directory; on load,
    // ToolPathFromFile resolves them with MakeAbsolutePath against the same directory.
    AppendKey(out, "Spawn", MakeRelativePath(Spawn, m_directory, true));
    AppendKey(out, "ZELTM16Asm", MakeRelativePath(ZELTM16Asm, m_directory, true));
    AppendKey(out, "ServerName", ServerName);
    return out;
}

bool CGlobalSettings::Save(std::string* error) const {
    // Set by KeepUnreadableFile when the unreadable file could not be moved aside; writing now
    // would overwrite that file.
    if (m_keepFile) {
        if (error)
            *error = FilePath() + " could not be read nor moved aside; it is left as it is";
        return false;
    }
    return WriteFileAtomically(FilePath(), ToText(), error);
}

} // namespace zelt
