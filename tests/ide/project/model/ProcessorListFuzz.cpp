// Processor list reader on arbitrary text: no crash, no hang, and every
// processor it keeps has a name.
#include "ide/project/model/CProcessorCfg.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelt::CProcessorCfg cfg("/nonexistent-folder-for-fuzzing/");
    cfg.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& processor : cfg.Processors()) {
        if (processor->Name().empty())
            std::abort();
        if (cfg.Select(processor->Name()) == nullptr)
            std::abort();
    }
    return 0;
}
