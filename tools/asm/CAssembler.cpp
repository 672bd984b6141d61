/*
 * Runs one assembly from command line to installed outputs. Run parses the arguments and picks the
 * family. Assemble clears old outputs, creates the workspace and builds the engine arguments,
 * which also register the search links. It then streams each engine line through the rewriter.
 * After a clean run, CheckAndInstall parses the engine's debug file, rejects extended
 * instructions, warns about code past the family's program size, rewrites the name table and
 * writes the outputs. engineMainName_ and mainName_, set while building the arguments, are later
 * used to rewrite the listing headings.
 */
#include "tools/asm/CAssembler.h"

#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "common/TextUtil.h"
#include "tools/asm/AsmTexts.h"
#include "tools/asm/CAsmWorkspace.h"
#include "tools/asm/CEngineProcess.h"
#include "tools/asm/CExtendedInstructionCheck.h"
#include "tools/asm/CodNameTable.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

#ifndef ZELT_VERSION_TEXT
// Version text printed by the version option when the build defines none.
#define ZELT_VERSION_TEXT "0.0.0"
#endif

namespace zelt::asmfe {
namespace {

constexpr const char* kProgramName = "ZELTM16Asm";
constexpr const char* kEngineOutput = "out.hex"; // inside the work folder
// Passed as the size limit to ReadWholeFile for every engine output read back.
constexpr size_t kMaxOutputBytes = 64u << 20;

// current_path reports an error with an empty path, which becomes "/" here, so relative names then
// resolve from the root.
std::string CurrentFolder() {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (folder.empty() || folder.back() != '/') {
        folder.push_back('/');
    }
    return folder;
}

// Only a dot after the last slash counts: "dir.v2/file" stays whole, while "out.hex" gives "out".
std::string WithoutExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? path
               : path.substr(0, dot);
}

std::vector<uint8_t> AsBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Replaces `path` in one step (a temporary file beside it, renamed over it),
// so that the IDE, which polls for the hex file, never reads half of one.
// The outputs can always be made again, so they are not forced to the disk.
bool ReplaceFile(const std::string& path, const std::string& content, std::string& error) {
    // The temporary is made in the same folder as path, so the rename below stays within one file
    // system.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = write(fd, content.data() + written, content.size() - written);
        // An interrupted write is retried; any other failure or a zero count stops the loop, and
        // the short count then fails the check below.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        written += static_cast<size_t>(count);
    }
    // The umask can only be read by setting it, so it is set to 0 and restored at once. mkstemp
    // creates the file as 0600; fchmod then gives it the mode an ordinary create would, such as
    // 0644 under umask 022.
    const mode_t mask = umask(0);
    umask(mask);
    const bool complete = written == content.size() && fchmod(fd, 0666 & ~mask) == 0;
    const bool closed = close(fd) == 0;
    // The rename happens only after a full write and a successful close. On any failure the
    // temporary is removed and the current errno supplies the message.
    const bool ok = complete && closed && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = std::strerror(errno);
        unlink(temporary.c_str());
    }
    return ok;
}

// A file that cannot be read counts as 0 lines. A last line without a newline still counts: "a\nb"
// gives 2.
unsigned LineCount(const std::string& path) {
    std::string content;
    if (!ReadWholeFile(path, content)) {
        return 0;
    }
    const auto lines = static_cast<unsigned>(std::count(content.begin(), content.end(), '\n'));
    return !content.empty() && content.back() != '\n' ? lines + 1 : lines;
}

// The lines of the source files named in the debug file, read once each.
class CSourceLines {
public:
    // names_ is a reference, so the vector passed in must outlive this object; CheckFamily keeps
    // both on its stack.
    explicit CSourceLines(const std::vector<std::string>& names) : names_(names) {}

