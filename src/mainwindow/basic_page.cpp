/*
 * Builds the page of an expert's basic data and moves that data between the inputs and the
 * database. The inputs come from basicFields() and are kept by name in m_texts and m_lists, which
 * clearing, locking, showing and saving all work through. showZjA01() reads the expert whose key
 * is in the shared AppState; insZjA01() adds a new expert and sets that key, or hands over to
 * upZjA01() when one is set. A chosen photo waits as a path in the EditState until a save stores
 * it. Code lists are filled late, on unlocking or when a record is found.
 */
#include "basic_page.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "basic_fields.h"
#include "basic_record.h"
#include "pinyin_initials.h"
#include "store/app_state.h"
#include "store/text_helpers.h"
#include "ui/code_list.h"
#include "ui/edit_state.h"
#include "ui/prompter.h"
#include "ui/typing_limit.h"
#include "filling_unit_chooser.h"

namespace qarnet {

namespace {

// Lists of page 0 in the order they are filled; the first decides whether
// the page's lists still need filling.
const char* const kListFillOrder[] = {
    "comA01F98", "comA0104", "comA0117", "comA0111", "comA0114", "comA01F02A",
    "comA01F18", "comA0127", "comA0131", "comA01F11", "comA01F03", "comA01F17",
    "comA01F16", "comA0141D", "comA0141A", "comA0141B", "comA0141C", "comA0158",
};

// Rows of the form: each cell is a caption input followed by the inputs that
// share its place (a region list and its detail box, a box and its button),
// and maybe an input of its own caption in the row beneath (a party's
// joining date under the party), next in the Tab order.
struct Cell {
    std::vector<const char*> inputs;
    const char* below = nullptr;
};
// Each name must be that of an input created in buildWidgets(), since the layout finds the widgets
// by these names and uses them at once. A name in `below` must also be in basicFields(), because
// its caption is read from there.
const std::vector<std::vector<Cell>>& formRows()
{
    static const std::vector<std::vector<Cell>> rows = {
        {{{"txtA0101", "txtA0102"}}, {{"comA0104"}}, {{"txtA0107"}}},
        {{{"comA0117"}}, {{"comA0111", "txtA0112"}}, {{"comA0114", "txtA0115"}}},
        {{{"comA01F02A", "txtA01F02B"}}, {{"comA0127"}}, {{"comA0131"}}},
        {{{"Combo1"}}, {{"txtA0184"}}, {{"txtA01F01"}}},
        {{{"comA0141A"}, "txtA0144"}, {{"comA0141B"}, "txtA0144A"}, {{"comA0141C"}, "txtA0144B"}},
        {{{"comA0141D"}}, {{"txtA0134"}}, {{"comA01F11"}}},
        {{{"txtA0157"}}, {{"txtA01F15", "cmdSelect"}}, {{"txtA01F99"}}},
        {{{"comA01F16"}}, {{"comA01F17"}}, {{"comA01F18"}}},
        {{{"comA01F03"}}, {{"txtA01F22"}}, {{"txtA01F25"}}},
        {{{"comA0158"}}, {{"txtA0158A"}}, {{"comA01F98"}}},
        {{{"comA0159"}}, {{"txtA0159a"}}, {{"txtA0159b"}}},
        {{{"txtA01F24"}}, {{"txtA01F27"}}, {{"txtA01F06"}}},
        {{{"txtA01F28"}}, {{"txtA01F29"}}, {{"txtA0188"}}},
        {{{"txtA01F14"}}},
    };
    return rows;
}

// These two boxes have their own rule in lockPage(): unlocking the page does not open them.
bool isPostDoctoralBox(const QString& name)
{
    return name == QLatin1String("txtA0159a") || name == QLatin1String("txtA0159b");
}

// Base is the palette role behind the text of an input. The palette is copied and changed in that
// role only, so the other colours stay.
void setBoxColour(QLineEdit* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

}  // namespace

BasicPage::BasicPage(AppState& state, EditState& edit, Prompter& prompter, QWidget* parent)
    : QObject(parent), m_state(state), m_edit(edit), m_prompter(prompter), m_widget(new QWidget(parent))
{
    buildWidgets();
}

// The inputs are created before the layout is made, because the layout looks them up by object
// name among the children of m_widget. The filters and signals come last, when the widgets they
// use exist.
void BasicPage::buildWidgets()
{
    for (const BasicField& field : basicFields()) {
        const QString name = QLatin1String(field.input);
        if (field.kind == InputKind::Text) {
            auto* box = new QLineEdit(m_widget);
            box->setObjectName(name);
            if (field.maxLength > 0)
                limitTyping(box, field.maxLength);
            m_texts.insert(name, box);
        } else {
            auto* list = new CodeList(m_widget);
            list->setObjectName(name);
            m_lists.insert(name, list);
        }
    }
    // This list is no entry of basicFields() and is not put into m_lists, so the loops that clear,
    // lock and show the page pass over it.
    m_identityKind = new CodeList(m_widget);
    m_identityKind->setObjectName(QStringLiteral("Combo1"));
    m_selectUnit = new QPushButton(QStringLiteral("选择"), m_widget);
    m_selectUnit->setObjectName(QStringLiteral("cmdSelect"));
    m_selectUnit->setAutoDefault(false);
    connect(m_selectUnit, &QPushButton::clicked, this, &BasicPage::openFillingUnitChooser);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    int row = 0;
    QWidget* previous = nullptr;
    // Links each widget to the one before it. `previous` lives outside the loops, so the chain
    // runs on from one row of the form to the next; the first call only remembers its widget.
    auto chain = [&previous](QWidget* next) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const auto& cells : formRows()) {
        int column = 0;
        bool beneath = false;  // a cell of the row has an input in the row beneath
        for (const Cell& cell : cells) {
            const QString first = QLatin1String(cell.inputs.front());
            QString caption;
            if (first == QLatin1String("Combo1"))
                caption = QStringLiteral("证件类型");
            else if (const BasicField* field = basicField(first))
                caption = QString::fromUtf8(field->caption);
            auto* label = new QLabel(caption, m_widget);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* place = new QHBoxLayout;
            place->setSpacing(3);
            for (const char* input : cell.inputs) {
                // The names are searched in m_widget because inputs and the button alike were
                // created as its children.
                QWidget* widget = m_widget->findChild<QWidget*>(QLatin1String(input));
                // This compares pointers, not texts: it is true for the cell's first input, which
                // then counts as the main one and gets no width limit from its length.
                const BasicField* shared = input == cell.inputs.front() ? nullptr : basicField(QLatin1String(input));
                // A short box beside a list (a place's detail) takes no more
                // than its characters need: the list keeps the room to show
                // its whole item.
                bool fixed = QLatin1String(input) == QLatin1String("txtA0102")
                    || QLatin1String(input) == QLatin1String("cmdSelect");
                if (shared && shared->kind == InputKind::Text && shared->maxLength > 0) {
                    // Lengths up to 8 are measured in digits, longer ones in a Chinese character,
                    // which is wider. The detail box txtA0112 with length 10 thus gets the width
                    // of ten Chinese characters plus 16 pixels.
                    const QChar sample = shared->maxLength <= 8 ? QLatin1Char('0') : QChar(0x5B57);
                    widget->setMaximumWidth(widget->fontMetrics().horizontalAdvance(QString(shared->maxLength, sample)) + 16);
                    fixed = true;
                }
                // Stretch 0 keeps a short box or the button at its own size, and the other inputs
                // of the cell share the remaining width.
                place->addWidget(widget, fixed ? 0 : 1);
                chain(widget);
            }
            if (QWidget* buddy = m_widget->findChild<QWidget*>(first))
                label->setBuddy(buddy);
            // Each cell takes two grid columns, the label in the even one and the inputs in the
            // odd one: cell 0 uses columns 0 and 1, cell 2 uses columns 4 and 5.
            grid->addLayout(place, row, column * 2 + 1);
            grid->addWidget(label, row, column * 2);
            if (cell.below) {
                QWidget* widget = m_widget->findChild<QWidget*>(QLatin1String(cell.below));
                auto* own = new QLabel(QString::fromUtf8(basicField(QLatin1String(cell.below))->caption), m_widget);
                own->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                own->setBuddy(widget);
                grid->addWidget(widget, row + 1, column * 2 + 1);
                grid->addWidget(own, row + 1, column * 2);
                chain(widget);
                beneath = true;
            }
            ++column;
        }
        // A row with an input beneath takes two grid rows. The party row starts at grid row 4 and
        // its joining dates stand in row 5, so the next row of the form starts at 6.
        row += beneath ? 2 : 1;
    }
    // Replaces the width that the loop above worked out for this box from its length.
    m_texts.value(QStringLiteral("txtA0102"))->setMaximumWidth(80);
    m_texts.value(QStringLiteral("txtA0102"))->setToolTip(QStringLiteral("姓名拼音首字母"));
    // Only the input columns 1, 3 and 5 grow with the window; the label columns keep their width.
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);

