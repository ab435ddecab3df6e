#pragma once
// The description of one sub-record page: its table, inputs, grid, row click
// and statements. One engine (SubRecordPage) builds and runs every page from
// such a description; a page's peculiarities are declared here as
// treatments and flags rather than written as code of their own.
#include <QString>
#include <vector>

#include "typed_value.h"

namespace qarnet::pages {

using qarnet::InputKind;

// Where an input stands in the page's form, read left to right, top to bottom.
enum class Place {
    NextCell,  // the next cell of the current row
    NewRow,    // the first cell of a new row
    SameCell,  // beside the previous input, with its own short label ("-")
    FullRow,   // a row of its own, across the whole form
};

struct FieldDescription {
    const char* name;                   // objectName
    const char* label = "";             // caption before the input (a check box's own text)
    InputKind kind = InputKind::Text;
    Place place = Place::NextCell;
    int maxLength = 0;                  // 0 = no limit
    const char* codeSet = nullptr;      // code set of a list, or "jgb01" for organisations
    const char* suffix = nullptr;       // unit or hint after the input
    const char* unit = nullptr;         // number boxes: the unit their messages name
    const char* initialText = nullptr;  // text when the window opens
    const char* filledFrom = nullptr;   // list whose chosen item's text part fills this box
    bool disabled = false;              // never typed into
    std::vector<const char*> items = {};// plain names offered from the start
    const char* labelName = nullptr;    // objectName of the label, where others set its text
    int hintLength = 0;                 // characters asked for at most: counted beside the box, not enforced
};

enum class CellKind {
    TextCell,    // stored text, blanks removed
    CodeCell,    // text of the stored code in codeSet
    PeriodCell,  // start "-" end, or the start alone; empty without a start
    NumberCell,  // shortest decimal form
};

struct GridColumnDescription {
    const char* caption;
    int twips;
    CellKind kind;
    const char* column;
    const char* endColumn = nullptr;  // PeriodCell: the end
    const char* codeSet = nullptr;    // CodeCell
    // Inputs a row click fills from this cell, by their kind: a text box
    // takes the text, a code list the item with that text part, a name list
    // the text itself; a period goes to its two boxes split at the first "-".
    std::vector<const char*> loads = {};
};

// A column a row click reads from the table (by id) because the grid lacks it.
enum class StoredLoad {
    StoredText,      // null empties the box
    StoredFlag,      // ticked when "1"
    StoredCode,      // the item whose code is the stored code
    StoredCodeText,  // the item whose text is the stored code's text in the list's code set
};
struct StoredFieldDescription {
    const char* column;
    const char* field;
    StoredLoad how;
};

// How an input's text becomes a column's value.
using qarnet::Treatment;
struct ColumnWrite {
    const char* column;
    const char* field;
    Treatment how;
};

enum class PageShape {
    IdList,        // a grid whose rows are keyed by the table's id
    SequenceList,  // a grid keyed by the expert and a typed sequence number
    SingleRecord,  // one record per expert, no grid
};

// A single-record page's show: a column into its input.
struct RecordLoad {
    const char* column;
    const char* field;
    bool trimmed;
};

struct PageDescription {
    int page;                   // index in SSTab1
    const char* frameCaption;
    const char* table;          // an expert table: its expert column comes from there
    PageShape shape;
    const char* grid = nullptr;  // objectName of the grid

    // The routine names the rest of the system knows these operations by.
    const char* showName;
    const char* insertName;
    const char* updateName;
    const char* deleteName;

    std::vector<FieldDescription> fields = {};           // in reading (and tab) order
    std::vector<const char*> listFillOrder = {};  // the first decides whether lists need filling

    // List pages.
    std::vector<GridColumnDescription> columns = {};     // after the fixed id column of IdList pages
    std::vector<StoredFieldDescription> storedLoads = {};
    std::vector<const char*> lockedByClick = {};  // lists a row click locks
    const char* sequenceColumn = nullptr;    // SequenceList: the row's number column ...
    const char* sequenceField = nullptr;     // ... and the box that holds it

    // Single-record pages.
    std::vector<RecordLoad> recordLoads = {};
    bool saveOverwritesRecord = false; // insert rewrites the expert's record when one exists
    bool deleteReloads = true;         // false: delete empties the inputs without a show

    std::vector<ColumnWrite> insertColumns = {};  // after the expert column
    std::vector<ColumnWrite> updateColumns = {};

    // Delete proceeds only when this input is not empty (nullptr = always) ...
    const char* deleteNeeds = nullptr;
    // ... and, on IdList pages, a row is selected; here its id must be a number above 0.
    bool deleteNeedsPositiveId = false;
};

// The fourteen pages, 1 to 14 in order.
const std::vector<PageDescription>& subRecordPageDescriptions();
const PageDescription* pageDescription(int page);
const FieldDescription* fieldDescription(const PageDescription& page, const char* name);
// The column of the page's table that holds the expert's key.
QString expertColumn(const PageDescription& page);

}  // namespace qarnet::pages