    // Each file is loaded on its first request and cached. An unreadable file is cached as an
    // empty vector, so it is not retried. Line numbers start at 1; 0 or a number past the end
    // gives nullopt.
    std::optional<std::string> Line(uint32_t fileIndex, uint32_t line) {
        if (fileIndex >= names_.size()) {
            return std::nullopt;
        }
        auto found = files_.find(fileIndex);
        if (found == files_.end()) {
            found = files_.emplace(fileIndex, Load(names_[fileIndex])).first;
        }
        const std::vector<std::string>& lines = found->second;
        if (line == 0 || line > lines.size()) {
            return std::nullopt;
        }
        return lines[line - 1];
    }

private:
    static std::vector<std::string> Load(const std::string& path) {
        std::string content;
        std::vector<std::string> lines;
        if (!ReadWholeFile(path, content)) {
            return lines;
        }
        std::istringstream stream(content);
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    const std::vector<std::string>& names_;
    std::map<uint32_t, std::vector<std::string>> files_;
};

} // namespace

// The rewriter's name mapper tests workspace_ on each call, because it is built before any
// workspace exists; until Assemble creates one, names pass through unchanged.
CAssembler::CAssembler(LineSink sink)
    : sink_(std::move(sink)), rewriter_([this](const std::string& name) {
          return workspace_ ? workspace_->FullName(name) : name;
      }) {}

CAssembler::~CAssembler() = default;

int CAssembler::Run(const std::vector<std::string>& arguments) {
    CAsmCommandLine commandLine;
    if (!commandLine.Parse(arguments)) {
        SayError(commandLine.Error());
        Say(Text(TextId::Usage));
        return kUsageError;
    }
    const AsmOptions& options = commandLine.Options();
    if (options.showHelp) {
        Say(Text(TextId::Usage));
        Say("");
        Say(Text(TextId::Help));
        return kSucceeded;
    }
    if (options.showVersion) {
        Say(Format("%s %s", kProgramName, ZELT_VERSION_TEXT));
        return kSucceeded;
    }
    // With no family given the default family is used; a name that FindFamily does not know is a
    // usage error.
    const ProcessorFamily* family =
        options.family.empty() ? &DefaultFamily() : FindFamily(options.family);
    if (family == nullptr) {
        SayError(
            Format(Text(TextId::UnknownFamily), options.family.c_str(), FamilyNames().c_str()));
        return kUsageError;
    }
    // projectFolder_ must be set before Assemble, because Absolute and every output path are built
    // on it.
    projectFolder_ = CurrentFolder();
    return Assemble(commandLine, *family);
}

int CAssembler::Assemble(const CAsmCommandLine& commandLine, const ProcessorFamily& family) {
    std::error_code ignored;
    // Old outputs are removed before anything can fail; errors are ignored because the files are
    // usually absent.
    std::filesystem::remove(projectFolder_ + commandLine.HexFileName(), ignored);
    std::filesystem::remove(projectFolder_ + commandLine.CodFileName(), ignored);

    const std::string mainFile = Absolute(commandLine.Options().mainFile);
    // Both a regular file and read access are required up front, so a bad main file gets its own
    // message instead of an engine error.
    if (!std::filesystem::is_regular_file(mainFile, ignored) ||
        access(mainFile.c_str(), R_OK) != 0) {
        SayError(Format(Text(TextId::MainFileMissing), mainFile.c_str()));
        return kFailed;
    }
    const std::string engine = FindEngineProgram();
    if (engine.empty()) {
        SayError(Text(TextId::EngineMissing));
        return kEngineMissing;
    }
    workspace_ = std::make_unique<CAsmWorkspace>();
    std::string error;
    if (!workspace_->Create(error)) {
        SayError(Format(Text(TextId::WorkFolderFailed), error.c_str()));
        return kFailed;
    }

    // EngineArguments creates the search links and fills missingFolders_, so it must come after
    // Create and before the warnings below.
    const std::vector<std::string> engineArguments =
        EngineArguments(commandLine.Options(), mainFile);
    // The rewriter is given the main file and its line count before the engine starts, because
    // lines are rewritten as they arrive.
    rewriter_.SetMainFile(mainFile, LineCount(mainFile));
    for (const std::string& folder : missingFolders_) {
        SayWarning(Format(Text(TextId::IncludeFolderMissing), folder.c_str()));
    }
    CEngineProcess engineProcess;
    const int status = engineProcess.Run(engine, engineArguments, workspace_->Folder(),
                                         [this](const std::string& line) {
                                             if (auto shown = rewriter_.Rewrite(line)) {
                                                 Say(*shown);
                                             }
                                         });
    // A stop request is reported as such, whatever status the engine returned.
    if (CEngineProcess::StopRequested()) {
        SayError(Text(TextId::Stopped));
        return kFailed;
    }
    // A negative status means the engine never started; engineProcess.Error() says why.
    if (status < 0) {
        SayError(Format(Text(TextId::EngineFailedToStart), engine.c_str(),
                        engineProcess.Error().c_str()));
        return kFailed;
    }

    // CheckAndInstall runs only when the engine exited with 0 and the rewriter counted no errors,
    // so a failed run installs nothing.
    const bool succeeded =
        status == 0 && rewriter_.Errors() == 0 && CheckAndInstall(commandLine, family);
    SaySummary(commandLine, succeeded);
    return succeeded ? kSucceeded : kFailed;
}

