// Qarnet's icon, described once and written twice: as SVG for the scalable
// theme folder and painted into PNGs of the usual sizes.
//
//   qarnet-make-icon HICOLOR_DIR
// writes HICOLOR_DIR/scalable/apps/qarnet.svg and HICOLOR_DIR/NxN/apps/qarnet.png.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

// The drawing on a 256x256 canvas: a blue tile, a white record card, an
// expert's head and shoulders, and a gold seal.
const QColor kTile(0x1d, 0x5f, 0xa7);
const QColor kCard(0xff, 0xff, 0xff);
const QColor kSeal(0xf0, 0xb4, 0x29);
const QColor kSealRing(0xc2, 0x86, 0x0e);
const QRectF kTileRect(16, 16, 224, 224);
const double kTileRadius = 44;
const QRectF kCardRect(56, 44, 144, 172);
const double kCardRadius = 16;
const QPointF kHead(128, 104);
const double kHeadRadius = 30;
const QRectF kShoulders(72, 142, 112, 92);  // the upper half of this ellipse
const QPointF kSealCentre(186, 190);
// The outer radius, ring included. A stroke is centred on its outline, so both drawings use 28 - 3
// = 25, and the stroke of 6 then covers 22 to 28.
const double kSealRadius = 28;
const double kSealRingWidth = 6;

// Fills the constants into SVG elements. Later shapes cover earlier ones, so the order has to
// match png, and a shape added here has to be added there too.
QString svg()
{
    auto n = [](double v) { return QString::number(v); };
    auto colour = [](const QColor& c) { return c.name(); };
    QString s;
    s += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    s += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n");
    s += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
             .arg(n(kTileRect.x()), n(kTileRect.y()), n(kTileRect.width()), n(kTileRect.height()), n(kTileRadius),
                  colour(kTile));
    s += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
             .arg(n(kCardRect.x()), n(kCardRect.y()), n(kCardRect.width()), n(kCardRect.height()), n(kCardRadius),
                  colour(kCard));
    s += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
             .arg(n(kHead.x()), n(kHead.y()), n(kHeadRadius), colour(kTile));
    // The middle of the ellipse, 142 + 92 / 2 = 188, is the flat base of the shoulders. The path
    // becomes M 72 188 A 56 46 0 0 1 184 188 Z; the sweep flag 1 takes the arc over the top, since
    // y grows downwards.
    const double baseY = kShoulders.center().y();
    s += QStringLiteral("  <path d=\"M %1 %2 A %3 %4 0 0 1 %5 %2 Z\" fill=\"%6\"/>\n")
             .arg(n(kShoulders.left()), n(baseY), n(kShoulders.width() / 2), n(kShoulders.height() / 2),
                  n(kShoulders.right()), colour(kTile));
    s += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
             .arg(n(kSealCentre.x()), n(kSealCentre.y()), n(kSealRadius - kSealRingWidth / 2), colour(kSeal),
                  colour(kSealRing), n(kSealRingWidth));
    s += QStringLiteral("</svg>\n");
    return s;
}

QImage png(int size)
{
    // A new QImage holds undefined pixels, so it is filled before painting; transparent keeps the
    // corners outside the tile clear.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lets the code below use the 256-unit coordinates: at size 16 the factor is 0.0625, and the
    // tile of 224 units becomes 14 pixels wide.
    painter.scale(size / 256.0, size / 256.0);
    // A new painter has a pen, which would outline each filled shape; only the seal gets one,
    // further down.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTile);
    painter.drawRoundedRect(kTileRect, kTileRadius, kTileRadius);
    painter.setBrush(kCard);
    painter.drawRoundedRect(kCardRect, kCardRadius, kCardRadius);
    painter.setBrush(kTile);
    painter.drawEllipse(kHead, kHeadRadius, kHeadRadius);
    QPainterPath shoulders;
    shoulders.moveTo(kShoulders.left(), kShoulders.center().y());
    // Qt counts angles anticlockwise from three o'clock, so 180 is the left end, where moveTo
    // stands, and -180 runs clockwise over the top to the right end.
    shoulders.arcTo(kShoulders, 180, -180);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    painter.setPen(QPen(kSealRing, kSealRingWidth));
    painter.setBrush(kSeal);
    const double r = kSealRadius - kSealRingWidth / 2;
    painter.drawEllipse(kSealCentre, r, r);
    painter.end();
    return image;
}

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "qarnet-make-icon: %s\n", qPrintable(message));
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        fail(QStringLiteral("usage: qarnet-make-icon HICOLOR_DIR"));
    const QDir hicolor(QString::fromLocal8Bit(argv[1]));
    const QString scalable = hicolor.filePath(QStringLiteral("scalable/apps"));
    QDir().mkpath(scalable);
    QFile file(QDir(scalable).filePath(QStringLiteral("qarnet.svg")));
    if (!file.open(QIODevice::WriteOnly) || file.write(svg().toUtf8()) < 0)
        fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both places take the same number: 16 gives 16x16/apps.
        const QString folder = hicolor.filePath(QStringLiteral("%1x%1/apps").arg(size));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("qarnet.png"));
        if (!png(size).save(path, "PNG"))
            fail(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
