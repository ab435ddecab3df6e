/*
 * Presents a list of findings to Qt's views and narrows it without touching the list. The model
 * owns the findings and takes its cell texts and headings from the report_rows functions, so the
 * grid and those rows share one column order. The filter sits between model and view and reads the
 * Finding objects directly rather than the displayed text.
 */
#include "finding_model.h"

#include "report_rows.h"


namespace qarnet::quality {

namespace {
constexpr int kKeyColumn = 0;
constexpr int kShownValueLength = 200;  // a summary of achievements is cut in the grid, not in a saved file
}  // namespace

void FindingModel::setFindings(std::vector<Finding> findings)
{
    // The list may change only between these two calls; attached views and proxies drop their old
    // indexes and read the rows anew.
    beginResetModel();
    m_findings = std::move(findings);
    endResetModel();
}

int FindingModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0, as Qt expects of a flat model.
    return parent.isValid() ? 0 : int(m_findings.size());
}

int FindingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(findingHeadings().size());
}

QVariant FindingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_findings.size()))
        return {};
    const Finding& finding = m_findings.at(index.row());
    // Returned as a number because the sort proxy compares display values: as text, 10 would come
    // before 9.
    if (role == Qt::DisplayRole && index.column() == kKeyColumn)
        return finding.expertKey;  // sorts as a number
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const QString cell = findingCell(finding, index.column());
        return role == Qt::DisplayRole ? oneLine(cell, kShownValueLength) : QVariant(cell);
    }
    return {};
}

QVariant FindingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return findingHeadings().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void FindingFilter::setProblem(const QString& problem)
{
    m_problem = problem;
    invalidateFilter();
}

void FindingFilter::setText(const QString& text)
{
    m_text = text;
    invalidateFilter();
}

bool FindingFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    Q_UNUSED(sourceParent);
    // The cast is unchecked, so the source model must be a FindingModel itself and not another
    // proxy.
    const auto* model = static_cast<const FindingModel*>(sourceModel());
    const Finding& finding = model->finding(sourceRow);
    if (!m_problem.isEmpty() && finding.problem != m_problem)
        return false;
    if (m_text.isEmpty())
        return true;
    // Searches the uncut cell text, so a match may lie beyond the 200 characters the grid shows.
    for (int column = 0; column < sourceModel()->columnCount(); ++column)
        if (findingCell(finding, column).contains(m_text, Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace qarnet::quality