// After a clean engine run: the family check on the debug file, then the
// outputs into the project folder.
bool CAssembler::CheckAndInstall(const CAsmCommandLine& commandLine,
                                 const ProcessorFamily& family) {
    std::string engineCod;
    std::string error;
    CCodFile cod;
    // The engine writes its debug file beside its hex output, as "out.cod" in the work folder.
    const std::string codPath =
        workspace_->Folder() + "/" + WithoutExtension(kEngineOutput) + ".cod";
    // If the read failed, error holds its reason; otherwise the parse failed and cod.Error() has
    // the reason.
    if (!ReadWholeFile(codPath, engineCod, &error, kMaxOutputBytes) ||
        !cod.Parse(AsBytes(engineCod), kEngineNameEntrySize)) {
        SayError(Format(Text(TextId::DebugFileUnreadable),
                        error.empty() ? cod.Error().c_str() : error.c_str()));
        return false;
    }
    // The full names keep the indexes of cod.FileNames(), which both checks and the rewritten name
    // table rely on.
    const std::vector<std::string> names = FullSourceNames(cod);
    if (!CheckFamily(cod, names, family)) {
        return false;
    }
    WarnAboutCodeBeyondFamily(cod, names, family);
    return InstallOutputs(commandLine, AsBytes(engineCod), names);
}

std::vector<std::string> CAssembler::FullSourceNames(const CCodFile& cod) {
    std::vector<std::string> names;
    for (const std::string& name : cod.FileNames()) {
        names.push_back(workspace_->FullName(name));
        // A name longer than kMaxStoredNameLength only gets a warning; the run goes on.
        if (names.back().size() > kMaxStoredNameLength) {
            SayWarning(Format(Text(TextId::NameTooLong), names.back().c_str(),
                              static_cast<int>(kMaxStoredNameLength)));
        }
    }
    return names;
}

void CAssembler::SaySummary(const CAsmCommandLine& commandLine, bool succeeded) {
    const std::string hexName = commandLine.HexFileName();
    const std::string codName = commandLine.CodFileName();
    std::string summary;
    // The failure summary carries the error and warning counts the rewriter gathered from the
    // engine's messages.
    if (!succeeded) {
        summary = Format(Text(TextId::Failed), rewriter_.Errors(), rewriter_.Warnings());
    } else if (rewriter_.Warnings() == 0) {
        // The Build tab colours the word "error" red wherever it stands, so a
        // success names only what there is.
        summary = Format(Text(TextId::Succeeded), hexName.c_str(), codName.c_str());
    } else {
        summary = Format(Text(TextId::SucceededWithWarnings), hexName.c_str(), codName.c_str(),
                         rewriter_.Warnings());
    }
    Say(Format("%s: %s", kProgramName, summary.c_str()));
}

