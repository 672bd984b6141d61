// Tool -> Options: the editor options dialog "Option" (line numbers, tab
// width 1 to 12). The caller stores the values. GUI thread only.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace zelt {

class COptionsDialog : public QDialog {
    Q_OBJECT
public:
    COptionsDialog(bool lineNumbers, int tabSize, QWidget* parent = nullptr);

    bool LineNumbers() const;
    int TabSize() const;

private:
    QCheckBox* lineNumbers_;
    QSpinBox* tabSize_;
};

} // namespace zelt
