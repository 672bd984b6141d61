// Project file reader on arbitrary text, through the file-reading entry
// point: no crash, no hang, and a project it writes back reads again to the
// same bytes. The end of the input also names a file and a value, tried as
// they are and with ";", a bare CR and a byte that is not UTF-8 put in: a
// name the file can carry (ProjectPathProblem and the others say none) comes
// back byte for byte as the file's path, its folder, a definition and the
// output name; the others are what the user interface refuses.
#include "ide/project/model/CProjectMan.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Kept for the whole run and removed at exit (a plain array, so that it is
// still there when the exit handler runs).
char g_folder[4096];

void RemoveFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

const std::string& FuzzFolder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelt-fuzz-project-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        // A few files for sections to name.
        std::filesystem::create_directories(pattern + "/src");
        std::ofstream(pattern + "/src/main.asm") << "\tnop\n";
        std::ofstream(pattern + "/defs.inc") << "; defs\n";
        std::snprintf(g_folder, sizeof g_folder, "%s", pattern.c_str());
        std::atexit(RemoveFuzzFolder);
        return pattern + "/";
    }();
    return folder;
}

// A file name the file system can hold, from the fuzzer's bytes; "" when
// there is none.
std::string FileNameFrom(std::string_view bytes) {
    std::string name;
    for (char c : bytes)
        if (c != '/' && c != '\0')
            name += c;
    return name == "." || name == ".." ? std::string() : name;
}

// The whole chain for one name and one value: created, added, written, read.
void CheckNameAndValue(const std::string& name, const std::string& value) {
    if (name.empty())
        return;
    const std::string folder = FuzzFolder() + "names/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + name;
    {
        std::ofstream file(path, std::ios::binary);
        if (!file)
            return; // longer than the file system takes
    }
    const bool pathStorable = zelt::ProjectPathProblem(path) == zelt::StoredTextProblem::None;
    const bool folderStorable = zelt::TreeFolderNameProblem(value) == zelt::StoredTextProblem::None;
    const bool valueStorable = zelt::SettingsValueProblem(value) == zelt::StoredTextProblem::None;
    if (pathStorable) {
        zelt::CProjectMan project;
        project.SetProjectDirectory(folder);
        project.SetProjectFileName("names.zpj");
        zelt::ProjectFile* entry = project.AddFile(path);
        if (!entry)
            std::abort();
        if (folderStorable)
            entry->FileSequence = zelt::MakeFileSequence({value});
        if (valueStorable) {
            project.Define = {value};
            project.SetOutputName(value);
        }
        {
            std::ofstream file(folder + "names.zpj", std::ios::binary | std::ios::trunc);
            file << project.ToText();
        }
        zelt::CProjectMan reread;
        reread.Load(folder + "names.zpj");
        if (reread.Files().size() != 1 || reread.Files().front()->Path != path)
            std::abort();
        if (folderStorable && zelt::FileSequenceFolders(reread.Files().front()->FileSequence) !=
                                  std::vector<std::string>{value})
            std::abort();
        if (valueStorable &&
            (reread.Define != std::vector<std::string>{value} || reread.OutputName() != value))
            std::abort();
        reread.Clear();
        project.Clear();
    }
    std::filesystem::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        const std::string_view tail =
            bytes.substr(bytes.size() - std::min<size_t>(bytes.size(), 48));
        const std::string name = FileNameFrom(tail.substr(0, tail.size() / 2));
        const std::string value(tail.substr(tail.size() / 2));
        CheckNameAndValue(name, value);
        for (const char* odd : {";", "\r", "\xD4"}) {
            CheckNameAndValue(name.empty() ? std::string()
                                           : name.substr(0, 1) + odd + name.substr(1),
                              odd + value);
        }
    }
    const std::string path = FuzzFolder() + "fuzz.zpj";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    zelt::CProjectMan project;
    if (project.Load(path) == zelt::ProjectLoadStatus::OpenFailed)
        std::abort();
    // Written back without Save's flush to disk, which would slow the run
    // down a hundredfold and is not what is under test here.
    const std::string once = project.ToText();
    project.Clear();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << once;
    }
    zelt::CProjectMan reread;
    reread.Load(path);
    if (reread.ToText() != once)
        std::abort();
    reread.Clear();
    project.Clear();
    return 0;
}
