// The yardstick of the start-up benchmark: a bare Qt main window with one
// Chinese label, the size Qarnet's main window opens at, linking nothing but
// Qt. It runs until it is ended, like the application.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Qarnet"));
    window.setCentralWidget(new QLabel(QStringLiteral("专家信息管理"), &window));
    window.resize(1280, 720);
    window.show();
    return app.exec();
}
