/*
 * Keeps the open project in memory and moves it to and from its project file. Load clears the
 * current project, reads the file through ProjectFileFormat and keeps in storedText_ the text that
 * state produces. HasUnsavedChanges and Save compare a fresh ToText against that record, so only
 * real differences are written, and a file with unread lines is replaced only through
 * SaveKeepingOriginal. files_ owns each entry, mainFile_ points into it, and the breakpoint model
 * is told when entries leave, so each path that drops entries also resets mainFile_ when its
 * target goes. Output paths and assembler arguments come from the folder, the main file and the
 * settings fields.
 */
#include "CProjectMan.h"

#include "common/BoundedFile.h"
#include "common/Paths.h"
#include "common/TextUtil.h"
#include "common/settings/SettingsText.h"
#include "ide/project/model/ProjectFileFormat.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <unistd.h>

namespace zelt {
namespace {

// Size limit handed to ReadWholeFile on each read of a project file, both in Load and when the
// original is copied for a backup.
constexpr size_t kMaxProjectBytes = MaxFileBytes(FileKind::Project);

// The process's current folder with a trailing "/", used by Load to make a relative project path
// absolute; "/" when getcwd fails, for instance when the folder name does not fit the 4096 bytes.
std::string CurrentDirectory() {
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size()))
        return "/";
    // getcwd writes a terminated string into the larger buffer; cutting at the first zero drops
    // the unused tail.
    buffer.resize(buffer.find('\0'));
    return buffer + "/";
}

// A word of the assembler's command line in the form the build runner's
// splitter reads back unchanged: in double quotes, a quote written as \" and
// backslashes doubled where they precede a quote.
std::string QuotedWord(std::string_view word) {
    std::string out = "\"";
    // Backslashes are held back until the next character shows whether they precede a quote.
    // Example: a\"b gives "a\\\"b" (the one backslash doubled, plus one escaping the quote), while
    // a\b stays "a\b".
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
    // Only a blank, a tab or a quote forces quoting; a word holding backslashes alone is passed
    // bare.
    const bool needsQuotes = word.find_first_of(" \t\"") != std::string_view::npos;
    return needsQuotes ? QuotedWord(word) : std::string(word);
}

// Bounds BackupPath's search: numbered names .2 through .999 are tried before it falls back to the
// plain .bak name.
constexpr int kMostBackups = 1000;

} // namespace

CProjectMan::CProjectMan() = default;

// Quietly: whoever watches the breakpoints goes with the project.
CProjectMan::~CProjectMan() = default;

void CProjectMan::Clear() {
    // The main mark goes first, since it points at an entry about to be deleted.
    mainFile_ = nullptr;
    // The predicate given to Forget is true for paths that match no listed file, compared in lower
    // case; the set must be built before files_ is emptied below.
    std::unordered_set<std::string> listed;
    for (const auto& entry : files_)
        listed.insert(ToLowerAscii(entry->Path));
    breakpoints_.Forget(
        [&listed](const std::string& path) { return !listed.count(ToLowerAscii(path)); });
    files_.clear();
    projectDirectory_.clear();
    projectFileName_.clear();
    processorDesc_.clear();
    outputName_.clear();
    Include.clear();
    Define.clear();
    MessageLevel = 0;
    MemDump = 0;
    HighVoltage = 0;
    OscillatorHz = 0;
    storedText_.clear();
    unreadLines_ = 0;
}

bool CProjectMan::SaveAndClear(std::string* error) {
    // The project is cleared whether or not the save succeeded; the result reports only the save.
    const bool saved = Save(error);
    Clear();
    return saved;
}

void CProjectMan::SetProjectFileName(std::string_view name) {
    projectFileName_ = name;
    // Example: "demo" becomes "demo.zpj", while "Demo.ZPJ" is kept as given.
    if (!EndsWithIgnoreCase(projectFileName_, ".zpj"))
        projectFileName_ += ".zpj";
}

bool CProjectMan::SetProjectDirectory(std::string_view directory) {
    std::string folder = ToNativeSeparators(directory);
    // Example: "proj" becomes "proj/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    // The old folder stays in place when the new one cannot be created.
    if (!EnsureDirectory(folder))
        return false;
    projectDirectory_ = std::move(folder);
    return true;
}

