// CProcessorCfg: the processor list read from "ZELTMicro.cfg" in the program
// folder, and the processor selected for the open project.
//
// Ownership and threads: the shell's application object owns the one
// instance for the life of the process; it owns its CProcessor records. The
// list is loaded once at start-up and never changes afterwards; the selection
// changes on the GUI thread only.
//
// How the GUI uses it:
//   start-up: Load(); when it returns false the IDE does not start;
//   project settings dialog: Processors() in order, names from Name();
//   caption bar, build, debug session: Selected() (may be null);
//   the project lifecycle calls Select() when a project is opened, created
//   or given another processor.
//
// File form: ";" comments, "[name]" opens a processor, then "Processor =",
// "RomRange = a-b" and "RamRange = a-b" lines; numbers as ParseNumber reads
// them ("0x1F", "1Fh", "31").
#pragma once

#include "ide/project/model/CProcessor.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

class CProcessorCfg {
public:
    // `directory` holds ZELTMicro.cfg: the program folder unless a test or
    // tool names another.
    CProcessorCfg();
    explicit CProcessorCfg(std::string directory);
    virtual ~CProcessorCfg();

    CProcessorCfg(const CProcessorCfg&) = delete;
    CProcessorCfg& operator=(const CProcessorCfg&) = delete;

    // Reads the list. False only when the file cannot be read; a file
    // without any processor gives an empty list and true. `error` receives
    // the reason when given.
    bool Load(std::string* error = nullptr);
    // Replaces the list with the processors described by `text`.
    void LoadFromText(std::string_view text);

    // Selects the first processor named `name` (without regard to case);
    // with no match nothing is selected. Returns the selection.
    CProcessor* Select(std::string_view name);
    CProcessor* Selected() const { return selected_; }

    // Processor by name without regard to case, or null.
    CProcessor* Find(std::string_view name) const;

    const std::vector<std::unique_ptr<CProcessor>>& Processors() const { return processors_; }

    // Deletes every processor and the selection.
    void Clear();

    std::string FilePath() const; // the folder + "ZELTMicro.cfg"

private:
    std::string directory_;
    std::vector<std::unique_ptr<CProcessor>> processors_;
    CProcessor* selected_ = nullptr;
};

} // namespace zelt
