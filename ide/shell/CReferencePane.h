// The docking pane "Reference": the reference books named in the global
// settings (`Books`), opened with the desktop's viewer on a double-click or
// through the pane's context menu. GUI thread only; owned by the main frame.
#pragma once

#include <QDockWidget>

class QListWidget;

namespace zelt {

class CReferencePane : public QDockWidget {
    Q_OBJECT
public:
    struct Book {
        QString title;
        QString fullPath;
    };

    explicit CReferencePane(QWidget* parent = nullptr);

    void SetBooks(const std::vector<Book>& books);
    int BookCount() const;
    // Opens the book of `row`; false (after telling the user) when it cannot be opened.
    bool OpenBook(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowMenu(const QPoint& pos);

    QListWidget* list_;
};

} // namespace zelt