// The engine runs in the work folder and reaches the project folder, the main
// file's folder and every include folder through short links, searched in
// that order (the engine looks in its own folder first, which holds nothing).
std::vector<std::string> CAssembler::EngineArguments(const AsmOptions& options,
                                                     const std::string& mainFile) {
    // The fixed part asks for INHX32 hex output, the engine processor and the chosen message
    // level.
    std::vector<std::string> arguments{
        "-a", "inhx32", "-p", kEngineProcessor, "-w", std::to_string(options.messageLevel)};
    if (options.ignoreCase) {
        arguments.push_back("-i");
    }
    if (options.memoryDump) {
        arguments.push_back("-m");
    }
    // folders[0] is the project folder and folders[1] the main file's folder; include folders
    // follow in command-line order. A missing include folder still gets its link, and its warning
    // is given later.
    std::vector<std::string> folders{projectFolder_, FolderPart(mainFile)};
    for (const std::string& folder : options.includeFolders) {
        const std::string absolute = Absolute(folder);
        std::error_code ignored;
        if (!std::filesystem::is_directory(absolute, ignored)) {
            missingFolders_.push_back(folder);
        }
        folders.push_back(absolute);
    }
    std::string mainLink;
    for (const std::string& folder : folders) {
        const std::string link = workspace_->AddSearchFolder(folder);
        // mainLink takes the link returned for the main file's folder. Because AddSearchFolder
        // returns the same name for a repeated folder, a main file in the project folder yields
        // "@0/main.asm".
        mainLink = mainLink.empty() && folder == folders[1] ? link : mainLink;
        arguments.insert(arguments.end(), {"-I", link});
    }
    for (const std::string& define : options.defines) {
        arguments.insert(arguments.end(), {"-D", define});
    }
    engineMainName_ = mainLink + "/" + FileNamePart(mainFile);
    mainName_ = FileNamePart(mainFile);
    // The output is named relative to the engine's own folder, which is the work folder.
    arguments.insert(arguments.end(), {"-o", kEngineOutput, "--", engineMainName_});
    return arguments;
}

bool CAssembler::CheckFamily(const CCodFile& cod, const std::vector<std::string>& names,
                             const ProcessorFamily& family) {
    // Families that have the extended instructions need no check.
    if (family.extendedInstructions) {
        return true;
    }
    CSourceLines sources(names);
    const auto uses = CExtendedInstructionCheck::Find(
        cod, [&sources](uint32_t file, uint32_t line) { return sources.Line(file, line); });
    for (const ExtendedInstructionUse& use : uses) {
        const std::string file = use.fileIndex < names.size() ? names[use.fileIndex] : "?";
        SayLocated(file, use.line, "error",
                   Format(Text(TextId::ExtendedInstruction), ToLowerAscii(use.mnemonic).c_str(),
                          family.name, DefaultFamily().name));
    }
    // Every use is reported, and any single use fails the run.
    return uses.empty();
}

void CAssembler::WarnAboutCodeBeyondFamily(const CCodFile& cod,
                                           const std::vector<std::string>& names,
                                           const ProcessorFamily& family) {
    for (const CodLine& record : cod.Lines()) {
        // Only code line records at or past the family's program size count, and only when a code
        // block really holds a word at that address.
        if (record.flags == kCodeLineFlags && record.address >= family.largestProgramBytes &&
            cod.ProgramWord(record.address)) {
            const std::string file =
                record.fileIndex < names.size() ? names[record.fileIndex] : "?";
            SayLocated(file, record.line, "warning",
                       Format(Text(TextId::CodeBeyondFamily), record.address, family.name,
                              family.largestProgramBytes));
            return; // one warning says it; the rest would only repeat it
        }
    }
}

