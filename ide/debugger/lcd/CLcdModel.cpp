/*
 * Keeps the chip, the segment map, the truth table, the display file and the mode together, and
 * keeps the display bound to them. SetProject and SetInstallationFolder reread the segment map,
 * and SetProject may also import the chip's display file. Edits through SetCell, SetSymbolName and
 * ApplySettings are refused in simulation mode. Imports and new counts pass through Rebuild, which
 * replaces the display, trims the cells and rebinds a running simulation. Samples are stored in
 * lastSample_; they are decoded at once in simulation mode, and otherwise at the next bind.
 */
#include "ide/debugger/lcd/CLcdModel.h"

#include "common/BoundedFile.h"
#include "common/Paths.h"
#include "common/StringTable.h"
#include "common/TextUtil.h"
#include "common/settings/SettingsText.h"
#include "ide/debugger/lcd/LcdFile.h"
#include "ide/debugger/lcd/LcdReference.h"
#include "ide/settings/CSettingIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zelt {

namespace {

// Segment map files are a few kilobytes.
constexpr size_t kMaxSegmentMapBytes = MaxFileBytes(FileKind::SegmentMap);

} // namespace

// Only this constructor records settingFile_, so only a model made from Setting.ini writes its
// counts back.
CLcdModel::CLcdModel(const CSettingIni& settingFile, QObject* parent)
    : QObject(parent), settingFile_(settingFile.Path()), display_(ReadLcdSettings(settingFile)),
      installationFolder_(QString::fromStdString(InstallationDirectory())) {}

CLcdModel::CLcdModel(const LcdSettings& settings, QObject* parent)
    : QObject(parent), display_(settings),
      installationFolder_(QString::fromStdString(InstallationDirectory())) {}

CLcdModel::~CLcdModel() {
    if (settingFile_.empty())
        return;
    // Read again: the file's other sections belong to other panes.
    CSettingIni file(settingFile_);
    file.Load();
    WriteLcdSettings(file, Settings());
    file.Save();
}

// ---- the chip ----------------------------------------------------------------

void CLcdModel::SetInstallationFolder(const QString& folder) {
    installationFolder_ = folder;
    ReadSegmentMap();
}

void CLcdModel::SetProject(const QString& processor, const QString& projectDirectory) {
    processor_ = processor;
    projectDirectory_ = projectDirectory;
    ReadSegmentMap();
    // An import rebinds by itself; otherwise a running simulation follows the chip's map.
    if (!ImportChipDisplayFile() && IsSimulation())
        BindSegmentMap();
}

QString CLcdModel::ChipDisplayFile() const {
    if (processor_.isEmpty())
        return {};
    const QString name = processor_ + QStringLiteral(".lcd");
    const QString own = QDir(projectDirectory_).filePath(name);
    // The project's copy wins over the installed one; with no project folder, only the installed
    // copy is looked for.
    if (!projectDirectory_.isEmpty() && QFileInfo::exists(own))
        return own;
    const QString installed = QDir(installationFolder_).filePath(QStringLiteral("INC/LCD/") + name);
    return QFileInfo::exists(installed) ? installed : QString();
}

// A path the user typed or browsed to stays; so does a table already
// imported from the same file, with the user's edits to its cells.
bool CLcdModel::ImportChipDisplayFile() {
    const QString shown = displayFile_;
    if (!shown.isEmpty() && shown != chipDisplayFile_)
        return false;
    const QString file = ChipDisplayFile();
    // A chip with no display file imports nothing, and neither does the file already shown, so
    // setting the same chip twice keeps the user's cell edits.
    if (file.isEmpty() || file == shown)
        return false;
    // chipDisplayFile_ is set before the path is shown, so a later SetProject still treats the
    // shown path as the chip's own and may replace it.
    chipDisplayFile_ = file;
    SetDisplayFile(file);
    return Import();
}

QString CLcdModel::SegmentMapFile() const {
    return QString::fromStdString(SegmentMapPath(installationFolder_.toStdString(),
                                                 processor_.toStdString(), Settings().IsLedMode()));
}

void CLcdModel::ReadSegmentMap() {
    std::string text;
    if (processor_.isEmpty() ||
        !ReadWholeFile(SegmentMapFile().toStdString(), text, nullptr, kMaxSegmentMapBytes))
        text.clear();
    map_ = ParseSegmentMap(text);
    addresses_ = SegmentMapAddresses(text);
}

// ---- the truth table -----------------------------------------------------------

