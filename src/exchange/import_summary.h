#pragma once
// What an import did: experts added and updated, and of each kind of
// sub-record how many rows were added and how many updated.
#include <QList>
#include <QString>

namespace qarnet {

struct ExchangeTable;

class ImportSummary {
public:
    void count(const ExchangeTable& table, bool added);

    int added(const QString& dbTable) const;
    int updated(const QString& dbTable) const;

    // The lines that follow "数据成功导入数据库": the experts, then each
    // kind of sub-record with rows, by the caption of its page.
    QString text() const;

private:
    struct Counts {
        const ExchangeTable* table = nullptr;
        int added = 0;
        int updated = 0;
    };
    const Counts* countsOf(const QString& dbTable) const;
    QList<Counts> m_counts;  // in the order first met
};

// The caption under which a table's rows are shown (its page's tab caption;
// 照片 for the photo).
QString captionOf(const QString& dbTable);

}  // namespace qarnet