    m_photo = new QLabel(m_widget);
    m_photo->setObjectName(QStringLiteral("Image1"));
    m_photo->setFixedSize(132, 170);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    // The picture is stretched to the fixed size of the label, whatever its own proportions are.
    m_photo->setScaledContents(true);
    m_photo->setToolTip(QStringLiteral("右键单击导入专家照片"));
    // A QLabel has no click signal, so the right click that opens the photo menu is caught in
    // eventFilter().
    m_photo->installEventFilter(this);
    m_photoMenu = new QMenu(QStringLiteral("mnuImage"), m_widget);
    m_photoMenu->setObjectName(QStringLiteral("mnuImage"));
    QAction* importImage = m_photoMenu->addAction(QStringLiteral("导入专家照片"));
    importImage->setObjectName(QStringLiteral("mnuImportImg"));
    connect(importImage, &QAction::triggered, this, &BasicPage::importPhoto);

    auto* photoColumn = new QVBoxLayout;
    photoColumn->addWidget(m_photo);
    auto* photoHint = new QLabel(QStringLiteral("照片"), m_widget);
    photoHint->setAlignment(Qt::AlignCenter);
    photoColumn->addWidget(photoHint);
    photoColumn->addStretch(1);

    auto* outer = new QHBoxLayout(m_widget);
    outer->addLayout(grid, 1);
    outer->addSpacing(8);
    outer->addLayout(photoColumn);

