#pragma once
// Typing as the operator does: keys go where the keyboard sends them (an
// open popup, else the focus); ASCII by key, Chinese through the input method.
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace qarnet::testing {

inline QWidget* keyTarget()
{
    return QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = keyTarget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

inline void typeText(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        if (c.unicode() < 128) {
            QTest::keyClicks(target, QString(c));
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(target, &commit);
    }
}

}  // namespace qarnet::testing
