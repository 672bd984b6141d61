// zelt-icons: writes the application icon in the sizes the desktop's icon
// theme uses, from the same picture as the IDE's own window icon, so that the
// menu entry and the running window look the same.
//   zelt-icons OUTPUT_FOLDER
// writes OUTPUT_FOLDER/<size>x<size>/apps/zeltm16.png for each size, and the
// same picture as the icon of the project file type.
#include "ide/shell/ShellIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelt-icons OUTPUT_FOLDER\n");
        return 2;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString output = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon = zelt::Logo(size).toImage();
        const QString folder = QStringLiteral("%1/%2x%2/").arg(output).arg(size);
        for (const QString& name :
             {QStringLiteral("apps/zeltm16.png"),
              QStringLiteral("mimetypes/application-x-zeltm16-project.png")}) {
            const QString path = folder + name;
            if (!QDir().mkpath(QFileInfo(path).path()) || !icon.save(path)) {
                std::fprintf(stderr, "zelt-icons: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