    // Leaving the name fills the initials; leaving the department copies it
    // to the filling unit.
    m_texts.value(QStringLiteral("txtA0101"))->installEventFilter(this);
    m_texts.value(QStringLiteral("txtA01F15"))->installEventFilter(this);

    CodeList* category = m_lists.value(QStringLiteral("comA01F03"));
    // The signal comes with every pick by the operator, even of the item already shown, so a text
    // typed into txtA01F22 is replaced at that moment.
    connect(category, &QComboBox::activated, this, [this, category](int) {
        setWholeText(m_texts.value(QStringLiteral("txtA01F22")), textOf(category->currentText()));
    });
    CodeList* postDoctoral = m_lists.value(QStringLiteral("comA0159"));
    // Choosing "是" makes both boxes writable and white. Any other choice leaves them as they are;
    // lockPage() is what closes them again.
    connect(postDoctoral, &QComboBox::activated, this, [this, postDoctoral](int) {
        if (postDoctoral->currentText() != QStringLiteral("是"))
            return;
        for (const char* name : {"txtA0159a", "txtA0159b"}) {
            QLineEdit* box = m_texts.value(QLatin1String(name));
            box->setReadOnly(false);
            setBoxColour(box, Qt::white);
        }
    });
    m_identityKind->setItems({QStringLiteral("居民身份证"), QStringLiteral("护照"), QStringLiteral("其他")});
}

