// Tool -> Font Setting: face list of the installed font families, size list
// and a preview drawn at the chosen size + 5. GUI thread only.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;

namespace zelt {

class CFontSettingDialog : public QDialog {
    Q_OBJECT
public:
    CFontSettingDialog(const QString& face, int size, QWidget* parent = nullptr);

    QString FontFace() const;
    int FontSize() const;

private:
    void UpdatePreview();

    QListWidget* faces_;
    QListWidget* sizes_;
    QLabel* preview_;
};

} // namespace zelt
