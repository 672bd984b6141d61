#include "CProcessorCfg.h"

#include "common/BoundedFile.h"
#include "common/ParseNumber.h"
#include "common/Paths.h"
#include "common/settings/SettingsSchema.h"
#include "common/settings/SettingsText.h"
#include "common/TextUtil.h"

#include <span>

namespace zelt {
namespace {

constexpr const char* kFileName = "ZELTMicro.cfg";
constexpr size_t kMaxFileBytes = MaxFileBytes(FileKind::ProcessorList);

// "[[ name ]]" and "[name]" both name "name".
std::string ProcessorName(std::string_view section) {
    while (!section.empty() && section.front() == '[')
        section.remove_prefix(1);
    while (!section.empty() && section.back() == ']')
        section.remove_suffix(1);
    return std::string(Trim(section));
}

// "a-b": the start is read from the whole value (so "100h-511" starts at
// decimal 100, the hexadecimal mark being looked for at the very end), the
// end from the text after the first "-". False without a "-".
bool ParseRange(std::string_view value, MRange& range) {
    const size_t dash = value.find('-');
    if (dash == std::string_view::npos)
        return false;
    range.Start = static_cast<int32_t>(ParseNumber(value));
    range.End = static_cast<int32_t>(ParseNumber(TrimLeft(value.substr(dash + 1))));
    return true;
}

using Key = SettingsKey<CProcessor>;

// A range key adds one range per line; a line without "-" adds none.
template <std::vector<MRange> CProcessor::*ranges>
void ReadRange(CProcessor& processor, NoSettingsContext&, std::string_view, std::string_view value,
               SettingsNotes*) {
    MRange range;
    if (ParseRange(value, range))
        (processor.*ranges).push_back(range);
}

// The keys of a processor's section. The list is only read: the program
// never writes it.
constexpr Key kKeys[] = {
    Key::Text("Processor", &CProcessor::Processor),
    Key::Custom("RomRange", ReadRange<&CProcessor::RomRange>, nullptr),
    Key::Custom("RamRange", ReadRange<&CProcessor::RamRange>, nullptr),
};

} // namespace

CProcessorCfg::CProcessorCfg() : CProcessorCfg(ProgramDirectory()) {}

CProcessorCfg::CProcessorCfg(std::string directory) : directory_(std::move(directory)) {
    if (!directory_.empty() && directory_.back() != '/' && directory_.back() != '\\')
        directory_ += '/';
}

CProcessorCfg::~CProcessorCfg() {
    Clear();
}

std::string CProcessorCfg::FilePath() const {
    return directory_ + kFileName;
}

void CProcessorCfg::Clear() {
    selected_ = nullptr;
    processors_.clear();
}

bool CProcessorCfg::Load(std::string* error) {
    std::string text;
    if (!ReadWholeFile(FilePath(), text, error, kMaxFileBytes))
        return false;
    LoadFromText(text);
    return true;
}

void CProcessorCfg::LoadFromText(std::string_view text) {
    Clear();
    CProcessor* current = nullptr;
    NoSettingsContext context;
    for (const SettingsLine& line : ParseSettingsText(text)) {
        if (line.kind == SettingsLine::Kind::Section) {
            std::string name = ProcessorName(line.section);
            current = nullptr;
            if (!name.empty()) {
                processors_.push_back(std::make_unique<CProcessor>(std::move(name)));
                current = processors_.back().get();
            }
        } else if (current && line.kind == SettingsLine::Kind::KeyValue && !line.key.empty()) {
            if (const Key* key = FindSettingsKey(std::span<const Key>(kKeys), line.key))
                ReadSettingsValue(*key, *current, context, line.key, line.value, nullptr);
        }
    }
}

CProcessor* CProcessorCfg::Find(std::string_view name) const {
    for (const auto& processor : processors_)
        if (EqualsIgnoreCase(processor->Name(), name))
            return processor.get();
    return nullptr;
}

CProcessor* CProcessorCfg::Select(std::string_view name) {
    selected_ = Find(name);
    return selected_;
}

} // namespace zelt