ProjectFile* CProjectMan::FindFile(std::string_view path) const {
    // The argument gets native separators before the case-blind comparison, so both spellings find
    // the same entry; the search walks every entry.
    const std::string native = ToNativeSeparators(path);
    for (const auto& entry : files_)
        if (EqualsIgnoreCase(entry->Path, native))
            return entry.get();
    return nullptr;
}

ProjectFile* CProjectMan::AddFile(std::unique_ptr<ProjectFile> entry) {
    // A null entry or a duplicate path ends here, and the unique_ptr destroys the entry on return.
    if (!entry || FindFile(entry->Path))
        return nullptr;
    return AppendFile(std::move(entry));
}

ProjectFile* CProjectMan::AppendFile(std::unique_ptr<ProjectFile> entry) {
    // Type is always recomputed from the path, overriding whatever the caller set.
    entry->Type = FileTypeOfPath(entry->Path);
    files_.push_back(std::move(entry));
    return files_.back().get();
}

ProjectFile* CProjectMan::AddFile(std::string_view path) {
    auto entry = std::make_unique<ProjectFile>();
    entry->Path = ToNativeSeparators(path);
    return AddFile(std::move(entry));
}

bool CProjectMan::RemoveFile(const ProjectFile* entry) {
    const auto found =
        std::find_if(files_.begin(), files_.end(), [&](const auto& e) { return e.get() == entry; });
    // A null pointer matches no owned entry, so null and unlisted both return false.
    if (!entry || found == files_.end())
        return false;
    if (mainFile_ == entry)
        mainFile_ = nullptr;
    // Breakpoints go by path before erase destroys the entry and its Path with it.
    breakpoints_.RemoveAll(entry->Path);
    files_.erase(found);
    return true;
}

void CProjectMan::ReplaceFileOrder(const std::vector<ProjectFile*>& order) {
    // Positions looked up, not searched: a large project has thousands of files.
    std::unordered_map<const ProjectFile*, size_t> position;
    position.reserve(files_.size());
    for (size_t i = 0; i < files_.size(); ++i)
        position.emplace(files_[i].get(), i);
    std::vector<std::unique_ptr<ProjectFile>> reordered;
    reordered.reserve(order.size());
    for (ProjectFile* wanted : order) {
        const auto found = position.find(wanted);
        // A slot already moved out is null, so a pointer named twice is taken once, and pointers
        // not in files_ are ignored. Example: files A, B, C with order C, A, C give C, A, and B
        // leaves.
        if (found != position.end() && files_[found->second])
            reordered.push_back(std::move(files_[found->second]));
    }
    const bool mainKept = std::any_of(reordered.begin(), reordered.end(),
                                      [&](const auto& e) { return e.get() == mainFile_; });
    if (!mainKept)
        mainFile_ = nullptr;
    // What is still non-null in files_ was not named; its paths are copied here because those
    // entries are destroyed when files_ is replaced, and their breakpoints are removed afterwards.
    std::vector<std::string> leaving;
    for (const auto& entry : files_)
        if (entry)
            leaving.push_back(entry->Path);
    files_ = std::move(reordered);
    for (const std::string& path : leaving)
        breakpoints_.RemoveAll(path);
}

ProjectLoadStatus CProjectMan::Load(std::string_view path, std::string* error) {
    // The open project is saved and closed before anything is checked, so even a missing file
    // leaves no project open; the save's result is not used.
    SaveAndClear();
    const std::string absolute = MakeAbsolutePath(CurrentDirectory(), path);
    if (!FileExists(absolute))
        return ProjectLoadStatus::FileMissing;
    // Folder and name are set before reading, so a failed read must Clear them again.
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
    // The text is taken before a main file is chosen below, so that choice is compared against the
    // file as read.
    storedText_ = ToText();

    if (!mainFile_ && !files_.empty())
        mainFile_ = files_.front().get();
    // LoadedWithoutMainFile means the list is empty; any listed file gives Loaded, with the first
    // file as main when none was marked.
    return files_.empty() ? ProjectLoadStatus::LoadedWithoutMainFile : ProjectLoadStatus::Loaded;
}

