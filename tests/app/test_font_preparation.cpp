// The fonts made ready on their own thread: the thread ends whether the
// application comes or not, and the application's text is measured as
// without it.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

#include "app/font_preparation.h"

using namespace qarnet;

class TestFontPreparation : public QObject {
    Q_OBJECT
private slots:
    void endsWithoutAnApplication()
    {
        FontPreparation fonts;  // the destructor must not wait for an application
    }

    void chineseTextIsMeasuredAsWithoutIt()
    {
        int argc = 1;
        char name[] = "test_font_preparation";
        char* argv[] = {name, nullptr};
        int before = 0;
        {
            QGuiApplication app(argc, argv);
            before = QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("专家信息"));
        }
        FontPreparation fonts;
        QGuiApplication app(argc, argv);
        fonts.applicationReady();
        // The main thread measures while the other one may still be at it.
        const int during = QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("专家信息"));
        fonts.wait();
        QVERIFY(before > 0);
        QCOMPARE(during, before);
        QCOMPARE(QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("专家信息")), before);
    }
};

QTEST_APPLESS_MAIN(TestFontPreparation)
#include "test_font_preparation.moc"
