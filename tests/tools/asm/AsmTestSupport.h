// Helpers of the assembler front end's tests: a scratch folder that removes
// itself, and a runner that starts the real ZELTM16Asm program from an
// argument list and collects what it writes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zelt::asmtest {

std::string AssemblerProgram(); // build/dist/IDE/ZELTM16Asm
std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name = "zelt asm test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and error output
    std::vector<std::string> Lines() const;
    bool HasLineStartingWith(const std::string& prefix) const;
};

// Runs ZELTM16Asm with `arguments` in `folder`; `environment` entries are set
// (an empty value removes the variable) on top of the test's environment.
RunResult RunAssembler(const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder,
                       const std::map<std::string, std::string>& environment = {});

} // namespace zelt::asmtest
