/*
 * Reads and writes the IDE-wide settings file from one key table: Keys() gives each key its
 * default, limits, layout and, where needed, its own reading or writing. The constructor and Reset
 * apply the table's defaults, LoadFromText passes each key line of a known name to it, and ToText
 * writes the keys back in table order, so a key missing from the table is neither read nor kept.
 * Load needs the header key; without it the members are reset and the file is moved aside, and
 * keepFile_ makes Save refuse when that move fails.
 */
#include "CGlobalSettings.h"

#include "common/BoundedFile.h"
#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "common/settings/SettingsValue.h"
#include "common/StringTable.h"
#include "common/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace zelt {
namespace {

constexpr const char* kFileName = "Global.ini";
constexpr const char* kHeaderKey = "ZELTMicroIDE";
constexpr size_t kMaxFileBytes = MaxFileBytes(FileKind::GlobalSettings);
// Limits no real Global.ini reaches; beyond them a value is cut or left
// out, so that a damaged or hostile file cannot hold up the first paint.
constexpr size_t kMaxPathBytes = 4096; // a path or address longer than this names nothing
constexpr size_t kMaxNameBytes = 256;  // font names and book titles are cut here
// Books lines past this count are only counted in booksLeftOut_, and LoadFromText reports them in
// one note.
constexpr size_t kMaxBooks = 1000;

// The program file does not change while it runs; read its stamp once.
const std::string& RunningProgramVersion() {
    // A function-local static, so the stamp is read on the first call only and its initialisation
    // is thread-safe.
    static const std::string version = RunningProgramVersionText();
    return version;
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[256];
    // "%c %A" gives the locale's date and time followed by the weekday name; strftime returns 0
    // when the text does not fit, which yields an empty string.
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
    // rfind takes the last marker. Example: for books/ref.pdf ("Guide") it finds the space at 13
    // and returns 14, the opening parenthesis.
    const size_t written = value.rfind(" (\"");
    // A marker at position 0 would leave no path, so the search falls through to the plain '('
    // search.
    if (written != std::string_view::npos && written > 0)
        return written + 1;
    const size_t open = value.find('(');
    // If the first '(' is the very first character, the value has no title at all, even if another
    // '(' follows.
    return open != std::string_view::npos && open > 0 ? open : std::string_view::npos;
}

} // namespace

CGlobalSettings::CGlobalSettings() : CGlobalSettings(ProgramDirectory()) {}

CGlobalSettings::CGlobalSettings(std::string directory)
    : VersionText(RunningProgramVersion()), directory_(std::move(directory)) {
    // A trailing separator lets FilePath append the file name directly; an empty directory stays
    // empty, so FilePath is the bare file name.
    if (!directory_.empty() && directory_.back() != '/' && directory_.back() != '\\')
        directory_ += '/';
    // Passes false, unlike Reset's true, so the keys marked KeptByReset, the editor font keys, get
    // their defaults here as well.
    ApplySettingsDefaults(Keys(), *this, false);
}

CGlobalSettings::~CGlobalSettings() {
    Reset();
}

std::string CGlobalSettings::FilePath() const {
    return directory_ + kFileName;
}

void CGlobalSettings::Reset() {
    LastProjects.clear();
    Books.clear();
    ApplySettingsDefaults(Keys(), *this, true);
}

