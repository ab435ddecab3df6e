#pragma once
// The findings as a table for the window: one row per finding in the
// columns of findingHeadings(), sortable (the expert's key as a number), and
// a filter by problem and by a text anywhere in the row.
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <vector>

#include "finding.h"

namespace qarnet::quality {

class FindingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setFindings(std::vector<Finding> findings);
    const Finding& finding(int row) const { return m_findings.at(row); }
    const std::vector<Finding>& findings() const { return m_findings; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Finding> m_findings;
};

class FindingFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // "" = every problem.
    void setProblem(const QString& problem);
    // Shows the rows holding `text` in any cell (letter case ignored); "" = all.
    void setText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_problem;
    QString m_text;
};

}  // namespace qarnet::quality
