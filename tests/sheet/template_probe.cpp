// Reads a sheet template as a sheet command does and prints the message of
// its refusal, so that a test can watch it under a memory limit. Exit 0:
// readable; 3: refused (message on standard output).
#include <QCoreApplication>
#include <QTextStream>

#include "sheet/workbook_template.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    qarnet::WorkbookTemplate workbook;
    QString error;
    if (workbook.load(app.arguments().at(1), &error))
        return 0;
    QTextStream(stdout) << error << Qt::endl;
    return 3;
}
