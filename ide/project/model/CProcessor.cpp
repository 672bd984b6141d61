/*
 * Holds one processor's name, core family and memory ranges; the family test ignores letter case.
 */
#include "CProcessor.h"

#include "common/TextUtil.h"

namespace zelt {

CProcessor::CProcessor(std::string name) : name_(std::move(name)) {}

CProcessor::~CProcessor() {
    Processor.clear();
    RamRange.clear();
    RomRange.clear();
}

bool CProcessor::IsFamily16C() const {
    return EqualsIgnoreCase(Processor, "ZELTMicro16C");
}

} // namespace zelt
