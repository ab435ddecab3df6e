// The grids of the sub-record pages: the current row, however it moves, is
// the row in the boxes and the row that Modify and Delete act on; the last
// column takes the free width, a cut cell shows its whole text as a tooltip,
// and widths the operator sets are kept.
#include <QHeaderView>
#include <QHelpEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolTip>

#include "main_window_fixture.h"
#include "ui/record_grid.h"
#include "utf8_text.h"

using namespace qarnet;
using qarnet::testing::MainWindowFixture;

namespace {

using qarnet::testing::u;

struct GridPage {
    int page;
    const char* grid;
    const char* nameBox;  // a box the row click fills from the grid
    const char* table;
    const char* expertColumn;
    const char* nameColumn;
};

const GridPage kHonours{9, "MSFlexGrid8", "txtA1411", "zja14", "a1400", "a1411"};
const GridPage kFamily{11, "MSFlexGrid9", "txtA3601", "zja36", "a3600", "a3601"};

// Three rows named 甲, 乙, 丙 on the page, in this order.
void addThreeRows(MainWindowFixture& f, const GridPage& page)
{
    const qint64 key = f.state.currentExpertKey;
    const char* names[] = {"甲", "乙", "丙"};
    for (int i = 0; i < 3; ++i) {
        if (page.page == kFamily.page)
            QVERIFY(f.state.db.exec(QStringLiteral("insert into zja36 (a3600, a36f01, a3601) values (?, ?, ?)"),
                                    {key, QString::number(i + 1), u(names[i])}));
        else
            QVERIFY(f.state.db.exec(QStringLiteral("insert into zja14 (a1400, a1404, a14f01, a1411, a1407) values (?, ?, '10', ?, '200101')"),
                                    {key, u("中国科学院院士"), u(names[i])}));
    }
}

QStringList remainingNames(MainWindowFixture& f, const GridPage& page)
{
    QStringList names;
    QSqlQuery rows = f.state.db.select(QStringLiteral("select %1 from %2 where %3 = ? order by rowid")
                                           .arg(QLatin1String(page.nameColumn), QLatin1String(page.table),
                                                QLatin1String(page.expertColumn)),
                                       {f.state.currentExpertKey}).value();
    while (rows.next())
        names << rows.value(0).toString();
    return names;
}

// An expert with three honours (甲, 乙, 丙), their page shown: its grid, or
// none where the window or the expert could not be set up.
QTableWidget* threeHonoursShown(MainWindowFixture& f)
{
    if (!f.opened || !f.exposed || f.addExpert() <= 0)
        return nullptr;
    f.prompter.reset();  // what follows shows its own messages
    addThreeRows(f, kHonours);
    f.showPage(kHonours.page);
    return f.grid(QLatin1String(kHonours.grid));
}

}  // namespace

class GridCurrentRowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase()
    {
        // Settings of its own: neither the user's nor those of other tests.
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    void keyMovesLoadTheRow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QStringList>("afterDelete");
        const QStringList keepFirstTwo{u("甲"), u("乙")};
        const QStringList keepOuter{u("甲"), u("丙")};
        const QStringList keepLastTwo{u("乙"), u("丙")};
        for (const GridPage* page : {&kHonours, &kFamily}) {
            const QByteArray name = page == &kHonours ? "honours" : "family";
            QTest::newRow(name + ": down") << page->page << 0 << int(Qt::Key_Down) << u("乙") << keepOuter;
            QTest::newRow(name + ": up") << page->page << 1 << int(Qt::Key_Up) << u("甲") << keepLastTwo;
            QTest::newRow(name + ": end") << page->page << 0 << int(Qt::Key_End) << u("丙") << keepFirstTwo;
            QTest::newRow(name + ": home") << page->page << 2 << int(Qt::Key_Home) << u("甲") << keepLastTwo;
            QTest::newRow(name + ": page down") << page->page << 0 << int(Qt::Key_PageDown) << u("丙") << keepFirstTwo;
            QTest::newRow(name + ": page up") << page->page << 2 << int(Qt::Key_PageUp) << u("甲") << keepLastTwo;
        }
    }
    // Click one row, move with a key: the highlighted row is in the boxes,
    // and Delete removes that row, not the one clicked.
    void keyMovesLoadTheRow()
    {
        QFETCH(int, page);
        QFETCH(int, startRow);
        QFETCH(int, key);
        QFETCH(QString, loaded);
        QFETCH(QStringList, afterDelete);
        const GridPage& described = page == kHonours.page ? kHonours : kFamily;
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.addExpert() > 0);
        f.prompter.reset();  // what follows shows its own messages
        addThreeRows(f, described);
        f.showPage(page);
        QTableWidget* grid = f.grid(QLatin1String(described.grid));
        QCOMPARE(grid->rowCount(), 3);
        f.clickRow(grid, startRow);
        QTest::keyClick(grid, static_cast<Qt::Key>(key));
        QCOMPARE(f.text(QLatin1String(described.nameBox)), loaded);
        const QList<QTableWidgetSelectionRange> selected = grid->selectedRanges();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(grid->item(selected.first().topRow(), described.page == kFamily.page ? 1 : 3)->text(), loaded);
        QVERIFY(f.trigger("mnuDelete"));
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(remainingNames(f, described), afterDelete);
    }

    // Modify after a key move updates the highlighted row.
    void modifyActsOnTheKeyedRow()
    {
        MainWindowFixture f;
        QTableWidget* grid = threeHonoursShown(f);
        QVERIFY(grid);
        f.clickRow(grid, 0);
        QTest::keyClick(grid, Qt::Key_Down);
        QVERIFY(f.trigger("mnuUpdate"));
        f.type("txtA1411", u("乙改"));
        QVERIFY(f.trigger("mnuSave"));
        QCOMPARE(f.prompter.shown.join(QLatin1Char('|')), QString());
        QCOMPARE(remainingNames(f, kHonours), (QStringList{u("甲"), u("乙改"), u("丙")}));
    }

    // Taking the focus by Tab chooses no row: what the boxes hold stays, and
    // the first key down chooses the first row.
    void focusAloneChoosesNoRow()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.addExpert() > 0);
        f.prompter.reset();  // what follows shows its own messages
        addThreeRows(f, kHonours);
        f.showPage(kHonours.page);
        QVERIFY(f.trigger("mnuAddnew"));
        f.type("txtA1411", u("新单位"));
        QTableWidget* grid = f.grid(QLatin1String(kHonours.grid));
        f.window->activateWindow();
        grid->setFocus(Qt::TabFocusReason);
        QVERIFY(grid->hasFocus());
        QCOMPARE(f.text("txtA1411"), u("新单位"));
        QVERIFY(f.window->editState().selectedId.isEmpty());
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(f.text("txtA1411"), u("甲"));
    }

    // A save reloads the grid; that refill loads nothing into the boxes.
    void refillLoadsNothing()
    {
        MainWindowFixture f;
        QTableWidget* grid = threeHonoursShown(f);
        QVERIFY(grid);
        f.clickRow(grid, 1);
        QVERIFY(f.trigger("mnuUpdate"));
        f.type("txtA1407", QStringLiteral("20200101"));
        QVERIFY(f.trigger("mnuSave"));
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(f.window->editState().selectedId, grid->item(1, 0)->text());
        // After an insert no row is chosen, and the next key down takes the first.
        QVERIFY(f.trigger("mnuAddnew"));
        f.choose("comA1404", u("中国工程院院士"));
        f.choose("comA14F01", f.list(QStringLiteral("comA14F01"))->itemText(0));
        f.type("txtA1411", u("丁"));
        f.type("txtA1407", QStringLiteral("200202"));
        QVERIFY(f.trigger("mnuSave"));
        QCOMPARE(f.prompter.shown.join(QLatin1Char('|')), QString());
        QCOMPARE(grid->rowCount(), 4);
        QVERIFY(grid->selectedRanges().isEmpty());
        QCOMPARE(f.text("txtA1411"), u("丁"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(f.text("txtA1411"), u("甲"));
    }

    void lastColumnTakesTheFreeWidth()
    {
        MainWindowFixture f;
        QTableWidget* grid = threeHonoursShown(f);
        QVERIFY(grid);
        QCoreApplication::processEvents();
        const QHeaderView* header = grid->horizontalHeader();
        QCOMPARE(header->length(), grid->viewport()->width());
    }

    // A cell whose text its column cuts shows the whole text; one that fits
    // shows none.
    void cutCellsShowTheirText()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.addExpert() > 0);
        f.prompter.reset();  // what follows shows its own messages
        const QString longName = u("中国科学院物理研究所超导国家重点实验室高温超导材料与机理研究组");
        QVERIFY(f.state.db.exec(QStringLiteral("insert into zja14 (a1400, a1404, a1411, a1407) values (?, ?, ?, ?)"),
                                {f.state.currentExpertKey, u("中国科学院院士"), longName, QStringLiteral("2001")}));
        f.showPage(kHonours.page);
        QTableWidget* grid = f.grid(QLatin1String(kHonours.grid));
        auto tipAt = [grid](int column) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
                return QStringLiteral("(a tooltip stayed)");
            const QRect cell = grid->visualRect(grid->model()->index(0, column));
            QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
            QCoreApplication::sendEvent(grid->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(3), longName);
        QCOMPARE(tipAt(4), QString());
    }

    // A width set by the operator outlives the page's refill and the window.
    void setWidthsAreKept()
    {
        int designWidth = 0;
        {
            MainWindowFixture f;
            QVERIFY(f.opened && f.exposed);
            QVERIFY(f.addExpert() > 0);
            f.prompter.reset();  // what follows shows its own messages
            f.showPage(kHonours.page);
            QTableWidget* grid = f.grid(QLatin1String(kHonours.grid));
            designWidth = grid->columnWidth(1);
            grid->horizontalHeader()->resizeSection(1, designWidth + 77);  // as a drag does
            f.showPage(0);
            f.showPage(kHonours.page);
            QCOMPARE(grid->columnWidth(1), designWidth + 77);
            // The first grid of the query window shares the name, not the widths.
            QCOMPARE(qobject_cast<RecordGrid*>(grid)->settingsKey(), QStringLiteral("grids/Form1/MSFlexGrid8"));
        }
        MainWindowFixture again;
        QVERIFY(again.opened && again.exposed);
        again.showPage(kHonours.page);
        QCOMPARE(again.grid(QLatin1String(kHonours.grid))->columnWidth(1), designWidth + 77);
        QSettings().clear();
    }
};

QTEST_MAIN(GridCurrentRowTest)
#include "test_grid_current_row.moc"
