// Project file reader on arbitrary text, through the file-reading entry
// point: no crash, no hang, and a project it writes back reads again to the
// same bytes.
#include "ide/project/model/CProjectMan.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
