// One run of ZELTM16Asm: checks the command line, runs the engine in a
// private work folder with the family's engine processor, passes its messages
// on in the Build tab's shapes as they come, refuses the extended instructions
// for the family without them, and on success puts <name>.hex (INHX32),
// <name>.cod (the debugger's layout) and <name>.lst into the current folder.
// Stale outputs of an earlier run are removed first, so after a failed run no
// code file is left that could be mistaken for its result.
//
// Output goes to a line sink (standard output in the program). Single thread.
#pragma once

#include "tools/asm/CAsmCommandLine.h"
#include "tools/asm/CCodFile.h"
#include "tools/asm/CMessageRewriter.h"
#include "tools/asm/ProcessorFamilies.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelt::asmfe {

class CAsmWorkspace;

class CAssembler {
public:
    using LineSink = std::function<void(const std::string& line)>;

    // Exit codes of the program.
    static constexpr int kSucceeded = 0;
    static constexpr int kFailed = 1;     // the source has errors, or a file could not be written
    static constexpr int kUsageError = 2; // the command line cannot be used
    static constexpr int kEngineMissing = 3;

    explicit CAssembler(LineSink sink);
    ~CAssembler();

    int Run(const std::vector<std::string>& arguments);

private:
    int Assemble(const CAsmCommandLine& commandLine, const ProcessorFamily& family);
    std::vector<std::string> EngineArguments(const AsmOptions& options,
                                             const std::string& mainFile);
    bool CheckAndInstall(const CAsmCommandLine& commandLine, const ProcessorFamily& family);
    std::vector<std::string> FullSourceNames(const CCodFile& cod);
    void SaySummary(const CAsmCommandLine& commandLine, bool succeeded);
    bool CheckFamily(const CCodFile& cod, const std::vector<std::string>& names,
                     const ProcessorFamily& family);
    void WarnAboutCodeBeyondFamily(const CCodFile& cod, const std::vector<std::string>& names,
                                   const ProcessorFamily& family);
    bool InstallOutputs(const CAsmCommandLine& commandLine, const std::vector<uint8_t>& engineCod,
                        const std::vector<std::string>& names);
    void ShowMainNameInListing(std::string& listing) const;
    bool WriteOutput(const std::string& name, const std::string& content);
    void Say(const std::string& line);
    void SayError(const std::string& text);
    void SayWarning(const std::string& text);
    void SayLocated(const std::string& file, unsigned line, const char* kind,
                    const std::string& text);
    std::string Absolute(const std::string& path) const;

    LineSink sink_;
    std::unique_ptr<CAsmWorkspace> workspace_;
    CMessageRewriter rewriter_;
    std::string projectFolder_; // the current folder, with a trailing "/"
    std::vector<std::string> missingFolders_;
    std::string engineMainName_; // the main file as the engine is given it ("@1/main.asm")
    std::string mainName_;       // its file name
};

} // namespace zelt::asmfe
