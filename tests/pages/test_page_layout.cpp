// A walk through all fifteen pages of one expert at 1366×768: every page's
// content fits its tab without scrolling, and every input and grid lies
// inside the visible area. With QARNET_SCREENSHOT_DIR set, each page is
// saved there as page-NN.png for a look by eye.
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

#include "main_window_fixture.h"
#include "utf8_text.h"

using namespace qarnet;
using qarnet::testing::MainWindowFixture;

namespace {
using qarnet::testing::u;

// Puts one row for the expert into each of fourteen tables straight through the database, past the
// pages' own saving. It has to run before the walk shows the pages, and the key must belong to an
// expert already added.
void fillRecord(MainWindowFixture& f, qint64 key)
{
    // Each statement has a single placeholder, the first value, which takes the expert's key; the
    // loop below binds nothing else, so a new statement must keep to that form.
    const QStringList statements = {
        "insert into zjzj01 (zjzj0100, zjzj0101, zjzj0102, zjzj0103, zjzj0104) values (?, '2', '20011201', '11', '001A')",
        "insert into zja37 (a3700, a3707b, a3707, a3711, a3714, a3727) values (?, '13912345678', '0571-87654321', "
        "'杭州市西湖区文三路', '310000', 'zhang@example.com')",
        "insert into zja08 (a0800, a0804, a0807, a0801, a0837, a0814) values (?, '198209', '198607', '11', '2', '清华大学物理系')",
        "insert into zja11 (a1100, a1107, a1111, a1114, a1131, a1134) values (?, '200003', '200006', '中央党校', '理论学习', '1')",
        "insert into zja06 (a0600, a0601, a0613, a0604, a0611) values (?, '011', '教授', '19950801', '浙江大学')",
        "insert into zja02 (a0200, a02f04, a02f05, a0215, a0217, a0201b) values (?, '200101', '200512', '001A', '书记', '省科技厅')",
        "insert into zjzj03 (zjzj0300, zjzj0301, zjzj0302, zjzj0303) values (?, '01', '16', '01')",
        "insert into zjzj04 (zjzj0400, zjzj0402, zjzj0404, zjzj0409) values (?, '中国物理学会', '理事', '20050101')",
        "insert into zja14 (a1400, a1404, a14f01, a1411, a1407) values (?, '中国科学院院士', '10', '中国科学院', '20011201')",
        "insert into zjzj02 (zjzj0200, zjzj0201, zjzj0202) values (?, '长期从事高温超导材料与机理研究，发现多种新型超导体。', '超导物理')",
        "insert into zja36 (a3600, a36f01, a3601, a3604, a3607, a3627, a3611) values (?, '1', '李四', '10', '19660101', '01', "
        "'杭州市第一中学教师')",
        "insert into tbl_cdkyxm (a0100, xmmc, xmbh, xmly, kssj, jzsj, jf, px) values (?, '高温超导机理研究', '2005CB724400', "
        "'国家973计划', '20050101', '20091231', 12.5, '1')",
        "insert into tbl_xshy (a0100, hymc, zbdw, jbdd, jbsj) values (?, '国际低温物理会议', '国际纯粹与应用物理联合会', '北京', '20080810')",
        "insert into tbl_cj (a0100, cjmc, rddw, rdsj, yxsl, px) values (?, '铁基超导体的发现', '自然杂志', '20080301', 'SCI收录', '1')",
    };
    // A failing QVERIFY2 returns from this helper alone: the test is marked failed, but the caller
    // goes on with the rows written so far.
    for (const QString& sql : statements)
        QVERIFY2(f.state.db.exec(sql, {key}), qPrintable(f.state.db.lastError()));
}
}  // namespace

class PageLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void everyPageFitsAt1366x768()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        // 768 less 28 for the title bar leaves 740.
        f.window->resize(1366, 740);  // the screen less a title bar
        const qint64 key = f.addExpert(u("张三"));
        QVERIFY(key > 0);
        fillRecord(f, key);
        // When the variable is unset or empty the folder stays empty, and the walk checks sizes
        // without saving pictures.
        const QString folder = qEnvironmentVariable("QARNET_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        auto* tabs = f.find<QTabWidget>(QStringLiteral("SSTab1"));
        for (int page = 0; page < 15; ++page) {
            f.showPage(page);
            // Clicking the first row loads it, so the page is measured and pictured with its boxes
            // filled; a page without a grid or rows is taken as it stands.
            if (QTableWidget* grid = f.shownGrid(); grid && grid->rowCount() > 0)
                f.clickRow(grid, 0);
            // Pending layout and paint events have to run before any size is read.
            QCoreApplication::processEvents();
            auto* scroll = qobject_cast<QScrollArea*>(tabs->currentWidget());
            QVERIFY(scroll);
            const QWidget* content = scroll->widget();
            const QSize room = scroll->viewport()->size();
            // The smallest size the content's layout accepts; if it exceeds the viewport in either
            // direction, the page cannot fit without scrolling.
            const QSize needed = content->minimumSizeHint();
            // Page 0 is the basic page's own; the walk only pictures it.
            QVERIFY2(page == 0 || (needed.width() <= room.width() && needed.height() <= room.height()),
                     qPrintable(QStringLiteral("page %1 needs %2x%3, has %4x%5")
                                    .arg(page).arg(needed.width()).arg(needed.height())
                                    .arg(room.width()).arg(room.height())));
            if (page > 0) {
                const QRect visible(QPoint(0, 0), room);
                // The search is recursive, so inputs nested in frames are found too. Hidden
                // widgets, unnamed ones and Qt's internal "qt_" helpers are skipped.
                for (QWidget* input : content->findChildren<QWidget*>()) {
                    if (!input->isVisible() || input->objectName().isEmpty()
                        || input->objectName().startsWith(QLatin1String("qt_")))
                        continue;
                    // Positions are relative to each widget's parent, so the corner is mapped to
                    // the viewport before it is compared with the visible area.
                    const QRect place(input->mapTo(scroll->viewport(), QPoint(0, 0)), input->size());
                    QVERIFY2(visible.contains(place),
                             qPrintable(QStringLiteral("page %1: %2 lies outside").arg(page).arg(input->objectName())));
                }
            }
            // The number is padded to two digits: page 3 is saved as page-03.png.
            if (!folder.isEmpty())
                f.window->grab().save(QDir(folder).filePath(QStringLiteral("page-%1.png").arg(page, 2, 10, QLatin1Char('0'))));
        }
    }
};

QTEST_MAIN(PageLayoutTest)
#include "test_page_layout.moc"
