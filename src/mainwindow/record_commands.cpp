// The five record commands of the main window: Add, Modify, Save, Cancel and
// Delete, for menu and toolbar alike, on the page shown.
#include "basic_page.h"
#include "basic_record.h"
#include "main_window.h"
#include "store/app_state.h"
#include "ui/code_list.h"
#include "ui/input_access.h"
#include "ui/keyboard_entry.h"
#include "ui/prompter.h"
#include "validation/page_validation.h"

namespace qarnet {

namespace {

const QString kNoExpert = QStringLiteral(
    "专家基本信息为空,请先录入专家基本信息或通过信息查询选定专家后,进行其它操作");

}  // namespace

// Opens a blank record on the shown page. Both refusals come before lockPage and setEditing, so a
// refused Add leaves the page as it was.
void MainWindow::addCommand()
{
    if (m_edit.editing) {
        m_prompter.information(QStringLiteral("修改记录操作没有完成,请保存信息后进行信息的添加!!!!"));
        return;
    }
    // Page 0 alone can start without an expert, since it creates one; a sub-record has to hang on
    // an existing key.
    if (m_shownPage != 0 && m_state.currentExpertKey == 0) {
        m_prompter.information(kNoExpert);
        return;
    }
    lockPage(false);
    setEditing(true);
    m_edit.isAdding = true;
    m_edit.editTab = m_shownPage;
    page(m_shownPage)->beginEdit(true);
    // The new expert has no key yet, so the one shown before is dropped along with its title.
    if (m_shownPage == 0) {
        m_state.currentExpertKey = 0;
        restorePlainTitle();
    }
    clear();
    focusFirstInput(page(m_shownPage)->widget());
}

void MainWindow::modifyCommand()
{
    if (m_edit.editing) {
        m_prompter.information(QStringLiteral("新增信息操作没有完成,请保存信息后进行信息的修改!!!!"));
        return;
    }
    if (!m_edit.recordSelected) {
        m_prompter.information(QStringLiteral("没有选定记录，无法进行修改操作"));
        return;
    }
    // Unlike Add, this applies to page 0 too, because there must be a stored record to rewrite.
    if (m_state.currentExpertKey == 0) {
        m_prompter.information(kNoExpert);
        return;
    }
    lockPage(false);
    setEditing(true);
    m_edit.editTab = m_shownPage;
    page(m_shownPage)->beginEdit(false);
    focusFirstInput(page(m_shownPage)->widget());
}

// Gates the save in three steps: settle the code lists, run the page's checks, then look for a
// list that names no item. The first failure shows one message, puts the focus on the input
// concerned and returns false.
bool MainWindow::validateShownPage()
{
    PageInputs inputs;
    inputs.page = m_shownPage;
    // Validation reads the inputs through these callbacks when it runs, so it sees the texts as
    // resolveCodeLists left them.
    inputs.text = [this](const QString& name) { return inputText(this, name); };
    inputs.isAdding = m_edit.isAdding;
    inputs.gridColumn = [this](const QString& grid, int column) { return gridColumnTexts(this, grid, column); };
    // A text typed into a code list becomes the item it names first, as on
    // leaving the list; what names no item is refused after the page's checks.
    PageController* shown = page(m_shownPage);
    QWidget* content = shown ? shown->widget() : nullptr;
    resolveCodeLists(content);
    const CheckResult result = validateData(inputs);
    if (!result.ok) {
        m_prompter.information(result.message);
        focusInput(this, result.focus);
        return false;
    }
    if (CodeList* list = firstCodeListWithoutItem(content)) {
        // The two-argument arg fills both places in one pass, so a typed text that contains “%1”
        // is not itself substituted.
        m_prompter.information(QStringLiteral("%1输入有误,“%2”不是列表中的项目,请从列表中选择！！！")
                                   .arg(captionOf(list), list->currentText()));
        list->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Checks first, then stores, and ends the edit only after the write reports true; a failed check
// or write leaves the page in editing, so the operator can correct it and save again.
void MainWindow::saveCommand()
{
    if (!m_edit.editing)
        return;
    // A sub-record needs its expert: the initialisation may have emptied the
    // database while the page was being edited.
    if (m_shownPage != 0 && m_state.currentExpertKey == 0) {
        m_prompter.information(kNoExpert);
        return;
    }
    if (!validateShownPage())
        return;
    if (m_edit.isAdding) {
        if (!addnewRec())
            return;
    } else {
        if (!modifyRec())
            return;
    }
    page(m_shownPage)->endEdit();
    setEditing(false);
    lockPage(true);
}

// Returns whether the edit may end, not whether a row was stored: Declined gives true, so
// saveCommand still closes the edit.
bool MainWindow::addnewRec()
{
    if (m_shownPage == 0) {
        switch (m_basicPage->insZjA01()) {
        case SaveOutcome::Failed:
            return false;  // stays editing: the operator's input is kept
        case SaveOutcome::Declined:
            return true;   // nothing stored; idle, title unchanged
        case SaveOutcome::Saved:
            m_prompter.information(QStringLiteral("增加基本信息完成"));
            break;
        }
    } else if (!page(m_shownPage)->insertRecord()) {
        return false;
    }
    // Reached by a saved expert and by an inserted sub-record alike; the title is taken from the
    // txtA0101 input both times.
    setExpertTitle(inputText(this, QStringLiteral("txtA0101")));
    return true;
}

bool MainWindow::modifyRec()
{
    return page(m_shownPage)->updateRecord();
}

void MainWindow::cancelCommand()
{
    if (!m_prompter.question(QStringLiteral("您要取消这次操作吗？")))
        return;
    // Outside an edit the inputs are left as they are; the flag has to be read before
    // setEditing(false).
    if (m_edit.editing)
        clear();
    setEditing(false);
    page(m_shownPage)->endEdit();
    lockPage(true);
}

void MainWindow::deleteCommand()
{
    if (m_state.currentExpertKey == 0) {
        m_prompter.information(QStringLiteral("专家基本信息为空,请通过信息查询选定专家后,进行删除操作！！！"));
        return;
    }
    if (m_edit.editing) {
        m_prompter.information(QStringLiteral("新增或修改的信息没有保存，请保存后进行其它操作！！！"));
        return;
    }
    if (m_shownPage == 0)
        deleteExpert();
    else
        page(m_shownPage)->deleteRecord();
    clear();
}

// Drops the key and the title only once the delete reports ok, so after a refusal or a failure the
// expert stays current. The key is reset before showZjA01, which then runs with no expert
// selected.
void MainWindow::deleteExpert()
{
    if (!m_prompter.question(QStringLiteral("您正准备删除一条基本信息，删除基本信息会同时删除其他附加信息，是否继续？"
                                            "\r\n点击“确定”删除基本信息，点击“取消”取消此次操作")))
        return;
    const BasicOutcome deleted = BasicRecord(m_state.db).deleteExpert(m_state.currentExpertKey);
    if (!deleted.ok) {
        m_prompter.information(QStringLiteral("删除专家失败，没有删除任何信息：%1").arg(deleted.error));
        return;
    }
    m_state.currentExpertKey = 0;
    restorePlainTitle();
    m_basicPage->showZjA01();
}

}  // namespace qarnet
