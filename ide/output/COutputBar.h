// The docking pane "Output": the Build tab (the assembler's output in a
// Scintilla view), the Debug tab (coloured session messages) and the Search
// Result tab (hits of the global search). Message lines of the Build and
// Debug tabs lead to their source lines; a search row selects its hit.
//
// Owned by the main frame. AppendBuildText may be called from any thread
// (the build runner's readers): the text is handed to the GUI thread. Every
// other member runs on the GUI thread.
#pragma once

#include <QDockWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QListWidget;
class QMenu;
class QTabWidget;
class QTextEdit;
class QsciScintilla;

namespace zelt {

class CDoc;

class COutputBar : public QDockWidget {
    Q_OBJECT
public:
    enum Tab { kBuildTab = 0, kDebugTab = 1, kFindTab = 2 };

    // How the pane reaches documents and the project.
    struct Host {
        // Opens a file as a document (or finds it open); null when that fails.
        std::function<CDoc*(const QString& path)> openDocument;
        // Path of the first project file whose name (after the last separator)
        // equals `name` exactly; empty when there is none.
        std::function<QString(const QString& name)> findProjectFile;
    };

    explicit COutputBar(QWidget* parent = nullptr);

    void SetHost(Host host) { host_ = std::move(host); }

    void AppendBuildText(const QString& text);
    void ClearBuildText();
    // `colour` is a COLORREF (0x00BBGGRR).
    void AppendDebugText(uint32_t colour, const QString& text);
    void ClearDebugText();
    void AddFindResult(const QString& text, int start, int end);
    void ClearFindResults();

    // F4: the line after the Build view's caret line (line 0 after the last).
    void GotoNextMessageLine();
    // Selects `line` of the Build view and opens its source; the line, or -1
    // when it is no message line.
    int GotoMessageLine(int line);
    // Double-click handling of the Debug tab for the line that holds `position`.
    void GotoDebugMessageAt(int position);
    // Jump Reference for a row of the Search Result tab.
    void JumpReference(int row);

    void SetActiveTab(Tab tab);
    Tab ActiveTab() const;
    bool WordWrap(Tab tab) const { return tab == kDebugTab ? debugWrap_ : buildWrap_; }
    void ToggleWordWrap();
    QString BuildText() const;
    QString DebugText() const;
    int FindRowCount() const;

    QsciScintilla* BuildView() const { return buildView_; }
    QTextEdit* DebugView() const { return debugView_; }
    QListWidget* FindList() const { return findList_; }

    // Message parsing shared with the tests: the 1-based line and file named
    // by `text`, or false when the text carries none of `markers`.
    static bool ParseMessageLine(const QString& text, const QStringList& markers, QString* file,
                                 int* line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetUpBuildView();
    void SetUpDebugView();
    void SetUpFindList();
    void RetranslateUi();
    void ApplyBuildWrap();
    void ApplyDebugWrap();
    void ShowBuildMenu(const QPoint& globalPos);
    void ShowDebugMenu(const QPoint& globalPos);
    void ShowFindMenu(const QPoint& pos);
    void CopyFindRows();
    void OpenMessageSource(const QString& file, int line, bool requireExisting);
    void AppendBuildTextNow(const QString& text);
    void MarkRememberedRow(bool mark);

    Host host_;
    QTabWidget* tabs_;
    QsciScintilla* buildView_;
    QTextEdit* debugView_;
    QListWidget* findList_;
    std::vector<std::pair<int, int>> findRanges_;
    bool debugWrap_ = true;
    bool buildWrap_ = true;
    int rememberedRow_ = -1; // the find list's row marked while the list has no focus
};

} // namespace zelt
