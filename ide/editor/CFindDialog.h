// The modeless "Find" and "Replace" dialogs: the text (and its replacement),
// the scope ("Current document" or "All open documents") and the options,
// kept in CFindState and read whenever they change. The dialog acts on the
// view that `activeView` names when a button is pressed. Owned by the main
// frame; GUI thread only.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace zelt {

class CSView;

class CFindDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Find, Replace };

    CFindDialog(Mode mode, std::function<CSView*()> activeView, QWidget* parent = nullptr);

    Mode DialogMode() const { return mode_; }
    // Shows the dialog with `text` (the selection) as the text to find, the
    // first scope selected.
    void Start(const QString& text);

    QComboBox* FindEdit() const { return findEdit_; }
    QComboBox* ReplaceEdit() const { return replaceEdit_; }
    QComboBox* ScopeList() const { return scope_; }
    QPushButton* FindNextButton() const { return findNext_; }
    QPushButton* ReplaceButton() const { return replace_; }
    QPushButton* ReplaceAllButton() const { return replaceAll_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void ReadOptions();
    void RetranslateUi();
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();
    void Remember(QComboBox* box);

    Mode mode_;
    std::function<CSView*()> activeView_;
    QLabel* findLabel_;
    QComboBox* findEdit_;
    QLabel* replaceLabel_ = nullptr;
    QComboBox* replaceEdit_ = nullptr;
    QLabel* scopeLabel_;
    QComboBox* scope_;
    QLabel* optionsLabel_;
    QCheckBox* wholeWord_;
    QCheckBox* matchCase_;
    QCheckBox* regularExpression_;
    QCheckBox* searchUp_;
    QCheckBox* loop_;
    QPushButton* findNext_;
    QPushButton* replace_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
    QPushButton* cancel_;
    QLabel* status_;
};

} // namespace zelt