bool CLcdModel::SetCell(int com, int seg, const std::string& text) {
    const LcdSettings& settings = Settings();
    // For example, with 4 COM and 20 SEG lines, (3, 19) is the last cell that can be set; (4, 0)
    // is refused even though the store has room for it.
    if (!CanEdit() || com < 0 || seg < 0 || com >= settings.com || seg >= settings.seg ||
        !IsValidCellText(text, settings.ShownDigitTotal(), settings.ShownSymbolTotal()))
        return false;
    cells_.SetCell(com, seg, ToUpperAscii(text));
    emit CellChanged(com, seg);
    return true;
}

void CLcdModel::SetSymbolName(int line, int index, std::string name) {
    if (!CanEdit())
        return;
    display_.SetSymbolName(line, index, std::move(name));
    emit SymbolNameChanged(line, index);
}

void CLcdModel::ApplySettings(const LcdSettings& settings) {
    if (CanEdit())
        Rebuild(settings, cells_, display_.ShownSymbolNames());
}

// A rebuild keeps the mode: the elements are new, so a simulation binds
// them again and shows the last sample on them.
void CLcdModel::Rebuild(LcdSettings settings, CLcdCellStore cells,
                        const std::vector<std::string>& names) {
    const bool simulation = IsSimulation();
    const bool led = Settings().IsLedMode();
    // display_ is replaced first, so Settings() below already returns the new, clamped counts, and
    // the cells are trimmed against those counts.
    display_ = CLcdDisplay(settings);
    cells.KeepInside(Settings().com, Settings().seg);
    cells_ = std::move(cells);
    display_.SetShownSymbolNames(names);
    // The LED mode has a map file of its own; the chip's stays read otherwise.
    if (Settings().IsLedMode() != led)
        ReadSegmentMap();
    if (simulation)
        BindSegmentMap();
    emit Rebuilt();
}

// ---- the display file ------------------------------------------------------------

void CLcdModel::SetDisplayFile(const QString& path) {
    // An unchanged path emits no signal.
    if (path == displayFile_)
        return;
    displayFile_ = path;
    emit DisplayFileChanged();
}

bool CLcdModel::Import(QString* reason) {
    std::string text;
    std::string error;
    if (displayFile_.isEmpty() ||
        ReadBoundedFile(QFile::encodeName(displayFile_).toStdString(), FileKind::LcdSettings, text,
                        &error) != FileRefusal::None) {
        if (reason)
            *reason = QString::fromStdString(error);
        return false;
    }
    const LcdImport result = ImportLcdText(text, Settings(), LcdNames(), cells_);
    if (!result.complete) {
        // What was read up to the line stays in the table; counts and names do not change.
        Rebuild(Settings(), result.cells, display_.ShownSymbolNames());
        if (reason)
            *reason = QString::asprintf(LoadText(text::LcdImportIncomplete),
                                        QDir::toNativeSeparators(displayFile_).toUtf8().constData(),
                                        result.stopLine);
        return false;
    }
    Rebuild(result.settings, result.cells,
            std::vector<std::string>(result.names.begin(), result.names.end()));
    return true;
}

std::string CLcdModel::FileText() const {
    LcdNames names;
    const std::vector<std::string> shown = display_.ShownSymbolNames();
    // Shown names beyond the capacity of LcdNames are dropped; the remaining slots keep their
    // initial value.
    std::copy_n(shown.begin(), std::min(shown.size(), names.size()), names.begin());
    return LcdFileText(LoadText(text::LcdFileHeading), Settings(), names, cells_);
}

bool CLcdModel::ExportTo(const QString& path) const {
    const std::string text = FileText();
    QFile file(path);
    // Truncate replaces any existing file, and Text lets Qt convert line endings when writing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    // A short write counts as a failure.
    return file.write(text.data(), static_cast<qint64>(text.size())) ==
           static_cast<qint64>(text.size());
}

// ---- the mode and the display ------------------------------------------------------

void CLcdModel::SetSimulation(bool simulation) {
    if (simulation == IsSimulation())
        return;
    if (simulation)
        BindSegmentMap();
    else
        display_.EnterEditMode();
    emit ModeChanged();
}

// A missing map binds nothing: everything stays unlit.
void CLcdModel::BindSegmentMap() {
    // EnterSimulation resets the state table to 0, so the kept sample is decoded afterwards to
    // show the last display-RAM state at once.
    display_.EnterSimulation(map_, cells_);
    if (!lastSample_.empty())
        display_.Decode(lastSample_.data(), lastSample_.size());
}

void CLcdModel::TakeSample(const std::vector<uint8_t>& bytes) {
    // The sample is kept even in edit mode, so entering simulation later shows it.
    lastSample_ = bytes;
    if (IsSimulation())
        display_.Decode(bytes.data(), bytes.size());
}

void CLcdModel::ClearDisplay() {
    // lastSample_ is not cleared, so a later bind or rebuild in simulation mode decodes it again.
    display_.ClearStates();
    emit DisplayCleared();
}

} // namespace zelt
