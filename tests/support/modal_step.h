#pragma once
// Acting on a modal window from a test: the command that opens it waits in
// the window's own event loop, so the step is queued before the command runs
// and carried out once the window is shown.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace qarnet::testing {

enum class Modal {
    Expected,  // the test fails when no such window is shown
    Optional,  // a refused command shows none; the result says whether one came
};

// Runs `step` on the next modal window of type W named `objectName` (any
// name when empty). A window the step left open is closed (a dialog
// rejected), so that a failing test cannot hang. The flag it returns says,
// once the command has returned, whether the window was seen.
template<typename W>
std::shared_ptr<bool> whenModalShown(const QString& objectName, std::function<void(W*)> step,
                                     Modal expected = Modal::Expected)
{
    auto seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, [objectName, step = std::move(step), expected, seen] {
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!window || (!objectName.isEmpty() && window->objectName() != objectName)) {
            if (expected == Modal::Expected)
                QTest::qFail(qPrintable(QStringLiteral("no modal window %1 was shown").arg(objectName)), __FILE__,
                             __LINE__);
            return;
        }
        *seen = true;
        step(window);
        if (!window->isVisible())
            return;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    });
    return seen;
}

}  // namespace qarnet::testing
