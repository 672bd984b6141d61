// The caption bar above the documents: a bitmap and one line of text, centred
// or left-aligned. GUI thread only; owned by the main frame.
#pragma once

#include <QWidget>

class QLabel;

namespace zelt {

class CCaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit CCaptionBar(QWidget* parent = nullptr);

    // Changes the bar only when text or alignment differ, so the idle update is cheap.
    void SetText(const QString& text, Qt::Alignment alignment);
    QString Text() const;
    Qt::Alignment TextAlignment() const { return alignment_; }

private:
    QLabel* icon_;
    QLabel* text_;
    Qt::Alignment alignment_ = Qt::AlignHCenter;
};

} // namespace zelt
