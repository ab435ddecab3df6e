#pragma once
// The edit state of the main window, shared with the pages it hosts.
#include <QString>

namespace qarnet {

struct EditState {
    bool editing = false;        // an add or modify is in progress (Save enabled)
    bool isAdding = false;       // the edit in progress is an add
    int editTab = 0;             // page on which the edit began
    bool recordSelected = false; // a record of the page shown is selected
    QString selectedId;          // id of the grid row last clicked on the page shown
    QString photoPath;           // picture chosen for page 0 and not yet stored
};

}  // namespace qarnet