// The hex file comes last: the IDE waits for it, and by then the debug file
// beside it is complete.
bool CAssembler::InstallOutputs(const CAsmCommandLine& commandLine,
                                const std::vector<uint8_t>& engineCod,
                                const std::vector<std::string>& names) {
    std::vector<uint8_t> cod;
    std::string error;
    // The engine's name table is rebuilt from the full names before anything is written.
    if (!RewriteNameTable(engineCod, names, cod, error)) {
        SayError(Format(Text(TextId::DebugFileUnreadable), error.c_str()));
        return false;
    }
    const std::string base = workspace_->Folder() + "/" + WithoutExtension(kEngineOutput);
    std::string hex;
    std::string listing;
    if (!ReadWholeFile(base + ".hex", hex, &error, kMaxOutputBytes)) {
        SayError(Format(Text(TextId::OutputNotWritten), commandLine.HexFileName().c_str(),
                        error.c_str()));
        return false;
    }
    // The listing is optional; without one, no list file is written.
    const bool hasListing = ReadWholeFile(base + ".lst", listing, nullptr, kMaxOutputBytes);
    ShowMainNameInListing(listing);
    // The order is debug file, then listing, then hex. The && stops at the first failure, so the
    // hex file is never written after a failed write.
    return WriteOutput(commandLine.CodFileName(), std::string(cod.begin(), cod.end())) &&
           (!hasListing || WriteOutput(commandLine.ListFileName(), listing)) &&
           WriteOutput(commandLine.HexFileName(), hex);
}

// The page headings of the listing name the main file as the engine saw it.
void CAssembler::ShowMainNameInListing(std::string& listing) const {
    // The short name is padded with spaces to at least the engine name's length, so the
    // replacement never shortens a heading: "@1/main.asm" (11 characters) becomes "main.asm" plus
    // three spaces.
    std::string padded = mainName_;
    padded.resize(std::max(mainName_.size(), engineMainName_.size()), ' ');
    const std::string heading = "gpasm-";
    // Only lines starting with "gpasm-" are headings, and only the first match within that line is
    // replaced. The check at the end of the loop exits before find's npos plus one could wrap back
    // to 0.
    for (size_t line = 0; line < listing.size(); line = listing.find('\n', line) + 1) {
        if (listing.compare(line, heading.size(), heading) == 0) {
            const size_t end = listing.find('\n', line);
            const size_t at = listing.find(engineMainName_, line);
            if (at != std::string::npos && (end == std::string::npos || at < end)) {
                listing.replace(at, engineMainName_.size(), padded);
            }
        }
        if (listing.find('\n', line) == std::string::npos) {
            break;
        }
    }
}

bool CAssembler::WriteOutput(const std::string& name, const std::string& content) {
    std::string error;
    // Outputs are written into the project folder under the names from the command line.
    if (ReplaceFile(projectFolder_ + name, content, error)) {
        return true;
    }
    SayError(Format(Text(TextId::OutputNotWritten), name.c_str(), error.c_str()));
    return false;
}

// An absolute path is only normalized; a relative one is resolved against projectFolder_, so
// "../inc" from "/p/src/" gives "/p/inc".
std::string CAssembler::Absolute(const std::string& path) const {
    if (!path.empty() && path[0] == '/') {
        return std::filesystem::path(path).lexically_normal().string();
    }
    return std::filesystem::path(projectFolder_ + path).lexically_normal().string();
}

void CAssembler::Say(const std::string& line) {
    sink_(line);
}

void CAssembler::SayError(const std::string& text) {
    Say(Format("%s: error %s", kProgramName, text.c_str()));
}

void CAssembler::SayWarning(const std::string& text) {
    Say(Format("%s: warning %s", kProgramName, text.c_str()));
}

void CAssembler::SayLocated(const std::string& file, unsigned line, const char* kind,
                            const std::string& text) {
    // Compose may return nothing; the message is then not shown.
    if (auto shown = rewriter_.Compose(file, line, kind, text)) {
        Say(*shown);
    }
}

} // namespace zelt::asmfe
