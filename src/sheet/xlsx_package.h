#pragma once
// An .xlsx package held in memory: its zip entries in their order, read and
// written with libzip, and the path of its first worksheet.
#include <QByteArray>
#include <QList>
#include <QString>

namespace qarnet {

class XlsxPackage {
public:
    // Unpacks the zip bytes of a workbook. False, with a Chinese reason in
    // `error`, when they are no zip archive.
    bool read(const QByteArray& zipBytes, QString* error);
    // Packs the entries again, in their order.
    bool write(QByteArray* zipBytes, QString* error) const;

    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    QByteArray entry(const QString& name) const;
    void setEntry(const QString& name, const QByteArray& data);

    // The package path of the first worksheet of the workbook, found through
    // the package's relationships (e.g. "xl/worksheets/sheet1.xml"); the
    // empty text, with the reason in `error`, when there is none.
    QString firstWorksheetPath(QString* error) const;

private:
    struct Entry {
        QString name;
        QByteArray data;
    };
    qsizetype indexOf(const QString& name) const;
    QList<Entry> m_entries;
};

}  // namespace qarnet
