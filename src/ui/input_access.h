#pragma once
// Reading and writing the value of an input found by its objectName: text
// boxes, selection lists (their shown text), rich-text boxes (plain text) and
// check boxes ("1" ticked, "0" not).
#include <QString>
#include <QStringList>

class QWidget;

namespace qarnet {

QString inputText(const QWidget* root, const QString& objectName);
void setInputText(QWidget* root, const QString& objectName, const QString& text);
// The texts of one column of a grid's data rows, by the grid's objectName.
QStringList gridColumnTexts(const QWidget* root, const QString& grid, int column);
// The caption of the label that stands for `input` (its buddy), without its
// blanks ("民    族" gives 民族); empty when no label names it.
QString captionOf(const QWidget* input);

// Gives the focus to the input named, showing its page first if needed.
void focusInput(QWidget* root, const QString& objectName);

// Pixels for a width in twips at the widget's logical dpi (1440 twips an inch).
int twipsToPixels(int twips, const QWidget* widget = nullptr);

}  // namespace qarnet