void CProjectMan::ReadProjectText(std::string_view text) {
    ProjectFileFormat::Read(text, *this);
}

std::string CProjectMan::ToText() const {
    return ProjectFileFormat::Write(*this);
}

bool CProjectMan::HasUnsavedChanges() const {
    if (!IsOpen())
        return false;
    // A deleted project file counts as a change even when the text matches.
    return ToText() != storedText_ || !FileExists(ProjectFilePath());
}

bool CProjectMan::Save(std::string* error) {
    // Nothing to write counts as success.
    if (projectDirectory_.empty() || projectFileName_.empty() || !HasUnsavedChanges())
        return true;
    // Checked only after a change was found, so an unchanged file with unread lines still returns
    // true.
    if (HoldsUnreadLines()) {
        if (error)
            *error = Format("%s holds %zu lines that could not be read; it is not replaced without "
                            "keeping the original",
                            ProjectFilePath().c_str(), unreadLines_);
        return false;
    }
    return WriteProjectFile(error);
}

bool CProjectMan::SaveKeepingOriginal(std::string* error) {
    if (projectDirectory_.empty() || projectFileName_.empty())
        return true;
    const std::string path = ProjectFilePath();
    // The original bytes are copied unparsed; without a file at the path no backup is made. Unlike
    // Save, this writes even without changes.
    if (FileExists(path)) {
        std::string original;
        if (!ReadWholeFile(path, original, error, kMaxProjectBytes) ||
            !WriteFileAtomically(BackupPath(), original, error))
            return false;
    }
    return WriteProjectFile(error);
}

bool CProjectMan::WriteProjectFile(std::string* error) {
    std::string text = ToText();
    if (!WriteFileAtomically(ProjectFilePath(), text, error))
        return false;
    // The record and the unread count change only after a successful write, so a failed write
    // leaves Save refusing as before.
    storedText_ = std::move(text);
    unreadLines_ = 0;
    return true;
}

std::string CProjectMan::BackupPath() const {
    const std::string path = ProjectFilePath();
    if (!FileExists(path + ".bak"))
        return path + ".bak";
    // Example: with p.zpj.bak and p.zpj.2.bak present, p.zpj.3.bak is returned.
    for (int number = 2; number < kMostBackups; ++number) {
        const std::string candidate = Format("%s.%d.bak", path.c_str(), number);
        if (!FileExists(candidate))
            return candidate;
    }
    return path + ".bak";
}

std::string CProjectMan::OutputBasePath() const {
    // Example: folder /p/ and main file /p/src/main.asm give /p/main when OutputName is empty.
    if (!outputName_.empty())
        return projectDirectory_ + outputName_;
    if (mainFile_)
        return projectDirectory_ + FileBaseName(mainFile_->Path);
    return projectDirectory_;
}

std::string CProjectMan::HexFilePath() const {
    std::string path = OutputBasePath();
    // Example: OutputName out.hex gives /p/out.hex here but /p/out.hex.cod from CodFilePath.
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
    if (!mainFile_)
        return std::string();
    // The leading blank lets the text follow the assembler path directly.
    std::string out = " " + WordOrQuoted(mainFile_->Path);
    out += " -a inhx32 -i ";
    if (MemDump != 0)
        out += "-m ";
    // Example: main /p/my file.asm, MessageLevel 2, Include /inc, Define X=1 and no output name
    // give  "/p/my file.asm" -a inhx32 -i  -w2 -I"/inc" -D X=1 -o "my file"; the double blank
    // before -w comes from the two literals.
    out += Format(" -w%d ", MessageLevel);
    for (const std::string& folder : Include)
        out += "-I" + QuotedWord(folder) + " ";
    for (const std::string& definition : Define)
        out += "-D " + WordOrQuoted(definition) + " ";
    out += "-o ";
    out += WordOrQuoted(outputName_.empty() ? FileBaseName(mainFile_->Path) : outputName_);
    return out;
}

} // namespace zelt