// Global.ini in the order it is written. Switches keep any value (a
// non-zero one is on); sizes, counts and addresses stay within what the IDE
// can use. A path or address longer than kMaxPathBytes names nothing and is
// left out; names are cut at kMaxNameBytes.
std::span<const CGlobalSettings::Key> CGlobalSettings::Keys() {
    using G = CGlobalSettings;
    static constexpr Key kKeys[] = {
        Key::Custom(
            kHeaderKey,
            [](G& g, G&, std::string_view, std::string_view, SettingsNotes*) {
                // The header's value is ignored on reading; only its presence counts, and
                // LoadFromText fails without it.
                g.sawHeader_ = true;
            },
            [](const G& g, const G&, const Key& key, SettingsWriter& out) {
                // Always written with the running program's version, whatever the file held.
                out.Line(key.name, g.VersionText);
            })
            .Before("; ZELTMicro IDE Global Settings\r\n\r\n")
            .MaxBytes(kMaxPathBytes, OverLong::LeaveOut),
        Key::Int("Language", &G::Language, 1)
            .Before("\r\n; 0=English,1=Chinese\r\n")
            .WriteBy([](const G& g, const G&, const Key& key, SettingsWriter& out) {
                // Reading keeps any value; writing folds it to 0 or 1, so a file value of 5 is
                // saved as 1.
                out.Line(key.name, g.Language != 0 ? 1 : 0);
            }),
        Key::Int("LoadLastPrj", &G::LoadLastPrj),
        Key::Text("LastProjectFile", &G::LastProjectFile)
            .MaxBytes(kMaxPathBytes, OverLong::LeaveOut),
        Key::Int("LastProjectNum", &G::LastProjectNum, 12).Limits(0, 100),
        Key::Int("MemAutoUpdate", &G::MemAutoUpdate),
        Key::Int("RegAutoUpdate", &G::RegAutoUpdate, 1),
        Key::Int("StackAutoUpdate", &G::StackAutoUpdate),
        // The memory view needs whole rows of 16 bytes; zero or a negative
        // size would leave it nothing to show.
        Key::Int("MemBarSize", &G::MemBarSize, 32)
            .MaxBytes(kMaxPathBytes, OverLong::LeaveOut)
            .ReadBy([](G& g, G&, std::string_view fileKey, std::string_view value,
                       SettingsNotes* notes) {
                const int size = SettingsInt(value);
                // A positive multiple of 16 is clamped into 16..4096 (8192 becomes 4096, 48
                // stays); anything else, such as 40 or 0, gives 64, not the table default of 32.
                g.MemBarSize = (size > 0 && size % 16 == 0)
                                   ? ClampedSetting(fileKey, size, {16, 4096}, notes)
                                   : 64;
            }),
        Key::Int("MemBarAddr", &G::MemBarAddr, 256).Limits(0, 0xFFFFFF),
        Key::Custom(
            "LastProjects",
            [](G& g, G&, std::string_view, std::string_view value, SettingsNotes*) {
                g.AddRecentFromFile(value);
            },
            [](const G& g, const G&, const Key& key, SettingsWriter& out) {
                // A path holding a line break is skipped, since it would split the line; the time
                // text is flattened with SingleLine.
                for (const RecentProjectEntry& entry : g.LastProjects)
                    if (!HasLineBreak(entry.Path))
                        out.RawLine(key.name,
                                    entry.Path + " | " + std::string(SingleLine(entry.LastOpened)));
            })
            .Before("\r\n; Last projects\r\n")
            .MaxBytes(kMaxPathBytes, OverLong::LeaveOut),
        Key::Int("ShowFullPathname", &G::ShowFullPathname).Limits(0, 2).Before("\r\n"),
        Key::Int("AutoReloadFile", &G::AutoReloadFile),
        Key::Custom(
            "Books",
            [](G& g, G&, std::string_view, std::string_view value, SettingsNotes*) {
                g.AddBookFromFile(value);
            },
            [](const G& g, const G&, const Key& key, SettingsWriter& out) {
                // Written as path ("title"), the form BookTitleStart looks for when reading.
                for (const ReferenceBookEntry& book : g.Books)
                    if (!HasLineBreak(book.Path))
                        out.RawLine(key.name, book.Path + " (\"" +
                                                  std::string(SingleLine(book.Title)) + "\")");
            })
            .Before("\r\n; Reference Books\r\n"),
        Key::Int("ViewLineNumber", &G::ViewLineNumber, 1).Before("\r\n;Editor settings\r\n"),
        Key::Int("EditorTabSize", &G::EditorTabSize, 4).Limits(0, 64),
        Key::Text("EditorCHFontStyle", &G::EditorCHFontStyle)
            .MaxBytes(kMaxNameBytes, OverLong::Cut)
            .KeptByReset(),
        Key::Text("EditorENFontStyle", &G::EditorENFontStyle)
            .MaxBytes(kMaxNameBytes, OverLong::Cut)
            .KeptByReset(),
        Key::Int("EditorFontSize", &G::EditorFontSize).Limits(0, 400).KeptByReset(),
        Key::Int("EditorCharaCterSet", &G::EditorCharaCterSet),
        Key::Int("ClearRegistryVariables", &G::ClearRegistryVariables)
            .Before("\r\n;Clear Registry\r\n"),
        Key::Text("Spawn", &G::Spawn)
            .Before("\r\n; Tools\r\n")
            .MaxBytes(kMaxPathBytes, OverLong::LeaveOut)
            .ReadBy([](G& g, G&, std::string_view, std::string_view value, SettingsNotes*) {
                // An empty value means the default name in the program folder; a file that is not
                // there leaves an empty path, which disables Build.
                g.Spawn = g.ToolPathFromFile(value, kDefaultSpawnName);
            })
            .WriteBy(WriteToolPath),
        Key::Text("ZELTM16Asm", &G::ZELTM16Asm)
            .MaxBytes(kMaxPathBytes, OverLong::LeaveOut)
            .ReadBy([](G& g, G&, std::string_view, std::string_view value, SettingsNotes*) {
                g.ZELTM16Asm = g.ToolPathFromFile(value, kDefaultAssemblerName);
            })
            .WriteBy(WriteToolPath),
        Key::Text("ServerName", &G::ServerName)
            .MaxBytes(kMaxPathBytes, OverLong::LeaveOut)
            .ReadBy([](G& g, G&, std::string_view, std::string_view value, SettingsNotes*) {
                // Only an empty value falls back to the default address; no other check is made.
                g.ServerName = value.empty() ? std::string(kDefaultServerName) : std::string(value);
            }),
    };
    return kKeys;
}

