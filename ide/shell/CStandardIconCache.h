// The application's style, with each of its standard pictures made once.
// The style makes a standard icon anew at every request: a dock's title bar
// asks for its float and close pictures when it is made and again at each
// layout pass, a document window for its system menu, a toolbar for its
// extension button; each request parses a picture or probes a set of PNG
// files. At start the frame asked about seventy times for a dozen pictures.
//
// The pictures do not depend on the option or widget a request carries (the
// style draws the state over them), so one per standard pixmap is kept until
// the style is set up again for the application.
//
// Owned by the application once set with QApplication::setStyle. GUI thread
// only, like every style.
#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace zelt {

class CStandardIconCache final : public QProxyStyle {
    Q_OBJECT
public:
    // Over the platform's default style.
    CStandardIconCache() = default;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void polish(QApplication* application) override;
    using QProxyStyle::polish;

private:
    mutable QHash<int, QIcon> icons_;
};

} // namespace zelt
