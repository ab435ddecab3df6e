#pragma once
// An .xlsx package held in memory: its zip entries in their order, each
// unpacked (to be read) and as compressed in the archive (to be copied into
// a filled copy without packing it again), and the path of its first
// worksheet.
//
// A workbook is read only within limits, checked against what each entry
// declares before anything is unpacked: at most kMaxEntries entries, each at
// most kMaxEntrySize bytes unpacked, all together at most kMaxUnpackedSize;
// a declared size must also fit what the entry's compressed bytes can hold.
// An entry that unpacks to more or less than it declares is refused.
#include <QByteArray>
#include <QList>
#include <QString>

#include "zip_writer.h"

namespace qarnet {

class XlsxPackage {
public:
    static constexpr qint64 kMaxArchiveSize = 64 * 1024 * 1024;
    static constexpr qint64 kMaxEntries = 1000;
    static constexpr qint64 kMaxEntrySize = 32 * 1024 * 1024;
    static constexpr qint64 kMaxUnpackedSize = 64 * 1024 * 1024;

    // Unpacks the zip bytes of a workbook. False, with a Chinese reason in
    // `error`, when they are no zip archive, or a damaged one, or one beyond
    // the limits.
    bool read(const QByteArray& zipBytes, QString* error);

    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    QByteArray entry(const QString& name) const;
    qsizetype entryCount() const { return m_entries.size(); }
    const ZipRawEntry& rawEntry(qsizetype i) const { return m_entries.at(i).raw; }
    const QString& entryName(qsizetype i) const { return m_entries.at(i).name; }

    // The package path of the first worksheet of the workbook, found through
    // the package's relationships (e.g. "xl/worksheets/sheet1.xml"); the
    // empty text, with the reason in `error`, when there is none.
    QString firstWorksheetPath(QString* error) const;

private:
    struct Entry {
        QString name;
        QByteArray data;  // unpacked
        ZipRawEntry raw;  // as in the archive
    };
    qsizetype indexOf(const QString& name) const;
    QList<Entry> m_entries;
};

// The package path of the relationships of part `partPath`
// ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
QString relationshipsPathOf(const QString& partPath);
// A relationship target resolved against the folder of the part that holds it.
QString resolvePartPath(const QString& folder, const QString& target);
QString folderOf(const QString& partPath);

}  // namespace qarnet