// Tool paths inside the program folder are stored as ".\name".
void CGlobalSettings::WriteToolPath(const CGlobalSettings& settings, const CGlobalSettings&,
                                    const Key& key, SettingsWriter& out) {
    out.Line(key.name, MakeRelativePath(settings.*key.textMember, settings.directory_, true));
}

bool CGlobalSettings::Load() {
    loadProblem_.clear();
    keepFile_ = false;
    const std::string path = FilePath();
    // A missing file is not a problem: the members keep their values, nothing moves and
    // loadProblem_ stays empty.
    if (!FileExists(path))
        return false;
    std::string text;
    std::string error;
    bool loaded = ReadWholeFile(path, text, &error, kMaxFileBytes);
    if (loaded) {
        loaded = LoadFromText(text);
        // The reader's own error is kept when the file could not be read; this text only covers a
        // file that was read but had no header.
        if (!loaded)
            error = Format("no \"%s\" line", kHeaderKey);
    }
    // Each note from the reading goes to the standard error output with the file's path.
    for (const std::string& note : loadNotes_)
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
    // Tries Global.ini.bak, then Global.ini.2.bak, .3.bak and so on, stopping at number 999.
    for (int number = 2; FileExists(backup) && number < 1000; ++number)
        backup = Format("%s.%d.bak", path.c_str(), number);
    // When the move fails, keepFile_ makes every later Save refuse, so the unreadable file is not
    // replaced.
    if (std::rename(path.c_str(), backup.c_str()) == 0) {
        loadProblem_ =
            Format(LoadText(text::GlobalSettingsUnusable), reason.c_str(), backup.c_str());
    } else {
        keepFile_ = true;
        loadProblem_ = Format(LoadText(text::GlobalSettingsUnusable), reason.c_str(), path.c_str());
    }
    std::fprintf(stderr, "ZELTM16: %s cannot be used (%s); it is kept as %s\n", path.c_str(),
                 reason.c_str(), keepFile_ ? path.c_str() : backup.c_str());
}

bool CGlobalSettings::LoadFromText(std::string_view text) {
    // Per-read state is reset so that each text is judged on its own.
    sawHeader_ = false;
    loadNotes_.clear();
    booksLeftOut_ = 0;
    for (const SettingsLine& line : ParseSettingsText(text)) {
        if (line.kind != SettingsLine::Kind::KeyValue)
            continue;
        // Unknown keys are dropped, since only table keys are written back; an over-long unknown
        // value still gets a note.
        if (const Key* key = FindSettingsKey(Keys(), line.key))
            ReadSettingsValue(*key, *this, *this, line.key, line.value, &loadNotes_);
        else if (line.value.size() > kMaxPathBytes)
            NoteOverLong(line.key, line.value.size(), OverLong::LeaveOut, &loadNotes_);
    }
    if (booksLeftOut_ > 0)
        loadNotes_.push_back(Format("%zu Books entries beyond the first %zu are left out",
                                    booksLeftOut_, kMaxBooks));
    // A text without the header key is refused whole: Reset discards what earlier lines set,
    // except the members KeptByReset protects.
    if (!sawHeader_) {
        Reset();
        return false;
    }
    return true;
}