// Focus events are acted on but passed on, so the boxes still do their own work on losing the
// focus. Only the right click on the photo is consumed. The initials are made anew each time the
// name box is left, which replaces whatever txtA0102 held.
bool BasicPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_texts.value(QStringLiteral("txtA0101"))) {
            setWholeText(m_texts.value(QStringLiteral("txtA0102")),
                         initialsOf(m_texts.value(QStringLiteral("txtA0101"))->text()));
        } else if (watched == m_texts.value(QStringLiteral("txtA01F15"))) {
            setWholeText(m_texts.value(QStringLiteral("txtA01F99")), m_texts.value(QStringLiteral("txtA01F15"))->text());
        }
    } else if (watched == m_photo && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            m_photoMenu->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Prepares the page for a new entry: both date boxes start with today's date. Forgetting the photo
// path matters, since the next save would otherwise store the photo chosen for the earlier expert.
// The current expert's key is not touched here.
void BasicPage::clear()
{
    for (auto it = m_texts.begin(); it != m_texts.end(); ++it)
        it.value()->clear();
    for (auto it = m_lists.begin(); it != m_lists.end(); ++it)
        it.value()->setShownText(QString());
    const QString today = todayText();
    m_texts.value(QStringLiteral("txtA0188"))->setText(today);
    m_texts.value(QStringLiteral("txtA01F14"))->setText(today);
    m_photo->clear();
    m_edit.photoPath.clear();
}

void BasicPage::lockPage(bool locked)
{
    // Pending lists must be filled before the operator can open them.
    if (!locked)
        fillPendingLists();
    for (auto it = m_texts.begin(); it != m_texts.end(); ++it) {
        if (isPostDoctoralBox(it.key()))
            continue;
        it.value()->setReadOnly(locked);
    }
    for (auto it = m_lists.begin(); it != m_lists.end(); ++it)
        it.value()->setLocked(locked);
    m_selectUnit->setEnabled(!locked);
    // The post-doctoral boxes open only when "是" is chosen.
    for (const char* name : {"txtA0159a", "txtA0159b"}) {
        QLineEdit* box = m_texts.value(QLatin1String(name));
        box->setReadOnly(true);
        setBoxColour(box, QColor(Qt::yellow));
    }
}

// comA01F98 stands for all lists, being the first one filled. While a filling is pending the
// answer is false, so it is not asked for twice.
bool BasicPage::listsNeedFilling() const
{
    return !m_listsPending && m_lists.value(QStringLiteral("comA01F98"))->count() == 0;
}

// The lists are read when they are first of use: when the page is unlocked or
// shows an expert's codes. A locked, empty page 0 (as at start-up) offers no
// list to open, so the window appears without reading ten thousand items.
void BasicPage::fillLists()
{
    m_listsPending = true;
}

void BasicPage::fillPendingLists()
{
    if (!m_listsPending)
        return;
    // Cleared before the reading, so a failed read is not tried again at the next unlocking unless
    // fillLists() is called anew.
    m_listsPending = false;
    bool read = true;
    for (const char* name : kListFillOrder) {
        const BasicField* field = basicField(QLatin1String(name));
        // getcom() stands before `&& read` on purpose: the other way round, the first failure
        // would skip the reading of all later lists. As it is, every list is tried and one message
        // follows the loop.
        read = getcom(m_state.db, m_lists.value(QLatin1String(name)), QLatin1String(field->source),
                      QLatin1String(field->codeSet))
            && read;
    }
    if (!read)
        m_prompter.information(m_state.db.readFailure());
    // This list has no source in the database, so it is absent from kListFillOrder and gets its
    // two items here.
    m_lists.value(QStringLiteral("comA0159"))->setItems({QStringLiteral("是"), QStringLiteral("否")});
}

// One fixed file serves every expert, so showZjA01() has to remove the old picture before it shows
// another.
QString BasicPage::tempPhotoPath() const
{
    return m_state.path(QStringLiteral("pictemp.jpg"));
}

// Shows the current expert's stored data and photo, or an empty page when there is no row.
// upZjA01() also calls it after a save, so the page then shows what the database holds.
void BasicPage::showZjA01()
{
    const BasicRecord record(m_state.db);
    // Without a current expert (as at start-up) there is nothing to read.
    const bool anyExpert = m_state.currentExpertKey != 0;
    const BasicRow row = anyExpert ? record.read(m_state.currentExpertKey) : BasicRow{};
    if (!row.ok)
        m_prompter.information(QStringLiteral("读取基本信息失败：%1").arg(row.error));
    if (row.found) {
        // selectByCode() can only find a code in a list that has its items, so the lists are
        // filled before any value is set.
        fillPendingLists();
        m_edit.recordSelected = true;
        int index = 0;
        for (const BasicField& field : basicFields()) {
            // The index advances for every field, including txtA01F22, which is passed over below;
            // otherwise all later values would land in the wrong inputs.
            const QVariant value = row.values.at(index++);
            const QString name = QLatin1String(field.input);
            if (field.kind == InputKind::Text) {
                if (name != QLatin1String("txtA01F22"))
                    setWholeText(m_texts.value(name), value.toString());
            } else if (field.kind == InputKind::NameList) {
                // A name list is stored as its text and shown as it is, while the code lists below
                // are set through the stored code.
                m_lists.value(name)->setShownText(value.toString());
            } else {
                selectByCode(m_lists.value(name), value);
            }
        }
        // The category's text follows its list, whose choice would overwrite it.
        index = 0;
        for (const BasicField& field : basicFields()) {
            if (QLatin1String(field.input) == QLatin1String("txtA01F22"))
                setWholeText(m_texts.value(QStringLiteral("txtA01F22")), row.values.at(index).toString());
            // Counts every field, so that `index` is the position of txtA01F22 when the loop
            // reaches it.
            ++index;
        }
        m_state.currentExpertName = m_texts.value(QStringLiteral("txtA0101"))->text();
    } else {
        // Unlike clear(), this leaves the date boxes empty as well and keeps a photo path that is
        // waiting to be saved.
        for (auto it = m_texts.begin(); it != m_texts.end(); ++it)
            it.value()->clear();
        for (auto it = m_lists.begin(); it != m_lists.end(); ++it)
            it.value()->setShownText(QString());
    }

    // The stored photo is written to pictemp.jpg and shown from there.
    const QString temp = tempPhotoPath();
    // Removed before the new photo is read: an expert without a photo would otherwise be shown
    // with the picture of the one before.
    QFile::remove(temp);
    const StoredPhoto photo = anyExpert ? record.photo(m_state.currentExpertKey) : StoredPhoto{};
    if (!photo.ok)
        m_prompter.information(QStringLiteral("读取照片失败：%1").arg(photo.error));
    if (photo.found) {
        // The file is closed at the end of this block, so its bytes are fully written before
        // showPhotoFile() opens it.
        QFile file(temp);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(photo.bytes);
    }
    showPhotoFile(QFile::exists(temp) ? temp : QString());
}

void BasicPage::showPhotoFile(const QString& path)
{
    if (path.isEmpty()) {
        m_photo->clear();
        return;
    }
    QImageReader reader(path);
    // Must be set before read(); it turns the picture as the orientation stored in the file says.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        m_photo->clear();
    else
        m_photo->setPixmap(QPixmap::fromImage(image));
}

// basicColumnValues() asks for each value by input name. A name missing from m_texts gives a null
// pointer and is then taken from m_lists, so every name asked for must be in one of the two.
QVariantList BasicPage::columnValues(bool forInsert) const
{
    return basicColumnValues(
        [this](const QString& input) {
            if (QLineEdit* box = m_texts.value(input))
                return box->text();
            return m_lists.value(input)->currentText();
        },
        forInsert);
}

// Declined means that the operator stopped at the question about an equal name; nothing has been
// written then. Failed means that the database refused and the reason has been shown.
SaveOutcome BasicPage::insZjA01()
{
    const BasicRecord record(m_state.db);
    const QString name = stripText(m_texts.value(QStringLiteral("txtA0101"))->text());
    const Namesakes namesakes = record.namesakes(name);
    // A failed count stops the save; it must not pass for "no expert of this name".
    if (!namesakes.ok) {
        m_prompter.information(QStringLiteral("保存基本信息失败：%1").arg(namesakes.error));
        return SaveOutcome::Failed;
    }
    if (namesakes.count > 0
        && !m_prompter.question(QStringLiteral("系统中已经存在具有相同姓名的专家，是否继续？")))
        return SaveOutcome::Declined;
    // A key that is already set belongs to an existing row, so the data goes there and no second
    // row is added.
    if (m_state.currentExpertKey != 0)
        return upZjA01() ? SaveOutcome::Saved : SaveOutcome::Failed;

    const InsertedExpert inserted = record.insert(columnValues(true));
    if (!inserted.ok) {
        m_prompter.information(QStringLiteral("保存基本信息失败：%1").arg(inserted.error));
        return SaveOutcome::Failed;
    }
    // The key has to be set before the photo is stored, because storePhoto() files the picture
    // under m_state.currentExpertKey.
    m_state.currentExpertKey = inserted.key;
    m_state.currentExpertName = name;
    // The expert's row is already in place here. A photo that cannot be stored is reported by
    // storePhoto(), and the outcome remains Saved.
    if (!m_edit.photoPath.isEmpty())
        storePhoto(true);
    return SaveOutcome::Saved;
}

bool BasicPage::upZjA01()
{
    const BasicOutcome updated = BasicRecord(m_state.db).update(m_state.currentExpertKey, columnValues(false));
    if (!updated.ok) {
        m_prompter.information(QStringLiteral("保存基本信息失败：%1").arg(updated.error));
        return false;
    }
    // The photo goes first, since showZjA01() reads the picture back from the database and would
    // otherwise show the old one.
    if (!m_edit.photoPath.isEmpty())
        storePhoto(false);
    showZjA01();
    return true;
}

// Forgets the chosen path on every way out, success or not, so a later save does not store the
// same photo again. `addOnly` is true after an insert and false after an update.
bool BasicPage::storePhoto(bool addOnly)
{
    QFile file(m_edit.photoPath);
    // The file is opened at the time of saving, not of choosing, so it may have been moved or
    // deleted in between.
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompter.information(QStringLiteral("无法读取照片文件 %1，照片没有保存。")
                                   .arg(QDir::toNativeSeparators(m_edit.photoPath)));
        m_edit.photoPath.clear();
        return false;
    }
    const QByteArray bytes = file.readAll();
    const BasicOutcome stored = BasicRecord(m_state.db).storePhoto(m_state.currentExpertKey, bytes, addOnly);
    if (!stored.ok)
        m_prompter.information(QStringLiteral("保存照片失败：%1").arg(stored.error));
    m_edit.photoPath.clear();
    return stored.ok;
}

