// Time of a sub-record page's show (the whole grid rebuilt, code cells
// looked up) and of a row click, for an expert with many rows.
// Run: QT_QPA_PLATFORM=offscreen bench-page-show [rows]
#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <cstdio>

#include "app_folder.h"
#include "pages/page_description.h"
#include "pages/sub_record_page.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/edit_state.h"

using namespace qarnet;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 through atoi, and no rows are then added.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 2000;
    testing::AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    if (!state.db.open(state.databasePath())) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(state.databasePath()));
        return 1;
    }
    // The same key as the 1 written to a0800 and a3600 below, which ties the generated rows to the
    // expert the pages show.
    state.currentExpertKey = 1;
    {
        // Outside a transaction SQLite commits each insert by itself, which would make thousands
        // of them slow.
        Transaction transaction(state.db);
        for (int row = 0; row < rows; ++row) {
            state.db.exec(QStringLiteral("insert into zja08 (a0800, a0804, a0807, a0801, a0837, a0814, a0831, a08f01) "
                                         "values (1, '198209', '198607', '11', '2', ?, '1', '1')"),
                          {QStringLiteral("学校%1").arg(row)});
            state.db.exec(QStringLiteral("insert into zja36 (a3600, a36f01, a3601, a3604, a3607, a3627, a3611) "
                                         "values (1, ?, '成员', '10', '19660101', '01', '单位')"),
                          {QString::number(row)});
        }
        transaction.commit();
    }
    EditState edit;
    testing::ScriptedPrompter prompter;
    PageEnvironment environment{state, edit, prompter};
    QWidget host;
    for (int pageIndex : {3, 11}) {
        // Built anew for each index and destroyed at the end of the pass, so it is gone before its
        // parent host.
        pages::SubRecordPage page(*pages::pageDescription(pageIndex), environment, &host);
        page.fillLists();
        // Code texts are dropped before the clock starts, so that the first show does not profit
        // from what was read earlier.
        state.db.codeTexts().invalidate();
        QElapsedTimer timer;
        timer.start();
        page.show();
        const qint64 first = timer.nsecsElapsed();
        timer.restart();
        constexpr int repeats = 5;
        for (int i = 0; i < repeats; ++i)
            page.show();
        const qint64 again = timer.nsecsElapsed() / repeats;
        // Taken just before the clicks; the difference printed at the end is the number of
        // statements run since.
        const int before = state.db.statementCount();
        timer.restart();
        // Clicks rows 0 to 99, so at least 100 rows are needed for each click to meet a generated
        // one.
        for (int row = 0; row < 100; ++row)
            page.rowClicked(row);
        const qint64 click = timer.nsecsElapsed() / 100;
        std::printf("page %2d, %d rows: first show %.1f ms, later shows %.1f ms, row click %.3f ms "
                    "(%d statements for 100 clicks)\n",
                    pageIndex, page.grid()->rowCount(), first / 1e6, again / 1e6, click / 1e6,
                    state.db.statementCount() - before);
    }
    return 0;
}
