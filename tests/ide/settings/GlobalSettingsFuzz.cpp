// Global.ini reader on arbitrary text: it must neither crash nor hang, and
// once a file has been written by Save, reading and saving it again must
// give the same bytes. (The first save may differ from the input: a recent
// list longer than LastProjectNum is cut at the next reading.)
#include "ide/settings/CGlobalSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelt::CGlobalSettings settings("/nonexistent-folder-for-fuzzing/");
    settings.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    zelt::CGlobalSettings once("/nonexistent-folder-for-fuzzing/");
    if (!once.LoadFromText(settings.ToText()))
        std::abort();
    const std::string saved = once.ToText();
    zelt::CGlobalSettings twice("/nonexistent-folder-for-fuzzing/");
    if (!twice.LoadFromText(saved) || twice.ToText() != saved)
        std::abort();
    return 0;
}
