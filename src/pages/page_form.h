#pragma once
// Builds the widgets of a page from its description: a frame titled with the
// page's caption, the inputs in reading order (which is also the tab order)
// and, on list pages, the grid below them.
#include <QHash>
#include <QString>

#include "page_description.h"

class QTableWidget;
class QWidget;

namespace qarnet::pages {

struct PageWidgets {
    QWidget* root = nullptr;
    QHash<QString, QWidget*> inputs;  // by objectName
    QTableWidget* grid = nullptr;
};

PageWidgets buildPageWidgets(const PageDescription& page, QWidget* parent);

// The grid's column count, captions, widths (twips scaled to the screen) and
// header alignment; an IdList grid gets its fixed id column first.
void setUpGrid(QTableWidget* grid, const PageDescription& page);

}  // namespace qarnet::pages
