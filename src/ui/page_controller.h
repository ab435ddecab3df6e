#pragma once
// One tab page of the main window as the window drives it: the page switch
// clears, locks, fills the lists once and shows; the record commands insert,
// update and delete through it.
class QString;
class QWidget;

namespace qarnet {

class PageController {
public:
    virtual ~PageController() = default;

    virtual QWidget* widget() = 0;
    // Empties the page's inputs (grids are left to show()).
    virtual void clear() = 0;
    // Locks (true) or unlocks (false) the page's inputs.
    virtual void lockPage(bool locked) = 0;
    // True while the page's first selection list holds no item: the page
    // switch then fills all its lists.
    virtual bool listsNeedFilling() const = 0;
    virtual void fillLists() = 0;
    // Loads the current expert's data into the page.
    virtual void show() = 0;
    // The save of an add and of a modify (validation already passed). False
    // when the page refused or the database failed (the page has said why).
    virtual bool insertRecord() = 0;
    virtual bool updateRecord() = 0;
    // The delete command on this page.
    virtual void deleteRecord() = 0;
    // An add (true) or a modify (false) begins on the page, and the edit ends
    // (saved or cancelled): the page sets what it keeps fixed meanwhile.
    virtual void beginEdit(bool adding) { (void)adding; }
    virtual void endEdit() {}
    // Makes the record `key` names (a list page's id, or its sequence number)
    // the grid's current row and loads it as a click on it does; nothing when
    // no row of the page shown holds it.
    virtual void selectRecord(const QString& key) { (void)key; }
};

}  // namespace qarnet
