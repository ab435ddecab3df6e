// The main window and the query window on a small screen (the screen is set
// by the platform's configuration and QT_SCALE_FACTOR, see CMakeLists.txt):
// their frames lie within the available area, no box is squeezed below the
// size it needs, and every input of the basic page can be scrolled to.
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "app_folder.h"
#include "mainwindow/main_window.h"
#include "query/query_window.h"
#include "quality/data_check_window.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/code_list.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Opens the real windows on the configured screen and measures them against the area it leaves
// free. Before each test init() builds a folder, a state with an open database and a shown main
// window, and cleanup() removes them. The tests then compare frames with the screen, or boxes with
// the room they need, and put the rectangles or pixel counts into many of the failure messages.
QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void mainWindowLiesWithinTheScreen();
    void everyInputOfTheBasicPageCanBeReached();
    void partyDatesShowAWholeDate();
    void basicPageNeedsNoSidewaysScrolling();
    void queryWindowLiesWithinTheScreen();
    void dataCheckWindowLiesWithinTheScreen();
    void longListPopupScrolls();

private:
    // Leaves out what the desktop reserves, such as a task bar, so it can be smaller than the
    // screen.
    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    AppFolder* m_folder = nullptr;
    AppState* m_state = nullptr;
    ScriptedPrompter m_prompter;
    MainWindow* m_window = nullptr;
};

void TestWindowFit::init()
{
    m_folder = new AppFolder;
    QVERIFY(m_folder->isValid());
    m_state = new AppState(m_folder->path(), m_folder->sharePath());
    // Opened before the main window is built, because the window is handed this state.
    QVERIFY(m_state->db.open(m_state->databasePath()));
    m_window = new MainWindow(*m_state, m_prompter);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestWindowFit::cleanup()
{
    // The reverse of the order in init(): the window was given a reference to the state, and the
    // state's database lies in the folder.
    delete m_window;
    delete m_state;
    delete m_folder;
}

void TestWindowFit::mainWindowLiesWithinTheScreen()
{
    const QRect frame = m_window->frameGeometry();
    QVERIFY2(screenArea().contains(frame),
             qPrintable(describe(frame) + QStringLiteral(" not within ") + describe(screenArea())));
    // Lying within the screen must not be bought by shrinking the window below what its layout
    // asks for.
    QVERIFY(m_window->width() >= m_window->minimumSizeHint().width());
    QVERIFY(m_window->height() >= m_window->minimumSizeHint().height());
}

void TestWindowFit::everyInputOfTheBasicPageCanBeReached()
{
    auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    QVERIFY(tabs);
    auto* scroll = qobject_cast<QScrollArea*>(tabs->widget(0));
    QVERIFY(scroll);
    QWidget* page = scroll->widget();
    QList<QWidget*> inputs;
    // The search goes through all levels of nesting. Unnamed widgets are passed over, and
    // isVisibleTo(page) skips those hidden within the page, whether or not the page itself is on
    // show.
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if (child->objectName().isEmpty() || !child->isVisibleTo(page))
            continue;
        inputs << child;
    }
    // Guards the loop below against passing because few or no inputs were found.
    QVERIFY(inputs.size() > 40);
    for (QWidget* input : inputs) {
        // Laid out at the size it needs: nothing is cut inside its box.
        QVERIFY2(input->width() >= qMin(input->minimumSizeHint().width(), input->maximumWidth()),
                 qPrintable(input->objectName()));
        // ensureVisible() expects page coordinates, while an input may sit inside a nested
        // container, hence the mapping. The margins are half the input plus one: a box 120 wide
        // gets 61 on either side of its centre, so the whole box is asked for, not just its
        // middle.
        const QPoint centre = input->mapTo(page, input->rect().center());
        scroll->ensureVisible(centre.x(), centre.y(), input->width() / 2 + 1, input->height() / 2 + 1);
        // Taken after scrolling, in the viewport's coordinates; the whole box has to lie inside,
        // not merely touch it.
        const QRect shown(input->mapTo(scroll->viewport(), QPoint(0, 0)), input->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown),
                 qPrintable(input->objectName() + QLatin1Char(' ') + describe(shown) + QStringLiteral(" outside ")
                            + describe(scroll->viewport()->rect())));
    }
}

