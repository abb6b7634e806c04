// Renders an SVG picture into a square PNG of a given size: the program's icon at the sizes of
// the desktop's icon theme, drawn by the same renderer the program draws its icons with.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SVG SIZE PNG\n", argc > 0 ? argv[0] : "lumetra-render-icon");
        return 2;
    }
    char* pszEnd = nullptr;
    const long nSize = std::strtol(argv[2], &pszEnd, 10);
    if (*argv[2] == '\0' || *pszEnd != '\0' || nSize < 1 || nSize > 4096) {
        std::fprintf(stderr, "bad size: %s\n", argv[2]);
        return 2;
    }
    QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QImage image(static_cast<int>(nSize), static_cast<int>(nSize), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, static_cast<qreal>(nSize), static_cast<qreal>(nSize)));
    }
    // Written under another name and renamed, so an interrupted build leaves no half picture.
    const QString strOut = QString::fromLocal8Bit(argv[3]);
    const QString strTemp = strOut + ".part";
    if (!image.save(strTemp, "PNG") || std::rename(strTemp.toLocal8Bit().constData(), argv[3]) != 0) {
        std::remove(strTemp.toLocal8Bit().constData());
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
