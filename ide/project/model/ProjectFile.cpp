/*
 * Checks text before it goes into the project file, names a file's type from its extension, and
 * converts a file's FileSequence text to its list of tree folders and back. The three checks share
 * the semicolon and line-break test and differ in which blanks and backslashes they refuse. Tree
 * folder names refuse empty text, backslashes and edge blanks, which FileSequenceFolders would
 * drop, split at or trim.
 */
#include "ProjectFile.h"

#include "common/Paths.h"
#include "common/TextUtil.h"

namespace zelt {
namespace {

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A semicolon is tested before line breaks, so text holding both reports Semicolon.
StoredTextProblem LineProblem(std::string_view text) {
    if (text.find(';') != std::string_view::npos)
        return StoredTextProblem::Semicolon;
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return StoredTextProblem::LineBreak;
    return StoredTextProblem::None;
}

bool HasEdgeBlank(std::string_view text) {
    return !text.empty() && (IsBlankByte(text.front()) || IsBlankByte(text.back()));
}

} // namespace

StoredTextProblem ProjectPathProblem(std::string_view path) {
    if (path.empty())
        return StoredTextProblem::Empty;
    if (const StoredTextProblem problem = LineProblem(path); problem != StoredTextProblem::None)
        return problem;
    if (path.find('\\') != std::string_view::npos)
        return StoredTextProblem::Backslash;
    // Only a trailing blank is refused here; a leading blank passes, unlike in tree folder names.
    if (IsBlankByte(path.back()))
        return StoredTextProblem::EdgeBlank;
    return StoredTextProblem::None;
}

StoredTextProblem TreeFolderNameProblem(std::string_view name) {
    if (name.empty())
        return StoredTextProblem::Empty;
    if (const StoredTextProblem problem = LineProblem(name); problem != StoredTextProblem::None)
        return problem;
    if (name.find('\\') != std::string_view::npos)
        return StoredTextProblem::Backslash;
    if (HasEdgeBlank(name))
        return StoredTextProblem::EdgeBlank;
    return StoredTextProblem::None;
}

StoredTextProblem SettingsValueProblem(std::string_view value) {
    // Empty values pass, and backslashes are allowed here.
    if (const StoredTextProblem problem = LineProblem(value); problem != StoredTextProblem::None)
        return problem;
    if (HasEdgeBlank(value))
        return StoredTextProblem::EdgeBlank;
    return StoredTextProblem::None;
}

int FileTypeOfPath(std::string_view path) {
    const std::string name = FileNamePart(path);
    // The last dot of the name part counts, so a dot in a folder is ignored: archive.tar.a is a
    // library, Main.ASM assembly, and Makefile other.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return kFileTypeOther;
    const std::string extension = ToLowerAscii(std::string_view(name).substr(dot + 1));
    struct Entry {
        const char* extension;
        int type;
    };
    static constexpr Entry kTypes[] = {
        {"c", kFileTypeC},          {"cpp", kFileTypeCpp},     {"cxx", kFileTypeCpp},
        {"asm", kFileTypeAssembly}, {"s", kFileTypeAssembly},  {"h", kFileTypeInclude},
        {"inc", kFileTypeInclude},  {"hpp", kFileTypeInclude}, {"lib", kFileTypeLibrary},
        {"a", kFileTypeLibrary},    {"obj", kFileTypeLibrary}, {"dll", kFileTypeLibrary},
    };
    for (const Entry& entry : kTypes)
        if (extension == entry.extension)
            return entry.type;
    return kFileTypeOther;
}

std::vector<std::string> FileSequenceFolders(std::string_view sequence) {
    std::vector<std::string> folders;
    // Text before the first backslash (the "." that MakeFileSequence writes) is skipped; a
    // sequence without backslashes gives no folders.
    size_t separator = sequence.find('\\');
    while (separator != std::string_view::npos) {
        const size_t next = sequence.find('\\', separator + 1);
        const std::string_view part = Trim(
            sequence.substr(separator + 1, next == std::string_view::npos ? std::string_view::npos
                                                                          : next - separator - 1));
        if (!part.empty())
            folders.emplace_back(part);
        separator = next;
    }
    return folders;
}

std::string MakeFileSequence(const std::vector<std::string>& folders) {
    // Example: {Header File} gives .\Header File, and an empty list gives ".".
    std::string sequence = ".";
    for (const std::string& folder : folders) {
        sequence += '\\';
        sequence += folder;
    }
    return sequence;
}

} // namespace zelt