// The joining date beside each party shows an eight-digit date whole.
void TestWindowFit::partyDatesShowAWholeDate()
{
    for (const char* name : {"txtA0144", "txtA0144A", "txtA0144B"}) {
        auto* box = m_window->findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY(box);
        box->setText(QStringLiteral("20240101"));
        const QMargins margins = box->textMargins();
        // What remains for the text: with contents 80 wide and text margins of 2 on each side, 80
        // - 2 - 2 - 4 leaves 72 pixels.
        const int room = box->contentsRect().width() - margins.left() - margins.right() - 4;
        // Measured in the box's own font, so the check follows any font or scaling in use.
        const int needed = box->fontMetrics().horizontalAdvance(box->text());
        QVERIFY2(room >= needed, qPrintable(QStringLiteral("%1: %2 px for a date of %3 px").arg(box->objectName()).arg(room).arg(needed)));
    }
}

// From a screen 1024 wide on, the basic page fits the window's width: the
// operator scrolls it up and down at most.
void TestWindowFit::basicPageNeedsNoSidewaysScrolling()
{
    if (screenArea().width() < 1024)
        QSKIP("a narrower screen scrolls sideways");
    auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    QVERIFY(tabs);
    auto* scroll = qobject_cast<QScrollArea*>(tabs->widget(0));
    QVERIFY(scroll);
    // The page's least width, not its present one, decides whether sideways scrolling can be
    // avoided.
    const int needed = scroll->widget()->minimumSizeHint().width();
    QVERIFY2(needed <= scroll->viewport()->width(),
             qPrintable(QStringLiteral("page 0 needs %1 px, has %2").arg(needed).arg(scroll->viewport()->width())));
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
}

void TestWindowFit::queryWindowLiesWithinTheScreen()
{
    // The main window is passed twice, as a reference and as the parent. The query window lives on
    // the stack and is gone before cleanup() deletes its parent.
    QueryWindow query(*m_window, m_window);
    query.show();
    QVERIFY(QTest::qWaitForWindowExposed(&query));
    const QRect frame = query.frameGeometry();
    QVERIFY2(screenArea().contains(frame),
             qPrintable(describe(frame) + QStringLiteral(" not within ") + describe(screenArea())));
    QVERIFY(query.width() >= query.minimumSizeHint().width());
    QVERIFY(query.height() >= query.minimumSizeHint().height());
}

void TestWindowFit::dataCheckWindowLiesWithinTheScreen()
{
    quality::DataCheckWindow check(*m_window, m_window);
    check.show();
    QVERIFY(QTest::qWaitForWindowExposed(&check));
    const QRect frame = check.frameGeometry();
    QVERIFY2(screenArea().contains(frame),
             qPrintable(describe(frame) + QStringLiteral(" not within ") + describe(screenArea())));
}

// A list's popup is built when it is first opened; it still scrolls to
// every item of a long list.
void TestWindowFit::longListPopupScrolls()
{
    CodeList list(m_window);
    QStringList items;
    // Each %1 is replaced by the number padded to six digits, so 7 gives "000007--第000007项".
    for (int i = 0; i < 300; ++i)
        items << QStringLiteral("%1--第%1项").arg(i, 6, 10, QLatin1Char('0'));
    list.setItems(items);
    list.show();
    list.showPopup();
    // Fetched after showPopup(), since the popup is built on opening.
    QAbstractItemView* popup = list.view();
    QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
    QCOMPARE(popup->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // The policy alone would also hold for a short list; a visible bar proves that the 300 items
    // overflow the popup.
    QVERIFY(popup->verticalScrollBar()->isVisible());
    // Asks only that some part of the popup is on the screen, less than the windows above must
    // meet.
    QVERIFY(popup->window()->frameGeometry().intersects(screenArea()));
    list.hidePopup();
}

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