void CGlobalSettings::AddRecentFromFile(std::string_view value) {
    // The LastProjectNum read so far caps the list. A saved file has it before the LastProjects
    // lines; a hand-edited file with them first uses whatever value the member held before. Zero
    // or a negative number keeps none.
    if (LastProjectNum < 0 || LastProjects.size() >= static_cast<size_t>(LastProjectNum))
        return;
    RecentProjectEntry entry;
    const size_t bar = value.find('|');
    // Example: "/p/a.zprj | Mon" gives Path "/p/a.zprj" and LastOpened "Mon"; a value starting
    // with '|' is taken whole as the path.
    if (bar != std::string_view::npos && bar > 0) {
        entry.Path = TrimRight(value.substr(0, bar));
        entry.LastOpened = TrimLeft(value.substr(bar + 1));
    } else {
        entry.Path = value;
    }
    // Entries whose file is gone, or whose path holds a NUL, are dropped at load.
    if (entry.Path.find('\0') == std::string::npos && FileExists(entry.Path))
        LastProjects.push_back(std::move(entry));
}

void CGlobalSettings::AddBookFromFile(std::string_view value) {
    if (Books.size() >= kMaxBooks) {
        ++booksLeftOut_;
        return;
    }
    ReferenceBookEntry entry;
    const size_t open = BookTitleStart(value);
    if (open != std::string_view::npos) {
        std::string_view title = value.substr(open + 1);
        title = TrimLeftChars(TrimLeft(title), '"');
        // Continuing the example, the rest "Guide") loses its leading quote, then the ')' and the
        // trailing quote, leaving Guide; the path is books/ref.pdf.
        title = TrimRightChars(TrimRight(TrimRightChars(title, ')')), '"');
        entry.Title = title;
        entry.Path = TrimRight(value.substr(0, open));
    } else {
        entry.Path = value;
        entry.Title = FileBaseName(value); // a book without a title shows its name
    }
    // An over-long path drops the whole entry, while an over-long title is only cut to
    // kMaxNameBytes.
    if (entry.Path.size() > kMaxPathBytes) {
        NoteOverLong("Books", entry.Path.size(), OverLong::LeaveOut, &loadNotes_);
        return;
    }
    if (entry.Title.size() > kMaxNameBytes) {
        NoteOverLong("Books", entry.Title.size(), OverLong::Cut, &loadNotes_);
        entry.Title = CutUtf8(entry.Title, kMaxNameBytes);
    }
    // FullPath resolves the stored path against the settings folder.
    entry.FullPath = MakeAbsolutePath(directory_, entry.Path);
    Books.push_back(std::move(entry));
}

std::string CGlobalSettings::ToolPathFromFile(std::string_view value,
                                              const char* defaultName) const {
    const std::string_view name = value.empty() ? std::string_view(defaultName) : value;
    // A NUL byte would let the system see a shorter path than the one kept.
    std::string path = MakeAbsolutePath(directory_, name);
    return path.find('\0') == std::string::npos && FileExists(path) ? path : std::string();
}

void CGlobalSettings::AddRecentProject(const std::string& path) {
    // Matches exactly here, while RemoveRecentProject ignores case; the list grows by one when the
    // path is new.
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
    SettingsWriter out(" = ", 2048);
    WriteSettingsKeys(Keys(), *this, *this, out);
    return out.Take();
}

bool CGlobalSettings::Save(std::string* error) const {
    // An unreadable file that could not be moved aside is never overwritten; error explains why.
    if (keepFile_) {
        if (error)
            *error = FilePath() + " could not be read nor moved aside; it is left as it is";
        return false;
    }
    return WriteFileAtomically(FilePath(), ToText(), error);
}

} // namespace zelt
