// The application's style draws the extension buttons' icons it reads late
// exactly as the platform's style draws them, and leaves the other icons
// alone.
#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <QTest>

#include "ui/deferred_icon_style.h"

using namespace qarnet;

// Compares the icons a DeferredIconStyle hands out with those of its own baseStyle(). Each data
// row pairs a standard icon with a size, giving nine rows; the back arrow serves as a control
// beside the two extension buttons. The test function asks both styles for the same icon, then
// compares the size and the drawn pixels.
class TestDeferredIconStyle : public QObject {
    Q_OBJECT
private slots:
    void iconsLookAsTheBaseStyles_data();
    void iconsLookAsTheBaseStyles();
};

void TestDeferredIconStyle::iconsLookAsTheBaseStyles_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("size");
    for (int size : {8, 16, 32}) {
        QTest::addRow("horizontal extension %d", size) << int(QStyle::SP_ToolBarHorizontalExtensionButton) << size;
        QTest::addRow("vertical extension %d", size) << int(QStyle::SP_ToolBarVerticalExtensionButton) << size;
        QTest::addRow("another icon %d", size) << int(QStyle::SP_ArrowBack) << size;
    }
}

void TestDeferredIconStyle::iconsLookAsTheBaseStyles()
{
    QFETCH(int, which);
    QFETCH(int, size);
    DeferredIconStyle style;
    // The row carries the enumerator as an int, so the table needs no column type for the enum.
    const auto pixmap = QStyle::StandardPixmap(which);
    const QIcon ours = style.standardIcon(pixmap);
    const QIcon theirs = style.baseStyle()->standardIcon(pixmap);
    // Two null icons would compare equal below, so both are ruled out first.
    QVERIFY(!theirs.isNull());
    QVERIFY(!ours.isNull());
    QCOMPARE(ours.actualSize(QSize(size, size)), theirs.actualSize(QSize(size, size)));
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
        // The ratio is fixed at 1.0, so these pictures do not depend on the screen's scaling.
        const QImage drawn = ours.pixmap(QSize(size, size), 1.0, mode).toImage();
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn, theirs.pixmap(QSize(size, size), 1.0, mode).toImage());
    }
    // A copy (as a button keeps one) draws the same.
    const QIcon copy = ours;
    QCOMPARE(copy.pixmap(QSize(size, size)).toImage(), theirs.pixmap(QSize(size, size)).toImage());
}

QTEST_MAIN(TestDeferredIconStyle)
#include "test_deferred_icon_style.moc"
