// CProcessor: one processor of the processor list (ZELTMicro.cfg): its name,
// its core family and its memory ranges. Owned by CProcessorCfg; read-only
// once the list is loaded. Any thread may read it.
#pragma once

#include "ide/project/model/MRange.h"

#include <string>
#include <vector>

namespace zelt {

class CProcessor {
public:
    explicit CProcessor(std::string name);
    virtual ~CProcessor();

    // The section name, which projects store as their ProcessorDesc.
    const std::string& Name() const { return name_; }

    // True for the family "ZELTMicro16C" (any letter case); the debug
    // session tells the target which family it runs.
    bool IsFamily16C() const;

    std::string Processor;        // core family name, for example "ZELTMicro16C"
    std::vector<MRange> RamRange; // data-memory ranges in file order
    std::vector<MRange> RomRange; // program-memory ranges in file order; the build uses the first

private:
    std::string name_;
};

} // namespace zelt