// Only shows the picture and remembers its path; the database is written at the next save.
void BasicPage::importPhoto()
{
    const QString path = m_prompter.openFile(QStringLiteral("导入专家照片"),
                                             QStringLiteral("jpg 文件 (*.jpg *.JPG *.jpeg *.JPEG *.Jpg)"));
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    const QImage image = reader.read();
    // Tested before the path is stored, so an unreadable file leaves the earlier choice and the
    // shown picture unchanged.
    if (image.isNull()) {
        m_prompter.information(QStringLiteral("文件 %1 不是可以读取的图片，照片没有导入。")
                                   .arg(QDir::toNativeSeparators(path)));
        return;
    }
    m_edit.photoPath = path;
    m_photo->setPixmap(QPixmap::fromImage(image));
}

void BasicPage::openFillingUnitChooser()
{
    FillingUnitChooser chooser(m_state, m_prompter, m_widget->window());
    if (chooser.exec() == QDialog::Accepted) {
        // Both boxes are set here because the copying in eventFilter() runs when txtA01F15 loses
        // the focus, which setting its text does not cause.
        setWholeText(m_texts.value(QStringLiteral("txtA01F15")), chooser.chosenUnit());
        setWholeText(m_texts.value(QStringLiteral("txtA01F99")), chooser.chosenUnit());
    }
}

}  // namespace qarnet
