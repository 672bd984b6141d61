// The project's assembler options dialog "Assembly Setting": include folders
// and macros (";"-separated), output file name (at most 12 characters, no
// backslash, no ";"), message level and memory dump. OK writes the project
// members; Cancel changes nothing. A text that the project file could not
// carry (an output name or an include folder with ";") is refused with a
// message. GUI thread only.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zelt {

class CProjectMan;

class CBuildSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxOutputNameLength = 12;

    CBuildSettings(CProjectMan& project, QWidget* parent = nullptr);

    // The items of a ";"-separated text: a ";" is appended, each item loses
    // its trailing blanks and the rest after each ";" its leading blanks;
    // empty items are dropped.
    static std::vector<std::string> SplitList(const QString& text);
    // Every item followed by ";".
    static QString JoinList(const std::vector<std::string>& items);

    QLineEdit* IncludeEdit() const { return include_; }
    QLineEdit* MacroEdit() const { return macro_; }
    QLineEdit* OutputEdit() const { return output_; }
    QComboBox* LevelList() const { return level_; }
    QCheckBox* MemoryDumpBox() const { return memDump_; }
    // Appends a chosen folder to the include text (Select Path); a folder
    // whose name holds ";" is refused with a message.
    void AppendIncludeFolder(const QString& folder);

public slots:
    void accept() override;

private:
    void SelectPath();

    CProjectMan& project_;
    QLineEdit* include_;
    QLineEdit* macro_;
    QLineEdit* output_;
    QComboBox* level_;
    QCheckBox* memDump_;
};

} // namespace zelt
